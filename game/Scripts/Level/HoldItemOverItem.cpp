/*
 * Makes a draggable tool treat randomly drawn spots and counts its task when the drawn spots are
 * done. Spot lists run in parallel: index i means the same spot in targetItems, itemsDone,
 * progressTimeByItem, indicatorImagesObjects and fadeoutImages. OnCreate draws the spots and
 * OnFirstFrame deals matching ones to a dependent tool. Pointer presses or easy-touch taps then
 * grab and release, overlap callbacks either finish a spot on arrival or wear its remaining work
 * down, and routines lock the tray, wait or glide to a spot. Tools read and mark each other's
 * itemsDone for prerequisites and sub-tools.
 */
#include "game/Scripts/Level/HoldItemOverItem.h"
#include <algorithm>
#include "game/ComponentChecks.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Level/TargetItem.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/TriggerShape.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiGroup.h"

namespace game {
namespace {

using owie::Ref;
using owie::SceneObject;

// Null when no level is up, so the result has to be tested before use.
LevelManager* Level() {
    return LevelManager::levelManager.Get();
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

bool ActiveInHierarchy(const Ref<SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Null when the object, its "ParticleHolder" child or the effect on that child is absent, which
// leaves callers a single test and makes particles optional for tools and spots alike.
owie::ParticleEffect* ParticlesOf(SceneObject* object) {
    if (!object) return nullptr;
    SceneObject* holder = object->FindChild("ParticleHolder");
    return holder ? holder->GetComponent<owie::ParticleEffect>() : nullptr;
}

// Whether the popup is now the open one. The menu manager ignores a popup asked for while
// another is still open or closing; the tool must then not lock the tray, or a quick child
// would be left with every tool locked and nothing on screen to unlock them.
bool ShowPopup(SceneObject* popup) {
    LevelManager* level = Level();
    if (!popup) {
        owie::Log::Warning("HoldItemOverItem: no popup to open");
        return false;
    }
    if (!level || !level->menuManager) {
        owie::Log::Warning("HoldItemOverItem: no menu manager to open " + popup->Name());
        return false;
    }
    MenuManager& menus = *level->menuManager;
    menus.ShowPopUpMenu(popup);
    // Success is read back from the state after the request: the popup has to be active and also
    // be the menu manager's current one. A popup that is active while another is current counts as
    // not opened, and the caller then skips the lock.
    return popup->ActiveSelf() && menus.currentPopUpMenu &&
           &menus.currentPopUpMenu->Object() == popup;
}

void SetDragOn(SceneObject* object, bool on, bool sendHome) {
    // Objects without a drag script are passed over, so the tray loops can hand in each child
    // without sorting tools from decoration. Locking passes sendHome as false, unlocking as true.
    if (!object) return;
    auto* drag = object->GetComponent<ItemDragScript>();
    if (!drag) return;
    drag->SetEnabled(on);
    if (sendHome) drag->returningToStartPosition = true;
}

template <class T>
void TakeAt(std::vector<T>& from, size_t r, std::vector<T>& to) {
    // Erasing shifts the later entries down, so r is a position in what is left. From [A, B, C],
    // taking 1 and then 1 again yields B and then C. Lists that are to stay matched need the same
    // positions in the same order.
    if (r < from.size()) {
        to.push_back(from[r]);
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(r));
    } else {
        // Keeps position i tied to target i even when a parallel list runs short.
        to.push_back(T{});
    }
}

std::string TextOf(const owie::Component* c, const char* type) {
    return c ? c->Object().Name() + " (" + type + ")" : std::string("null");
}

}  // namespace

ItemDragScript* HoldItemOverItem::Drag() const {
    return Object().GetComponent<ItemDragScript>();
}

bool HoldItemOverItem::DragSwitchedOn() const {
    ItemDragScript* drag = Drag();
    return drag && drag->Enabled();
}

int HoldItemOverItem::IndexOfTarget(const SceneObject* item) const {
    // The index found here is the key to all the parallel lists; -1 stands for null or for an
    // object that is not one of this tool's drawn spots.
    if (!item) return -1;
    for (size_t i = 0; i < targetItems.size(); ++i) {
        if (targetItems[i].Get() == item) return static_cast<int>(i);
    }
    return -1;
}

SceneObject* HoldItemOverItem::ReachedTarget() const {
    // reachedTarget_ is set when a drag-to-place tool arrives and outlasts the contact, whereas
    // activeGameobject can be cleared as soon as the overlap ends. The first therefore wins, and
    // the second serves tools that work by resting on a spot.
    return reachedTarget_ ? reachedTarget_.Get() : activeGameobject.Get();
}

// ---- Set-up ----

void HoldItemOverItem::OnCreate() {
    // A dependent tool is dealt its spots by the tool it depends on.
    if (itemNeedsToBeDoneBeforeThisOne) return;
    // The positions drawn below are kept here because OnFirstFrame replays them on the dependent
    // tool.
    targetIndices.clear();
    // Equal bounds give a fixed count. Otherwise the upper bound is left out, which MostDrawn also
    // counts on: 2 and 5 draw 2, 3 or 4 spots.
    int n = targetItemsCountMin == targetItemsCountMax
                ? targetItemsCountMin
                : owie::Random::Range(targetItemsCountMin, targetItemsCountMax);
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) > allTargetItems.size()) {
        owie::Log::Warning(Object().Name() + ": draws " + std::to_string(n) + " of only " +
                           std::to_string(allTargetItems.size()) + " candidates");
        // Each draw removes one candidate, so a larger count would ask for a random position in an
        // empty list.
        n = static_cast<int>(allTargetItems.size());
    }
    for (const auto& indicator : allIndicatorImagesObjectHolders) SetActive(indicator, false);
    progressTimeByItem.clear();
    itemsDone.clear();
    HoldItemOverItem* dependent = itemThatDependsOnThisItem.Get();
    // A tool without that flag fills its own lists in its own OnCreate. Clearing them from here
    // could wipe a draw already made, so it is treated as no dependent at all.
    if (itemDependsOnThisItem && dependent && !dependent->itemNeedsToBeDoneBeforeThisOne) {
        owie::Log::Warning(Object().Name() + ": the dependent tool draws its own spots");
        dependent = nullptr;
    }
    if (itemDependsOnThisItem && dependent) {
        for (const auto& indicator : dependent->allIndicatorImagesObjectHolders)
            SetActive(indicator, false);
        // These lists start empty because OnFirstFrame appends one entry per replayed draw;
        // entries left over from scene data would shift the indices.
        dependent->progressTimeByItem.clear();
        dependent->itemsDone.clear();
    }
    for (int k = 0; k < n; ++k) {
        // The position counts within the shrinking list. With candidates [A, B, C, D], draws of 1
        // and 1 pick B and C and record {1, 1}, not the original places 1 and 2.
        size_t r =
            static_cast<size_t>(owie::Random::Range(0, static_cast<int>(allTargetItems.size())));
        TakeAt(allTargetItems, r, targetItems);
        targetIndices.push_back(static_cast<int32_t>(r));
        // The indicators are optional, but when present they are taken at the same r as the spot,
        // so that ring i belongs to spot i. The fade images below follow the same rule.
        if (!allIndicatorImagesObjectHolders.empty())
            TakeAt(allIndicatorImagesObjectHolders, r, indicatorImagesObjects);
        if (fadeout) TakeAt(allFadeoutImages, r, fadeoutImages);
        progressTimeByItem.push_back(progressTime);
        itemsDone.push_back(false);
    }
    // Candidates that were not drawn leave the scene, so the child sees only spots that this tool
    // is going to ask for.
    for (const auto& leftover : allTargetItems) {
        if (leftover) Object().GetWorld().Destroy(leftover.Get());
    }
}

