/*
 * Runs a bone puzzle from setup to the closing of its popup. Pieces find the manager through
 * bonePuzzleManager and report each match to UpdateProgressBar; Fill then moves the bar and, once
 * points equals maxPoints, starts the completion. The slow steps are routines that wait between
 * stages, so points and the scene can change while one is suspended.
 */
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/ComponentChecks.h"
#include "game/Scripts/AnimEvents.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

// The popup that holds the game: the nearest menu panel at or above the controller.
owie::SceneObject* PanelOf(owie::SceneObject& controller) {
    // The walk starts at the controller itself, so a Menu on its own object counts. Null means no
    // menu up to the root, and Complete then closes nothing.
    for (owie::SceneObject* o = &controller; o; o = o->Parent()) {
        if (o->GetComponent<Menu>()) return o;
    }
    return nullptr;
}

}  // namespace

// While the pointer is null, a matching piece still snaps into its slot but scores no point, and a
// piece let go stays where it is because its return step is 0.
void BonePuzzleManager::ResetShared() {
    points = 0;
    bonePuzzleManager = nullptr;
}

void BonePuzzleManager::OnEnable() {
    // Showing the panel again keeps the game where it was.
    if (gameStarted) return;
    StartRoutine(SetUpGame());
    bonePuzzleManager = this;
}

// Unlike OnEnable, this ignores gameStarted, so calling it during a game sends the pieces home and
// sets points back to 0 after the start delay.
void BonePuzzleManager::StartGame() {
    StartRoutine(SetUpGame());
}

owie::Routine BonePuzzleManager::SetUpGame() {
    // The pieces take their start positions before their first frame.
    co_await owie::Wait(kStartDelay);
    gameStarted = true;
    completionStarted_ = false;
    points = 0;
    for (const auto& object : boneParts) {
        if (!object) continue;
        if (auto* piece = object->GetComponent<BonePartScript>()) {
            piece->boneMatched = false;
            piece->holdingThisPart = false;
            object->SetLocalPosition(piece->startPosition);
        }
        if (auto* drag = object->GetComponent<ItemDragScript>()) {
            // A match leaves the drag component disabled with a speed of 0. Both must be restored
            // here, or a piece matched in the last game could not be dragged in the next.
            drag->SetEnabled(true);
            drag->draggingSpeed = bonePartsDraggingSpeed;
        }
    }
    if (progressBar) progressBar->SetFillAmount(0);
    onePointFillAmount = 1.0f / static_cast<float>(maxPoints);
}

// Call this once per match; the piece's boneMatched flag sees to that. The bar takes one step at
// once, and Fill adds the rest.
void BonePuzzleManager::UpdateProgressBar() {
    ++points;
    if (progressBar) progressBar->SetFillAmount(progressBar->FillAmount() + progressBarFillSpeed);
    StartRoutine(Fill());
}

owie::Routine BonePuzzleManager::Fill() {
    if (!progressBar) co_return;
    // The target is read afresh on every pass, so overlapping Fill routines all head for the
    // newest score. With maxPoints 5 a match is worth 0.2, so two matches aim for 0.4 less the
    // slack. The bar is tested again because it may be gone after a wait.
    while (progressBar && progressBar->FillAmount() <
                              onePointFillAmount * static_cast<float>(points) - kFillSlack) {
        progressBar->SetFillAmount(progressBar->FillAmount() + progressBarFillSpeed);
        co_await owie::Wait(kFillInterval);
        if (progressBar && progressBar->FillAmount() >= 1) break;
    }
    // Two quick last matches can bring two Fill routines here with the full score;
    // StartCompletionOnce lets only the first through.
    if (points == maxPoints) {
        owie::Log::Info("Game finished points!");
        StartCompletionOnce();
    }
}

// Ends the game whatever the score is, under the same guard as a win by points.
void BonePuzzleManager::GameCompleted() {
    StartCompletionOnce();
}

void BonePuzzleManager::StartCompletionOnce() {
    if (completionStarted_) return;
    // Set before the routine starts, and cleared only by SetUpGame, so each setup allows one
    // completion.
    completionStarted_ = true;
    StartRoutine(Complete());
}

