/*
 * Ties the patient choice and its rewards to the shared type registry, and puts their shared state
 * back. One call registers the carousel, the locks, the countdowns and the daily rewards, binding
 * each scene-set field and operation to its member through the string name given here. The
 * carousel alone also gets a check, which reports a scene without a scroll view, enough cards or
 * enough shading images. The reset goes through static calls on three of the classes, so it needs
 * no instance.
 */
#include "game/Scripts/ScrollRect/SelectionTypes.h"

#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "game/Scripts/Timer/TimeReward.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/ScrollView.h"

namespace game {

void RegisterSelectionTypes() {
    auto& r = owie::TypeRegistry::Get();
    using S = ScrollRectSnapController;
    // Fields not named here, such as snapPositions, listOfCharacters and holdingRect, are not part
    // of this entry. The strings stand apart from the C++ names: renaming a member does not rename
    // its entry.
    r.Add<S>("ScrollRectSnapController")
        .Field("cellSizeX", &S::cellSizeX)
        .Field("cellSizeY", &S::cellSizeY)
        .Field("spacing", &S::spacing)
        .Field("lerpingSpeed", &S::lerpingSpeed)
        .Field("focusedElementScale", &S::focusedElementScale)
        .Field("unfocusedElementsScale", &S::unfocusedElementsScale)
        .Field("horizontalList", &S::horizontalList)
        .Field("backwardButton", &S::backwardButton)
        .Field("forwardButton", &S::forwardButton)
        .Field("shadeUnfocusedCharacters", &S::shadeUnfocusedCharacters)
        .Field("shadePercentage", &S::shadePercentage)
        .Field("shadeImages", &S::shadeImages)
        .Field("crossPromotionPopup", &S::crossPromotionPopup)
        .Field("nativeAd", &S::nativeAd)
        .Field("soundButton", &S::soundButton)
        .Field("currentCharacter", &S::currentCharacter)
        .Field("lerping", &S::lerping)
        .Operation("BackwardButtonPressed", &S::BackwardButtonPressed)
        .Operation("ForwardButtonPressed", &S::ForwardButtonPressed)
        .Operation("SelectCharacter", &S::SelectCharacter)
        .Operation("SetButtonActive", &S::SetButtonActive)
        .Operation("SetButtonInactive", &S::SetButtonInactive)
        .Validate([](const S& s, owie::LoadContext& ctx) {
            // A carousel without a parent is reported too, not just one whose parent has no
            // ScrollView.
            owie::SceneObject* parent = s.Object().Parent();
            if (!parent || !parent->GetComponent<owie::ScrollView>())
                ctx.Problem("the carousel belongs on the content of a scroll view");
            int cards = 0;
            // Children with "Native" in their name are not cards: one card beside one such child
            // counts as 1 and is reported.
            for (int i = 0; i < s.Object().ChildCount(); ++i) {
                if (s.Object().Child(i)->Name().find("Native") == std::string::npos) ++cards;
            }
            if (cards < 2) ctx.Problem("the carousel needs at least two cards");
            // Looked at only when shading is on. With five cards, four entries are reported and
            // six pass.
            if (s.shadeUnfocusedCharacters && static_cast<int>(s.shadeImages.size()) < cards)
                ctx.Problem("shading needs one shadeImages entry per card");
        });
    r.Add<CharacterLock>("CharacterLock")
        .Field("lockType", &CharacterLock::lockType)
        .Field("lockIndex", &CharacterLock::lockIndex)
        .Field("timerHolder", &CharacterLock::timerHolder)
        .Field("timerText", &CharacterLock::timerText)
        .Operation("CharacterClicked", &CharacterLock::CharacterClicked)
        .Operation("UnlockCharacter", &CharacterLock::UnlockCharacter);
    r.Add<TimeReward>("TimeReward")
        .Field("rewardTextHolder", &TimeReward::rewardTextHolder)
        .Field("rewardObjectAnim", &TimeReward::rewardObjectAnim)
        .Field("timerCharacter", &TimeReward::timerCharacter)
        .Field("clockFill", &TimeReward::clockFill)
        .Field("characterUnlocked", &TimeReward::characterUnlocked)
        .Field("characterIndex", &TimeReward::characterIndex)
        .Operation("PokupiNagradu", &TimeReward::PokupiNagradu);
    r.Add<RacunanjeVremena>("RacunanjeVremena");
    // These are the same names that DailyRewards::RegisterType lists, so a field or operation
    // added to one belongs in the other.
    r.Add<DailyRewards>("DailyRewards")
        .Field("rewardCompleted", &DailyRewards::rewardCompleted)
        .Field("giftSlots", &DailyRewards::giftSlots)
        .Field("giftPictures", &DailyRewards::giftPictures)
        .Operation("TakeReward", &DailyRewards::TakeReward)
        .Operation("Collect", &DailyRewards::Collect)
        .Operation("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .Operation("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay)
        .Operation("SetActiveDay", &DailyRewards::SetActiveDay);
}

void ResetSelectionState() {
    // For the daily rewards this sets LevelReward to 0 and refills the amounts table; the saved
    // preferences are not touched by that call.
    RacunanjeVremena::ResetShared();
    TimeReward::ResetShared();
    DailyRewards::ResetShared();
}

}  // namespace game
