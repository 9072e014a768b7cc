#include "game/Scripts/AnimEvents.h"

#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void AnimEvents::LoadScene() {
    std::string error;
    if (!owie::SceneManager::Get().LoadScene("Loading", &error))
        owie::Log::Error("Can't load scene: " + error);
}

void AnimEvents::PlayButtonClickSound(bool playButtonSound) {
    if (playButtonSound) SoundManager::PlaySound("ButtonClick");
}

void AnimEvents::OpenUrl(std::string url) {
    owie::Application::OpenURL(url);
}

void AnimEvents::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<AnimEvents>("AnimEvents")
        .Operation("LoadScene", &AnimEvents::LoadScene)
        .Operation("PlayButtonClickSound", &AnimEvents::PlayButtonClickSound)
        .Operation("OpenUrl", &AnimEvents::OpenUrl);
}

}  // namespace game