owie::Routine BonePuzzleManager::Complete() {
    co_await owie::Wait(kCompletionDelay);
    if (progressBar) {
        progressBar->SetEnabled(false);
        if (owie::SceneObject* frame = progressBar->Object().Parent()) {
            if (auto* image = frame->GetComponent<owie::Image>()) image->SetEnabled(false);
        }
    }
    if (auto* report = Object().GetComponent<ItemGame>()) report->GameFinished();
    HoldItemOverItem* tool = rendgenItem.Get();
    if (tool) {
        int i = tool->IndexOfTarget(tool->activeGameobject.Get());
        // An index outside itemsDone only logs a warning. The routine carries on, so the tray is
        // still released and the panel can still close.
        if (i >= 0 && static_cast<size_t>(i) < tool->itemsDone.size()) {
            tool->itemsDone[static_cast<size_t>(i)] = true;
        } else {
            owie::Log::Warning("BonePuzzleManager: the x-ray tool is on none of its spots");
        }
        owie::SceneObject* holder = tool->tutorialCheckImageObjectHolder.Get();
        // Asked after the spot is marked above, so the puzzle just won can count towards the
        // finished items.
        if (tool->CheckIfAllItemsAreFinished()) {
            if (holder && holder->ChildCount() > 0) {
                if (auto* icon = holder->Child(0)->GetComponent<owie::Animator>())
                    icon->Play("CheckIconFinished", 0, 0);
            }
            // The x-ray's tick in the tray, as every finished tool shows one.
            if (tool->itemDoneMark) tool->itemDoneMark->Play("ItemDoneAnimation", 0, 0);
        }
    }
    owie::Log::Info("Game finished!");
    // The child sees the puzzle won before the panel goes.
    if (owie::Animator* party = celebration.Get()) {
        party->Play(kCelebrateState, 0, 0);
        co_await owie::Wait(StateSeconds(*party, kCelebrateState));
        // The tool may have been destroyed during the celebration, so the raw pointer from before
        // the wait is replaced by a new one from the reference.
        tool = rendgenItem.Get();
    }
    // Nothing else would close the panel or give the tray back to the player.
    if (tool) tool->EnableMovementForAllItems();
    LevelManager* level = LevelManager::levelManager.Get();
    owie::SceneObject* panel = PanelOf(Object());
    if (level && level->menuManager && panel) level->menuManager->ClosePopUpMenu(panel);
}

namespace {

using owie::SceneObject;

void CheckPuzzle(const BonePuzzleManager& m, owie::LoadContext& ctx) {
    const std::string type = "BonePuzzleManager";
    for (size_t i = 0; i < m.boneParts.size(); ++i) {
        const SceneObject* o = m.boneParts[i].Get();
        const BonePartScript* b = o ? o->GetComponent<BonePartScript>() : nullptr;
        // Slots use the same script with part false, so finding the component is not enough.
        if (!b || !b->part) {
            Problem(ctx, type, Entry("boneParts", i), "needs a bone piece (BonePartScript, part)");
        }
    }
    if (m.maxPoints < 1) {
        Problem(ctx, type, "maxPoints", "must be at least 1");
    } else if (static_cast<size_t>(m.maxPoints) > m.boneParts.size()) {
        // Each piece matches once per game, so with 6 pieces and maxPoints 7 the score stops at 6
        // and Fill never starts the completion.
        Problem(ctx, type, "maxPoints",
                std::to_string(m.maxPoints) + " matches cannot be made with " +
                    std::to_string(m.boneParts.size()) + " pieces");
    }
    // Written as a negated test so that NaN is reported too; a plain "<= 0" would let it pass.
    if (!(m.progressBarFillSpeed > 0))
        Problem(ctx, type, "progressBarFillSpeed", "must be above 0 or the bar never fills");
    if (!m.progressBar) Problem(ctx, type, "progressBar", "needs the bar's Image");
    if (!m.rendgenItem) Problem(ctx, type, "rendgenItem", "needs the x-ray HoldItemOverItem");
    if (!m.Object().GetComponent<ItemGame>())
        Problem(ctx, type, "", "the controller's object needs an ItemGame");
}

}  // namespace

// Scenes set these fields by the quoted names, so renaming one here also means changing the scenes
// that use it.
void BonePuzzleManager::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<BonePuzzleManager>("BonePuzzleManager")
        .Field("boneParts", &BonePuzzleManager::boneParts)
        .Field("progressBar", &BonePuzzleManager::progressBar)
        .Field("progressBarFillSpeed", &BonePuzzleManager::progressBarFillSpeed)
        .Field("bonePartsReturningSpeed", &BonePuzzleManager::bonePartsReturningSpeed)
        .Field("bonePartsDraggingSpeed", &BonePuzzleManager::bonePartsDraggingSpeed)
        .Field("maxPoints", &BonePuzzleManager::maxPoints)
        .Field("rendgenItem", &BonePuzzleManager::rendgenItem)
        .Field("celebration", &BonePuzzleManager::celebration)
        .Operation("StartGame", &BonePuzzleManager::StartGame)
        .Operation("GameCompleted", &BonePuzzleManager::GameCompleted)
        .Validate(CheckPuzzle);
}

}  // namespace game
