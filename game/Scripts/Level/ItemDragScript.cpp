#include "game/Scripts/Level/ItemDragScript.h"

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
    if (Object().Name() == "Item6" || Object().Name() == "RendgenItem") p.y -= 1;
    owie::Camera* cam = owie::Camera::Main();
    topLimit_ =
        cam ? cam->WorldToScreenPoint(p) : Vec3{0, static_cast<float>(owie::Screen::Height()), 0};
}

void ItemDragScript::OnFrame() {
    float dt = owie::Time::DeltaTime();
    if (isHoldingItem) {
        owie::Camera* cam = owie::Camera::Main();
        if (!cam) return;
        owie::Vec2 pointer = owie::Input::PointerPosition();
        Vec3 screen{pointer.x + offsetVector.x, std::min(pointer.y + offsetVector.y, topLimit_.y),
                    kPointerDepth};
        Vec3 target = cam->ScreenToWorldPoint(screen);
        float t = std::clamp(draggingSpeed * dt, 0.0f, 1.0f);
        Vec3 now = Object().Position();
        Object().SetPosition(now + (target - now) * t);
        return;
    }
    if (returnToStartPosition && returningToStartPosition) {
        Vec3 home{startPosition.x, startPosition.y, kHomeDepth};
        float t = std::clamp(draggingSpeed * dt / 1.5f, 0.0f, 1.0f);
        Vec3 now = Object().LocalPosition();
        Vec3 next = now + (home - now) * t;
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

void ItemDragScript::ReleaseItem(bool /*paused*/) {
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
