#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// Turns scene files into objects. Everything is checked before anything runs: a file with
// problems leaves nothing behind and reports one line per problem (file, object, field, what).
//
// A file: {"include": ["Popups"], "templates": {"Name": object...}, "objects": [object...]};
// an object:
// {"name", "active", "position", "scale", "rotation", "template", "components": [{"type",
// "enabled", field: value...}], "children": [object...]}. An object naming a template starts
// as a copy of it; its own keys win, its components merge with the template's by type and its
// children with the template's by name.
class SceneLoader {
public:
    // Far above any real scene (the deepest nests 7 objects, the largest has a few thousand).
    static constexpr int kMaxJsonDepth = owie::kMaxJsonDepth;
    static constexpr int kMaxObjectDepth = 200;
    // Objects and components together.
    static constexpr size_t kMaxObjects = 100000;
    // The most any object has is a handful.
    static constexpr size_t kMaxComponentsPerObject = 64;

    struct Built {
        std::vector<Ref<SceneObject>> roots;
        std::vector<bool> active;
    };

    // JSON with comments; a syntax error names the line and column.
    static std::optional<Json> ReadFile(const std::string& path, const std::string& displayName,
                                        std::vector<std::string>& problems);
    static std::optional<Json> Parse(const std::string& text, const std::string& displayName,
                                     std::vector<std::string>& problems);
    // Where the files named by a scene's "include" list live (content/templates).
    static void SetTemplateDirectory(const std::string& directory);
    // Replaces every "template" use by its expansion.
    static bool ExpandTemplates(Json& doc, const std::string& file,
                                std::vector<std::string>& problems);
    // Creates the objects, inactive, with their fields set and references resolved.
    static std::optional<Built> Build(const Json& doc, const std::string& file, World& world,
                                      std::vector<std::string>& problems);
    // Brings a built scene to life: activation runs the on-creation and when-enabled calls.
    static void Activate(const Built& built);

    // Read, expand and build in one go.
    static std::optional<Built> LoadFile(const std::string& path, const std::string& displayName,
                                         World& world, std::vector<std::string>& problems);

    // Finds the object that a reference path names, seen from `holder`.
    static SceneObject* ResolvePath(SceneObject* holder, const std::string& path,
                                    const std::vector<Ref<SceneObject>>& roots);
};

}  // namespace owie
