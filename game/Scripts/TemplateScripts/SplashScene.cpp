#include "game/Scripts/TemplateScripts/SplashScene.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {

void SplashScene::OnFirstFrame() {
    sceneToLoad = "MainScene";
    owie::SceneObject* bar = Object().GetWorld().Find("ProgressBar");
    progressBar = bar ? bar->GetComponent<owie::Image>() : nullptr;
    auto& prefs = owie::Prefs();
    // The count stops at the largest int rather than wrapping: a stored count that high is
    // above 5, so the menu still offers the rate prompt and starts the count again.
    int32_t stored = prefs.HasKey("appStartedNumber") ? prefs.GetInt("appStartedNumber") : 0;
    appStartedNumber = stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
    prefs.SetInt("appStartedNumber", appStartedNumber);
    StartRoutine(Progress());
}

owie::Routine SplashScene::Progress() {
    // Summed in single precision: 3.0 is first reached after 61 steps, about 3.05 s.
    while (myProgress < 3.0f) {
        myProgress += 0.05f;
        if (progressBar) progressBar->SetFillAmount(myProgress);
        co_await owie::Wait(0.05);
    }
    std::string error;
    if (!owie::SceneManager::Get().LoadScene(sceneToLoad, &error)) {
        owie::Log::Error("Can't load scene: " + error);
    }
}

void SplashScene::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<SplashScene>("SplashScene");
}

}  // namespace game
