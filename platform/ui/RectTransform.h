#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {

class TypeRegistry;

// A UI object's layout rectangle in layout units, relative to its parent's rectangle: anchors
// (fractions of the parent), pivot (fraction of its own rectangle), anchored position (pivot
// from the anchor point) and size delta (size beyond the anchors' span). The object's local
// position follows the layout; moving the object moves its anchored position with it. A control
// that follows a screen edge anchors to the screen's safe area instead: the part of its
// parent's rectangle that no notch, rounded corner or system bar covers.
class RectTransform final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    bool safeArea = false;

    // The rectangle in the object's own space (the pivot at the origin).
    Rect LocalRect() const { return LocalRectIn(ParentRect()); }
    // The same, given the parent's rectangle (walks down the tree pass it along).
    Rect LocalRectIn(const Rect& parentRect) const {
        Vec2 parent = parentRect.Size();
        Vec2 s{parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
               parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        return {{-s.x * pivot.x, -s.y * pivot.y}, {s.x * (1 - pivot.x), s.y * (1 - pivot.y)}};
    }
    Vec2 Size() const;
    void SetSize(Vec2 size);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Sets the corner offsets from the anchors: lower left and upper right.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Puts the object where its layout says, taking in any move made directly on the object.
    void ApplyLayout() { ApplyLayoutIn(ParentRect()); }
    void ApplyLayoutIn(const Rect& parentRect);
    void OnCreate() override { ApplyLayout(); }

    // What the anchors are fractions of: the parent's rectangle, or its safe part.
    Rect ParentRect() const;
    // The part of `parentRect` inside the screen's safe area, in the parent's space.
    Rect SafeRectIn(const Rect& parentRect) const;

private:
    Vec2 AnchorPivotPoint(const Rect& parent) const;
    Vec3 applied_{};
    bool hasApplied_ = false;
};

}  // namespace owie
