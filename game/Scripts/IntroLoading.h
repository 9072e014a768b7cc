#pragma once

#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The first scene's start-up: asks for a resolution that suits the device and goes on to the
// splash.
class IntroLoading : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    // Called once by the first scene.
    void LoadSpashScreen();

    struct Resolution {
        int width, height;
    };
    // The resolution for a screen `width` pixels wide whose camera aspect is `aspect`;
    // {0, 0} when the screen stays as it is.
    static Resolution ChooseResolution(int width, float aspect);
};

}  // namespace game
