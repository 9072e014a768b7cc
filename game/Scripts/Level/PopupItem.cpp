/*
 * Handles one choice in a picker popup, from its lock state to the work it sets off on a
 * HoldItemOverItem. OnCreate settles the lock first, from the shared unlock slots, and the two tap
 * operations then split on it: a locked choice can only open a notice, an open one can only drive
 * the tool. A successful pick may set the picture, then either hands the tool a wait or reports
 * the task at once, and in the end closes the popup through the level's menu manager.
 */
#include "game/Scripts/Level/PopupItem.h"
#include "game/ComponentChecks.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace game {

void PopupItem::OnCreate() {
    if (!locked) {
        owie::SceneObject* badge = Object().FindChild("PlasterBGWatchVideo");
        if (auto* image = badge ? badge->GetComponent<owie::Image>() : nullptr)
            image->SetEnabled(false);
        return;
    }
    const auto& slots = GlobalVariables::unlockables;
    // A nonzero slot means the choice has been won. The range is tested before the slot is read,
    // so an index outside the list leaves the choice locked.
    if (lockIndex >= 0 && static_cast<size_t>(lockIndex) < slots.size() &&
        slots[static_cast<size_t>(lockIndex)] != 0) {
        if (Object().ChildCount() > 0) {
            if (auto* image = Object().Child(0)->GetComponent<owie::Image>())
                image->SetEnabled(false);
        }
        // Won on a gift day, it is a plaster like the others: the gift-day badge goes too.
        owie::SceneObject* badge = Object().FindChild("PlasterBGWatchVideo");
        if (auto* image = badge ? badge->GetComponent<owie::Image>() : nullptr)
            image->SetEnabled(false);
        // Both tap handlers read this flag, so clearing it here is what makes a won choice
        // pickable and silences its notice.
        locked = false;
    }
}

void PopupItem::ShowWhileLocked(owie::SceneObject* notice) {
    LevelManager* level = LevelManager::levelManager.Get();
    if (locked && notice && level && level->menuManager) level->menuManager->ShowPopUpMenu(notice);
}

void PopupItem::PopupItemClicked() {
    // A locked tap ends before the closing step below, so the popup stays open behind any notice.
    if (locked) return;
    HoldItemOverItem* tool =
        itemForThisPopup ? itemForThisPopup->GetComponent<HoldItemOverItem>() : nullptr;
    LevelManager* level = LevelManager::levelManager.Get();
    if (tool) {
        if (tool->needSpriteSetAndAnimationPlay) {
            tool->spriteThatNeedsToBeSet = popupItemSprite;
            tool->SetSpriteForImageHolderAndPlayAnimation();
        }
        // With a wait, the tool gets the time and nothing is reported here. Without one, the order
        // of the tests matters: the task is reported only once all items are finished, and the
        // phase is asked about only when that report returns true.
        if (needsWaitTime) {
            tool->WaitForItemToFinishWorking(timeWait);
        } else {
            // Picking again after the tool has counted adds nothing.
            if (tool->CheckIfAllItemsAreFinished() && tool->ReportTaskDone() &&
                level->CheckIfPhaseIsFinished()) {
                level->PlaySuccessEffect(false);
            }
            tool->EnableMovementForAllItems();
        }
    } else {
        owie::Log::Warning(Object().Name() + ": no tool for this choice");
    }
    // Reached with or without a tool, so a choice that is wired wrongly still lets the child out
    // of the popup.
    if (level && level->menuManager) {
        level->menuManager->ClosePopUpMenu(popup.Get());
    } else {
        owie::Log::Warning(Object().Name() + ": no menu manager to close the popup");
    }
}

void PopupItem::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<PopupItem>("PopupItem")
        .Field("itemForThisPopup", &PopupItem::itemForThisPopup)
        .Field("popupItemSprite", &PopupItem::popupItemSprite)
        .Field("needsWaitTime", &PopupItem::needsWaitTime)
        .Field("timeWait", &PopupItem::timeWait)
        .Field("locked", &PopupItem::locked)
        .Field("lockIndex", &PopupItem::lockIndex)
        .Field("popup", &PopupItem::popup)
        .Operation("PopupItemClicked", &PopupItem::PopupItemClicked)
        .Operation("ShowWhileLocked", &PopupItem::ShowWhileLocked)
        .Validate([](const PopupItem& p, owie::LoadContext& ctx) {
            if (!p.itemForThisPopup || !p.itemForThisPopup->GetComponent<HoldItemOverItem>()) {
                Problem(ctx, "PopupItem", "itemForThisPopup",
                        "needs the object of a HoldItemOverItem");
            }
            // The index matters only for a choice that starts locked; 0 to 5 pass.
            if (p.locked && (p.lockIndex < 0 || p.lockIndex >= 6)) {
                Problem(ctx, "PopupItem", "lockIndex", "must name one of the 6 unlock slots");
            }
        });
}

}  // namespace game
