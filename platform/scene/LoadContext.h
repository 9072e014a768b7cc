#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace owie {

class SceneObject;
class Component;

// What a field reader needs while a scene file is turned into objects: where it is (for the
// messages) and the references to settle once every object exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string fieldPath;
    std::vector<std::string>* problems = nullptr;

    // A reference waiting for the tree: called with the object the path names (or null).
    struct PendingRef {
        std::string file, objectPath, fieldPath;
        SceneObject* holder;
        std::string path;
        std::function<std::string(SceneObject* target)> bind;  // returns a problem or ""
    };
    std::vector<PendingRef> pendingRefs;
    // Checks that need the whole tree, such as a bound operation's component on its target.
    std::vector<PendingRef> pendingChecks;
    SceneObject* holder = nullptr;

    void Problem(const std::string& what) const;
    void Defer(std::string path, std::function<std::string(SceneObject*)> bind);
};

// Original to copy, while a template is copied: references inside the copied tree follow it.
struct CloneMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// The place a problem is reported from: "file: object field: what".
std::string ProblemLine(const std::string& file, const std::string& objectPath,
                        const std::string& fieldPath, const std::string& what);

}  // namespace owie
