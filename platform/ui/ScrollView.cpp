/*
 * Moves a content rectangle with the pointer and lets it glide on after release. Drag events move
 * the content at once and add up in frameDelta_; the frame step turns that sum into a smoothed
 * velocity. Once the finger is up, the velocity moves the content and shrinks frame by frame. Both
 * paths go through MoveContent, which applies the axis switches and the clamp.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

Vec2 ScrollView::ToLayout(Vec2 pixels) const {
    // Screen pixels to the content's parent space, through the world.
    Camera* cam = Camera::Main();
    if (!cam || !content) return pixels;
    SceneObject* space = content->Object().Parent();
    // Mapping the screen origin as well and subtracting cancels the camera's position and the
    // parent's translation, so a distance comes out, not a point.
    Vec3 a = cam->ScreenToWorldPoint({0, 0, 0});
    Vec3 b = cam->ScreenToWorldPoint({pixels.x, pixels.y, 0});
    if (!space) return {b.x - a.x, b.y - a.y};
    Affine2D toLocal = space->WorldToLocal();
    Vec3 la = toLocal.Apply(a), lb = toLocal.Apply(b);
    return {lb.x - la.x, lb.y - la.y};
}

namespace {
// How far a span [lo, hi] must move to cover (when larger) or stay inside (when smaller) the
// span [vlo, vhi].
float ClampShift(float lo, float hi, float vlo, float vhi) {
    // Content [20, 620] in a view [0, 300] is larger and leaves a gap at the low end, so it shifts
    // by -20; a small [-10, 90] sticks out there and shifts by 10.
    bool larger = hi - lo >= vhi - vlo;
    if (larger ? lo > vlo : lo < vlo) return vlo - lo;
    if (larger ? hi < vhi : hi > vhi) return vhi - hi;
    return 0;
}
}  // namespace

void ScrollView::MoveContent(Vec2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 p = content->AnchoredPosition() + delta;
    content->SetAnchoredPosition(p);
    // The clamp compares both rectangles in the viewport's space, which works only when the
    // content is its direct child.
    if (!clamped || !viewport || content->Object().Parent() != &viewport->Object()) return;
    // This rectangle has the content's pivot at its origin; adding the local position below moves
    // it into the viewport's space.
    Rect c = content->LocalRect();
    Vec3 at = content->Object().LocalPosition();
    Rect v = viewport->LocalRect();
    Vec2 shift{ClampShift(c.min.x + at.x, c.max.x + at.x, v.min.x, v.max.x),
               ClampShift(c.min.y + at.y, c.max.y + at.y, v.min.y, v.max.y)};
    if (!horizontal) shift.x = 0;
    if (!vertical) shift.y = 0;
    // A shift means an edge was reached, so the glide ends on that axis while the other carries
    // on.
    if (shift.x != 0) velocity.x = 0;
    if (shift.y != 0) velocity.y = 0;
    if (shift.x != 0 || shift.y != 0) content->SetAnchoredPosition(p + shift);
}

bool ScrollView::OnPointerDown(const PointerEvent&) {
    dragging_ = true;
    // Touching a gliding list stops it dead.
    velocity = {};
    frameDelta_ = {};
    return true;
}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    if (!dragging_) return;
    Vec2 d = ToLayout(e.delta);
    MoveContent(d);
    frameDelta_ = frameDelta_ + d;
}

void ScrollView::OnPointerUp(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::OnFrame() {
    float dt = Time::DeltaTime();
    // Guards the divisions below; movement gathered so far waits for the next frame that has a
    // length.
    if (dt <= 0) return;
    if (dragging_) {
        // Smooth the finger's speed a little so one jerky frame does not fling the list.
        Vec2 now{frameDelta_.x / dt, frameDelta_.y / dt};
        // From rest, a steady 1000 units a second gives 500, 750, then 875. A finger held still
        // halves the velocity each frame, so a pause before lifting leaves little glide.
        velocity = velocity * 0.5f + now * 0.5f;
        float speed = velocity.Length();
        if (maxSpeed > 0 && speed > maxSpeed) velocity = velocity * (maxSpeed / speed);
        frameDelta_ = {};
        return;
    }
    if (!inertia) {
        velocity = {};
        return;
    }
    // The decay alone would never reach zero.
    if (std::abs(velocity.x) < 1 && std::abs(velocity.y) < 1) {
        velocity = {};
        return;
    }
    // The power makes the decay independent of frame rate: two half-second steps at 0.135 keep
    // about 0.367 each, together 0.135.
    velocity = velocity * std::pow(decelerationRate, dt);
    MoveContent(velocity * dt);
}

void ScrollView::RegisterType(TypeRegistry& registry) {
    registry.Add<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("maxSpeed", &ScrollView::maxSpeed)
        .Field("clamped", &ScrollView::clamped)
        .Validate([](const ScrollView& s, LoadContext& ctx) {
            if (!s.content) {
                ctx.fieldPath = "ScrollView.content";
                ctx.Problem("a scroll view needs its content");
            }
            if (!s.viewport) {
                ctx.fieldPath = "ScrollView.viewport";
                ctx.Problem("a scroll view needs its viewport");
            } else if (s.content && s.content->Object().Parent() != &s.viewport->Object()) {
                ctx.fieldPath = "ScrollView.content";
                ctx.Problem("the content must be a child of the viewport");
            }
        });
}

}  // namespace owie