void HoldItemOverItem::OnFirstFrame() {
    // The tool that made the draw does the dealing; the dependent tool has nothing to do for it
    // here. The test on the dependent's flag matches the one in OnCreate, so only a tool that
    // skipped its own draw receives spots.
    if (!itemDependsOnThisItem) return;
    HoldItemOverItem* d = itemThatDependsOnThisItem.Get();
    if (!d || !d->itemNeedsToBeDoneBeforeThisOne) return;
    // Replaying the draw positions gives the dependent tool the spots at the same places.
    for (int32_t r : targetIndices) {
        size_t at = static_cast<size_t>(r);
        if (at >= d->allTargetItems.size()) {
            owie::Log::Warning(d->Object().Name() + ": has no candidate " + std::to_string(r));
            continue;
        }
        // Taking from the dependent's lists in the recorded order repeats the same shifts. With
        // {1, 1} and candidates [a, b, c, d] it receives b and c, so its spot i lies where the
        // first tool's spot i does, and the prerequisite check can compare by index.
        TakeAt(d->allTargetItems, at, d->targetItems);
        if (!d->allIndicatorImagesObjectHolders.empty()) {
            TakeAt(d->allIndicatorImagesObjectHolders, at, d->indicatorImagesObjects);
        }
        if (d->fadeout) TakeAt(d->allFadeoutImages, at, d->fadeoutImages);
        d->progressTimeByItem.push_back(d->progressTime);
        d->itemsDone.push_back(false);
    }
    // As in OnCreate, the dependent's undrawn candidates are removed, but only after the replay,
    // which needs the full list for its positions to be right.
    for (const auto& leftover : d->allTargetItems) {
        if (leftover) Object().GetWorld().Destroy(leftover.Get());
    }
}

// ---- Queries ----

bool HoldItemOverItem::CheckIfAllItemsAreFinished() const {
    // An empty list counts as finished, so a tool that drew no spots does not hold up a check over
    // several tools.
    return std::all_of(itemsDone.begin(), itemsDone.end(), [](bool done) { return done; });
}

bool HoldItemOverItem::CheckIfAppropriatePanelIsOpened() const {
    return std::any_of(popupItems.begin(), popupItems.end(),
                       [](const Ref<SceneObject>& p) { return ActiveInHierarchy(p); });
}

bool HoldItemOverItem::CheckIfNeededItemIsFinishedForCurrentObject(const SceneObject* item) const {
    const HoldItemOverItem* needed = itemThatNeedToBeDone.Get();
    // The index is looked up among this tool's own spots and then used in the other tool's
    // itemsDone. That is valid because OnFirstFrame dealt both tools their spots in the same
    // order.
    int i = IndexOfTarget(item);
    if (!needed || i < 0 || static_cast<size_t>(i) >= needed->itemsDone.size()) {
        // Without a matching prerequisite spot nothing holds the child up.
        owie::Log::Warning(Object().Name() + ": no prerequisite spot for " +
                           (item ? item->Name() : std::string("null")));
        return true;
    }
    return needed->itemsDone[static_cast<size_t>(i)];
}

// ---- Small effects ----

void HoldItemOverItem::Play(const std::string& state) {
    if (anim) anim->Play(state, 0, 0);
}

void HoldItemOverItem::PlayIdle() {
    // The state name is built from the object's name: a tool called "Cream" plays "CreamIdle".
    // Renaming the object in the scene therefore needs the animation state renamed as well.
    Play(Object().Name() + "Idle");
}

void HoldItemOverItem::ShowTutorial(bool show) {
    // The buttons and the tutorial take turns in view, so both are switched here together.
    SetActive(buttonsHolder, !show);
    SetActive(tutorialObjectHolder, show);
}

void HoldItemOverItem::PlayCheckIcon(const std::string& state) {
    SceneObject* holder = tutorialCheckImageObjectHolder.Get();
    // The animator sits on the holder's first child, so the order of the children matters.
    if (!holder || holder->ChildCount() == 0) return;
    if (auto* icon = holder->Child(0)->GetComponent<owie::Animator>()) icon->Play(state, 0, 0);
}

void HoldItemOverItem::PlayOwnParticle(bool play) {
    owie::ParticleEffect* p = ParticlesOf(&Object());
    if (!p) return;
    if (play) {
        p->Play();
    } else {
        p->Stop();
    }
}

void HoldItemOverItem::PlayTargetParticle(SceneObject* target) {
    SoundManager::PlaySound("SmallParticle");
    if (owie::ParticleEffect* p = ParticlesOf(target)) p->Play();
}

void HoldItemOverItem::HideTargetGraphics(SceneObject* target) {
    if (!target) return;
    if (SceneObject* graphics = target->FindChild("AnimationHolder")) graphics->SetActive(false);
}

void HoldItemOverItem::SetGraphicsAlpha(float alpha) {
    SceneObject* graphics = Object().FindChild("AnimationHolder");
    if (!graphics) return;
    // Only the group's alpha changes. The tool object stays active, so the wait that hid it can
    // bring it back later.
    if (auto* group = graphics->GetComponent<owie::UiGroup>()) group->alpha = alpha;
}

void HoldItemOverItem::MarkDone(int i) {
    // Out-of-range indices are ignored, -1 included, so results of IndexOfTarget and subItemIndex
    // can be passed in without a test.
    if (i >= 0 && static_cast<size_t>(i) < itemsDone.size())
        itemsDone[static_cast<size_t>(i)] = true;
}

void HoldItemOverItem::HideAllIndicators() {
    for (const auto& indicator : indicatorImagesObjects) SetActive(indicator, false);
}

void HoldItemOverItem::HideIndicatorsButLast() {
    // Writing k + 1 < size keeps an empty list from wrapping below zero. With three rings, 0 and 1
    // are hidden and ring 2 stays as it was.
    for (size_t k = 0; k + 1 < indicatorImagesObjects.size(); ++k)
        SetActive(indicatorImagesObjects[k], false);
    // Lifted by easy touch, the tool still shows where it can go next.
    if (ItemDragScript* drag = Drag(); drag && drag->EasyLifted()) ShowIndicatorsOfSpotsLeft();
}

void HoldItemOverItem::ShowIndicatorsOfSpotsLeft() {
    // Switches rings both on and off, unlike the loop in Grab, so the ring of a spot that was just
    // finished goes out while the tool is still lifted.
    for (size_t i = 0; i < indicatorImagesObjects.size() && i < itemsDone.size(); ++i)
        SetActive(indicatorImagesObjects[i], !itemsDone[i]);
}

void HoldItemOverItem::PlayPrerequisiteBlink() {
    HoldItemOverItem* needed = itemThatNeedToBeDone.Get();
    if (!needed || !needed->anim) return;
    // OnOverlapStay can ask for this at each step. Starting the state again from its beginning
    // every time would hold the blink at its first moment, so a running one is left alone.
    if (!needed->anim->IsInState("ItemBlinking", 0)) needed->anim->Play("ItemBlinking", 0, 0);
}

