/*
 * Turns the first two children of this object toward the tool that the level reports as held, and
 * eases them back to their resting places when there is none. OnCreate stores those places in
 * homes_, and OnFrame measures its targets from them, so offsets do not pile up from frame to
 * frame.
 */
#include "game/Scripts/Level/PatientEyes.h"
#include <algorithm>
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

void PatientEyes::OnCreate() {
    for (int i = 0; i < 2 && i < Object().ChildCount(); ++i) {
        owie::SceneObject* eye = Object().Child(i);
        // Where the layout puts it, which it may not have done yet.
        if (auto* rect = eye->GetComponent<owie::RectTransform>()) rect->ApplyLayout();
        homes_[i] = eye->LocalPosition();
    }
}

void PatientEyes::OnFrame() {
    LevelManager* level = LevelManager::levelManager.Get();
    const HoldItemOverItem* held = level ? level->HeldTool() : nullptr;
    owie::Vec2 look;
    if (held) {
        owie::Vec3 way = held->Object().Position() - Object().Position();
        float length = way.XY().Length();
        // Only the direction counts, not the distance: a way of (30, 40) has length 50, so with
        // reach 5 look becomes (3, 4).
        if (length > 1e-4f) look = way.XY() * (reach / length);
    }
    // The cap at 1 stops a long frame from overshooting: speed 10 over 0.2 s would give 2.
    float t = std::clamp(speed * owie::Time::DeltaTime(), 0.0f, 1.0f);
    for (int i = 0; i < 2 && i < Object().ChildCount(); ++i) {
        owie::SceneObject* eye = Object().Child(i);
        owie::Vec3 target = homes_[i] + owie::Vec3{look.x, look.y, 0};
        owie::Vec3 now = eye->LocalPosition();
        eye->SetLocalPosition(now + (target - now) * t);
    }
}

void PatientEyes::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<PatientEyes>("PatientEyes")
        .Field("reach", &PatientEyes::reach)
        .Field("speed", &PatientEyes::speed);
}

}  // namespace game
