#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace owie {

class TypeRegistry;

// Drags its content inside a viewport, with inertia that dies away after the finger lifts.
// `velocity` (layout units per second) is public: code may read it and reset it.
class ScrollView final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // The share of velocity kept after one second.
    float decelerationRate = 0.135f;
    // The fastest the content may fly off a flick, in layout units per second; 0: any speed.
    float maxSpeed = 0;
    bool clamped = true;
    Vec2 velocity;

    bool Dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    bool OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnFrame() override;
    void OnDisable() override { dragging_ = false; }

private:
    Vec2 ToLayout(Vec2 pixels) const;
    void MoveContent(Vec2 delta);
    bool dragging_ = false;
    Vec2 frameDelta_;
};

}  // namespace owie
