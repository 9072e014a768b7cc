/*
 * Takes a scene from text to switched-off objects in a world, in stages: read and parse, expand
 * templates in the JSON itself, create objects with their fields, bind references, validate.
 * Expander handles the JSON stage and Builder the object stage, so Builder never has to know about
 * templates. All stages append to one caller-owned problem list and detect failure by comparing
 * its size with the size at their start. If building or validating adds a line, the created roots
 * are destroyed again. Activate is a separate last step, which the caller takes once it wants the
 * scene to run.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/FileBytes.h"
#include "platform/core/JsonText.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

// Builder::Object checks keys against this set after expansion, so a misspelled key inside a
// template is reported at the object that uses the template. A new object key has to be added here
// as well as read in Builder.
const std::set<std::string> kObjectKeys = {"name",     "active",     "position", "scale",
                                           "rotation", "components", "children", "template"};

// Merges `over` into `base`: keys replace, except components (merged by type) and children
// (merged by name).
void MergeObject(Json& base, const Json& over) {
    for (const auto& [key, value] : over.items()) {
        // The base passed in has already been expanded, so the key has done its work and must not
        // reach the result.
        if (key == "template") continue;
        if (key == "components" && base.contains("components") && value.is_array() &&
            base["components"].is_array()) {
            for (const auto& comp : value) {
                bool merged = false;
                for (auto& existing : base["components"]) {
                    // value() throws on anything but an object, hence the is_object tests before
                    // it. The update is shallow: a template's {"type": "T", "a": 1, "b": 2}
                    // overridden by {"type": "T", "b": 5} keeps a = 1 and gets b = 5, but a field
                    // that holds a list or an object is replaced whole.
                    if (comp.is_object() && existing.is_object() && comp.contains("type") &&
                        existing.value("type", Json()) == comp["type"]) {
                        existing.update(comp);
                        merged = true;
                        break;
                    }
                }
                if (!merged) base["components"].push_back(comp);
            }
        } else if (key == "children" && base.contains("children") && value.is_array() &&
                   base["children"].is_array()) {
            for (const auto& child : value) {
                bool merged = false;
                for (auto& existing : base["children"]) {
                    if (child.is_object() && existing.is_object() && child.contains("name") &&
                        existing.value("name", Json()) == child["name"]) {
                        // Recursion lets an override reach any depth: naming a child and its
                        // grandchild with one changed key alters just that key and keeps the rest
                        // of the template's subtree.
                        MergeObject(existing, child);
                        merged = true;
                        break;
                    }
                }
                if (!merged) base["children"].push_back(child);
            }
        } else {
            // This also takes "components" or "children" when either side is not a list. A wrong
            // shape thus passes through unmerged, and Builder reports it with the object's path.
            base[key] = value;
        }
    }
}

// One Expander walks all root objects of a file, so `objects` is a total for the whole scene.
// `stack` holds the templates being expanded at the moment, outermost first, and `depth` the level
// of children; both are back at their start after each root, even when it fails.
struct Expander {
    const Json& templates;
    const std::string& file;
    std::vector<std::string>& problems;
    std::vector<std::string> stack;
    size_t objects = 0;
    int depth = 0;
    // Once a limit is reached the walk stops: every later object would only say so again.
    bool exhausted = false;

    std::string What() const {
        return stack.empty() ? std::string("the scene") : "template '" + stack.front() + "'";
    }

    // Both limits stand far above any real scene; they keep a hostile file from taking the
    // stack (deep nesting) or all memory (templates that use each other twice per level).
    // Objects and their components are counted as the walk meets them, and a template's are
    // met again after its merge, so the count runs a little above what the scene ends with.
    bool Limits(const std::string& where) {
        // The count goes up first, so object 100000 still passes and the next one fails. An
        // example of the repeated counting: an object using a template with one child counts
        // itself, the template's copy, the copy's child, and that child again after the merge, 4
        // for a result of 2.
        if (++objects > SceneLoader::kMaxObjects) {
            problems.push_back(ProblemLine(file, where, "template",
                                           What() + " expands to more than " +
                                               std::to_string(SceneLoader::kMaxObjects) +
                                               " objects and components"));
            exhausted = true;
            return false;
        }
        // Roots are at depth 0 and only a step into "children" adds a level, so depth 200 passes
        // and 201 fails. Using a template adds none.
        if (depth > SceneLoader::kMaxObjectDepth) {
            problems.push_back(ProblemLine(file, where, "children",
                                           "objects nested deeper than " +
                                               std::to_string(SceneLoader::kMaxObjectDepth) +
                                               " levels"));
            exhausted = true;
            return false;
        }
        return true;
    }

    // Each component's checks may look at every other one on its object.
    bool ComponentLimits(const Json& object, const std::string& where) {
        if (!object.contains("components") || !object["components"].is_array()) return true;
        const size_t count = object["components"].size();
        // Unlike the total, this limit concerns one object only, so `exhausted` stays false and
        // the remaining roots are still examined.
        if (count > SceneLoader::kMaxComponentsPerObject) {
            problems.push_back(ProblemLine(
                file, where, "components",
                "more than " + std::to_string(SceneLoader::kMaxComponentsPerObject) +
                    " components on one object"));
            return false;
        }
        objects += count;
        if (objects > SceneLoader::kMaxObjects) {
            problems.push_back(ProblemLine(file, where, "components",
                                           What() + " expands to more than " +
                                               std::to_string(SceneLoader::kMaxObjects) +
                                               " objects and components"));
            exhausted = true;
            return false;
        }
        return true;
    }

    // Rewrites `object` in place. False means that a problem line was added and the object may be
    // half expanded, so it must not be built. A value that is not an object passes as true,
    // because Builder reports it later with a better message. The order matters: the template is
    // expanded and merged first, and components and children are then checked on the merged
    // result, which includes those that came from the template.
    bool Expand(Json& object, const std::string& where) {
        if (!object.is_object()) return true;
        if (!Limits(where)) return false;
        if (object.contains("template")) {
            const Json& nameJson = object["template"];
            if (!nameJson.is_string()) {
                problems.push_back(
                    ProblemLine(file, where, "template", "expected a template name"));
                return false;
            }
            std::string name = nameJson.get<std::string>();
            if (!templates.is_object() || !templates.contains(name)) {
                problems.push_back(
                    ProblemLine(file, where, "template", "no template '" + name + "'"));
                return false;
            }
            // Only templates still being expanded count as a loop. If A uses B and B uses A, the
            // stack is [A, B] when A is asked for again, and the line is reported. Two siblings
            // using A are fine, since the first use has been popped by then.
            for (const auto& s : stack) {
                if (s == name) {
                    problems.push_back(ProblemLine(file, where, "template",
                                                   "template '" + name + "' uses itself"));
                    return false;
                }
            }
            if (!templates[name].is_object()) {
                problems.push_back(ProblemLine(file, where, "template",
                                               "template '" + name + "' is not an object"));
                return false;
            }
            // A copy, because the table must stay unchanged for the next use of the same template.
            Json base = templates[name];
            stack.push_back(name);
            bool ok = Expand(base, "template " + name);
            // Popped before the result is looked at, so a failure leaves no name behind that would
            // make a later root look like a loop.
            stack.pop_back();
            if (!ok) return false;
            // The object goes on top of the finished template. With templates that use templates,
            // the innermost is laid down first and the object in the scene has the last word.
            MergeObject(base, object);
            object = std::move(base);
        }
        if (!ComponentLimits(object, where)) return false;
        if (object.contains("children") && object["children"].is_array()) {
            ++depth;
            for (auto& child : object["children"]) {
                std::string childName =
                    child.is_object() && child.contains("name") && child["name"].is_string()
                        ? child["name"].get<std::string>()
                        : "?";
                if (!Expand(child, where + "/" + childName)) {
                    --depth;
                    return false;
                }
            }
            --depth;
        }
        return true;
    }
};

// Turns expanded JSON into objects. It carries on after a problem so that one load reports as many
// as it can; half-filled objects do no harm, because Build discards the whole scene when a line
// was added. References are not bound while fields are read: they collect in ctx.pendingRefs until
// all roots exist.
struct Builder {
    const std::string& file;
    World& world;
    std::vector<std::string>& problems;
    LoadContext ctx;

    Builder(const std::string& f, World& w, std::vector<std::string>& p)
        : file(f), world(w), problems(p) {
        ctx.file = f;
        // Field readers write to the same list as Builder, so the size comparison in Build counts
        // their problems too.
        ctx.problems = &p;
    }

    void Problem(const std::string& path, const std::string& field, const std::string& what) {
        problems.push_back(ProblemLine(file, path, field, what));
    }

    // `path` is the object's: the builder knows it, and asking the object walks its parents.
    void Transform(const Json& j, SceneObject& o, const std::string& path) {
        ctx.holder = &o;
        ctx.objectPath = path;
        if (j.contains("position")) {
            ctx.fieldPath = "position";
            Vec3 p = o.LocalPosition();
            FieldCodec<Vec3>::Read(j["position"], p, ctx);
            o.SetLocalPosition(p);
        }
        if (j.contains("scale")) {
            ctx.fieldPath = "scale";
            Vec3 s{1, 1, 1};
            FieldCodec<Vec3>::Read(j["scale"], s, ctx);
            o.SetLocalScale(s);
        }
        if (j.contains("rotation")) {
            ctx.fieldPath = "rotation";
            float r = 0;
            FieldCodec<float>::Read(j["rotation"], r, ctx);
            o.SetLocalRotation(r);
        }
        // Cleared so that a later problem is not reported under the field read last.
        ctx.fieldPath.clear();
    }

    void Components(const Json& list, SceneObject& o, const std::string& path) {
        if (!list.is_array()) {
            Problem(path, "components", "expected a list");
            return;
        }
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Problem(path, "components", "each component needs a \"type\"");
                continue;
            }
            std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = TypeRegistry::Get().Find(typeName);
            if (!type) {
                Problem(path, "", "unknown component type '" + typeName + "'");
                continue;
            }
            std::unique_ptr<Component> c = type->create();
            // Set before the component is attached, so the object receives it in its final state.
            // After the move below, `c` is empty and only `comp` may be used.
            if (entry.contains("enabled")) {
                if (entry["enabled"].is_boolean()) {
                    c->SetEnabled(entry["enabled"].get<bool>());
                } else {
                    Problem(path, typeName + ".enabled", "expected true or false");
                }
            }
            Component* comp = o.AttachComponent(std::move(c), type->hooks);
            ctx.holder = &o;
            ctx.objectPath = path;
            for (const auto& [key, value] : entry.items()) {
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    Problem(path, typeName + "." + key, "no such field on " + typeName);
                    continue;
                }
                ctx.fieldPath = typeName + "." + key;
                field->read(*comp, value, ctx);
            }
            ctx.fieldPath.clear();
        }
    }

    // Creates the object, then its transform, components and children, in that order. Null means
    // that nothing was created for this entry and a problem was reported; later faults still
    // return the object, so that its children are checked as well.
    SceneObject* Object(const Json& j, SceneObject* parent, const std::string& parentPath) {
        std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                               ? j["name"].get<std::string>()
                               : std::string();
        std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        if (!j.is_object()) {
            Problem(parentPath, "children", "expected an object, got " + JsonKind(j));
            return nullptr;
        }
        if (name.empty()) {
            Problem(where, "name", "every object needs a non-empty \"name\"");
            return nullptr;
        }
        // Reference paths are split at '/': an object called "a/b" could not be told from a child
        // b of a.
        if (name.find('/') != std::string::npos) {
            Problem(where, "name", "a name may not contain '/'");
            return nullptr;
        }
        for (const auto& [key, value] : j.items()) {
            if (!kObjectKeys.count(key)) Problem(where, key, "unknown key on an object");
        }
        SceneObject* o = world.CreateObject(name, parent);
        // Roots stay switched off while the tree is built, so nothing runs before it is whole.
        if (!parent) o->SetActive(false);
        // Children may take their own flag at once, since their root is off. A root's flag is read
        // in Build and applied by Activate.
        if (parent && j.contains("active")) {
            if (j["active"].is_boolean()) {
                o->SetActive(j["active"].get<bool>());
            } else {
                Problem(where, "active", "expected true or false");
            }
        }
        Transform(j, *o, where);
        if (j.contains("components")) Components(j["components"], *o, where);
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                Problem(where, "children", "expected a list");
            } else {
                // Reference paths pick children by name, so two siblings with one name would make
                // a path ambiguous.
                std::set<std::string> seen;
                for (const auto& child : j["children"]) {
                    SceneObject* c = Object(child, o, where);
                    if (c && !seen.insert(c->Name()).second) {
                        Problem(c->Path(), "name", "two children of one object share this name");
                    }
                }
            }
        }
        return o;
    }
};

// Runs each component type's own check, parents before children. The path is handed down and
// extended by one name per level, as asking each object for it would walk its parents again.
void ValidateTree(SceneObject& o, const std::string& path, LoadContext& ctx) {
    const TypeRegistry& registry = TypeRegistry::Get();
    for (const auto& c : o.Components()) {
        const ComponentType* type = registry.TypeOf(*c);
        if (!type || !type->validate) continue;
        ctx.holder = &o;
        ctx.objectPath = path;
        ctx.fieldPath = type->name;
        type->validate(*c, ctx);
    }
    for (int i = 0; i < o.ChildCount(); ++i) {
        SceneObject& child = *o.Child(i);
        ValidateTree(child, path + "/" + child.Name(), ctx);
    }
}

void Validate(const std::vector<Ref<SceneObject>>& roots, const std::string& file,
              std::vector<std::string>& problems) {
    // A context of its own, used only for reporting. A check must not add pending references to
    // it, because Build has bound them before this point and does not look here.
    LoadContext ctx;
    ctx.file = file;
    ctx.problems = &problems;
    for (const auto& r : roots) {
        if (SceneObject* o = r.Get()) ValidateTree(*o, o->Path(), ctx);
    }
}

}  // namespace

std::optional<Json> SceneLoader::Parse(const std::string& text, const std::string& displayName,
                                       std::vector<std::string>& problems) {
    std::string error;
    std::optional<Json> doc = ParseJsonText(text, displayName, &error);
    if (!doc) {
        problems.push_back(error);
        return std::nullopt;
    }
    // Valid JSON such as [] is refused here, as the later stages look up keys on the document
    // without checking its type again.
    if (!doc->is_object()) {
        problems.push_back(displayName + ": a scene file holds one JSON object");
        return std::nullopt;
    }
    return doc;
}

// Serves scene files and included template files alike, so both get the same syntax and top-level
// checks.
std::optional<Json> SceneLoader::ReadFile(const std::string& path, const std::string& displayName,
                                          std::vector<std::string>& problems) {
    std::string text;
    if (!ReadFileBytes(path, text)) {
        problems.push_back(displayName + ": cannot read " + path);
        return std::nullopt;
    }
    return Parse(text, displayName, problems);
}

namespace {
// Shared by the whole process. It has to be set before the first scene with an "include" is
// loaded, since the include path is built from it.
std::string& TemplateDirectory() {
    static std::string dir;
    return dir;
}
}  // namespace

void SceneLoader::SetTemplateDirectory(const std::string& directory) {
    TemplateDirectory() = directory;
}

namespace {
bool ExpandAll(Json& doc, const std::string& file, std::vector<std::string>& problems);
}  // namespace

// Changes `doc` in place. After false the document may be partly expanded, and LoadFile drops it.
bool SceneLoader::ExpandTemplates(Json& doc, const std::string& file,
                                  std::vector<std::string>& problems) {
    // The merges index into whatever the file holds; a shape they did not expect must be a
    // problem line, never an exception out of the loader.
    try {
        return ExpandAll(doc, file, problems);
    } catch (const Json::exception& e) {
        problems.push_back(file + ": cannot expand the templates: " + e.what());
        return false;
    }
}

namespace {
bool ExpandAll(Json& doc, const std::string& file, std::vector<std::string>& problems) {
    // The caller's list may already hold lines from elsewhere, so success means "none added" and
    // not "empty".
    size_t before = problems.size();
    // A copy, so included templates can be added without changing the document, and the table does
    // not move while the objects are rewritten.
    Json templates = doc.contains("templates") ? doc["templates"] : Json::object();
    if (!templates.is_object()) {
        problems.push_back(file + ": \"templates\" must map names to objects");
        return false;
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        problems.push_back(file + ": a scene needs an \"objects\" list");
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "templates" && key != "objects" && key != "include") {
            problems.push_back(file + ": unknown top-level key '" + key + "'");
        }
    }
    // Shared templates: {"include": ["Popups"]} reads templates/Popups.json; the scene's own
    // templates of the same name win.
    if (doc.contains("include")) {
        const Json& include = doc["include"];
        if (!include.is_array())
            problems.push_back(file + ": include: expected a list of template file names");
        // When the value is not a list, this loops over an empty one. The conditional yields a
        // temporary, which the range-for keeps alive until the loop ends.
        for (const auto& nameJson : include.is_array() ? include : Json::array()) {
            std::string name = nameJson.is_string() ? nameJson.get<std::string>() : std::string();
            // The name becomes part of a path and gets its extension below, so "../x" and
            // "Popups.json" are both refused. An entry that is not a string turns into an empty
            // name and fails the same test.
            if (name.empty() || name.find('/') != std::string::npos ||
                name.find('.') != std::string::npos) {
                problems.push_back(file + ": include: '" + nameJson.dump() +
                                   "' is not a template file name");
                continue;
            }
            auto shared = SceneLoader::ReadFile(TemplateDirectory() + "/" + name + ".json",
                                                "templates/" + name + ".json", problems);
            if (!shared) continue;
            if (!shared->contains("templates") || !(*shared)["templates"].is_object()) {
                problems.push_back("templates/" + name + ".json: expected {\"templates\": {...}}");
                continue;
            }
            for (const auto& [key, value] : (*shared)["templates"].items()) {
                // The first definition stays: the scene's own, then that of the earlier include.
                // With ["A", "B"] both defining "Card", A's is used. Only "templates" is taken
                // from a shared file; an "include" inside it is not followed.
                if (!templates.contains(key)) templates[key] = value;
            }
        }
    }
    // Stops before expansion, because a failed include would bring a "no template" line for the
    // objects that rely on it.
    if (problems.size() != before) return false;
    Expander ex{templates, file, problems, {}};
    bool ok = true;
    for (auto& object : doc["objects"]) {
        std::string name =
            object.is_object() && object.contains("name") && object["name"].is_string()
                ? object["name"].get<std::string>()
                : "?";
        // Expand stands on the left so that it runs for this root even after an earlier one
        // failed; the other way round, && would skip it.
        ok = ex.Expand(object, name) && ok;
        if (ex.exhausted) break;
    }
    return ok && problems.size() == before;
}

}  // namespace

// A path starting with "." or ".." as its first part is walked from the holder; any other path
// starts with the name of a root. Only the given roots are searched, not the whole world. Null
// means not found, and also an empty path or a relative one without a holder.
SceneObject* SceneLoader::ResolvePath(SceneObject* holder, const std::string& path,
                                      const std::vector<Ref<SceneObject>>& roots) {
    if (path.empty()) return nullptr;
    std::string_view rest = path;
    SceneObject* at = nullptr;
    if (rest == "." || rest.substr(0, 2) == "./" || rest.substr(0, 3) == "../" || rest == "..") {
        at = holder;
        // For a holder at Canvas/Menu/Button, "../Title" goes up to Menu and then down to
        // Canvas/Menu/Title. Once a step finds nothing, `at` is null and the loop ends with null
        // as the result.
        while (at && !rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part == ".") continue;
            if (part == "..") {
                at = at->Parent();
                continue;
            }
            at = at->FindChild(part);
        }
        return at;
    }
    // "PopUps/PopUpRate" splits into the root name "PopUps" and the rest "PopUpRate"; without a
    // slash the rest is empty.
    size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    std::string_view below =
        slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    for (const auto& r : roots) {
        SceneObject* root = r.Get();
        if (root && root->Name() == rootName) {
            SceneObject* found = root->Find(below);
            // If this root lacks the path, the search goes on, as another root in the list may
            // bear the same name.
            if (found) return found;
        }
    }
    return nullptr;
}

// Expects a document that ExpandTemplates accepted: "objects" is read without a check, and a
// "template" key left in an object would not be expanded.
std::optional<SceneLoader::Built> SceneLoader::Build(const Json& doc, const std::string& file,
                                                     World& world,
                                                     std::vector<std::string>& problems) {
    size_t before = problems.size();
    Builder b(file, world, problems);
    Built built;
    std::set<std::string> rootNames;
    for (const auto& object : doc["objects"]) {
        SceneObject* root = b.Object(object, nullptr, "");
        if (!root) continue;
        if (!rootNames.insert(root->Name()).second) {
            b.Problem(root->Name(), "name", "two root objects share this name");
        }
        // Recorded even when its name was a duplicate, because the cleanup below destroys only
        // what is in this list. `active` gets its entry in the same pass, so both lists share
        // their indices.
        built.roots.emplace_back(root);
        bool active = true;
        if (object.contains("active")) {
            if (object["active"].is_boolean()) {
                active = object["active"].get<bool>();
            } else {
                b.Problem(root->Name(), "active", "expected true or false");
            }
        }
        built.active.push_back(active);
    }
    // Bound only now that all objects exist, so a reference may point to an object further down
    // the file. The target can be null here; bind decides whether that is a problem and returns
    // its text, or an empty string when all is well.
    for (auto& pending : b.ctx.pendingRefs) {
        SceneObject* target = ResolvePath(pending.holder, pending.path, built.roots);
        std::string problem = pending.bind(target);
        if (!problem.empty()) {
            problems.push_back(
                ProblemLine(pending.file, pending.objectPath, pending.fieldPath, problem));
        }
    }
    // Checks run only on a scene with no problems so far, so they can rely on fields that were
    // read and references that were bound, and do not repeat earlier faults in other words.
    if (problems.size() == before) Validate(built.roots, file, problems);
    if (problems.size() != before) {
        for (auto& r : built.roots) {
            if (SceneObject* o = r.Get()) world.DestroyImmediate(o);
        }
        return std::nullopt;
    }
    return built;
}

// Switches roots on in file order, each according to its own flag: with flags {true, false} the
// second root stays off. The null test is needed because activation runs component code, which may
// destroy a root further down the list.
void SceneLoader::Activate(const Built& built) {
    for (size_t i = 0; i < built.roots.size(); ++i) {
        if (SceneObject* o = built.roots[i].Get()) o->SetActive(built.active[i]);
    }
}

// The result is still switched off; call Activate to start it. The world owns the objects, and
// Built only refers to them.
std::optional<SceneLoader::Built> SceneLoader::LoadFile(const std::string& path,
                                                        const std::string& displayName,
                                                        World& world,
                                                        std::vector<std::string>& problems) {
    auto doc = ReadFile(path, displayName, problems);
    if (!doc || !ExpandTemplates(*doc, displayName, problems)) return std::nullopt;
    return Build(*doc, displayName, world, problems);
}

}  // namespace owie
