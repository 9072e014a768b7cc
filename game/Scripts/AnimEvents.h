#pragma once

#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Calls for animation events and buttons in the scenes.
class AnimEvents : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    void LoadScene();
    void PlayButtonClickSound(bool playButtonSound);
    void OpenUrl(std::string url);
    // A celebration's clip starts its sound and its particles itself, so their timing lives
    // with the motion they go with.
    void PlaySound(std::string soundName);
    void PlayParticles(owie::SceneObject* holder);
};

// How long `state` of `animator` plays once, in seconds; 0 when it has no such state.
float StateSeconds(const owie::Animator& animator, std::string_view state);

}  // namespace game