void HoldItemOverItem::PlayTargetSound() {
    // A short sound started again the moment it ends becomes a buzz (a 0.09 s snip is
    // 11 a second); a little rest between two starts keeps it a rhythm.
    if (soundNeedsToPlayWhenOnTarget && SoundManager::soundOn == 1 &&
        !SoundManager::IsSoundPlaying(soundName) &&
        SoundManager::SinceLastStart(soundName) >= kSoundRestartGap) {
        SoundManager::PlaySound(soundName);
    }
}

void HoldItemOverItem::LetGo() {
    if (ItemDragScript* drag = Drag()) {
        // With isHoldingItem off, the overlap callbacks ignore contacts on the way home. The
        // release effects are not run here: the tutorial stays for the popup or wait that follows,
        // which closes it in its own time.
        drag->isHoldingItem = false;
        drag->returningToStartPosition = true;
    }
}

// ---- Grab and release ----

bool HoldItemOverItem::OnPointerDown(const owie::PointerEvent& e) {
    ItemDragScript* drag = Drag();
    if (!drag) return false;
    // While this tool is busy with a glide or a wait, the press goes unanswered, so the shake
    // cannot cut into its working animation.
    if (!drag->IsActiveAndEnabled()) {
        // Another tool has the turn: this one shakes its head, so the tap is answered.
        if (busy_ || !anim || !Object().ActiveInHierarchy()) return false;
        // Remembered so that the matching release is swallowed in OnPointerUp. Otherwise a tool
        // that was never picked up would pass a release to its drag script and could play a drop
        // sound.
        refusedPress_ = true;
        SoundManager::PlaySound("ButtonClick");
        if (std::any_of(anim->states.begin(), anim->states.end(),
                        [](const owie::AnimatorState& st) { return st.name == kLockedState; }))
            Play(kLockedState);
        return true;
    }
    if (EasyTouch::On()) {
        // A tap on the lifted tool is one more tap while it is lifted: its drag hears it.
        if (!drag->EasyLifted()) EasyLift();
        return true;
    }
    // Grab comes before the drag script hears the press, so the rings and tutorial are up by the
    // time the tool starts to follow the finger.
    Grab();
    SoundManager::PlaySound("ToolPickUp");
    // The tool keeps the press, so the drag component hears it from here.
    drag->OnPointerDown(e);
    return true;
}

void HoldItemOverItem::OnPointerUp(const owie::PointerEvent& e) {
    if (refusedPress_) {
        refusedPress_ = false;
        return;
    }
    // Easy touch: the finger lifting leaves the tool up; taps alone move it.
    if (EasyTouch::On()) return;
    // Read before the drag script handles the release. A locked tool skips the sound and the
    // release steps, which leaves the tutorial to whatever locked the tray.
    bool on = DragSwitchedOn();
    // The drag component lets go even while locked, or it would follow the finger once unlocked.
    if (ItemDragScript* drag = Drag()) drag->OnPointerUp(e);
    if (on) {
        // Let go on a spot it cannot treat, the tool says so with a soft boing as it goes home.
        SoundManager::PlaySound(OnWrongSpot() ? "ToolWrongSpot" : "ToolDropBack");
        ReleaseSteps();
    }
}

void HoldItemOverItem::OnPause(bool /*paused*/) {
    // The flag is not read: the tool is let go on any pause notice, so it is not left hanging from
    // a finger that has since lifted.
    StopHoldingItem();
}

void HoldItemOverItem::EasyLift() {
    // The caller has already checked that there is a drag script and that it is not lifted.
    ItemDragScript* drag = Drag();
    Grab();
    SoundManager::PlaySound("ButtonClick");
    // The drag script keeps the callback for later taps, so it captures a reference that is tested
    // before use instead of a bare pointer.
    Ref<HoldItemOverItem> self = this;
    drag->EasyLift(
        [self](owie::Vec2 at) {
            if (self) self->EasyTap(at);
        },
        EasyTouch::HoverOver(Object()));
}

void HoldItemOverItem::EasyTap(owie::Vec2 screenPoint) {
    ItemDragScript* drag = Drag();
    if (!drag) return;
    // A tap on a treatable spot sends the tool there and leaves it lifted, so further taps can
    // send it on. A tap anywhere else puts it down with the same two steps as StopHoldingItem.
    if (SceneObject* spot = EasySpotAt(screenPoint)) {
        drag->EasyFollow(spot, rub);
        return;
    }
    SoundManager::PlaySound("PopupDepart");
    drag->ReleaseItem(false);
    ReleaseSteps();
}

// The nearest of the spots still to treat that the press reaches.
SceneObject* HoldItemOverItem::EasySpotAt(owie::Vec2 screenPoint) const {
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (size_t i = 0; i < targetItems.size() && i < itemsDone.size(); ++i) {
        SceneObject* spot = targetItems[i].Get();
        if (itemsDone[i] || !spot || !spot->ActiveInHierarchy()) continue;
        float d = EasyTouch::Reach(*spot, screenPoint);
        // A negative distance is a miss. Where two grown rectangles overlap, the nearer middle
        // wins: distances of 40 and 25 choose the second. On an exact tie the earlier spot is
        // kept.
        if (d >= 0 && (!best || d < bestDistance)) {
            best = spot;
            bestDistance = d;
        }
    }
    return best;
}

void HoldItemOverItem::Grab() {
    // Only spots still to treat get their ring lit. The size checks on both lists allow for a tool
    // without rings.
    for (size_t i = 0; i < indicatorImagesObjects.size() && i < itemsDone.size(); ++i) {
        if (!itemsDone[i]) SetActive(indicatorImagesObjects[i], true);
    }
    SetActive(buttonsHolder, false);
    if (tutorialImageHolder) tutorialImageHolder->sprite = thisItemTutorialImage;
    SetActive(tutorialObjectHolder, true);
    // The icon is set at each grab because tools show their state on a tutorial that may still
    // carry the last one's: a finished tool shows the tick at once, an unfinished one hides it.
    PlayCheckIcon(CheckIfAllItemsAreFinished() ? "CheckIconVisible" : "CheckIconInvis");
    if (itemParticlePlayWhenGrabed) PlayOwnParticle(true);
    if (playAnimationWhenGrabbed) Play(grabbedAnimationName);
    LevelManager* level = Level();
    owie::Log::Info(TextOf(level, "LevelManager"));
    owie::Log::Info(TextOf(level ? level->characterAnimator.Get() : nullptr, "Animator"));
    // Undone in ReleaseSteps, or at the end of a wait, by playing "Idle"; a new way of ending a
    // hold has to do the same or the patient stays sad.
    if (thisItemMakesCharacterSad && level && level->characterAnimator) {
        level->characterAnimator->Play("Sad", 0, 0);
        SoundManager::PlaySound("PatientOuch");
    }
    if (showAdditionalItem && additionalObjectHolder && additionalObjectHolder->ChildCount() > 0) {
        if (auto* a = additionalObjectHolder->Child(0)->GetComponent<owie::Animator>()) {
            // The state takes the holder's name although the animator is on its first child: a
            // holder called "Lamp" plays "LampShow" here and "LampHide" on release.
            a->Play(additionalObjectHolder->Name() + "Show", 0, 0);
        }
    }
}

