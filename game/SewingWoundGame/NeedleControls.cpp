/*
 * Runs the wound-sewing game: while the pointer is held, the needle glides after it, and in easy
 * touch mode a tap starts SewNextThread, which steers the same movement through autopilot_.
 * Enabling the object starts SetUpGame, which places the needle, waits, and then clears the stitch
 * count and the threads. AddPoint counts stitches and GameCompleted starts Complete, which marks
 * the wound done on the needle tool, reports the task after the last wound and closes the panel.
 * completing_ spans the time from the first completion to the next set-up, so the ending runs once
 * per game. The checks at the end report scene objects that lack what these steps use.
 */
#include "game/SewingWoundGame/NeedleControls.h"
#include <algorithm>
#include "game/ComponentChecks.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/SewingWoundGame/NeedleScript.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxShape.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using owie::SceneObject;

// A missing object or animator is passed over, so callers can hand in optional parts without
// testing them.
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

// Null in gives null out, so lookups can be nested. Only the upper bound is tested; the index must
// not be negative.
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

// Drawn once per controller, not in SetUpGame, so a wound keeps its tilt when its game is opened
// again.
void NeedleControls::OnCreate() {
    woundAngle1 = owie::Random::Range(kMinAngle, kMaxAngleExclusive);
    woundAngle2 = owie::Random::Range(kMinAngle, kMaxAngleExclusive);
}

int32_t NeedleControls::WoundAngle(int target) const {
    return target == 0 ? woundAngle1 : woundAngle2;
}

void NeedleControls::OnFirstFrame() {
    SceneObject* limit = Object().GetWorld().Find("Canvas/TopLimit");
    // Kept in screen coordinates because OnFrame compares it with the pointer before converting to
    // world space.
    owie::Camera* cam = owie::Camera::Main();
    // Without a limit object the finger may go as high as it likes.
    if (limit && cam) topLimit = cam->WorldToScreenPoint(limit->Position());
}

// Hold and autopilot are cleared before the set-up starts, so the needle does not leave its start
// position for an old target.
void NeedleControls::OnEnable() {
    holdingMouseDown = false;
    autopilot_.reset();
    sewing_ = false;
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
    if (EasyTouch::On()) {
        // One tap sews one thread, and taps during a run are ignored. Before the first set-up has
        // finished they are ignored too, because SetUpGame would put the threads back to "Empty"
        // and the count to 0.
        if (!sewing_ && gameStarted) StartRoutine(SewNextThread());
        return true;
    }
    MouseDown();
    return true;
}

void NeedleControls::OnPointerUp(const owie::PointerEvent&) {
    // The release that ends the tap must not reach MouseUp: it would clear holdingMouseDown and
    // stop the needle halfway through the automatic stitch.
    if (EasyTouch::On()) return;
    MouseUp();
}

namespace {

// Either sign is enough: the image on child 1 is enabled, or the animator is in "Stiched". That
// spelling is the state's actual name, so it must match the animator.
bool ThreadStitched(SceneObject& thread) {
    SceneObject* mark = ChildAt(&thread, 1);
    auto* image = mark ? mark->GetComponent<owie::Image>() : nullptr;
    auto* anim = thread.GetComponent<owie::Animator>();
    return (image && image->Enabled()) || (anim && anim->IsInState("Stiched"));
}

// Only the prefix and the last character count, so '1' finds "Collider11" as well as "Collider21".
// The first match in child order wins.
SceneObject* ColliderOf(SceneObject& thread, char which) {
    for (int i = 0; i < thread.ChildCount(); ++i) {
        SceneObject* c = thread.Child(i);
        const std::string& n = c->Name();
        if (n.starts_with("Collider") && n.back() == which) return c;
    }
    return nullptr;
}

}  // namespace

// Takes the first unstitched thread in list order and leads the needle to its first collider, then
// to its second. It only sets the target; OnFrame moves the needle.
owie::Routine NeedleControls::SewNextThread() {
    owie::Ref<SceneObject> thread;
    for (const auto& t : threads) {
        if (t && !ThreadStitched(*t)) {
            thread = t.Get();
            break;
        }
    }
    owie::Ref<SceneObject> first = thread ? ColliderOf(*thread, '1') : nullptr;
    owie::Ref<SceneObject> second = thread ? ColliderOf(*thread, '2') : nullptr;
    // With every thread stitched both colliders are null, and the routine ends before it touches
    // any state.
    if (!first || !second || !needle) co_return;
    sewing_ = true;
    holdingMouseDown = true;
    for (const auto& to : {first, second}) {
        double start = owie::Time::GameTime();
        // Each leg has its own time limit, so a stitch that never registers cannot hold the needle
        // forever. The references are tested again on every pass because the objects may go away
        // between frames.
        while (to && needle && owie::Time::GameTime() - start < kEasyStitchSeconds) {
            owie::Vec3 at = to->Position();
            // The needle keeps its own depth, so the distance below measures only x and y.
            autopilot_ = owie::Vec3{at.x, at.y, needle->Position().z};
            bool there = owie::Distance(needle->Position(), *autopilot_) < kEasyNearDistance;
            // The first leg ends on coming near. The second ends only when the thread counts as
            // stitched, since being near its collider does not prove the stitch was made.
            if ((to == second && thread && ThreadStitched(*thread)) || (to == first && there))
                break;
            co_await owie::NextFrame();
        }
    }
    // Giving control back also covers a run that timed out. The thread is then still unstitched,
    // so the next tap tries the same one again.
    holdingMouseDown = false;
    autopilot_.reset();
    sewing_ = false;
}

