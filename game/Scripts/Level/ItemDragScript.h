#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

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

    // Easy touch: lifted by a tap, the object hovers at a point (or over an object) instead of
    // following the finger, and the next press, wherever it lands, goes to `onTap` (its owner
    // decides: a spot to go to, or back home). `rubs` moves it to and fro where it hovers, so
    // a rubbing tool strokes by itself. A release, a let-go or a drag ends it.
    void EasyLift(std::function<void(owie::Vec2 screenPoint)> onTap, owie::Vec3 hoverAt);
    void EasyFollow(owie::SceneObject* target, bool rubs);
    bool EasyLifted() const { return isHoldingItem && static_cast<bool>(easyTap_); }
    // How the object moved in its last frame, in the units of the pointer axes (pixels x 0.1).
    owie::Vec2 Stroke() const { return stroke_; }
    // Screen pixels a frame, to and fro, while rubbing by itself: five frames each way.
    static constexpr float kRubStrokePixels = 9;

    // The depth (from the camera) at which the finger's screen point becomes a world point,
    // and the depth that the glide home ends at.
    static constexpr float kPointerDepth = 100;
    static constexpr float kHomeDepth = 10;
    static constexpr float kArrivedDistance = 0.2f;

private:
    void EndEasy();
    owie::Vec3 topLimit_;
    std::function<void(owie::Vec2)> easyTap_;
    uint64_t easyLiftFrame_ = 0;
    std::optional<owie::Vec3> easyHover_;
    owie::Ref<owie::SceneObject> easyTarget_;
    bool easyRubs_ = false;
    owie::Vec2 stroke_;
};

}  // namespace game
