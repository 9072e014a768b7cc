/*
 * Places a UI object in its parent's rectangle from anchors, a pivot, a size and an offset.
 * ParentRect gives the area, AnchorPivotPoint finds the reference point in it, and ApplyLayoutIn
 * puts the object at that point plus anchoredPosition. The last position written stays in
 * applied_, which lets the next pass tell a move made elsewhere from its own. Setters that change
 * the position clear hasApplied_ first, so that their value wins.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace owie {

Rect RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    if (!parent) return {};
    Rect r;
    if (auto* canvas = parent->GetComponent<Canvas>()) {
        r = canvas->LocalRect();
    } else if (auto* rect = parent->GetComponent<RectTransform>()) {
        r = rect->LocalRect();
    }
    // A parent with neither a Canvas nor a RectTransform leaves r as it was constructed.
    return safeArea ? SafeRectIn(r) : r;
}

Rect RectTransform::SafeRectIn(const Rect& parentRect) const {
    Camera* cam = Camera::Main();
    SceneObject* parent = Object().Parent();
    if (!cam || !parent) return parentRect;
    Rect screen = Screen::SafeArea();
    Affine2D toParent = parent->WorldToLocal();
    // The safe area is in screen pixels, so its corners go through world space into the parent's
    // own units.
    Vec3 a = toParent.Apply(cam->ScreenToWorldPoint({screen.min.x, screen.min.y, 0}));
    Vec3 b = toParent.Apply(cam->ScreenToWorldPoint({screen.max.x, screen.max.y, 0}));
    // Never beyond the parent: the safe part is a part of it.
    Rect safe;
    // Min and max are sorted because a flipped parent swaps the corners. If the safe area lies
    // wholly outside, the result is empty but not inverted: 400..500 in a parent of -360..360
    // gives 360..360.
    safe.min = {std::clamp(std::min(a.x, b.x), parentRect.min.x, parentRect.max.x),
                std::clamp(std::min(a.y, b.y), parentRect.min.y, parentRect.max.y)};
    safe.max = {std::clamp(std::max(a.x, b.x), safe.min.x, parentRect.max.x),
                std::clamp(std::max(a.y, b.y), safe.min.y, parentRect.max.y)};
    return safe;
}

Vec2 RectTransform::AnchorPivotPoint(const Rect& parent) const {
    Vec2 size = parent.Size();
    Vec2 lo{parent.min.x + size.x * anchorMin.x, parent.min.y + size.y * anchorMin.y};
    Vec2 hi{parent.min.x + size.x * anchorMax.x, parent.min.y + size.y * anchorMax.y};
    // The pivot picks a point between the two anchors: anchors 0 and 1 across -360..360 give 0 for
    // a pivot of 0.5 and -360 for a pivot of 0.
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

Vec2 RectTransform::Size() const {
    Vec2 parent = ParentRect().Size();
    // sizeDelta is added to the span between the anchors: a 720 wide parent, anchors 0 and 1 and a
    // delta of -40 give 680. With equal anchors it is the size itself.
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parent = ParentRect().Size();
    // The inverse of Size. The position does not depend on sizeDelta, so the object need not be
    // placed again.
    sizeDelta = {size.x - parent.x * (anchorMax.x - anchorMin.x),
                 size.y - parent.y * (anchorMax.y - anchorMin.y)};
}

Vec2 RectTransform::AnchoredPosition() const {
    // Read from the object, not from the field, so a move that no layout pass has taken up yet is
    // included.
    Vec3 p = Object().LocalPosition();
    Vec2 anchor = AnchorPivotPoint(ParentRect());
    return {p.x - anchor.x, p.y - anchor.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    // Otherwise, if the object had been moved since the last pass, ApplyLayoutIn would take that
    // move and overwrite p.
    hasApplied_ = false;
    ApplyLayout();
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // The offsets run from the anchors to the edges: 20 and -20 give a delta of -40 and, with a
    // pivot of 0.5, a position of 20 - 20 = 0.
    anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
    hasApplied_ = false;
    ApplyLayout();
}

void RectTransform::ApplyLayoutIn(const Rect& parentRect) {
    SceneObject& o = Object();
    Vec3 now = o.LocalPosition();
    Vec2 anchor = AnchorPivotPoint(parentRect);
    // Someone moved the object itself (a drag, an animation): that move is the new layout.
    if (hasApplied_ && !(now == applied_)) anchoredPosition = {now.x - anchor.x, now.y - anchor.y};
    // An object nobody moved follows its anchor when the parent changes shape; one that was moved
    // stays where it is for this pass.
    Vec3 placed{anchor.x + anchoredPosition.x, anchor.y + anchoredPosition.y, now.z};
    o.SetLocalPosition(placed);
    // Stored exactly as written, since the next pass compares with ==.
    applied_ = placed;
    hasApplied_ = true;
}

void RectTransform::RegisterType(TypeRegistry& registry) {
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("safeArea", &RectTransform::safeArea)
        .Validate([](const RectTransform& rt, LoadContext& ctx) {
            // Listed first, the layout places the object before its other components start.
            if (rt.Object().Components().front().get() != &rt)
                ctx.Problem("list RectTransform first on its object");
        });
}

}  // namespace owie
