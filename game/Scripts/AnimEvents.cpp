/*
 * Gives animation events and scene buttons plain calls that pass on to the scene manager, the
 * sound manager, the application and particle effects. The component keeps no state of its own, so
 * the calls can come in any order. A scene that fails to load or a missing particle effect is
 * logged and the call returns normally.
 */
#include "game/Scripts/AnimEvents.h"

#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/ParticleEffect.h"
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

float StateSeconds(const owie::Animator& animator, std::string_view state) {
    // The first state with the name decides, and a state without a clip counts as 0 seconds. The
    // result is the clip's own duration: a 1.5 second clip gives 1.5.
    for (const auto& s : animator.states) {
        if (s.name == state) return s.clip ? s.clip->duration : 0.0f;
    }
    return 0;
}

void AnimEvents::PlaySound(std::string soundName) {
    SoundManager::PlaySound(soundName);
}

void AnimEvents::PlayParticles(owie::SceneObject* holder) {
    // A null holder and a holder without an effect are treated alike: one warning with this
    // object's path, and the event has no other result.
    auto* effect = holder ? holder->GetComponent<owie::ParticleEffect>() : nullptr;
    if (!effect) {
        owie::Log::Warning(Object().Path() + ": no particles to play");
        return;
    }
    effect->Play();
}

void AnimEvents::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<AnimEvents>("AnimEvents")
        .Operation("LoadScene", &AnimEvents::LoadScene)
        .Operation("PlayButtonClickSound", &AnimEvents::PlayButtonClickSound)
        .Operation("OpenUrl", &AnimEvents::OpenUrl)
        .Operation("PlaySound", &AnimEvents::PlaySound)
        .Operation("PlayParticles", &AnimEvents::PlayParticles);
}

}  // namespace game
