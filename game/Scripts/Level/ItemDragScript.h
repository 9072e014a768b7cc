#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Makes a tool or bone piece follow the finger while it is pressed on it, and glide home
// when it is let go. Switching the component off locks the object where it is.
class ItemDragScript : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    float draggingSpeed = 10;
    bool isHoldingItem = false;
    owie::Vec3 startPosition;
    owie::Vec3 offsetVector;
    bool scaleWhenGrabbed = false;
    owie::Vec3 scaleVector{1, 1, 1};
    bool returnToStartPosition = true;
    bool returningToStartPosition = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    bool OnPointerDown(const owie::PointerEvent& e) override;
    void OnPointerUp(const owie::PointerEvent& e) override;
    void OnPause(bool paused) override;

    // The release steps; others call it to force a release. The flag is not read.
    void ReleaseItem(bool paused);
    owie::Vec3 TopLimit() const { return topLimit_; }

    // The depth (from the camera) at which the finger's screen point becomes a world point,
    // and the depth that the glide home ends at.
    static constexpr float kPointerDepth = 100;
    static constexpr float kHomeDepth = 10;
    static constexpr float kArrivedDistance = 0.2f;

private:
    owie::Vec3 topLimit_;
};

}  // namespace game
