#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Counts the application's starts, fills the splash bar for about three seconds, then opens
// the main menu.
class SplashScene : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    void OnFirstFrame() override;

    int32_t appStartedNumber = 0;
    owie::Ref<owie::Image> progressBar;
    float myProgress = 0;
    std::string sceneToLoad;

private:
    owie::Routine Progress();
};

}  // namespace game