void NeedleControls::StartGame() {
    StartRoutine(SetUpGame());
}

void NeedleControls::AddPoint() {
    ++threadsPatched;
}

// The count must match exactly, and AddPoint does not know which thread it is for. It has to be
// called once per thread: a repeat would end the game early or carry the count past the total.
bool NeedleControls::CheckForLevelFinished() const {
    return threadsPatched == static_cast<int32_t>(threads.size());
}

void NeedleControls::GameCompleted() {
    CompleteOnce();
}

void NeedleControls::CompleteOnce() {
    // The wound is one task: a second start would mark and count it again.
    if (completing_) return;
    // Stays set after Complete has ended; only SetUpGame clears it.
    completing_ = true;
    StartRoutine(Complete());
}

void NeedleControls::OnFrame() {
    if (!holdingMouseDown || !needle) return;
    owie::Camera* cam = owie::Camera::Main();
    if (!cam) return;
    owie::Vec2 pointer = owie::Input::PointerPosition();
    // An autopilot target takes precedence over the pointer and is not held under the top limit.
    owie::Vec3 target =
        autopilot_ ? *autopilot_
                   : cam->ScreenToWorldPoint({pointer.x, std::min(pointer.y, topLimit.y),
                                              kPointerDepth});
    // The needle covers a share of the remaining gap each frame. At a speed of 10 and a frame of
    // 0.02 s, t is 0.2 and a gap of 5 shrinks to 4. The cap at 1 keeps a long frame from throwing
    // the needle past its target.
    float t = std::clamp(needleMovementSpeed * owie::Time::DeltaTime(), 0.0f, 1.0f);
    owie::Vec3 now = needle->Position();
    owie::Vec3 next = now + (target - now) * t;
    needle->SetPosition(next);
    // The shape is on only when the needle is close to its target, so a needle still chasing a
    // distant finger does not set off colliders along the way.
    if (auto* shape = needle->GetComponent<owie::BoxShape>())
        shape->SetEnabled(owie::Distance(next, target) <= kCatchUpDistance);
}

owie::Routine NeedleControls::SetUpGame() {
    if (needle) needle->SetPosition(needleStartPosition);
    HoldItemOverItem* tool = needleItem.Get();
    int at = tool ? tool->IndexOfTarget(tool->activeGameobject.Get()) : -1;
    // IndexOfTarget tells which wound the tool is on. Without one of the two wounds the rotations
    // stay as they are. The needle is turned half a circle from the wound: a tilt of 30 gives 210.
    if (at == 0 || at == 1) {
        auto angle = static_cast<float>(WoundAngle(at));
        SceneObject* wound = woundAnimationHolder ? woundAnimationHolder->Parent() : nullptr;
        if (wound) wound->SetLocalRotation(angle);
        if (needle) needle->SetLocalRotation(angle + 180);
    }
    // The needle is placed before the delay, while the count and the animations are reset after
    // it, so a stitch counted during the delay is lost.
    co_await owie::Wait(kStartDelay);
    threadsPatched = 0;
    gameStarted = true;
    completing_ = false;
    for (const auto& thread : threads) PlayState(thread.Get(), "Empty");
    PlayState(woundAnimationHolder.Get(), "Empty");
}

