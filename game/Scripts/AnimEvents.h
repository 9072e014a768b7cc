#pragma once

#include <string>

#include "platform/core/Component.h"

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
};

}  // namespace game
