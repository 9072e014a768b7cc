/*
 * Runs a treatment level: sets up the chosen patient, keeps task counts per phase and answers
 * buttons and taps. OnCreate builds the figure, hands out that patient's pictures and deals the
 * tools into random tray slots. Afterwards AddCompletedQuest raises the counters, and OnFrame
 * compares them with phaseQuests, queues celebrations, plays them once nothing covers the scene,
 * and opens the finale when the treatment is done and quiet. The next and previous buttons move
 * currentPhase, while ActivatePhase swaps the phase content to match. The tool queries share the
 * list cached by Tools.
 */
#include "game/Scripts/Level/LevelManager.h"
#include <algorithm>
#include "game/ComponentChecks.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/Finale.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"

namespace game {
namespace {

using owie::Ref;
using owie::SceneObject;

// Hides a button through its UI group while the object stays active. The three values change
// together, so a hidden button neither takes presses nor blocks what lies behind it. A button
// without a group is left as it is.
void ShowButton(SceneObject* button, bool show) {
    if (!button) return;
    if (auto* group = button->GetComponent<owie::UiGroup>()) {
        group->alpha = show ? 1.0f : 0.0f;
        group->interactable = show;
        group->blocksRaycasts = show;
    }
}

void PlayOn(const Ref<owie::Animator>& animator, const std::string& state) {
    if (animator) animator->Play(state, 0, 0);
}

// A null animator has no states, so callers such as Keep and HandTapped can pass one without a
// test of their own.
bool HasState(const owie::Animator* a, const std::string& state) {
    if (!a) return false;
    return std::any_of(a->states.begin(), a->states.end(),
                       [&](const owie::AnimatorState& s) { return s.name == state; });
}

// Plays `state` unless it is already playing; an animator without it is left alone.
void Keep(owie::Animator* a, const std::string& state) {
    if (HasState(a, state) && !a->IsInState(state)) a->Play(state, 0, 0);
}

owie::Animator* FirstChildAnimator(SceneObject* holder) {
    if (!holder || holder->ChildCount() == 0) return nullptr;
    return holder->Child(0)->GetComponent<owie::Animator>();
}

// The holder is tested before the table, so a table that no holder shows may be short or empty
// without a warning. An index past the end keeps the sprite the holder already has.
void SetSprite(const Ref<owie::Image>& image, const std::vector<owie::Sprite>& table, size_t index,
               const char* tableName) {
    if (!image) return;
    if (index >= table.size()) {
        owie::Log::Warning(std::string("LevelManager: ") + tableName + " has no sprite " +
                           std::to_string(index));
        return;
    }
    image->sprite = table[index];
}

// One sprite per patient for every holder.
void SetAll(const std::vector<Ref<owie::Image>>& holders, const std::vector<owie::Sprite>& table,
            size_t patient, const char* tableName) {
    for (const auto& h : holders) SetSprite(h, table, patient, tableName);
}

// A block of sprites per patient: holder k takes k + N x P.
void SetBlock(const std::vector<Ref<owie::Image>>& holders, const std::vector<owie::Sprite>& table,
              size_t patient, const char* tableName) {
    // With 3 holders, patient 0 takes sprites 0 to 2 and patient 2 takes 6 to 8. Adding a holder
    // shifts the blocks of the patients after the first, so the table must be laid out again with
    // it.
    for (size_t k = 0; k < holders.size(); ++k)
        SetSprite(holders[k], table, k + holders.size() * patient, tableName);
}

// Moves a UI object so that its layout keeps the move, whether or not the layout has been
// applied yet (the tray may wake after the controller).
void PlaceLocal(SceneObject& o, owie::Vec3 p) {
    auto* rect = o.GetComponent<owie::RectTransform>();
    if (rect) rect->ApplyLayout();
    o.SetLocalPosition(p);
    if (rect) rect->ApplyLayout();
}

}  // namespace

void LevelManager::ResetShared() {
    levelManager = nullptr;
}

// CreatePatient must run before the "Sad" state is set, because it fills characterAnimator. The
// rows deal the even tray children from 0 to 18, five to a row. The shared levelManager is set
// last, when the patient and the tray are ready for whoever looks the level up through it.
void LevelManager::OnCreate() {
    int patient = GlobalVariables::selectedCharacterIndex;
    CreatePatient(patient);
    AssignSprites(patient);
    ShuffleRow({0, 2, 4, 6, 8}, kFirstRowX);
    ShuffleRow({10, 12, 14, 16, 18}, kSecondRowX);
    // The patient comes in hurting; treating cheers them up.
    Keep(characterAnimator.Get(), "Sad");
    levelManager = this;
}

// Copies the patient's template into characterHolder and keeps the animator of the copy's first
// child, which the moods are played on. An index without a template leaves the level with no new
// figure; the later uses of characterAnimator allow for null.
void LevelManager::CreatePatient(int patient) {
    if (patient < 0 || static_cast<size_t>(patient) >= characters.size() || !characters[static_cast<size_t>(patient)]) {
        owie::Log::Warning("LevelManager: no patient template " + std::to_string(patient));
        return;
    }
    SceneObject& original = *characters[static_cast<size_t>(patient)];
    owie::Vec3 scale = original.LocalScale();
    owie::Vec2 anchored = original.LocalPosition().XY();
    // For a UI template the anchored position is the one to carry over; the plain local position
    // serves for other objects.
    if (auto* rect = original.GetComponent<owie::RectTransform>())
        anchored = rect->AnchoredPosition();
    SceneObject* copy = owie::Instantiate(original, owie::Vec3{0, 0, 0}, original.Rotation());
    if (characterHolder) copy->SetParent(characterHolder.Get(), true);
    // Scale and position are set after the parenting, so they hold as local values under
    // characterHolder whatever the parenting did to the copy's transform.
    copy->SetLocalScale(scale);
    copy->SetLocalPosition({anchored.x, anchored.y, 0});
    // Templates wait inactive in the scene; the figure is shown from the start.
    copy->SetActive(true);
    characterAnimator = FirstChildAnimator(copy);
    if (!characterAnimator)
        owie::Log::Warning("LevelManager: the patient figure has no animated first child");
}

// Gives the holders the pictures of one patient. A negative index is refused at once because the
// cast to size_t would turn it into a huge number; an index that is too large is caught table by
// table, with a warning for each holder it fails.
void LevelManager::AssignSprites(int patient) {
    if (patient < 0) {
        owie::Log::Warning("LevelManager: negative patient index");
        return;
    }
    size_t p = static_cast<size_t>(patient);
    SetSprite(frontHandImageHolder, handFronts, p, "handFronts");
    SetSprite(backHandImageHolder, handBacks, p, "handBacks");
    SetAll(fingerImageHolders, fingers, p, "fingers");
    SetBlock(iceFingersHolders, iceFingers, p, "iceFingers");
    SetAll(fingerCallusesHolders, fingerCalluses, p, "fingerCalluses");
    SetBlock(frontHandCutsHolders, frontHandCuts, p, "frontHandCuts");
    SetAll(glassImagesHolders, glassImages, p, "glassImages");
    SetBlock(backHandCutsHolders, backHandCuts, p, "backHandCuts");
    SetSprite(biteImageHolder, biteImages, p, "biteImages");
    // The sewn wound changes its tint, not its sprite, so it needs its own range check next to the
    // ones in SetSprite.
    if (sewingWoundImageHolder) {
        if (p < sewingWoundColours.size()) {
            sewingWoundImageHolder->color = sewingWoundColours[p];
        } else {
            owie::Log::Warning("LevelManager: sewingWoundColours has no colour " +
                               std::to_string(p));
        }
    }
    SetSprite(frontHandExtensionImageHolder, frontHandExtensions, p, "frontHandExtensions");
    SetSprite(backHandExtensionImageHolder, backHandExtensions, p, "backHandExtensions");
    SetAll(zanoktice1Holders, zanoktice1, p, "zanoktice1");
    SetAll(zanoktice2Holders, zanoktice2, p, "zanoktice2");
    // The close-up shares biteImages with the bite on the hand, so both show the same bite.
    SetSprite(biteCloseUpImageHolder, biteImages, p, "biteImages");
    SetSprite(photoImageHolder, happyFaces, p, "happyFaces");
    if (finalePopup)
        if (auto* finale = finalePopup->GetComponent<Finale>()) finale->Dress(patient);
}

// Deals the listed tray children into a row of slots in random order. A child is drawn from those
// left, put at x, then struck off, so none is dealt twice. With {0, 2, 4, 6, 8} and a first draw
// of r = 3, child 6 gets startX, {0, 2, 4, 8} remain, and the next draw gets startX + kRowStep.
void LevelManager::ShuffleRow(const std::vector<int>& childIndices, float startX) {
    if (!innerItemsHolder) return;
    std::vector<int> left = childIndices;
    float x = startX;
    while (!left.empty()) {
        int r = owie::Random::Range(0, static_cast<int>(left.size()));
        int index = left[static_cast<size_t>(r)];
        if (index < innerItemsHolder->ChildCount()) {
            SceneObject* child = innerItemsHolder->Child(index);
            if (auto* rect = child->GetComponent<owie::RectTransform>()) rect->ApplyLayout();
            PlaceLocal(*child, {x, child->Position().y, 0});
            // Read back after PlaceLocal has applied the layout, so the stored home is where the
            // tool really rests.
            owie::Vec3 p = child->LocalPosition();
            // The dealt slot is the tool's home from now on.
            if (auto* drag = child->GetComponent<ItemDragScript>()) drag->startPosition = p;
            auto* tool = child->GetComponent<HoldItemOverItem>();
            if (tool && tool->itemDoneMark) {
                // The mark sits 40 to the right of the tool's slot and 35 below it: a tool at x
                // 100 has its mark at x 140.
                PlaceLocal(tool->itemDoneMark->Object(), {p.x + 40, p.y - 35, 0});
            } else {
                owie::Log::Warning("LevelManager: tray child " + std::to_string(index) +
                                   " has no done mark");
            }
        } else {
            owie::Log::Warning("LevelManager: the tray has no child " + std::to_string(index));
        }
        // Runs for a missing child too. Without the erase the loop would not end, and the step in
        // x leaves that child's slot empty.
        left.erase(left.begin() + r);
        x += kRowStep;
    }
}

// Compares for equality, so a phase that asks for 0 quests counts as finished here as soon as its
// counter is 0. OnFrame is stricter and celebrates only phases that ask for more than 0.
bool LevelManager::CheckIfPhaseIsFinished() const {
    if (currentPhase < 0) return false;
    size_t phase = static_cast<size_t>(currentPhase);
    if (phase >= phaseQuests.size() || phase >= phaseQuestsCompleted.size()) return false;
    return phaseQuests[phase] == phaseQuestsCompleted[phase];
}

// Only raises the counter of the current phase. The celebration follows from OnFrame, which
// notices when the counter equals phaseQuests. Returns false, with a warning, when currentPhase
// has no counter.
bool LevelManager::AddCompletedQuest() {
    if (currentPhase < 0 || static_cast<size_t>(currentPhase) >= phaseQuestsCompleted.size()) {
        owie::Log::Warning("LevelManager: no task counter for phase " +
                           std::to_string(currentPhase));
        return false;
    }
    ++phaseQuestsCompleted[static_cast<size_t>(currentPhase)];
    return true;
}

// The sound does not depend on the particles: it plays even when no holder is set.
void LevelManager::PlaySuccessEffect(bool withSound) {
    if (withSound) SoundManager::PlaySound("BigParticle");
    if (!successParticleHolder) return;
    if (auto* particles = successParticleHolder->GetComponent<owie::ParticleEffect>())
        particles->Play();
}

owie::Routine LevelManager::ActivatePhase() {
    // currentPhase is read after this wait, so a button that both changes the phase and calls this
    // gets the new phase in whichever order the two run.
    co_await owie::Wait(0.1);
    size_t current = static_cast<size_t>(currentPhase);
    // Two phases may list the same object. If entries 1 and 2 are one object and phase 1 is
    // current, the loop switches it on at k = 1 and would switch it off again at k = 2 without the
    // comparison with `shown`.
    SceneObject* shown = current < phasesHolder.size() ? phasesHolder[current].Get() : nullptr;
    for (size_t k = 0; k < phasesHolder.size(); ++k) {
        SceneObject* phase = phasesHolder[k].Get();
        if (!phase) continue;
        if (k == current) {
            phase->SetActive(true);
        } else if (phase != shown) {
            phase->SetActive(false);
        }
    }
}

// The registry offers this as the operation "ActivatePhase": it starts the routine and returns,
// and the content changes 0.1 seconds later.
void LevelManager::StartActivatePhase() {
    StartRoutine(ActivatePhase());
}

// Moves on by one phase and plays the matching animations; the phase content itself is swapped by
// ActivatePhase. What belongs to leaving phase 0 is tested before the increment, what belongs to
// reaching phase 2 after it. From 1, the first block is skipped, currentPhase becomes 2, and the
// camera button takes the place of the next button.
void LevelManager::NextPhaseClicked() {
    // The last phase has no next one.
    if (currentPhase >= 2) return;
    if (currentPhase == 0) {
        ShowButton(previousPhaseButton.Get(), true);
        PlayOn(phasesAnimator, "Phase1To2");
        PlayOn(handAnimator, "FrontToBackTurn");
        // Only the figure inside the holder is switched off, so the holder stays active and the
        // figure can be brought back by the same route.
        if (characterHolder && characterHolder->ChildCount() > 0)
            characterHolder->Child(0)->SetActive(false);
    }
    ++currentPhase;
    if (currentPhase == 2) {
        ShowButton(nextPhaseButton.Get(), false);
        // The camera button needs both steps: the object has to be active, and its group has to be
        // visible and open to presses.
        if (cameraPhaseButton) cameraPhaseButton->SetActive(true);
        ShowButton(cameraPhaseButton.Get(), true);
        PlayOn(phasesAnimator, "Phase2To3");
    }
}

// Mirrors NextPhaseClicked, so a change to one usually needs its counterpart in the other. Leaving
// phase 2 is handled before the decrement and reaching phase 0 after it; in phase 0 the call does
// nothing.
void LevelManager::PreviousPhaseClicked() {
    if (currentPhase < 1) return;
    if (currentPhase == 2) {
        ShowButton(nextPhaseButton.Get(), true);
        if (cameraPhaseButton) cameraPhaseButton->SetActive(false);
        ShowButton(cameraPhaseButton.Get(), false);
        PlayOn(phasesAnimator, "Phase3To2");
    }
    --currentPhase;
    if (currentPhase == 0) {
        ShowButton(previousPhaseButton.Get(), false);
        PlayOn(phasesAnimator, "Phase2To1");
        PlayOn(handAnimator, "BackToFrontTurn");
        if (characterHolder && characterHolder->ChildCount() > 0)
            characterHolder->Child(0)->SetActive(true);
    }
}

// Turns the hand over without touching currentPhase. The animator's current state is the record of
// which side is up: "FrontToBackTurn" means the back is shown. In any other state a press does
// nothing. The patient figure goes with the front side, as it does in the phase buttons.
void LevelManager::ToggleTurnHandButton() {
    if (!handAnimator) return;
    SceneObject* figure =
        characterHolder && characterHolder->ChildCount() > 0 ? characterHolder->Child(0) : nullptr;
    const std::string& state = handAnimator->CurrentStateName(0);
    if (state == "FrontToBackTurn") {
        if (figure) figure->SetActive(true);
        handAnimator->Play("BackToFrontTurn", 0, 0);
    } else if (state == "BackToFrontTurn") {
        if (figure) figure->SetActive(false);
        handAnimator->Play("FrontToBackTurn", 0, 0);
    }
}

// The drawer is the first child of settingsButtonHolder. A normalized time above 1 means its
// present clip has run its full length, which is how a drawer at rest is told from a moving one.
void LevelManager::OpenSettings() {
    owie::Animator* drawer = FirstChildAnimator(settingsButtonHolder.Get());
    // A click while the drawer still moves is ignored.
    if (drawer && drawer->NormalizedTime(0) > 1.0f) drawer->Play("OpenSettings", 0, 0);
}

void LevelManager::CloseSettings() {
    owie::Animator* drawer = FirstChildAnimator(settingsButtonHolder.Get());
    if (drawer && drawer->NormalizedTime(0) > 1.0f) drawer->Play("CloseSettings", 0, 0);
}

// A failed load is logged and nothing else is done here.
void LevelManager::NextPatientButtonClicked() {
    std::string error;
    if (!owie::SceneManager::Get().LoadScene("CharacterSelect", &error)) {
        owie::Log::Error("Can't load scene: " + error);
    }
}

void LevelManager::PlayClockAnimation() {
    StartRoutine(ClockAnimation());
}

owie::Routine LevelManager::ClockAnimation() {
    SoundManager::PlaySound("SmallClockSound");
    // The routine holds its own reference across the wait and tests it again afterwards, since the
    // clock may be gone by then. The sound plays even when there is no clock to show.
    Ref<SceneObject> clock = clockAnimationHolder;
    if (clock) {
        clock->SetActive(true);
        if (owie::Animator* a = FirstChildAnimator(clock.Get())) a->Play("SmallClockActive", 0, 0);
    }
    co_await owie::Wait(kClockSeconds);
    if (clock) clock->SetActive(false);
}

// ---- How the treatment feels ----

namespace {

owie::Animator* AnimatorOf(const Ref<SceneObject>& o) {
    return o ? o->GetComponent<owie::Animator>() : nullptr;
}

// Tests the object's position alone, not its size, so an object whose middle is just past the edge
// counts as off screen. The edges themselves count as on screen, and without a camera nothing
// does.
bool OnScreen(const SceneObject& o) {
    owie::Camera* cam = owie::Camera::Main();
    if (!cam) return false;
    owie::Vec3 s = cam->WorldToScreenPoint(o.Position());
    return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(owie::Screen::Width()) &&
           s.y <= static_cast<float>(owie::Screen::Height());
}

// An object counts as below itself, so a phase holder that is itself a spot is found too. A null
// object or a null ancestor gives false.
bool IsBelow(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace

// celebrated_ gets its size in OnFrame, so before the first frame the size test makes this false
// for every phase.
bool LevelManager::PhaseCelebrated(int phase) const {
    return phase >= 0 && static_cast<size_t>(phase) < celebrated_.size() &&
           celebrated_[static_cast<size_t>(phase)];
}

bool LevelManager::TreatmentFinished() const {
    // Without this test an empty phaseQuests would pass the loop and count as a finished
    // treatment.
    if (phaseQuests.empty()) return false;
    for (size_t p = 0; p < phaseQuests.size(); ++p) {
        if (!PhaseCelebrated(static_cast<int>(p))) return false;
    }
    return true;
}

// The order matters. Finished phases are found first, so their burst can play in the same frame.
// PlayCelebrations comes before OpenFinaleWhenDue, which waits for the burst to end. While
// something covers the scene the pops and the burst stay queued and play once it is gone.
void LevelManager::OnFrame() {
    // Growing the list keeps the flags already set and adds false for new phases.
    celebrated_.resize(phaseQuests.size(), false);
    for (size_t p = 0; p < phaseQuests.size() && p < phaseQuestsCompleted.size(); ++p) {
        // The flag makes this happen once per phase, although the counters stay equal in the
        // frames that follow. With phaseQuests {3, 4, 1} and counters {3, 2, 0}, phase 0 is
        // celebrated and the others wait.
        if (!celebrated_[p] && phaseQuests[p] > 0 && phaseQuestsCompleted[p] == phaseQuests[p])
            CelebratePhase(p);
    }
    if (!Covered()) PlayCelebrations();
    OpenFinaleWhenDue();
    // Once the hand is well again the patient keeps smiling between tools.
    if (PhaseCelebrated(0) && !giggling_ && characterAnimator &&
        characterAnimator->IsInState("Idle"))
        Keep(characterAnimator.Get(), "Happy");
    UpdateGuidingButtons();
}

// Stores the position rather than the object, so the pop still has its place if the spot is hidden
// or removed before the scene is uncovered.
void LevelManager::CelebrateTask(const SceneObject* where) {
    if (where) popsDue_.push_back(where->Position());
}

// True while a popup or the loading screen is over the scene. IdleHint, the celebrations and the
// finale all wait on it. Without a menu manager nothing can cover the level, so it is false.
bool LevelManager::Covered() const {
    const MenuManager* menus = menuManager.Get();
    if (!menus) return false;
    if (menus->popupOpened) return true;
    const Menu* popup = menus->currentPopUpMenu.Get();
    // The current popup has to be active as well, because it stays the menu manager's current one
    // after it has closed.
    if (popup && popup->Object().ActiveInHierarchy()) return true;
    // The loading screen is up while it takes the presses.
    const SceneObject* loading = menus->loadingHolder.Get();
    const auto* cover = loading ? loading->GetComponent<owie::UiGroup>() : nullptr;
    // A loading screen without a UI group counts as covering for as long as it is active. With a
    // group it stops counting once it lets presses through, even if it is still there.
    return loading && loading->ActiveInHierarchy() && (!cover || cover->blocksRaycasts);
}

void LevelManager::PlayCelebrations() {
    if (!popsDue_.empty() && taskCelebration) {
        // Two tasks done at once get one pop, where the last one was.
        SceneObject& pop = taskCelebration->Object();
        // Keeps the pop's own z, so it moves across the scene without changing its depth.
        pop.SetPosition({popsDue_.back().x, popsDue_.back().y, pop.Position().z});
        taskCelebration->Play("Pop", 0, 0);
    }
    // Emptied even when there is no animator to show the pops; otherwise the list would grow with
    // each task.
    popsDue_.clear();
    // One flag serves for all phases: two that finish in the same frame share a single burst.
    if (!burstDue_) return;
    burstDue_ = false;
    if (phaseCelebration) phaseCelebration->Play("Burst", 0, 0);
    // The patient cheers where the patient is shown.
    SceneObject* figure = characterAnimator ? &characterAnimator->Object() : nullptr;
    if (figure && figure->ActiveInHierarchy() && HasState(characterAnimator.Get(), "Cheer"))
        characterAnimator->Play("Cheer", 0, 0);
}

// A switched-off drag script counts as work, because a tool in use locks the others, and so does a
// tool still gliding home. Tools that are not active are passed over: they may be locked or held
// in name without being seen.
bool LevelManager::ToolAtWork() const {
    for (const HoldItemOverItem* t : Tools()) {
        const auto* drag = t->Object().GetComponent<ItemDragScript>();
        if (drag && t->Object().ActiveInHierarchy() &&
            (!drag->Enabled() || drag->isHoldingItem || drag->returningToStartPosition))
            return true;
    }
    return false;
}

// When the last task was not the photo (the x-ray after the camera), the ending photo is
// opened here, once the treatment is quiet: no popup, no tool at work, the burst over.
void LevelManager::OpenFinaleWhenDue() {
    if (!finalePopup || !menuManager || !TreatmentFinished() || Covered() || ToolAtWork()) return;
    auto* finale = finalePopup->GetComponent<Finale>();
    // Runs every frame, so these tests are what keep the finale from opening twice: once it has
    // played or is already up, nothing more happens.
    if (!finale || finale->Played() || finalePopup->ActiveInHierarchy()) return;
    // The finale waits for the burst to run its full length. A burst that is missing or not
    // playing holds nothing up.
    if (phaseCelebration && phaseCelebration->IsInState("Burst") &&
        phaseCelebration->NormalizedTime(0) < 1)
        return;
    menuManager->ShowPopUpMenu(finalePopup.Get());
}

// Marks the phase and queues the burst, which PlayCelebrations shows once nothing covers the
// scene. The flag is set first because TreatmentFinished reads it just below. `phase` must lie
// within celebrated_, which OnFrame sizes before it calls this.
void LevelManager::CelebratePhase(size_t phase) {
    celebrated_[phase] = true;
    burstDue_ = true;
    Keep(characterAnimator.Get(), "Happy");
    if (!TreatmentFinished()) return;
    // Nothing is left to do: the spots' rings stop asking for a tool.
    for (const auto& content : phasesHolder) {
        if (!content) continue;
        // Walks the whole tree below the phase holder with a list instead of recursion. An
        // "Indicator" is switched off, and its children are still visited.
        std::vector<SceneObject*> todo{content.Get()};
        while (!todo.empty()) {
            SceneObject* o = todo.back();
            todo.pop_back();
            if (o->Name() == "Indicator") o->SetActive(false);
            for (int i = 0; i < o->ChildCount(); ++i) todo.push_back(o->Child(i));
        }
    }
}

// The way on moves: the next-phase arrow once the phase is done, the exit once everything is.
void LevelManager::UpdateGuidingButtons() {
    // Phase 2 is left out because no phase follows it. The test uses the celebrated flag, so the
    // arrow pulses from the moment the phase was celebrated. Since this runs every frame, the
    // states are set through Keep, which does not restart a pulse under way; a missing button
    // gives a null animator, which Keep ignores.
    bool phaseDone = currentPhase >= 0 && currentPhase < 2 && PhaseCelebrated(currentPhase);
    Keep(AnimatorOf(nextPhaseButton), phaseDone ? "Pulse" : "Still");
    Keep(AnimatorOf(cameraPhaseButton), TreatmentFinished() ? "Pulse" : "Still");
    // A turn that shows only spots no tool here can reach would be a dead end.
    if (turnHandButton) ShowButton(turnHandButton.Get(), OtherSideHasWork());
}

// Asked every frame; the tray changes only when the hierarchy does.
const std::vector<const HoldItemOverItem*>& LevelManager::Tools() const {
    // The list is rebuilt when the world's structure version differs from the one it was built at,
    // tray tools first and outer items after. It holds plain pointers, so callers should use it at
    // once and not keep it: the next change to the hierarchy may leave them stale.
    uint64_t version = Object().GetWorld().StructureVersion();
    if (toolsVersion_ == version) return tools_;
    tools_.clear();
    if (innerItemsHolder) {
        for (int i = 0; i < innerItemsHolder->ChildCount(); ++i) {
            if (auto* t = innerItemsHolder->Child(i)->GetComponent<HoldItemOverItem>())
                tools_.push_back(t);
        }
    }
    for (const auto& o : outerItems) {
        if (auto* t = o ? o->GetComponent<HoldItemOverItem>() : nullptr) tools_.push_back(t);
    }
    toolsVersion_ = version;
    return tools_;
}

// True when at least one tool lists the object among its targets, whether or not that target is
// done.
bool LevelManager::IsSpot(const SceneObject* object) const {
    for (const HoldItemOverItem* t : Tools()) {
        if (t->IndexOfTarget(object) >= 0) return true;
    }
    return false;
}

// A tool that is held but switched off is locked in place, so it does not count as held.
const HoldItemOverItem* LevelManager::HeldTool() const {
    for (const HoldItemOverItem* t : Tools()) {
        const auto* drag = t->Object().GetComponent<ItemDragScript>();
        if (drag && drag->isHoldingItem && drag->Enabled()) return t;
    }
    return nullptr;
}

// Tells whether turning the hand would show something to do; UpdateGuidingButtons shows the turn
// button by it. It needs a visible tool with an unfinished target on the hidden side. Without a
// hand animator or two phase holders the answer is false, and the button stays hidden.
bool LevelManager::OtherSideHasWork() const {
    if (!handAnimator || phasesHolder.size() < 2) return false;
    // "FrontToBackTurn" leaves the back showing, so the hidden side is then phasesHolder[0]; in
    // any other state the front is taken to be up and phasesHolder[1] is searched.
    bool backShown = handAnimator->IsInState("FrontToBackTurn");
    const SceneObject* hidden = (backShown ? phasesHolder[0] : phasesHolder[1]).Get();
    if (!hidden) return false;
    for (const HoldItemOverItem* t : Tools()) {
        if (!t->Object().ActiveInHierarchy()) continue;
        bool hiddenWork = false;
        // Both lengths bound the loop, since itemsDone may be shorter than targetItems. A target
        // without its own flag is not looked at.
        for (size_t i = 0; i < t->targetItems.size() && i < t->itemsDone.size(); ++i) {
            if (!t->itemsDone[i] && IsBelow(t->targetItems[i].Get(), hidden)) hiddenWork = true;
        }
        // Placing the tool on screen costs most, so it is asked last.
        if (hiddenWork && OnScreen(t->Object())) return true;
    }
    return false;
}

void LevelManager::PatientTapped() {
    // A tap during a giggle is ignored. A second routine would otherwise store "Giggle" as the
    // mood to go back to.
    if (giggling_ || !characterAnimator) return;
    StartRoutine(Giggle());
}

owie::Routine LevelManager::Giggle() {
    Ref<owie::Animator> face = characterAnimator;
    // Taken before the giggle starts and kept as a copy, because it is needed again after the
    // wait, when the animator has moved on.
    std::string before = face->CurrentStateName(0);
    // While this is set, OnFrame leaves the patient's mood alone and PatientTapped starts no
    // second routine. It is cleared after the wait even if the animator is gone.
    giggling_ = true;
    SoundManager::PlaySound("PatientGiggle");
    Keep(face.Get(), "Giggle");
    co_await owie::Wait(kGiggleSeconds);
    giggling_ = false;
    // Back to how the patient felt, unless a tool changed it meanwhile.
    if (face && face->IsInState("Giggle")) face->Play(before.empty() ? "Idle" : before, 0, 0);
}

// `side` is the object that wiggles. One that is null, has no animator or has no "Wiggle" state
// gives neither sound nor movement.
void LevelManager::HandTapped(SceneObject* side) {
    // With easy touch a tap on the hand sends the lifted tool to a spot: that is its answer.
    if (EasyTouch::Lifted()) return;
    owie::Animator* a = side ? side->GetComponent<owie::Animator>() : nullptr;
    if (!HasState(a, "Wiggle")) return;
    SoundManager::PlaySound("ButtonClick");
    a->Play("Wiggle", 0, 0);
}

// Switches the drag scripts on all direct children of the tray. Children without one, such as the
// done marks may be, are skipped. A disabled script leaves its tool where it is.
void LevelManager::SetInnerItemsMovement(bool on) {
    if (!innerItemsHolder) return;
    for (int i = 0; i < innerItemsHolder->ChildCount(); ++i) {
        if (auto* drag = innerItemsHolder->Child(i)->GetComponent<ItemDragScript>())
            drag->SetEnabled(on);
    }
}

void LevelManager::DeactivateInnerItemsMovement() {
    SetInnerItemsMovement(false);
}

void LevelManager::ActivateInnerItemsMovement() {
    SetInnerItemsMovement(true);
}

// Works on the tools listed in outerItems, which lie outside the tray's own loop; empty entries
// are skipped.
void LevelManager::DeactivateOuterItemsMovement() {
    for (const auto& item : outerItems) {
        if (!item) continue;
        if (auto* drag = item->GetComponent<ItemDragScript>()) drag->SetEnabled(false);
    }
}

namespace {

// A table is read only when something shows it.
template <class T>
void CheckPerPatient(const std::vector<T>& table, bool shown, size_t patients, const char* field,
                     owie::LoadContext& ctx) {
    // A table may have more entries than there are patients; only a shorter one is reported,
    // because some patient would then find no entry.
    if (shown && table.size() < patients) {
        Problem(ctx, "LevelManager", field,
                "has " + std::to_string(table.size()) + " entries for " + std::to_string(patients) +
                    " patients");
    }
}

// Checks the layout that SetBlock reads. With 4 holders and 3 patients the highest index is 3 + 4
// x 2 = 11, so 12 sprites are needed. No holders need no sprites, and an empty table passes.
template <class H>
void CheckBlock(const std::vector<owie::Sprite>& table, const std::vector<H>& holders,
                size_t patients, const char* field, owie::LoadContext& ctx) {
    size_t needed = holders.size() * patients;
    if (table.size() < needed) {
        Problem(ctx, "LevelManager", field,
                "has " + std::to_string(table.size()) + " sprites; " +
                    std::to_string(holders.size()) + " holders for " + std::to_string(patients) +
                    " patients need " + std::to_string(needed));
    }
}

// Checks the scene's setup when it is loaded and reports each problem without stopping at the
// first. The number of templates in `characters` is taken as the number of patients, and the
// picture tables are measured against it, so adding a template means extending the tables in use.
void CheckLevel(const LevelManager& m, owie::LoadContext& ctx) {
    const std::string type = "LevelManager";
    size_t patients = m.characters.size();
    if (patients == 0) Problem(ctx, type, "characters", "needs one patient template per patient");
    for (size_t p = 0; p < patients; ++p) {
        const owie::SceneObject* c = m.characters[p].Get();
        // CreatePatient takes the animator from the copy's first child, so the template must have
        // one there; an animator on the figure's root would not be found.
        if (!c || c->ChildCount() == 0 || !c->Child(0)->GetComponent<owie::Animator>()) {
            Problem(ctx, type, "characters[" + std::to_string(p) + "]",
                    "needs a first child with an Animator");
        }
    }
    CheckPerPatient(m.handFronts, bool(m.frontHandImageHolder), patients, "handFronts", ctx);
    CheckPerPatient(m.handBacks, bool(m.backHandImageHolder), patients, "handBacks", ctx);
    CheckPerPatient(m.fingers, !m.fingerImageHolders.empty(), patients, "fingers", ctx);
    CheckBlock(m.iceFingers, m.iceFingersHolders, patients, "iceFingers", ctx);
    CheckPerPatient(m.fingerCalluses, !m.fingerCallusesHolders.empty(), patients, "fingerCalluses",
                    ctx);
    CheckBlock(m.frontHandCuts, m.frontHandCutsHolders, patients, "frontHandCuts", ctx);
    CheckPerPatient(m.glassImages, !m.glassImagesHolders.empty(), patients, "glassImages", ctx);
    CheckBlock(m.backHandCuts, m.backHandCutsHolders, patients, "backHandCuts", ctx);
    // Two holders read this table, so either one is enough to require it.
    CheckPerPatient(m.biteImages, m.biteImageHolder || m.biteCloseUpImageHolder, patients,
                    "biteImages", ctx);
    CheckPerPatient(m.happyFaces, bool(m.photoImageHolder), patients, "happyFaces", ctx);
    CheckPerPatient(m.sewingWoundColours, bool(m.sewingWoundImageHolder), patients,
                    "sewingWoundColours", ctx);
    CheckPerPatient(m.frontHandExtensions, bool(m.frontHandExtensionImageHolder), patients,
                    "frontHandExtensions", ctx);
    CheckPerPatient(m.backHandExtensions, bool(m.backHandExtensionImageHolder), patients,
                    "backHandExtensions", ctx);
    CheckPerPatient(m.zanoktice1, !m.zanoktice1Holders.empty(), patients, "zanoktice1", ctx);
    CheckPerPatient(m.zanoktice2, !m.zanoktice2Holders.empty(), patients, "zanoktice2", ctx);
    const owie::SceneObject* tray = m.innerItemsHolder.Get();
    if (!tray) {
        Problem(ctx, type, "innerItemsHolder", "needs the tool tray");
    } else if (tray->ChildCount() < LevelManager::kTrayChildrenNeeded) {
        Problem(ctx, type, "innerItemsHolder",
                "has " + std::to_string(tray->ChildCount()) + " children; the tray needs " +
                    std::to_string(LevelManager::kTrayChildrenNeeded));
    } else {
        // Steps by two because ShuffleRow is given the even children as tools. A change to the
        // indices dealt in OnCreate has to be matched here.
        for (int i = 0; i < LevelManager::kTrayChildrenNeeded; i += 2) {
            const auto* tool = tray->Child(i)->GetComponent<HoldItemOverItem>();
            if (!tool || !tool->itemDoneMark) {
                Problem(ctx, type, "innerItemsHolder",
                        "child " + std::to_string(i) + " ('" + tray->Child(i)->Name() +
                            "') needs a HoldItemOverItem with its itemDoneMark");
            }
        }
    }
    // currentPhase runs from 0 to 2, and both lists are indexed by it, so each needs three
    // entries.
    if (m.phaseQuests.size() < 3)
        Problem(ctx, type, "phaseQuests", "needs one entry per phase (3)");
    if (m.phaseQuestsCompleted.size() < 3)
        Problem(ctx, type, "phaseQuestsCompleted", "needs one entry per phase (3)");
}

}  // namespace

// The strings are the names by which the scene refers to fields and operations, so renaming a
// member here must leave its string alone. "ActivatePhase" is bound to StartActivatePhase, since
// the method of that name is a routine that has to be started. CheckLevel is attached at the end
// as the type's validation.
void LevelManager::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<LevelManager>("LevelManager")
        .Field("successParticleHolder", &LevelManager::successParticleHolder)
        .Field("phaseQuests", &LevelManager::phaseQuests)
        .Field("phaseQuestsCompleted", &LevelManager::phaseQuestsCompleted)
        .Field("currentPhase", &LevelManager::currentPhase)
        .Field("phasesHolder", &LevelManager::phasesHolder)
        .Field("previousPhaseButton", &LevelManager::previousPhaseButton)
        .Field("nextPhaseButton", &LevelManager::nextPhaseButton)
        .Field("cameraPhaseButton", &LevelManager::cameraPhaseButton)
        .Field("phasesAnimator", &LevelManager::phasesAnimator)
        .Field("activeItem", &LevelManager::activeItem)
        .Field("outerItems", &LevelManager::outerItems)
        .Field("innerItemsHolder", &LevelManager::innerItemsHolder)
        .Field("characterHolder", &LevelManager::characterHolder)
        .Field("frontHandImageHolder", &LevelManager::frontHandImageHolder)
        .Field("backHandImageHolder", &LevelManager::backHandImageHolder)
        .Field("fingerImageHolders", &LevelManager::fingerImageHolders)
        .Field("iceFingersHolders", &LevelManager::iceFingersHolders)
        .Field("fingerCallusesHolders", &LevelManager::fingerCallusesHolders)
        .Field("frontHandCutsHolders", &LevelManager::frontHandCutsHolders)
        .Field("frontHandCutsCremeHolders", &LevelManager::frontHandCutsCremeHolders)
        .Field("glassImagesHolders", &LevelManager::glassImagesHolders)
        .Field("backHandCutsHolders", &LevelManager::backHandCutsHolders)
        .Field("biteImageHolder", &LevelManager::biteImageHolder)
        .Field("sewingWoundImageHolder", &LevelManager::sewingWoundImageHolder)
        .Field("frontHandExtensionImageHolder", &LevelManager::frontHandExtensionImageHolder)
        .Field("backHandExtensionImageHolder", &LevelManager::backHandExtensionImageHolder)
        .Field("zanoktice1Holders", &LevelManager::zanoktice1Holders)
        .Field("zanoktice2Holders", &LevelManager::zanoktice2Holders)
        .Field("characters", &LevelManager::characters)
        .Field("handBacks", &LevelManager::handBacks)
        .Field("handFronts", &LevelManager::handFronts)
        .Field("fingers", &LevelManager::fingers)
        .Field("iceFingers", &LevelManager::iceFingers)
        .Field("fingerCalluses", &LevelManager::fingerCalluses)
        .Field("frontHandCuts", &LevelManager::frontHandCuts)
        .Field("frontHandCremeCuts", &LevelManager::frontHandCremeCuts)
        .Field("glassImages", &LevelManager::glassImages)
        .Field("backHandCuts", &LevelManager::backHandCuts)
        .Field("biteImages", &LevelManager::biteImages)
        .Field("sewingWoundColours", &LevelManager::sewingWoundColours)
        .Field("frontHandExtensions", &LevelManager::frontHandExtensions)
        .Field("backHandExtensions", &LevelManager::backHandExtensions)
        .Field("zanoktice1", &LevelManager::zanoktice1)
        .Field("zanoktice2", &LevelManager::zanoktice2)
        .Field("settingsButtonHolder", &LevelManager::settingsButtonHolder)
        .Field("flashAnimator", &LevelManager::flashAnimator)
        .Field("cameraPanel", &LevelManager::cameraPanel)
        .Field("menuManager", &LevelManager::menuManager)
        .Field("turnHandButton", &LevelManager::turnHandButton)
        .Field("nextPatientButton", &LevelManager::nextPatientButton)
        .Field("clockAnimationHolder", &LevelManager::clockAnimationHolder)
        .Field("handAnimator", &LevelManager::handAnimator)
        .Field("biteCloseUpImageHolder", &LevelManager::biteCloseUpImageHolder)
        .Field("photoImageHolder", &LevelManager::photoImageHolder)
        .Field("happyFaces", &LevelManager::happyFaces)
        .Field("taskCelebration", &LevelManager::taskCelebration)
        .Field("phaseCelebration", &LevelManager::phaseCelebration)
        .Field("finalePopup", &LevelManager::finalePopup)
        .Operation("ActivatePhase", &LevelManager::StartActivatePhase)
        .Operation("PreviousPhaseClicked", &LevelManager::PreviousPhaseClicked)
        .Operation("NextPhaseClicked", &LevelManager::NextPhaseClicked)
        .Operation("DeactivateOuterItemsMovement", &LevelManager::DeactivateOuterItemsMovement)
        .Operation("DeactivateInnerItemsMovement", &LevelManager::DeactivateInnerItemsMovement)
        .Operation("ActivateInnerItemsMovement", &LevelManager::ActivateInnerItemsMovement)
        .Operation("OpenSettings", &LevelManager::OpenSettings)
        .Operation("CloseSettings", &LevelManager::CloseSettings)
        .Operation("NextPatientButtonClicked", &LevelManager::NextPatientButtonClicked)
        .Operation("PlayClockAnimation", &LevelManager::PlayClockAnimation)
        .Operation("ToggleTurnHandButton", &LevelManager::ToggleTurnHandButton)
        .Operation("PatientTapped", &LevelManager::PatientTapped)
        .Operation("HandTapped", &LevelManager::HandTapped)
        .Validate(CheckLevel);
}

}  // namespace game