bool HoldItemOverItem::CanTreatNow(const SceneObject* spot) const {
    // Covers a spot of another tool, a spot already done and one whose prerequisite is still open.
    // The order matters: the index is proved valid before the prerequisite check, which would
    // otherwise log a warning and answer true.
    int i = IndexOfTarget(spot);
    if (i < 0 || static_cast<size_t>(i) >= itemsDone.size() || itemsDone[static_cast<size_t>(i)])
        return false;
    return !itemNeedsToBeDoneBeforeThisOne || CheckIfNeededItemIsFinishedForCurrentObject(spot);
}

bool HoldItemOverItem::OnWrongSpot() const {
    // One treatable spot among those touched is enough for a plain drop. Touching nothing also
    // gives false, so the boing needs at least one touched spot and none that this tool can treat
    // now.
    bool wrong = false;
    for (const auto& spot : touching_) {
        if (!spot) continue;
        if (CanTreatNow(spot.Get())) return false;
        wrong = true;
    }
    return wrong;
}

void HoldItemOverItem::NoteTouch(SceneObject* other, bool touching) {
    if (touching) {
        LevelManager* level = Level();
        // Any spot the level knows is noted, including those of other tools, since those are the
        // wrong ones OnWrongSpot looks for.
        if (level && level->IsSpot(other)) touching_.emplace_back(other);
        return;
    }
    // Removes every entry for this spot, so repeated begins are cleared by one end, and drops
    // entries whose spot no longer exists.
    std::erase_if(touching_, [other](const Ref<SceneObject>& s) { return !s || s.Get() == other; });
}

bool HoldItemOverItem::TutorialClosesOnRelease() const {
    ItemDragScript* drag = Drag();
    bool popupOpen = ActiveInHierarchy(itemPopup);
    // The tests run from the plain tool to the special ones, and each true means nothing is left
    // on screen that still needs the tutorial. A waiting tool without a popup, for example, fails
    // them all while alreadyWaiting is set, so its tutorial stays until WaitForItemToFinish closes
    // it.
    if (!needsWaitTime && !opensPopup) return true;
    if (CheckIfAllItemsAreFinished() && itemPopup && !popupOpen) return true;
    if (opensPopup && !opensAppropriatePanel && !popupOpen && !goesToAppropriatePositionAndAnimate)
        return true;
    if (needsWaitTime && !alreadyWaiting) return true;
    if (goesToAppropriatePositionAndAnimate && drag && drag->returnToStartPosition) return true;
    return opensPopup && opensAppropriatePanel && !CheckIfAppropriatePanelIsOpened() &&
           !goesToAppropriatePositionAndAnimate;
}

void HoldItemOverItem::ReleaseSteps() {
    // Mirrors Grab effect by effect: what is switched on there has to be switched off here. The
    // tutorial is the exception, as a popup or a wait may still need it after the tool is dropped.
    HideAllIndicators();
    if (TutorialClosesOnRelease()) ShowTutorial(false);
    if (itemParticlePlayWhenGrabed) PlayOwnParticle(false);
    if (playAnimationWhenGrabbed) PlayIdle();
    LevelManager* level = Level();
    if (thisItemMakesCharacterSad && level && level->characterAnimator)
        level->characterAnimator->Play("Idle", 0, 0);
    if (showAdditionalItem && additionalObjectHolder && additionalObjectHolder->ChildCount() > 0) {
        if (auto* a = additionalObjectHolder->Child(0)->GetComponent<owie::Animator>()) {
            a->Play(additionalObjectHolder->Name() + "Hide", 0, 0);
        }
    }
}

void HoldItemOverItem::StopHoldingItem() {
    // A tool lifted by easy touch has no finger to let it go: it is let go here even while
    // the tray is locked.
    ItemDragScript* drag = Drag();
    if (!DragSwitchedOn() && !(drag && drag->EasyLifted())) return;
    // The drag script cannot be null here, since both conditions that let the call through require
    // one. It lets go first, and the release steps follow.
    drag->ReleaseItem(false);
    ReleaseSteps();
}

// ---- Movement lock ----

owie::Routine HoldItemOverItem::DisableMovementForAllItemsAfterTime(float time) {
    // The lock falls only after this delay. Anything that unlocks the tray has to come later, or
    // the lock lands last and the tools stay locked; a tool's waitTime therefore has to outlast
    // kLockDelay.
    co_await owie::Wait(time);
    Object().SetLocalScale({1, 1, 1});
    // The tool's siblings and the tool itself are all children of the tray, so one loop locks them
    // together. Without a parent only this tool is locked. The level's outer items live elsewhere
    // and are added below.
    if (SceneObject* tray = Object().Parent()) {
        for (int i = 0; i < tray->ChildCount(); ++i) SetDragOn(tray->Child(i), false, false);
    } else {
        SetDragOn(&Object(), false, false);
    }
    if (LevelManager* level = Level()) {
        for (const auto& item : level->outerItems) SetDragOn(item.Get(), false, false);
    }
}

void HoldItemOverItem::EnableMovementForAllItems() {
    // Walks the same objects as the lock, so nothing locked there is missed, and also tells each
    // tool to go home. It is registered as an operation, so scene data can unlock the tray as
    // well.
    if (SceneObject* tray = Object().Parent()) {
        for (int i = 0; i < tray->ChildCount(); ++i) SetDragOn(tray->Child(i), true, true);
    } else {
        SetDragOn(&Object(), true, true);
    }
    if (LevelManager* level = Level()) {
        for (const auto& item : level->outerItems) SetDragOn(item.Get(), true, true);
    }
}

// ---- Work over targets ----

void HoldItemOverItem::TargetDoneEffects(int i, SceneObject* target) {
    if (itemAnimatedWhenOverItem) PlayIdle();
    size_t at = static_cast<size_t>(i);
    // OnOverlapStay stops lowering the alpha once it is under one half, so the last visible part
    // is removed here in one go.
    if (fadeout && at < fadeoutImages.size() && fadeoutImages[at]) fadeoutImages[at]->color.a = 0;
    if (playFinishedItemUsingParticle) PlayTargetParticle(target);
    // Stopped explicitly because a working sound may be longer than the work that was left.
    if (soundNeedsToPlayWhenOnTarget) SoundManager::StopSound(soundName);
    if (hideTargetGraphics) HideTargetGraphics(target);
    if (itemParticlePlayWhenOverItem) PlayOwnParticle(false);
}

bool HoldItemOverItem::ReportTaskDone() {
    LevelManager* level = Level();
    if (taskCounted_ || !level) return false;
    // The flag is set only after the level accepts the task. A refusal leaves taskCounted_ false,
    // so a later completion can try again, while an accepted task is counted and celebrated once.
    if (!level->AddCompletedQuest()) return false;
    taskCounted_ = true;
    SceneObject* spot = ReachedTarget();
    level->CelebrateTask(spot ? spot : &Object());
    return true;
}

