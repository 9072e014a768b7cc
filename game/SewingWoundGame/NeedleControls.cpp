#include "game/SewingWoundGame/NeedleControls.h"
#include <algorithm>
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxShape.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using owie::SceneObject;

void PlayState(SceneObject* object, const char* state) {
    if (!object) return;
    if (auto* anim = object->GetComponent<owie::Animator>()) anim->Play(state, 0, 0);
}

void SetActive(const owie::Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetImageOn(SceneObject* object, bool on) {
    if (!object) return;
    if (auto* image = object->GetComponent<owie::Image>()) image->SetEnabled(on);
}

SceneObject* ChildAt(SceneObject* object, int index) {
    return object && index < object->ChildCount() ? object->Child(index) : nullptr;
}

// The popup that holds the game: the nearest menu panel at or above the controller.
SceneObject* PanelOf(SceneObject& controller) {
    for (SceneObject* o = &controller; o; o = o->Parent()) {
        if (o->GetComponent<Menu>()) return o;
    }
    return nullptr;
}

}  // namespace

void NeedleControls::ResetShared() {
    needleControls = nullptr;
}

void NeedleControls::OnCreate() {
    woundAngle1 = owie::Random::Range(kMinAngle, kMaxAngleExclusive);
    woundAngle2 = owie::Random::Range(kMinAngle, kMaxAngleExclusive);
}

int32_t NeedleControls::WoundAngle(int target) const {
    return target == 0 ? woundAngle1 : woundAngle2;
}

void NeedleControls::OnFirstFrame() {
    SceneObject* limit = Object().GetWorld().Find("Canvas/TopLimit");
    owie::Camera* cam = owie::Camera::Main();
    // Without a limit object the finger may go as high as it likes.
    if (limit && cam) topLimit = cam->WorldToScreenPoint(limit->Position());
}

void NeedleControls::OnEnable() {
    holdingMouseDown = false;
    needleControls = this;
    StartRoutine(SetUpGame());
}

void NeedleControls::MouseDown() {
    holdingMouseDown = true;
}

void NeedleControls::MouseUp() {
    holdingMouseDown = false;
}

bool NeedleControls::OnPointerDown(const owie::PointerEvent&) {
    MouseDown();
    return true;
}

void NeedleControls::OnPointerUp(const owie::PointerEvent&) {
    MouseUp();
}

void NeedleControls::StartGame() {
    StartRoutine(SetUpGame());
}

void NeedleControls::AddPoint() {
    ++threadsPatched;
}

bool NeedleControls::CheckForLevelFinished() const {
    return threadsPatched == static_cast<int32_t>(threads.size());
}

void NeedleControls::GameCompleted() {
    CompleteOnce();
}

void NeedleControls::CompleteOnce() {
    // The wound is one task: a second start would mark and count it again.
    if (completing_) return;
    completing_ = true;
    StartRoutine(Complete());
}

void NeedleControls::OnFrame() {
    if (!holdingMouseDown || !needle) return;
    owie::Camera* cam = owie::Camera::Main();
    if (!cam) return;
    owie::Vec2 pointer = owie::Input::PointerPosition();
    owie::Vec3 target =
        cam->ScreenToWorldPoint({pointer.x, std::min(pointer.y, topLimit.y), kPointerDepth});
    float t = std::clamp(needleMovementSpeed * owie::Time::DeltaTime(), 0.0f, 1.0f);
    owie::Vec3 now = needle->Position();
    owie::Vec3 next = now + (target - now) * t;
    needle->SetPosition(next);
    if (auto* shape = needle->GetComponent<owie::BoxShape>())
        shape->SetEnabled(owie::Distance(next, target) <= kCatchUpDistance);
}

owie::Routine NeedleControls::SetUpGame() {
    if (needle) needle->SetPosition(needleStartPosition);
    HoldItemOverItem* tool = needleItem.Get();
    int at = tool ? tool->IndexOfTarget(tool->activeGameobject.Get()) : -1;
    if (at == 0 || at == 1) {
        auto angle = static_cast<float>(WoundAngle(at));
        SceneObject* wound = woundAnimationHolder ? woundAnimationHolder->Parent() : nullptr;
        if (wound) wound->SetLocalRotation(angle);
        if (needle) needle->SetLocalRotation(angle + 180);
    }
    co_await owie::Wait(kStartDelay);
    threadsPatched = 0;
    gameStarted = true;
    completing_ = false;
    for (const auto& thread : threads) PlayState(thread.Get(), "Empty");
    PlayState(woundAnimationHolder.Get(), "Empty");
}

owie::Routine NeedleControls::Complete() {
    LevelManager* level = LevelManager::levelManager.Get();
    if (level) {
        level->PlaySuccessEffect(true);
    } else {
        SoundManager::PlaySound("BigParticle");
    }
    if (auto* report = Object().GetComponent<ItemGame>()) report->GameFinished();
    // The stitched wound's own celebration plays in the panel while the game winds up; it is
    // over before the panel closes.
    if (owie::Animator* party = celebration.Get()) party->Play(kCelebrateState, 0, 0);
    HoldItemOverItem* tool = needleItem.Get();
    if (tool) {
        SetActive(tool->buttonsHolder, false);
        SetActive(tool->tutorialObjectHolder, true);
    }
    co_await owie::Wait(kButtonsDelay);
    tool = needleItem.Get();
    if (!tool) co_return;
    SceneObject* spot = tool->activeGameobject.Get();
    int at = tool->IndexOfTarget(spot);
    if (at >= 0 && static_cast<size_t>(at) < tool->itemsDone.size()) {
        tool->itemsDone[static_cast<size_t>(at)] = true;
    } else {
        owie::Log::Warning("NeedleControls: the needle tool is on none of its wounds");
    }
    bool toolDone = tool->CheckIfAllItemsAreFinished();
    if (toolDone) {
        // The tool's one task; the game's ItemGame stays out of the count.
        tool->ReportTaskDone();
        SceneObject* holder = tool->tutorialCheckImageObjectHolder.Get();
        PlayState(ChildAt(holder, 0), "CheckIconFinished");
        level = LevelManager::levelManager.Get();
        if (level && level->CheckIfPhaseIsFinished()) level->PlaySuccessEffect(false);
    }
    if (spot) {
        SceneObject* images = ChildAt(spot, 0);
        SetImageOn(ChildAt(images, 0), false);
        SetImageOn(ChildAt(images, 1), true);
        if (tool->playFinishedItemUsingParticle) {
            SceneObject* holder = spot->FindChild("ParticleHolder");
            if (auto* p = holder ? holder->GetComponent<owie::ParticleEffect>() : nullptr)
                p->Play();
        }
        if (tool->hideTargetGraphics) {
            if (SceneObject* graphics = spot->FindChild("AnimationHolder"))
                graphics->SetActive(false);
        }
    }
    if (toolDone) {
        if (tool->itemDoneMark) tool->itemDoneMark->Play("ItemDoneAnimation", 0, 0);
        co_await owie::Wait(kDoneMarkPause);
        tool = needleItem.Get();
        if (!tool) co_return;
    }
    SetActive(tool->buttonsHolder, true);
    SetActive(tool->tutorialObjectHolder, false);
    tool->EnableMovementForAllItems();
    co_await owie::Wait(kFinishedLogDelay);
    owie::Log::Info("Game finished!");
    // Nothing else would close the panel once the wound is stitched.
    level = LevelManager::levelManager.Get();
    SceneObject* panel = PanelOf(Object());
    if (level && level->menuManager && panel) level->menuManager->ClosePopUpMenu(panel);
}

}  // namespace game
