/*
 * Moves an object each frame by a fraction of the way to a target: the finger or a hover point
 * while it is held, or home after a release. OnPointerDown and EasyLift start a hold; OnPointerUp,
 * OnPause and outside calls end it through ReleaseItem, which also starts the glide home.
 * isHoldingItem picks the branch in OnFrame, and a filled easyTap_ makes the hold an easy one,
 * steered by taps instead of the finger.
 */
#include "game/Scripts/Level/ItemDragScript.h"

#include "game/Scripts/Level/EasyTouch.h"
#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

using owie::Vec3;

void ItemDragScript::OnCreate() {
    isHoldingItem = false;
    startPosition = Object().LocalPosition();
    returningToStartPosition = false;
}

void ItemDragScript::OnFirstFrame() {
    owie::SceneObject* limit = Object().GetWorld().Find("Canvas/TopLimit");
    // Without a limit object the top of the screen is the limit.
    Vec3 p = limit ? limit->Position() : Vec3{0, 1e6f, 0};
    // Lowers the limit by one world unit for these two objects. It has to happen before the
    // conversion, since topLimit_ is kept in screen pixels.
    if (Object().Name() == "Item6" || Object().Name() == "RendgenItem") p.y -= 1;
    owie::Camera* cam = owie::Camera::Main();
    topLimit_ =
        cam ? cam->WorldToScreenPoint(p) : Vec3{0, static_cast<float>(owie::Screen::Height()), 0};
}

void ItemDragScript::OnFrame() {
    float dt = owie::Time::DeltaTime();
    stroke_ = {};
    // isHoldingItem is public, so a hold can be ended without ReleaseItem; the easy state is then
    // dropped here.
    if (!isHoldingItem && easyTap_) EndEasy();
    if (isHoldingItem) {
        owie::Camera* cam = owie::Camera::Main();
        if (!cam) return;
        // Easy touch: the next press goes to the owner, the lift's own press aside.
        if (easyTap_ && owie::Input::PointerDown() && owie::Time::FrameCount() != easyLiftFrame_) {
            // A copy is called because the tap may release the item, and EndEasy would then empty
            // easyTap_ while it runs.
            auto tap = easyTap_;
            tap(owie::Input::PointerPosition());
            if (!isHoldingItem) return;
        }
        Vec3 screen;
        if (easyTap_) {
            Vec3 at = easyTarget_ ? easyTarget_->Position() : easyHover_.value_or(Object().Position());
            screen = cam->WorldToScreenPoint(at);
            if (easyRubs_) {
                // Strokes to the right and up for five frames, then back for five, around the
                // spot: what counts as rubbing.
                auto step = static_cast<float>(owie::Time::FrameCount() % 10);
                // Runs from -2.5 up to 2.5 and back: step 0 gives -2.5, step 4 gives 1.5, step 5
                // gives 2.5 and step 9 gives -1.5. At 9 pixels a step that is 22.5 pixels either
                // side.
                float along = (step < 5 ? step : 10 - step) - 2.5f;
                screen.x += kRubStrokePixels * along;
                screen.y += kRubStrokePixels / 3 * along;
            }
            screen.z = kPointerDepth;
        } else {
            owie::Vec2 pointer = owie::Input::PointerPosition();
            screen = {pointer.x + offsetVector.x, std::min(pointer.y + offsetVector.y, topLimit_.y),
                      kPointerDepth};
        }
        Vec3 target = cam->ScreenToWorldPoint(screen);
        // At speed 10 and a frame of 0.02 s the item covers 0.2 of the gap; the clamp stops a long
        // frame from overshooting.
        float t = std::clamp(draggingSpeed * dt, 0.0f, 1.0f);
        Vec3 now = Object().Position();
        Object().SetPosition(now + (target - now) * t);
        Vec3 before = cam->WorldToScreenPoint(now);
        Vec3 after = cam->WorldToScreenPoint(Object().Position());
        stroke_ = {(after.x - before.x) * owie::Input::kAxisScale,
                   (after.y - before.y) * owie::Input::kAxisScale};
        return;
    }
    if (returnToStartPosition && returningToStartPosition) {
        Vec3 home{startPosition.x, startPosition.y, kHomeDepth};
        float t = std::clamp(draggingSpeed * dt / 1.5f, 0.0f, 1.0f);
        Vec3 now = Object().LocalPosition();
        Vec3 next = now + (home - now) * t;
        // Covering a fraction of the gap never quite arrives, so the last stretch is a snap, which
        // also ends the glide.
        if (owie::Distance(next, home) < kArrivedDistance) {
            next = home;
            returningToStartPosition = false;
        }
        Object().SetLocalPosition(next);
    }
}

bool ItemDragScript::OnPointerDown(const owie::PointerEvent&) {
    isHoldingItem = true;
    if (scaleWhenGrabbed) Object().SetLocalScale(scaleVector);
    return true;
}

void ItemDragScript::OnPointerUp(const owie::PointerEvent&) {
    ReleaseItem(false);
}

void ItemDragScript::OnPause(bool paused) {
    ReleaseItem(paused);
}

void ItemDragScript::EasyLift(std::function<void(owie::Vec2)> onTap, Vec3 hoverAt) {
    isHoldingItem = true;
    easyTap_ = std::move(onTap);
    // Kept so that OnFrame does not take the lifting press for the next tap.
    easyLiftFrame_ = owie::Time::FrameCount();
    easyHover_ = hoverAt;
    easyTarget_ = nullptr;
    easyRubs_ = false;
    returningToStartPosition = false;
    EasyTouch::SetLifted(this);
}

void ItemDragScript::EasyFollow(owie::SceneObject* target, bool rubs) {
    easyTarget_ = target;
    easyRubs_ = rubs;
}

void ItemDragScript::EndEasy() {
    // Another item may have been lifted since, and its entry must stay.
    if (EasyTouch::Lifted() == this) EasyTouch::SetLifted(nullptr);
    easyTap_ = nullptr;
    easyHover_.reset();
    easyTarget_ = nullptr;
    easyRubs_ = false;
}

void ItemDragScript::ReleaseItem(bool /*paused*/) {
    EndEasy();
    isHoldingItem = false;
    if (scaleWhenGrabbed) Object().SetLocalScale({1, 1, 1});
    returningToStartPosition = true;
}

void ItemDragScript::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<ItemDragScript>("ItemDragScript")
        .Field("draggingSpeed", &ItemDragScript::draggingSpeed)
        .Field("offsetVector", &ItemDragScript::offsetVector)
        .Field("scaleWhenGrabbed", &ItemDragScript::scaleWhenGrabbed)
        .Field("scaleVector", &ItemDragScript::scaleVector)
        .Field("returnToStartPosition", &ItemDragScript::returnToStartPosition)
        .Operation("ReleaseItem", &ItemDragScript::ReleaseItem);
}

}  // namespace game