void HoldItemOverItem::CompleteTool() {
    PlayCheckIcon("CheckIconFinished");
    // The tool is let go before the task is reported, so its rings, particles and animation are
    // already put away when the celebration starts.
    StopHoldingItem();
    if (itemDoneMark) itemDoneMark->Play("ItemDoneAnimation", 0, 0);
    if (!subItem) {
        ReportTaskDone();
    } else if (CheckIfAllSubitemsAreDone()) {
        HoldItemOverItem* parent =
            parentItem ? parentItem->GetComponent<HoldItemOverItem>() : nullptr;
        if (parent) {
            parent->MarkDone(subItemIndex);
            // The helpers treated the parent's spot: it goes away as if the parent had done it.
            size_t at = static_cast<size_t>(subItemIndex);
            // The index is -1 when the parent is on none of its spots. MarkDone ignores that, but
            // the direct access here needs its own test.
            if (parent->hideTargetGraphics && subItemIndex >= 0 &&
                at < parent->targetItems.size()) {
                HideTargetGraphics(parent->targetItems[at].Get());
            }
            if (parent->CheckIfAllItemsAreFinished() && parent->itemDoneMark) {
                parent->itemDoneMark->Play("ItemDoneAnimation", 0, 0);
            }
        }
    }
    LevelManager* level = Level();
    // Asked last, because the task reported above may be the one that ends the phase.
    if (level && level->CheckIfPhaseIsFinished()) level->PlaySuccessEffect(true);
}

void HoldItemOverItem::OpenPopup(int i, float lockDelay) {
    // The tool is dropped even if the popup then fails to open. In that case the tray stays
    // unlocked and the child can simply try again.
    LetGo();
    size_t at = static_cast<size_t>(i);
    // A per-spot picker takes the popup at the spot's own index. When popupItems is too short the
    // result is null, which ShowPopup logs and refuses.
    SceneObject* popup = opensAppropriatePanel
                             ? (at < popupItems.size() ? popupItems[at].Get() : nullptr)
                             : itemPopup.Get();
    if (!ShowPopup(popup)) return;
    StartRoutine(DisableMovementForAllItemsAfterTime(lockDelay));
    // Other popup tools keep the tutorial up behind the popup.
    if (justOpensPopup) ShowTutorial(false);
}

void HoldItemOverItem::ReachEffects() {
    if (opensPanel) {
        LetGo();
        if (ShowPopup(itemPanel.Get()))
            StartRoutine(DisableMovementForAllItemsAfterTime(kLockDelay));
    }
    // A tool that glides to its place starts this animation in GoToPosition, once it has arrived.
    if (itemAnimatedWhenOverItem && !goesToAppropriatePositionAndAnimate) Play(animationName);
    if (needSpriteSetAndAnimationPlay && !opensPopup) SetSpriteForImageHolderAndPlayAnimation();
    if (needsWaitTime) {
        if (animateWhenJustDragIsTrue) {
            Play("JustDragIsTrueAnimation");
        } else {
            LetGo();
            if (graphicsDissappearWhenTargetReached) {
                SetGraphicsAlpha(0);
                // Comes after LetGo, which sends the tool home. Switching the return off keeps the
                // invisible tool at its spot until WaitForItemToFinish makes it visible and allows
                // the return again.
                if (ItemDragScript* drag = Drag()) drag->returnToStartPosition = false;
            }
        }
        // While this is set, TutorialClosesOnRelease does not close the tutorial on account of the
        // wait. It is cleared in the routine, together with marking the spot.
        alreadyWaiting = true;
        StartRoutine(DisableMovementForAllItemsAfterTime(kLockDelay));
        WaitForItemToFinishWorking(waitTime);
    } else if (playFinishedItemUsingParticle && !opensPopup) {
        PlayTargetParticle(ReachedTarget());
    }
    // With only itemPopup set, an open popup holds the completion back and a closed one lets it
    // through; with neither window set, the last spot completes the tool at once. A waiting tool
    // has not marked its spot yet, so its last spot is completed by WaitForItemToFinish instead.
    bool noPopupOrPanel = !itemPopup && !itemPanel;
    bool popupClosed = itemPopup && !itemPopup->ActiveInHierarchy();
    bool panelClosed = itemPanel && !itemPanel->ActiveInHierarchy();
    // A per-spot picker that is open now finishes the tool when the child has chosen; the
    // celebration waits for that, so the task is celebrated once.
    bool choosing = opensAppropriatePanel && CheckIfAppropriatePanelIsOpened();
    if (CheckIfAllItemsAreFinished() && !choosing && (popupClosed || panelClosed || noPopupOrPanel))
        CompleteTool();
    PlayTargetSound();
}

void HoldItemOverItem::OnOverlapBegin(owie::TriggerShape& other) {
    SceneObject* target = &other.Object();
    // Noted before the early returns, so the wrong-spot check also knows spots that this tool does
    // not treat.
    NoteTouch(target, true);
    ItemDragScript* drag = Drag();
    int i = IndexOfTarget(target);
    // A tool flying home passes over spots too; only one that is held may treat them.
    if (!drag || !drag->isHoldingItem || i < 0) return;
    if (itemNeedsToBeDoneBeforeThisOne && !CheckIfNeededItemIsFinishedForCurrentObject(target)) {
        PlayPrerequisiteBlink();
        return;
    }
    size_t at = static_cast<size_t>(i);
    if (at >= itemsDone.size()) return;
    activeGameobject = target;
    if (itemParticlePlayWhenOverItem && !itemsDone[at]) PlayOwnParticle(true);
    if (!itemsDone[at] && justDragToAppropriatePlace) {
        reachedTarget_ = target;
        // A waiting tool marks its spot when the wait ends. Marking it here would let ReachEffects
        // complete the tool before it had worked.
        if (!justOpensPopup && !needsWaitTime) MarkDone(i);
        if (itemNeedsToBeDoneBeforeThisOne) {
            HideIndicatorsButLast();
        } else {
            HideAllIndicators();
        }
        if (opensPopup) {
            // A dependent tool opens its popup directly. Otherwise a gliding tool first travels to
            // the spot, and GoToPosition opens the popup on arrival.
            if (itemNeedsToBeDoneBeforeThisOne) {
                OpenPopup(i, kLockDelay);
            } else if (goesToAppropriatePositionAndAnimate) {
                GoToPositionAndAnimate(target, 0);
            } else {
                OpenPopup(i, kPopupLockDelay);
            }
        }
        ReachEffects();
    }
    // A popup-only tool opens its popup again on every new contact with a done spot.
    if (at < itemsDone.size() && itemsDone[at] && justDragToAppropriatePlace && justOpensPopup &&
        !thisItemOpensMiniGame) {
        reachedTarget_ = target;
        OpenPopup(i, kLockDelay);
    }
    // Tools that work by resting on a spot skip the arrival block above, so their animation starts
    // here, as long as the spot still needs work.
    if (at < itemsDone.size() && !itemsDone[at] && itemAnimatedWhenOverItem &&
        !goesToAppropriatePositionAndAnimate) {
        Play(animationName);
    }
}

