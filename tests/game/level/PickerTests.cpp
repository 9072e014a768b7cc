#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

// A plaster tool: dragged onto its spot it opens the picker, whose choices put a plaster on it.
LevelSceneDef PlasterScene() {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1,
        "justDragToAppropriatePlace": true, "opensPopup": true, "itemPopup": "Canvas/PlastersPopup",
        "needSpriteSetAndAnimationPlay": true)";
    std::string choice =
        R"({"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image", "sprite": "Star"})";
    def.canvasExtra = R"(, {"name": "PlastersPopup", "template": "PopupPanel", "children": [
        {"name": "Free", "components": [)" +
                      choice + R"(, {"type": "PopupItem", "itemForThisPopup": "Canvas/Tray/Tool0",
          "popupItemSprite": "Logo", "popup": "Canvas/PlastersPopup"}],
         "children": [{"name": "Cover", "components": [{"type": "Image"}]}, {"name": "PlasterBGWatchVideo", "components": [{"type": "Image"}]}]},
        {"name": "Paid", "components": [)" +
                      choice + R"(, {"type": "PopupItem", "itemForThisPopup": "Canvas/Tray/Tool0",
          "popupItemSprite": "Star", "popup": "Canvas/PlastersPopup", "locked": true, "lockIndex": 2}],
         "children": [{"name": "Cover", "components": [{"type": "Image"}]}, {"name": "PlasterBGWatchVideo", "components": [{"type": "Image"}]}]}]},
      {"name": "VideoNotAvailable", "template": "PopupPanel"},
      {"name": "Game", "components": [{"type": "ItemGame", "partOfPhase": true}]},
      {"name": "Toy", "components": [{"type": "ItemGame"}]})";
    return def;
}

class PickerTest : public LevelSceneTest {
protected:
    PopupItem* Choice(const char* name) {
        return Obj(std::string("Canvas/PlastersPopup/") + name)->GetComponent<PopupItem>();
    }
    bool ImageOn(const std::string& path) {
        // Reads the component's own enabled flag, which says nothing about whether its object is
        // active.
        return Obj(path)->GetComponent<owie::Image>()->Enabled();
    }
};

// The drop marks the spot as done but must not count the quest; the choice counts it.
TEST_F(PickerTest, PickingFinishesTheToolOnceUnlocksAndClosesThePopup) {
    Load(PlasterScene());
    HoldItemOverItem* t = Tool();
    GrabOnto(0);
    Frames(2);
    owie::SceneObject* popup = Obj("Canvas/PlastersPopup");
    ASSERT_TRUE(popup->ActiveSelf());
    EXPECT_TRUE(t->itemsDone[0]);
    EXPECT_EQ(level->phaseQuestsCompleted[0],
              0);  // the popup is open: the choice finishes the tool
    // Gives the tray time to lock. Tool 4 stands for the tools that were not used.
    Seconds(0.2);
    EXPECT_FALSE(Drag(4)->Enabled());
    // Noted after the drop, so that the choice alone is measured.
    int big = PlayCount("Sounds/Big");

    Choice("Free")->PopupItemClicked();
    // The spot is drawn at random, so its name and path are taken from the tool and not written
    // out.
    owie::SceneObject* spot = t->targetItems[0].Get();
    EXPECT_EQ(spot->Find("Picture")->GetComponent<owie::Image>()->sprite.name, "Logo");
    EXPECT_EQ(State(spot->Path() + "/AnimationHolder"), spot->Name() + "Active");
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_TRUE(world.Find("Canvas/Success")->GetComponent<owie::ParticleEffect>()->IsPlaying());
    EXPECT_EQ(PlayCount("Sounds/Big"), big);  // no sound from a choice
    for (int k = 0; k <= 18; k += 2) EXPECT_TRUE(Drag(k)->Enabled()) << k;
    // The popup needs time to close and stays active until that has ended.
    Seconds(1.3);
    EXPECT_FALSE(popup->ActiveSelf());

    // A second pick for the same tool adds nothing.
    Choice("Free")->PopupItemClicked();
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
}

TEST_F(PickerTest, LockedChoiceKeepsItsBadgeAndIgnoresClicks) {
    Load(PlasterScene());
    GrabOnto(0);
    Frames(2);
    // The choices wake with the popup.
    EXPECT_FALSE(ImageOn("Canvas/PlastersPopup/Free/PlasterBGWatchVideo"));
    EXPECT_TRUE(ImageOn("Canvas/PlastersPopup/Paid/PlasterBGWatchVideo"));
    EXPECT_TRUE(ImageOn("Canvas/PlastersPopup/Paid/Cover"));
    Choice("Paid")->PopupItemClicked();
    // Longer than the 1.3 seconds in which an accepted pick closes the popup, so a popup that is
    // still open shows the click was ignored.
    Seconds(1.5);
    EXPECT_TRUE(Obj("Canvas/PlastersPopup")->ActiveSelf());
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
}

TEST_F(PickerTest, UnlockedSlotFreesALockedChoice) {
    GlobalVariables::unlockables.assign(6, 0);
    GlobalVariables::unlockables[2] = 1;
    Load(PlasterScene());
    Obj("Canvas/PlastersPopup")->SetActive(true);
    EXPECT_FALSE(Choice("Paid")->locked);
    EXPECT_FALSE(ImageOn("Canvas/PlastersPopup/Paid/Cover"));
    EXPECT_FALSE(ImageOn("Canvas/PlastersPopup/Paid/PlasterBGWatchVideo"))
        << "won, it wears no gift-day badge";
}

