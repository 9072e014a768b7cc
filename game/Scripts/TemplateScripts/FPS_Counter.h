#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Shows the frame rate, averaged over an interval, in the label on its own object, and the
// screen resolution once in a second label.
class FPS_Counter : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    float updateInterval = 0.5f;
    owie::Ref<owie::Text> screenresolution;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float accum = 0;
    int32_t frames = 0;
    float timeleft = 0;
    owie::Ref<owie::Text> FPS_Text;
};

}  // namespace game