void HoldItemOverItem::OnOverlapStay(owie::TriggerShape& other) {
    ItemDragScript* drag = Drag();
    if (!drag || !drag->isHoldingItem || justDragToAppropriatePlace) return;
    // Rubbing counts only strokes to the right or upwards: the finger's, or with easy touch the
    // tool's own.
    owie::Vec2 stroke = drag->EasyLifted()
                            ? drag->Stroke()
                            : owie::Vec2{owie::Input::Axis("Mouse X"), owie::Input::Axis("Mouse Y")};
    // One axis over the threshold is enough, so a stroke to the right counts even if it drifts
    // down, while one to the left and down does no work in this step.
    if (rub && !(stroke.x > kRubThreshold || stroke.y > kRubThreshold)) return;
    SceneObject* target = &other.Object();
    int i = IndexOfTarget(target);
    if (i < 0) return;
    if (itemNeedsToBeDoneBeforeThisOne && !CheckIfNeededItemIsFinishedForCurrentObject(target)) {
        PlayPrerequisiteBlink();
        return;
    }
    size_t at = static_cast<size_t>(i);
    // A finished spot takes no more work, which keeps the completion below from running twice for
    // the same spot.
    if (at >= itemsDone.size() || at >= progressTimeByItem.size() || itemsDone[at]) return;
    float work = itemsProgressSpeed * owie::Time::DeltaTime();
    // Work is counted in time times speed: with progressTime 1 and speed 2, a step of 0.02 s takes
    // 0.04, so the spot needs 25 steps. The amount is stored per spot, so leaving and coming back
    // continues where it stopped.
    progressTimeByItem[at] -= work;
    // The image fades by the share of work done, but only down to about half. With progressTime 1
    // and 0.04 of work a step, alpha falls from 1 to 0.48 in 13 steps and waits there until
    // TargetDoneEffects clears it. The test on progressTime avoids a division by zero.
    if (fadeout && at < fadeoutImages.size() && fadeoutImages[at] &&
        fadeoutImages[at]->color.a >= 0.5f && progressTime > 0) {
        fadeoutImages[at]->color.a -= work / progressTime;
    }
    // Steps of 0.02 s leave float crumbs; a spot with a crumb of work left is done.
    if (progressTimeByItem[at] <= kWorkLeftDone) {
        // Marked first, because the ring update and the completion check below both read
        // itemsDone.
        MarkDone(i);
        HideIndicatorsButLast();
        TargetDoneEffects(i, target);
        if (CheckIfAllItemsAreFinished()) CompleteTool();
    }
    // A rubbing tool ends its finishing stroke in silence.
    if (rub && !itemNeedsToBeDoneBeforeThisOne && itemsDone[at]) return;
    PlayTargetSound();
}

void HoldItemOverItem::OnOverlapEnd(owie::TriggerShape& other) {
    // Done for any object, before the test for own spots, to match the begin side; otherwise
    // another tool's spot would stay noted as touched.
    NoteTouch(&other.Object(), false);
    if (IndexOfTarget(&other.Object()) < 0) return;
    if (itemAnimatedWhenOverItem && !goesToAppropriatePositionAndAnimate) {
        PlayIdle();
        // ReachedTarget then relies on reachedTarget_, which is kept when the contact ends.
        activeGameobject = nullptr;
    }
    if (itemNeedsToBeDoneBeforeThisOne) {
        if (HoldItemOverItem* needed = itemThatNeedToBeDone.Get(); needed && needed->anim) {
            // Ends the blink that PlayPrerequisiteBlink started on the needed tool, since leaving
            // the spot takes the reason for the hint away.
            needed->anim->Play(needed->Object().Name() + "Idle", 0, 0);
        }
    }
    if (soundNeedsToPlayWhenOnTarget && SoundManager::IsSoundPlaying(soundName))
        SoundManager::StopSound(soundName);
    if (itemParticlePlayWhenOverItem) PlayOwnParticle(false);
}

// ---- Routines ----

void HoldItemOverItem::GoToPositionAndAnimate(SceneObject* targetPosition,
                                              float /*timeOnPosition*/) {
    // The time argument is not used; the stay on the spot lasts kSecondsOnPosition.
    StartRoutine(GoToPosition(targetPosition));
}

owie::Routine HoldItemOverItem::GoToPosition(Ref<SceneObject> target) {
    busy_ = true;
    ShowTutorial(true);
    StartRoutine(DisableMovementForAllItemsAfterTime(0));
    if (ItemDragScript* drag = Drag()) {
        // Stops the drag script from pulling the tool home during the glide. isHoldingItem is set
        // as well, so contacts made on the way still count as those of a held tool.
        drag->returnToStartPosition = false;
        drag->isHoldingItem = true;
    }
    // The reference is tested on each pass, so if the spot goes away during the glide the loop
    // ends and the clean-up below still unlocks the tray.
    while (target) {
        owie::Vec3 here = Object().LocalPosition();
        owie::Vec3 there = target->LocalPosition();
        // Local positions are compared directly, so the tool and the spot need parents whose
        // layout spaces line up. Depth is left out of the arrival test and is set with the final
        // position.
        if ((there.XY() - here.XY()).Length() > kArriveDistance) {
            owie::Vec3 way = there - here;
            float length = way.Length();
            // Moves a fixed step along the way, and a remainder no longer than that step goes
            // straight to the spot, so the tool cannot overshoot and swing around it.
            Object().SetLocalPosition(
                length <= kApproachStep ? there : here + way * (kApproachStep / length));
            co_await owie::Wait(kApproachInterval);
            continue;
        }
        Object().SetLocalPosition(there);
        // Paired with ActivateInnerItemsMovement at the end of the routine, so the inner items
        // rest while the tool works.
        if (LevelManager* level = Level()) level->DeactivateInnerItemsMovement();
        if (itemAnimatedWhenOverItem) Play(animationName);
        co_await owie::Wait(kSecondsOnPosition);
        break;
    }
    PlayIdle();
    if (ItemDragScript* drag = Drag()) {
        drag->isHoldingItem = false;
        drag->returnToStartPosition = true;
    }
    if (opensPopup && ShowPopup(itemPopup.Get())) {
        StartRoutine(DisableMovementForAllItemsAfterTime(0));
        if (justOpensPopup) ShowTutorial(false);
    }
    // Every ring goes: the reached spot's one has nothing more to ask for either.
    HideAllIndicators();
    busy_ = false;
    EnableMovementForAllItems();
    if (LevelManager* level = Level()) level->ActivateInnerItemsMovement();
}

void HoldItemOverItem::WaitForItemToFinishWorking(float time) {
    // A plain method around the routine, so that it can be registered as an operation and started
    // from scene data.
    StartRoutine(WaitForItemToFinish(time));
}

