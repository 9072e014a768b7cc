/*
 * Builds a one-object scene document in memory that uses the named template, and sends it through
 * the same expand, build and activate steps as a scene file. The root is made persistent before it
 * is switched on. CloseOverlay accepts null, so the result of a failed open can be passed to it.
 */
#include "platform/scene/Overlay.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace owie {

SceneObject* OpenOverlay(const std::string& templateFile, const std::string& templateName) {
    std::vector<std::string> problems;
    Json doc = {
        {"include", Json::array({templateFile})},
        {"objects", Json::array({Json{{"name", templateName}, {"template", templateName}}})}};
    std::string file = templateFile + ".json";
    std::optional<SceneLoader::Built> built;
    if (SceneLoader::ExpandTemplates(doc, file, problems))
        built = SceneLoader::Build(doc, file, World::Current(), problems);
    // `built` is also empty when the expansion failed, so this one test covers both steps.
    if (!built || built->roots.empty()) {
        for (const auto& p : problems) Log::Error(p);
        Log::Error("Can't open the overlay " + templateName);
        return nullptr;
    }
    SceneObject* root = built->roots.front().Get();
    World::Current().MarkPersistent(root);
    // The template may be stored inactive; an overlay shows when opened.
    built->active.front() = true;
    SceneLoader::Activate(*built);
    return root;
}

void CloseOverlay(SceneObject* overlay) {
    if (overlay) World::Current().Destroy(overlay);
}

}  // namespace owie
