#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/WorldShape.h"

namespace owie {

// A trigger area on a scene object, in the object's local space: it follows the object's world
// position, rotation and scale (a UI object's shape is in layout units, like its other sizes).
// Switched on and off with SetEnabled; while off, or while its object is inactive, it takes part
// in no overlaps. Physics2D reports overlaps to the components of both objects.
class TriggerShape : public Component {
public:
    Vec2 offset;
    // Presses on the shape reach its object. Off for areas that must not catch the finger.
    bool pointerTarget = true;
    // Pressable even while switched off: a piece whose overlap is switched on by the press.
    bool pointerWhenOff = false;

    ~TriggerShape() override;

    // Where the shape is now, from its object's transform.
    WorldShape Placed() const;
    virtual WorldShape PlacedBy(const Affine2D& localToWorld) const = 0;
    bool Overlaps(const TriggerShape& other) const;
    bool ContainsPoint(Vec2 worldPoint) const;

    // Physics2D finds shapes through these; they are final so that no subclass loses them.
    void OnCreate() final;
    void OnDestroy() final;
};

}  // namespace owie