owie::Routine HoldItemOverItem::WaitForItemToFinish(float time) {
    // The spot the tool arrived on is the one the wait finishes, even if the tool has left it
    // (or entered another) by the time the wait ends.
    Ref<SceneObject> target = ReachedTarget();
    busy_ = true;
    ShowTutorial(true);
    co_await owie::Wait(time);
    // Only a waiting tool marks its spot here. When the wait was started for another kind of tool,
    // the spot was dealt with elsewhere and the rest of the steps still run.
    if (needsWaitTime) {
        int i = IndexOfTarget(target.Get());
        if (i < 0) owie::Log::Warning(Object().Name() + ": the waited-on spot is gone");
        MarkDone(i);
        alreadyWaiting = false;
    }
    // Undoes what ReachEffects did on arrival, before the unlock at the end sends the tool home.
    if (graphicsDissappearWhenTargetReached) {
        SetGraphicsAlpha(1);
        if (ItemDragScript* drag = Drag()) drag->returnToStartPosition = true;
    }
    if (needsToShowClockAnimation) {
        if (LevelManager* level = Level()) level->StartRoutine(level->ClockAnimation());
        // The clock runs before the celebration, so the success effects do not play over it.
        co_await owie::Wait(LevelManager::kClockSeconds);
    }
    // Only the wait that counts the task celebrates it: picking again, or closing a picker
    // after the tool was counted, finishes nothing new.
    if (CheckIfAllItemsAreFinished() && ReportTaskDone()) {
        PlayCheckIcon("CheckIconFinished");
        StopHoldingItem();
        if (itemDoneMark) itemDoneMark->Play("ItemDoneAnimation", 0, 0);
        LevelManager* level = Level();
        if (level && level->CheckIfPhaseIsFinished()) level->PlaySuccessEffect(true);
    }
    // These two run even when the task was counted earlier or spots remain, because they belong to
    // the one spot just finished.
    if (playFinishedItemUsingParticle) PlayTargetParticle(target.Get());
    if (hideTargetGraphics) HideTargetGraphics(target.Get());
    if (CheckIfAllItemsAreFinished() && !graphicsDissappearWhenTargetReached)
        co_await owie::Wait(kDonePause);
    if (thisItemMakesCharacterSad) {
        LevelManager* level = Level();
        if (level && level->characterAnimator) level->characterAnimator->Play("Idle", 0, 0);
    }
    // Cleared before the tray is unlocked, so a press right afterwards is answered as usual.
    busy_ = false;
    ShowTutorial(false);
    EnableMovementForAllItems();
}

bool HoldItemOverItem::CheckIfAllSubitemsAreDone() {
    HoldItemOverItem* parent = parentItem ? parentItem->GetComponent<HoldItemOverItem>() : nullptr;
    // Stored in the member for CompleteTool to use. It is set even when the answer turns out to be
    // false, and is -1 when there is no parent or the parent is on none of its spots.
    subItemIndex = parent ? parent->IndexOfTarget(parent->ReachedTarget()) : -1;
    if (subItemIndex < 0)
        owie::Log::Warning(Object().Name() + ": the parent tool is on none of its spots");
    if (SceneObject* holder = Object().Parent()) {
        // The helpers are the tools under the same holder, this one included. With three of them
        // and one unfinished, the answer is false, and only the last one to finish reaches the
        // success effect below.
        for (int k = 0; k < holder->ChildCount(); ++k) {
            auto* sibling = holder->Child(k)->GetComponent<HoldItemOverItem>();
            if (sibling && !sibling->CheckIfAllItemsAreFinished()) return false;
        }
    } else if (!CheckIfAllItemsAreFinished()) {
        return false;
    }
    if (LevelManager* level = Level()) level->PlaySuccessEffect(true);
    return true;
}

void HoldItemOverItem::SetSpriteForImageHolderAndPlayAnimation() {
    SceneObject* target = ReachedTarget();
    if (!target) {
        owie::Log::Warning(Object().Name() + ": no spot for the chosen picture");
        return;
    }
    // With no picture chosen the spot keeps the one it has, but its animation still plays.
    if (!spriteThatNeedsToBeSet.Empty()) {
        auto* spot = target->GetComponent<TargetItem>();
        if (spot && spot->imageHolderForAnimatedSprite) {
            spot->imageHolderForAnimatedSprite->sprite = spriteThatNeedsToBeSet;
        }
    }
    owie::Log::Info(target->Name());
    if (SceneObject* graphics = target->FindChild("AnimationHolder")) {
        if (auto* a = graphics->GetComponent<owie::Animator>())
            a->Play(target->Name() + "Active", 0, 0);
    }
}

namespace {

// The most spots a tool can draw.
size_t MostDrawn(const HoldItemOverItem& t) {
    // Has to agree with the draw in OnCreate: 3 and 3 give 3, while 2 and 5 give 4 because the
    // upper bound is left out. Negative counts become 0, as they do there.
    if (t.targetItemsCountMin == t.targetItemsCountMax)
        return static_cast<size_t>(std::max(t.targetItemsCountMin, 0));
    int most = std::max(t.targetItemsCountMin, t.targetItemsCountMax - 1);
    return static_cast<size_t>(std::max(most, 0));
}

void CheckTool(const HoldItemOverItem& t, owie::LoadContext& ctx) {
    const std::string type = "HoldItemOverItem";
    size_t candidates = t.allTargetItems.size();
    // A tool that is dealt its spots makes no draw, so its own counts are not checked.
    if (!t.itemNeedsToBeDoneBeforeThisOne) {
        // The sign is tested before the cast, since a negative count would become a huge size.
        if (t.targetItemsCountMin < 0 || static_cast<size_t>(t.targetItemsCountMin) > candidates) {
            Problem(ctx, type, "targetItemsCountMin",
                    "draws at least " + std::to_string(t.targetItemsCountMin) + " of " +
                        std::to_string(candidates) + " candidates");
        } else if (MostDrawn(t) > candidates) {
            Problem(ctx, type, "targetItemsCountMax",
                    "may draw " + std::to_string(MostDrawn(t)) + " of " +
                        std::to_string(candidates) + " candidates");
        }
    }
    // No rings at all is allowed, but a partial list is reported, because the draw removes rings
    // and spots at the same positions.
    if (!t.allIndicatorImagesObjectHolders.empty() &&
        t.allIndicatorImagesObjectHolders.size() != candidates) {
        Problem(ctx, type, "allIndicatorImagesObjectHolders",
                "has " + std::to_string(t.allIndicatorImagesObjectHolders.size()) +
                    " entries for " + std::to_string(candidates) + " candidates");
    }
    if (t.fadeout && t.allFadeoutImages.size() != candidates) {
        Problem(ctx, type, "allFadeoutImages",
                "has " + std::to_string(t.allFadeoutImages.size()) + " entries for " +
                    std::to_string(candidates) + " candidates");
    }
    if (t.itemDependsOnThisItem) {
        const HoldItemOverItem* d = t.itemThatDependsOnThisItem.Get();
        if (!d) {
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "a tool with a dependent tool needs it set");
        } else if (!d->itemNeedsToBeDoneBeforeThisOne) {
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "the dependent tool '" + d->Object().Name() +
                        "' needs itemNeedsToBeDoneBeforeThisOne");
        } else if (d->allTargetItems.size() < candidates) {
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "the dependent tool '" + d->Object().Name() +
                        "' has fewer candidates than this one");
        }
    }
    if (t.itemNeedsToBeDoneBeforeThisOne && !t.itemThatNeedToBeDone) {
        Problem(ctx, type, "itemThatNeedToBeDone", "a tool with a prerequisite needs it set");
    }
    if (t.opensAppropriatePanel) {
        // A dependent tool receives as many spots as its prerequisite draws, so that tool's counts
        // set how many popups are needed. If the prerequisite is not set, all candidates are
        // assumed.
        const HoldItemOverItem* drawer =
            t.itemNeedsToBeDoneBeforeThisOne ? t.itemThatNeedToBeDone.Get() : &t;
        size_t most = drawer ? MostDrawn(*drawer) : candidates;
        if (t.popupItems.size() < most) {
            Problem(ctx, type, "popupItems",
                    "has " + std::to_string(t.popupItems.size()) + " popups for up to " +
                        std::to_string(most) + " spots");
        }
    }
    if (t.subItem && (!t.parentItem || !t.parentItem->GetComponent<HoldItemOverItem>())) {
        Problem(ctx, type, "parentItem", "a sub-tool needs the object of its parent tool");
    }
    // The tool must see the press before the drag component takes it.
    bool toolSeen = false;
    bool dragSeen = false;
    // Walks the components in their order on the object and stops at the first drag script. Tool
    // then drag passes; drag then tool is reported, since the press would reach the drag script
    // first and skip Grab.
    for (const auto& c : t.Object().Components()) {
        if (c.get() == &t) toolSeen = true;
        if (dynamic_cast<const ItemDragScript*>(c.get())) {
            dragSeen = true;
            if (!toolSeen)
                Problem(ctx, type, "", "must come before the ItemDragScript on its object");
            break;
        }
    }
    if (!dragSeen) Problem(ctx, type, "", "a tool needs an ItemDragScript on its object");
}

}  // namespace