// Works in timed stages, and the tool and the level are fetched again after waits because either
// may be gone by then. If the tool has gone, the routine ends there and the panel is not closed
// from here.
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
        // The buttons are hidden and the tutorial object shown for the length of the ending; both
        // are switched back further down.
        SetActive(tool->buttonsHolder, false);
        SetActive(tool->tutorialObjectHolder, true);
    }
    co_await owie::Wait(kButtonsDelay);
    tool = needleItem.Get();
    if (!tool) co_return;
    SceneObject* spot = tool->activeGameobject.Get();
    int at = tool->IndexOfTarget(spot);
    // The wound is marked before the tool is asked whether all its items are finished, so that the
    // answer includes this one.
    if (at >= 0 && static_cast<size_t>(at) < tool->itemsDone.size()) {
        tool->itemsDone[static_cast<size_t>(at)] = true;
    } else {
        owie::Log::Warning("NeedleControls: the needle tool is on none of its wounds");
    }
    bool toolDone = tool->CheckIfAllItemsAreFinished();
    // Runs for the last wound only. The task is reported before the phase is checked, so that this
    // task can complete the phase.
    if (toolDone) {
        // The tool's one task; the game's ItemGame stays out of the count.
        tool->ReportTaskDone();
        SceneObject* holder = tool->tutorialCheckImageObjectHolder.Get();
        PlayState(ChildAt(holder, 0), "CheckIconFinished");
        level = LevelManager::levelManager.Get();
        if (level && level->CheckIfPhaseIsFinished()) level->PlaySuccessEffect(false);
    }
    if (spot) {
        // The first child of the spot holds two images: the first is switched off and the second
        // takes its place.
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
        // Leaves time for the done mark before the buttons come back; an earlier wound skips this
        // pause.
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

namespace {

using owie::SceneObject;

// An unset thread gets a single message, since the other checks need the object.
void CheckThread(const SceneObject* thread, size_t i, owie::LoadContext& ctx) {
    const std::string type = "NeedleControls";
    const std::string field = Entry("threads", i);
    if (!thread) {
        Problem(ctx, type, field, "is not set");
        return;
    }
    if (!thread->GetComponent<owie::Animator>())
        Problem(ctx, type, field, "needs an Animator with \"Empty\" and \"Stiched\"");
    SceneObject* mark = thread->ChildCount() > 1 ? thread->Child(1) : nullptr;
    if (!mark || !mark->GetComponent<owie::Image>())
        Problem(ctx, type, field, "needs an Image on its child 1 (the stitched thread)");
    bool named = false;
    // Looks for a full pair under one number K, such as "Collider21" and "Collider22" for K = 2,
    // and stops at the first. A pair split over two numbers does not count, although ColliderOf
    // would accept it.
    for (int k = 1; k <= NeedleControls::kMaxThreads && !named; ++k) {
        std::string first = "Collider" + std::to_string(k);
        SceneObject* a = thread->FindChild(first + "1");
        SceneObject* b = thread->FindChild(first + "2");
        named = a && b;
        if (named &&
            (!a->GetComponent<owie::TriggerShape>() || !b->GetComponent<owie::TriggerShape>()))
            Problem(ctx, type, field, "its colliders need trigger shapes");
    }
    if (!named)
        Problem(ctx, type, field, "needs children \"ColliderK1\" and \"ColliderK2\" (K 1 to 3)");
}

// The demands mirror the game's use: OnFrame switches the needle's BoxShape, SetUpGame turns the
// wound's parent, and Complete reports through the ItemGame.
void CheckNeedleGame(const NeedleControls& c, owie::LoadContext& ctx) {
    const std::string type = "NeedleControls";
    if (c.threads.empty() || c.threads.size() > static_cast<size_t>(NeedleControls::kMaxThreads))
        Problem(ctx, type, "threads",
                "has " + std::to_string(c.threads.size()) + " threads; the colliders name 1 to " +
                    std::to_string(NeedleControls::kMaxThreads));
    for (size_t i = 0; i < c.threads.size(); ++i) CheckThread(c.threads[i].Get(), i, ctx);
    const SceneObject* needle = c.needle.Get();
    if (!needle || !needle->GetComponent<owie::BoxShape>() || !needle->GetComponent<NeedleScript>())
        Problem(ctx, type, "needle", "needs an object with a BoxShape and a NeedleScript");
    const SceneObject* wound = c.woundAnimationHolder.Get();
    if (!wound || !wound->GetComponent<owie::Animator>() || !wound->Parent())
        Problem(ctx, type, "woundAnimationHolder", "needs an Animator on an object with a parent");
    if (!c.needleItem) Problem(ctx, type, "needleItem", "needs the needle HoldItemOverItem");
    const auto* report = c.Object().GetComponent<ItemGame>();
    if (!report) {
        Problem(ctx, type, "", "the controller's object needs an ItemGame");
    } else if (report->partOfPhase) {
        // The game counts the needle tool's task itself when its last wound is done.
        Problem(ctx, type, "", "its ItemGame must not be partOfPhase: the task would count twice");
    }
}

}  // namespace

// The celebration animator is the one registered reference that CheckNeedleGame does not ask for;
// Complete skips it when it is unset.
void NeedleControls::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<NeedleControls>("NeedleControls")
        .Field("needleMovementSpeed", &NeedleControls::needleMovementSpeed)
        .Field("threads", &NeedleControls::threads)
        .Field("needle", &NeedleControls::needle)
        .Field("needleStartPosition", &NeedleControls::needleStartPosition)
        .Field("woundAnimationHolder", &NeedleControls::woundAnimationHolder)
        .Field("needleItem", &NeedleControls::needleItem)
        .Field("celebration", &NeedleControls::celebration)
        .Operation("MouseDown", &NeedleControls::MouseDown)
        .Operation("MouseUp", &NeedleControls::MouseUp)
        .Operation("StartGame", &NeedleControls::StartGame)
        .Operation("AddPoint", &NeedleControls::AddPoint)
        .Operation("GameCompleted", &NeedleControls::GameCompleted)
        .Validate(CheckNeedleGame);
}

}  // namespace game
