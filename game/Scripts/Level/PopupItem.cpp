#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/core/Log.h"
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
        locked = false;
    }
}

void PopupItem::ShowWhileLocked(owie::SceneObject* notice) {
    LevelManager* level = LevelManager::levelManager.Get();
    if (locked && notice && level && level->menuManager) level->menuManager->ShowPopUpMenu(notice);
}

void PopupItem::PopupItemClicked() {
    if (locked) return;
    HoldItemOverItem* tool =
        itemForThisPopup ? itemForThisPopup->GetComponent<HoldItemOverItem>() : nullptr;
    LevelManager* level = LevelManager::levelManager.Get();
    if (tool) {
        if (tool->needSpriteSetAndAnimationPlay) {
            tool->spriteThatNeedsToBeSet = popupItemSprite;
            tool->SetSpriteForImageHolderAndPlayAnimation();
        }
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
    if (level && level->menuManager) {
        level->menuManager->ClosePopUpMenu(popup.Get());
    } else {
        owie::Log::Warning(Object().Name() + ": no menu manager to close the popup");
    }
}

}  // namespace game
