/*
 * Holds the on/off preference for tap control, one process-wide reference to the lifted tool, and
 * the geometry of taps and hovering. Callers lift a tool through SetLifted, and Lifted answers
 * with it only while that tool still says it is lifted, so a stale reference reads as null.
 */
#include "game/Scripts/Level/EasyTouch.h"

#include <algorithm>
#include <cmath>

#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

owie::Ref<ItemDragScript>& LiftedNow() {
    static owie::Ref<ItemDragScript> lifted;
    return lifted;
}

}  // namespace

bool EasyTouch::On() {
    return owie::Prefs().GetInt(kKey) != 0;
}

void EasyTouch::Set(bool on) {
    owie::Prefs().SetInt(kKey, on ? 1 : 0);
}

ItemDragScript* EasyTouch::Lifted() {
    ItemDragScript* drag = LiftedNow().Get();
    return drag && drag->EasyLifted() ? drag : nullptr;
}

void EasyTouch::SetLifted(ItemDragScript* drag) {
    LiftedNow() = drag;
}

float EasyTouch::Reach(const owie::SceneObject& spot, owie::Vec2 screenPoint) {
    owie::Camera* cam = owie::Camera::Main();
    if (!cam) return -1;
    // The press in the spot's own layout space, where its rectangle is.
    owie::Vec3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    owie::Vec3 local = spot.WorldToLocal().Apply(world);
    // The reach is a box from the middle: half of it is 60 or 0.75 of the rectangle's size,
    // whichever is larger. A spot 40 wide gets 60 to each side, one 200 wide gets 150, half as
    // much again as its own half width.
    owie::Vec2 half{kFingertip, kFingertip};
    if (auto* rect = spot.GetComponent<owie::RectTransform>()) {
        owie::Vec2 size = rect->LocalRect().Size();
        half = {std::max(half.x, size.x * 0.75f), std::max(half.y, size.y * 0.75f)};
    }
    if (std::abs(local.x) > half.x || std::abs(local.y) > half.y) return -1;
    return std::hypot(local.x, local.y);
}

owie::Vec3 EasyTouch::HoverOver(const owie::SceneObject& object) {
    // The height is turned by the parent's transform as a difference of two points, which drops
    // the parent's position and keeps its scale and rotation.
    owie::Vec3 up = object.Parent() ? object.Parent()->LocalToWorld().Apply({0, kHoverHeight, 0}) -
                                          object.Parent()->LocalToWorld().Apply({0, 0, 0})
                                    : owie::Vec3{0, kHoverHeight, 0};
    return object.Position() + up;
}

void EasyTouch::ResetShared() {
    LiftedNow() = nullptr;
}

}  // namespace game