// A tap on a plaster still locked shows the gift calendar and leaves the picker up; one won on
// a gift day is picked like the others and shows no notice.
TEST_F(PickerTest, OnlyAChoiceStillLockedShowsItsNotice) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won);
        GlobalVariables::unlockables.assign(6, 0);
        GlobalVariables::unlockables[2] = won ? 1 : 0;
        Load(PlasterScene());
        GrabOnto(0);
        Frames(2);
        ASSERT_TRUE(Obj("Canvas/PlastersPopup")->ActiveSelf());
        Choice("Paid")->PopupItemClicked();
        Choice("Paid")->ShowWhileLocked(Obj("Canvas/VideoNotAvailable"));
        EXPECT_EQ(Obj("Canvas/VideoNotAvailable")->ActiveSelf(), !won);
        Seconds(1.5);
        EXPECT_EQ(Obj("Canvas/PlastersPopup")->ActiveSelf(), !won);
        Release(ScreenOf("Canvas/Tray/Tool0"));
    }
}

TEST_F(PickerTest, GameFinishedCountsOnlyGamesThatArePartOfThePhase) {
    Load(PlasterScene());
    int big = PlayCount("Sounds/Big");
    // Toy gets the sound and the particles but adds nothing to the phase; Game below gets the
    // count as well.
    world.Find("Canvas/Toy")->GetComponent<ItemGame>()->GameFinished();
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    EXPECT_EQ(PlayCount("Sounds/Big"), big + 1);
    EXPECT_TRUE(world.Find("Canvas/Success")->GetComponent<owie::ParticleEffect>()->IsPlaying());
    world.Find("Canvas/Game")->GetComponent<ItemGame>()->GameFinished();
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(PlayCount("Sounds/Big"), big + 2);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A popup still closing makes the menu manager ignore the next one: the tool that asked must
// not lock the tray, or nothing on screen could unlock it again.
TEST_F(PickerTest, APickerThatCannotOpenYetLeavesTheToolsFree) {
    Load(PlasterScene());
    // Must be set before the drop, because the menu manager checks it when the tool asks for its
    // popup.
    level->menuManager->popupOpened = true;  // another popup is on its way out
    GrabOnto(0);
    Frames(2);
    EXPECT_FALSE(Obj("Canvas/PlastersPopup")->ActiveSelf());
    // Well past the 0.2 seconds after which a picker that did open has locked the tray, so a late
    // lock would be caught.
    Seconds(0.5);
    EXPECT_TRUE(Drag(4)->Enabled());
    EXPECT_TRUE(Tool()->Object().GetComponent<ItemDragScript>()->Enabled());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A nail-polish tool: each nail opens its own colour panel, whose choice finishes through the
// tool's wait.
LevelSceneDef PolishScene() {
    LevelSceneDef def;
    // Whichever candidate is drawn, its index must lead to a panel, so the same panel is listed
    // three times. One target again makes the first nail also the last.
    def.tools[0] = Candidates(3, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1,
        "justDragToAppropriatePlace": true, "opensPopup": true, "opensAppropriatePanel": true,
        "popupItems": ["Canvas/NailPanel", "Canvas/NailPanel", "Canvas/NailPanel"],
        "needSpriteSetAndAnimationPlay": true)";
    // The choice waits 0.3 seconds before it finishes the tool, unlike the plaster choices, which
    // finish it at once.
    def.canvasExtra = R"(, {"name": "NailPanel", "template": "PopupPanel", "children": [
        {"name": "Red", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
          {"type": "Image", "sprite": "Star"}, {"type": "PopupItem", "itemForThisPopup": "Canvas/Tray/Tool0",
          "popupItemSprite": "Logo", "popup": "Canvas/NailPanel", "needsWaitTime": true, "timeWait": 0.3}],
         "children": [{"name": "Cover", "components": [{"type": "Image"}]}, {"name": "PlasterBGWatchVideo", "components": [{"type": "Image"}]}]}]})";
    return def;
}

// The last nail opens its colour panel; the task is celebrated once, when the colour is on.
TEST_F(PickerTest, PerSpotPickerCelebratesItsToolOnceAfterTheChoice) {
    Load(PolishScene());
    // Noted before the drop, so that a celebration at the drop, which would be too early, shows up
    // in the count.
    int big = PlayCount("Sounds/Big");
    GrabOnto(0);
    Frames(2);
    ASSERT_TRUE(Obj("Canvas/NailPanel")->ActiveSelf());
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    EXPECT_EQ(PlayCount("Sounds/Big"), big);
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "MarkHidden");
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconInvis");

    Obj("Canvas/NailPanel/Red")->GetComponent<PopupItem>()->PopupItemClicked();
    // Covers the choice's wait of 0.3 seconds.
    Seconds(0.5);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(PlayCount("Sounds/Big"), big + 1);
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "ItemDoneAnimation");
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconFinished");

    // A later wait of the same tool (the panel's close button) celebrates nothing more.
    Obj("Canvas/Marks/Mark0")->GetComponent<owie::Animator>()->Play("MarkHidden", 0, 0);
    Tool()->WaitForItemToFinishWorking(0.1f);
    // Far longer than the 0.1 second wait just started, so a repeated celebration would have
    // happened by now.
    Seconds(1.5);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(PlayCount("Sounds/Big"), big + 1);
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "MarkHidden");
}

}  // namespace
}  // namespace game::test
