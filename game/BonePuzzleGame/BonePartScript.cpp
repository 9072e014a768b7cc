#include "game/BonePuzzleGame/BonePartScript.h"
#include <algorithm>
#include <cmath>
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/ComponentChecks.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxShape.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

using owie::Vec3;

namespace {

float DistanceXY(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

ItemDragScript* BonePartScript::Drag() const {
    return Object().GetComponent<ItemDragScript>();
}

void BonePartScript::SetShapeOn(bool on) {
    if (auto* shape = Object().GetComponent<owie::BoxShape>()) shape->SetEnabled(on);
}

void BonePartScript::OnFirstFrame() {
    boneMatched = false;
    startPosition = Object().LocalPosition();
}

bool BonePartScript::OnPointerDown(const owie::PointerEvent& e) {
    if (!part || boneMatched) return false;
    if (EasyTouch::On()) {
        ItemDragScript* drag = Drag();
        if (drag && drag->IsActiveAndEnabled() && !drag->EasyLifted()) EasyLift();
        return true;
    }
    holdingThisPart = true;
    // A return still running would pull the piece away from the finger.
    StopReturning();
    SetShapeOn(true);
    // The piece keeps the press, so its drag component hears it from here.
    ItemDragScript* drag = Drag();
    if (drag && drag->IsActiveAndEnabled()) drag->OnPointerDown(e);
    return true;
}

void BonePartScript::OnPointerUp(const owie::PointerEvent& e) {
    // Easy touch: taps alone move the piece.
    if (EasyTouch::On()) return;
    if (ItemDragScript* drag = Drag()) {
        if (boneMatched) {
            // Its drag is off now; a stale hold would follow the finger once a new game starts.
            drag->isHoldingItem = false;
        } else {
            drag->OnPointerUp(e);
        }
    }
    if (!part || boneMatched) return;
    LetGo();
}

void BonePartScript::OnPause(bool /*paused*/) {
    // The drag component lets go on a pause; the piece must not stay ready to match.
    if (part && !boneMatched && holdingThisPart) LetGo();
}

BonePartScript* BonePartScript::OwnSlot() const {
    owie::SceneObject* board = Object().Parent();
    for (int i = 0; board && i < board->ChildCount(); ++i) {
        auto* b = board->Child(i)->GetComponent<BonePartScript>();
        if (b && !b->part && b->boneIndex == boneIndex) return b;
    }
    return nullptr;
}

void BonePartScript::GlowSlot(bool glow) {
    BonePartScript* slot = OwnSlot();
    auto* anim = slot ? slot->Object().GetComponent<owie::Animator>() : nullptr;
    if (!anim || anim->IsInState("BonesSuccess")) return;
    if (std::any_of(anim->states.begin(), anim->states.end(),
                    [](const owie::AnimatorState& st) { return st.name == "Glow"; }))
        anim->Play(glow ? "Glow" : "Idle", 0, 0);
}

void BonePartScript::EasyLift() {
    holdingThisPart = true;
    StopReturning();
    SoundManager::PlaySound("ButtonClick");
    owie::Ref<BonePartScript> self = this;
    Drag()->EasyLift(
        [self](owie::Vec2 at) {
            if (self) self->EasyTap(at);
        },
        EasyTouch::HoverOver(Object()));
    GlowSlot(true);
}

void BonePartScript::EasyTap(owie::Vec2 screenPoint) {
    BonePartScript* slot = OwnSlot();
    if (slot && EasyTouch::Reach(slot->Object(), screenPoint) >= 0) {
        // On its way in, the piece fits the slot as a dragged one does.
        SetShapeOn(true);
        Drag()->EasyFollow(&slot->Object(), false);
        return;
    }
    GlowSlot(false);
    Drag()->ReleaseItem(false);
    LetGo();
}

void BonePartScript::LetGo() {
    // Dropped back, as a tool is: a piece let go answers with its sound.
    SoundManager::PlaySound("PopupDepart");
    holdingThisPart = false;
    SetShapeOn(false);
    ReturnToStartPosition();
}

void BonePartScript::ReturnToStartPosition() {
    StopReturning();
    returning_ = StartRoutine(Return());
}

void BonePartScript::StopReturning() {
    if (returning_) StopRoutine(returning_);
    returning_ = {};
}

owie::Routine BonePartScript::Return() {
    while (owie::Distance(Object().LocalPosition(), startPosition) >= kHomeDistance) {
        BonePuzzleManager* manager = BonePuzzleManager::bonePuzzleManager.Get();
        float step =
            manager ? manager->bonePartsReturningSpeed * owie::Screen::Dpi() / kReferenceDpi : 0.0f;
        // Nothing would ever move the piece: it stays where it was let go.
        if (step <= 0) break;
        Vec3 now = Object().LocalPosition();
        Vec3 way = startPosition - now;
        float length = way.Length();
        Object().SetLocalPosition(length <= step ? startPosition : now + way * (step / length));
        co_await owie::Wait(kReturnInterval);
        if (owie::Distance(Object().LocalPosition(), startPosition) <= kHomeDistance)
            Object().SetLocalPosition(startPosition);
    }
    returning_ = {};
}

owie::Routine BonePartScript::SnapTo(Vec3 target) {
    if (ItemDragScript* drag = Drag()) drag->SetEnabled(false);
    while (DistanceXY(Object().LocalPosition(), target) > kSnapDistance) {
        float t = std::clamp(owie::Time::DeltaTime() * kSnapRate, 0.0f, 1.0f);
        Vec3 now = Object().LocalPosition();
        Object().SetLocalPosition(
            {now.x + (target.x - now.x) * t, now.y + (target.y - now.y) * t, 0});
        co_await owie::Wait(kSnapInterval);
    }
    Object().SetLocalPosition(target);
}

void BonePartScript::OnOverlapBegin(owie::TriggerShape& other) {
    if (!part || boneMatched) return;
    auto* slot = other.Object().GetComponent<BonePartScript>();
    // Only a slot takes a piece: two pieces of one bone must not match each other.
    if (!slot || slot->part || slot->boneIndex != boneIndex) return;
    StopReturning();
    StartRoutine(SnapTo(other.Object().LocalPosition()));
    boneMatched = true;
    if (ItemDragScript* drag = Drag()) {
        drag->draggingSpeed = 0;
        // Brought in by easy touch, no finger is left to lift: the piece's lift ends here.
        if (drag->EasyLifted()) drag->ReleaseItem(false);
    }
    SetShapeOn(false);
    SoundManager::PlaySound("BoneMatchedSound");
    if (auto* anim = other.Object().GetComponent<owie::Animator>())
        anim->Play("BonesSuccess", 0, 0);
    if (BonePuzzleManager* manager = BonePuzzleManager::bonePuzzleManager.Get())
        manager->UpdateProgressBar();
}

namespace {

using owie::SceneObject;

// Presses go to the first component of an object that takes them: a drag component listed
// before the piece's script would keep every press from it.
bool ListedBefore(const SceneObject& o, const owie::Component* first,
                  const owie::Component* second) {
    for (const auto& c : o.Components()) {
        if (c.get() == first) return true;
        if (c.get() == second) return false;
    }
    return false;
}

void CheckPiece(const SceneObject& o, owie::LoadContext& ctx, const std::string& field) {
    const auto* script = o.GetComponent<BonePartScript>();
    const auto* drag = o.GetComponent<ItemDragScript>();
    const std::string type = "BonePartScript";
    if (!drag) Problem(ctx, type, field, o.Name() + " needs an ItemDragScript");
    if (!o.GetComponent<owie::BoxShape>())
        Problem(ctx, type, field, o.Name() + " needs a BoxShape for its matches");
    if (script && drag && !ListedBefore(o, script, drag))
        Problem(ctx, type, field, o.Name() + ": BonePartScript must come before ItemDragScript");
}

void CheckPart(const BonePartScript& b, owie::LoadContext& ctx) {
    const SceneObject& o = b.Object();
    if (b.part) {
        CheckPiece(o, ctx, "part");
        return;
    }
    if (!o.GetComponent<owie::TriggerShape>())
        Problem(ctx, "BonePartScript", "part", "a bone slot needs a trigger shape");
    if (!o.GetComponent<owie::Animator>())
        Problem(ctx, "BonePartScript", "part",
                "a bone slot needs an Animator with \"BonesSuccess\"");
}

}  // namespace

void BonePartScript::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<BonePartScript>("BonePartScript")
        .Field("boneIndex", &BonePartScript::boneIndex)
        .Field("part", &BonePartScript::part)
        .Operation("ReturnToStartPosition", &BonePartScript::ReturnToStartPosition)
        .Validate(CheckPart);
}

}  // namespace game