// The strings are the names that scene data refers to, so they have to stay as spelled even if a
// member is renamed. CheckTool is attached at the end to report settings that do not fit together.
void HoldItemOverItem::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<HoldItemOverItem>("HoldItemOverItem")
        .Field("allTargetItems", &HoldItemOverItem::allTargetItems)
        .Field("targetItemsCountMin", &HoldItemOverItem::targetItemsCountMin)
        .Field("targetItemsCountMax", &HoldItemOverItem::targetItemsCountMax)
        .Field("targetItems", &HoldItemOverItem::targetItems)
        .Field("progressTime", &HoldItemOverItem::progressTime)
        .Field("itemAnimatedWhenOverItem", &HoldItemOverItem::itemAnimatedWhenOverItem)
        .Field("anim", &HoldItemOverItem::anim)
        .Field("animationName", &HoldItemOverItem::animationName)
        .Field("itemParticlePlayWhenOverItem", &HoldItemOverItem::itemParticlePlayWhenOverItem)
        .Field("itemParticlePlayWhenGrabed", &HoldItemOverItem::itemParticlePlayWhenGrabed)
        .Field("playAnimationWhenGrabbed", &HoldItemOverItem::playAnimationWhenGrabbed)
        .Field("grabbedAnimationName", &HoldItemOverItem::grabbedAnimationName)
        .Field("itemsProgressSpeed", &HoldItemOverItem::itemsProgressSpeed)
        .Field("fadeout", &HoldItemOverItem::fadeout)
        .Field("allFadeoutImages", &HoldItemOverItem::allFadeoutImages)
        .Field("fadeoutImages", &HoldItemOverItem::fadeoutImages)
        .Field("allIndicatorImagesObjectHolders",
               &HoldItemOverItem::allIndicatorImagesObjectHolders)
        .Field("indicatorImagesObjects", &HoldItemOverItem::indicatorImagesObjects)
        .Field("justDragToAppropriatePlace", &HoldItemOverItem::justDragToAppropriatePlace)
        .Field("animateWhenJustDragIsTrue", &HoldItemOverItem::animateWhenJustDragIsTrue)
        .Field("rub", &HoldItemOverItem::rub)
        .Field("opensPopup", &HoldItemOverItem::opensPopup)
        .Field("itemPopup", &HoldItemOverItem::itemPopup)
        .Field("justOpensPopup", &HoldItemOverItem::justOpensPopup)
        .Field("tutorialObjectHolder", &HoldItemOverItem::tutorialObjectHolder)
        .Field("buttonsHolder", &HoldItemOverItem::buttonsHolder)
        .Field("tutorialImageHolder", &HoldItemOverItem::tutorialImageHolder)
        .Field("thisItemTutorialImage", &HoldItemOverItem::thisItemTutorialImage)
        .Field("tutorialCheckImageObjectHolder", &HoldItemOverItem::tutorialCheckImageObjectHolder)
        .Field("needsWaitTime", &HoldItemOverItem::needsWaitTime)
        .Field("waitTime", &HoldItemOverItem::waitTime)
        .Field("subItem", &HoldItemOverItem::subItem)
        .Field("parentItem", &HoldItemOverItem::parentItem)
        .Field("opensPanel", &HoldItemOverItem::opensPanel)
        .Field("itemPanel", &HoldItemOverItem::itemPanel)
        .Field("playFinishedItemUsingParticle", &HoldItemOverItem::playFinishedItemUsingParticle)
        .Field("needSpriteSetAndAnimationPlay", &HoldItemOverItem::needSpriteSetAndAnimationPlay)
        .Field("spriteThatNeedsToBeSet", &HoldItemOverItem::spriteThatNeedsToBeSet)
        .Field("hideTargetGraphics", &HoldItemOverItem::hideTargetGraphics)
        .Field("itemDependsOnThisItem", &HoldItemOverItem::itemDependsOnThisItem)
        .Field("itemThatDependsOnThisItem", &HoldItemOverItem::itemThatDependsOnThisItem)
        .Field("itemNeedsToBeDoneBeforeThisOne", &HoldItemOverItem::itemNeedsToBeDoneBeforeThisOne)
        .Field("itemThatNeedToBeDone", &HoldItemOverItem::itemThatNeedToBeDone)
        .Field("additionalObjectAppearWhenItemIsActive",
               &HoldItemOverItem::additionalObjectAppearWhenItemIsActive)
        .Field("additionalObjectWhenItemActiveAnimated",
               &HoldItemOverItem::additionalObjectWhenItemActiveAnimated)
        .Field("additionalObjectAnimator", &HoldItemOverItem::additionalObjectAnimator)
        .Field("thisItemMakesCharacterSad", &HoldItemOverItem::thisItemMakesCharacterSad)
        .Field("thisItemOpensMiniGame", &HoldItemOverItem::thisItemOpensMiniGame)
        .Field("opensAppropriatePanel", &HoldItemOverItem::opensAppropriatePanel)
        .Field("popupItems", &HoldItemOverItem::popupItems)
        .Field("soundNeedsToPlayWhenOnTarget", &HoldItemOverItem::soundNeedsToPlayWhenOnTarget)
        .Field("soundName", &HoldItemOverItem::soundName)
        .Field("needsToShowClockAnimation", &HoldItemOverItem::needsToShowClockAnimation)
        .Field("goesToAppropriatePositionAndAnimate",
               &HoldItemOverItem::goesToAppropriatePositionAndAnimate)
        .Field("showAdditionalItem", &HoldItemOverItem::showAdditionalItem)
        .Field("additionalObjectHolder", &HoldItemOverItem::additionalObjectHolder)
        .Field("graphicsDissappearWhenTargetReached",
               &HoldItemOverItem::graphicsDissappearWhenTargetReached)
        .Field("itemDoneMark", &HoldItemOverItem::itemDoneMark)
        .Operation("StopHoldingItem", &HoldItemOverItem::StopHoldingItem)
        .Operation("EnableMovementForAllItems", &HoldItemOverItem::EnableMovementForAllItems)
        .Operation("WaitForItemToFinishWorking", &HoldItemOverItem::WaitForItemToFinishWorking)
        .Operation("SetSpriteForImageHolderAndPlayAnimation",
                   &HoldItemOverItem::SetSpriteForImageHolderAndPlayAnimation)
        .Validate(CheckTool);
}

}  // namespace game
