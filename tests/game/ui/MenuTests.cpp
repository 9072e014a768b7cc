/*
 * Tests the popup protocol of MenuManager and the moves between scenes that it starts. Popup tests
 * build a scene from a list of panel names, open and close panels through the manager and step
 * time past its waits, watching popupOpened, popupFullyOpened and the panel's animator. Navigation
 * tests load three scenes that share a loading screen and check when input is blocked, when the
 * scene changes and how a static flag carries the loading animation into the next scene. Timing is
 * counted in frames of 1/60 s, so the waits are checked from just before to just after.
 */
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game::test {
namespace {

// Each panel opens and closes through "IsOpen", with clips as long as the protocol's waits.
std::string PopupScene(const std::vector<std::string>& panels) {
    std::string children;
    for (const auto& name : panels) {
        // The leading comma is right for each name, because PopUpMessage comes first in the list;
        // with no names the JSON stays valid.
        children += R"(,{"name": ")" + name + R"(", "template": "Panel"})";
    }
    // Panels start inactive, so a panel that is active was shown by the manager. The Animator
    // enters Opening or Closing by the value of IsOpen alone.
    return std::string(R"({
      "templates": {"Panel": {"name": "Panel", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
        {"type": "Animator", "entry": "Hidden",
         "states": [{"name": "Hidden", "clip": {"duration": 0.01, "tracks": [{"path": "", "property": "scale", "keys": [[0, [0, 0]]]}]}},
                    {"name": "Opening", "clip": {"duration": 1.2, "tracks": [{"path": "", "property": "scale", "keys": [[0, [0, 0]], [1.2, [1, 1]]]}]}},
                    {"name": "Closing", "clip": {"duration": 0.2, "tracks": [{"path": "", "property": "scale", "keys": [[0, [1, 1]], [0.2, [0, 0]]]}]}}],
         "transitions": [{"to": "Opening", "parameter": "IsOpen", "value": true},
                         {"to": "Closing", "parameter": "IsOpen", "value": false}]},
        {"type": "Menu"}]}},
      "objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
          {"name": "PopUps", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
           "children": [
             {"name": "PopUpMessage", "template": "Panel", "children": [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [
               {"name": "HeaderHolder", "children": [{"name": "TextHeader", "components": [{"type": "Text"}]}]},
               {"name": "ContentHolder", "children": [{"name": "TextBG", "children": [
                 {"name": "TextMessage", "components": [{"type": "Text"}]}]}]}]}]}]})") +
           children + "]}]}]}";
}

class PopupTest : public GameSceneTest {
protected:
    // The scene name is a parameter because some popup rules differ by scene, such as the one for
    // VideoNotAvailable in Level.
    void Load(const std::string& sceneName, const std::vector<std::string>& panels) {
        Scenes({{sceneName, PopupScene(panels)}});
        Frames(1);
        menus = world.Find("Canvas")->GetComponent<MenuManager>();
    }
    // Searches by path from the canvas, which also reaches panels that are still inactive.
    owie::SceneObject* Panel(const std::string& name) {
        return world.Find("Canvas")->Find("PopUps/" + name);
    }
    MenuManager* menus = nullptr;
};

TEST_F(PopupTest, BackKeyIsIgnoredWhileOpeningAndClosesOnceFullyOpen) {
    Load("MainScene", {"PopUpRate"});
    owie::SceneObject* rate = Panel("PopUpRate");
    menus->ShowPopUpMenu(rate);
    EXPECT_TRUE(rate->ActiveSelf());
    EXPECT_TRUE(menus->popupOpened);
    EXPECT_TRUE(rate->GetComponent<owie::Animator>()->IsInState("Opening"));
    // The wait for fully open is 1.2 s. This key press comes at 1.0 s and must be ignored; with
    // its own frame and the next 0.25 s the time is about 1.27 s, and the popup counts as open.
    Seconds(1.0);
    Back();
    EXPECT_FALSE(rate->GetComponent<owie::Animator>()->IsInState("Closing"));
    Seconds(0.25);
    EXPECT_TRUE(menus->popupFullyOpened);
    Back();
    EXPECT_TRUE(rate->GetComponent<owie::Animator>()->IsInState("Closing"));
    EXPECT_TRUE(menus->popupOpened);  // still closing
    // The panel is hidden 1.2 s after closing starts, although the Closing clip lasts just 0.2 s:
    // at 1.1 s it is still active, at 1.3 s it is gone.
    Seconds(1.1);
    EXPECT_TRUE(rate->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(rate->ActiveSelf());
    EXPECT_FALSE(menus->popupOpened);
    EXPECT_FALSE(menus->popupFullyOpened);
}

TEST_F(PopupTest, OnePopupAtATimeAndClosingTakesItsTime) {
    Load("MainScene", {"PopUpRate", "NailPanel2", "Other"});
    menus->ShowPopUpMenu(Panel("PopUpRate"));
    // Refused, since popupOpened is already true for the first panel.
    menus->ShowPopUpMenu(Panel("Other"));
    EXPECT_FALSE(Panel("Other")->ActiveSelf());
    // Closed after 0.5 s: the full-open wait still lands at 1.2 s, the hide at 1.7 s.
    Seconds(0.5);
    menus->ClosePopUpMenu(Panel("PopUpRate"));
    // Time is now 1.25 s. The wait begun by the opening has still set popupFullyOpened, although
    // the panel is closing, and a new popup is refused until the hide.
    Seconds(0.75);
    EXPECT_TRUE(menus->popupFullyOpened);
    menus->ShowPopUpMenu(Panel("Other"));
    EXPECT_FALSE(Panel("Other")->ActiveSelf());
    Seconds(0.5);
    EXPECT_FALSE(menus->popupOpened);
    // A nail panel closes in 0.2 s.
    menus->ShowPopUpMenu(Panel("NailPanel2"));
    Seconds(1.3);
    menus->ClosePopUpMenu(Panel("NailPanel2"));
    // 0.15 s lies before the shorter wait of 0.2 s and the next step, at 0.25 s, after it.
    Seconds(0.15);
    EXPECT_TRUE(menus->popupOpened);
    Seconds(0.1);
    EXPECT_FALSE(menus->popupOpened);
    menus->ShowPopUpMenu(Panel("Other"));
    EXPECT_TRUE(Panel("Other")->ActiveSelf());
}

TEST_F(PopupTest, TheEightPickerAndGamePanelsIgnoreTheBackKey) {
    const std::vector<std::string> kept = {"PlastersPopup", "NailPanel1",     "NailPanel2",
                                           "NailPanel3",    "NailPanel4",     "NailPanel5",
                                           "SewingWound",   "BonesPuzzleGame"};
    Load("Level", kept);
    for (const auto& name : kept) {
        menus->ShowPopUpMenu(Panel(name));
        // 1.3 s is longer than the 1.2 s wait, so the Back below is refused because of the panel's
        // name and not because it is still opening.
        Seconds(1.3);
        ASSERT_TRUE(menus->popupFullyOpened) << name;
        Back();
        Seconds(1.3);
        EXPECT_TRUE(Panel(name)->ActiveSelf()) << name;
        EXPECT_TRUE(menus->popupOpened) << name;
        // Closing through the manager still works for these panels, and it must happen before the
        // next pass, or the next panel would be refused.
        menus->ClosePopUpMenu(Panel(name));
        Seconds(1.3);
        EXPECT_FALSE(menus->popupOpened) << name;
    }
}

TEST_F(PopupTest, VideoNotAvailableInLevelHandsTheOpenStateBackToThePlastersPicker) {
    Load("Level", {"PlastersPopup", "VideoNotAvailable"});
    menus->ShowPopUpMenu(Panel("PlastersPopup"));
    Seconds(1.3);
    menus->ShowPopUpMenu(Panel("VideoNotAvailable"));  // opens over the picker
    EXPECT_TRUE(Panel("VideoNotAvailable")->ActiveSelf());
    // currentPopUpMenu points to the Menu component, so the owning object is what gets compared.
    EXPECT_EQ(&menus->currentPopUpMenu->Object(), Panel("VideoNotAvailable"));
    Seconds(1.3);
    menus->ClosePopUpMenu(Panel("VideoNotAvailable"));
    Seconds(1.3);
    EXPECT_FALSE(Panel("VideoNotAvailable")->ActiveSelf());
    // Closing the upper popup does not clear popupOpened: the picker beneath is current again and,
    // as the last check shows, still ignores the back key.
    EXPECT_TRUE(menus->popupOpened);
    EXPECT_EQ(&menus->currentPopUpMenu->Object(), Panel("PlastersPopup"));
    Back();
    EXPECT_TRUE(Panel("PlastersPopup")->ActiveSelf());
}

TEST_F(PopupTest, MessagePopupLabelsAndQuitRule) {
    Load("MainScene", {});
    // Sets the title alone; the popup stays hidden until ShowPopUpMessage is called.
    menus->ShowPopUpMessageTitleText("Hello");
    owie::SceneObject* message = Panel("PopUpMessage");
    auto* title =
        message->Find("AnimationHolder/Body/HeaderHolder/TextHeader")->GetComponent<owie::Text>();
    EXPECT_EQ(title->text, "Hello");
    EXPECT_FALSE(Panel("PopUpMessage")->ActiveSelf());
    menus->ShowPopUpMessage("Title", "Body text");
    EXPECT_EQ(message->Find("AnimationHolder/Body/ContentHolder/TextBG/TextMessage")
                  ->GetComponent<owie::Text>()
                  ->text,
              "Body text");
    EXPECT_EQ(title->text, "Title");
    EXPECT_TRUE(Panel("PopUpMessage")->ActiveSelf());
    // The quit request is shared by the whole process, so it is cleared before the check as well
    // as after it.
    owie::Application::ResetQuit();
    GlobalVariables::quitGame = true;
    // The popup has only just begun to open, yet with quitGame set the back key asks to quit.
    Back();
    EXPECT_TRUE(owie::Application::QuitRequested());
    owie::Application::ResetQuit();
    GlobalVariables::quitGame = false;
}

TEST_F(PopupTest, OpeningLogsTheNameAndBothFlags) {
    Load("MainScene", {"PopUpRate"});
    // Created after Load, so the first captured line comes from ShowPopUpMenu and not from
    // loading. Both flags are logged with their values from before the opening.
    owie::LogCapture log;
    menus->ShowPopUpMenu(Panel("PopUpRate"));
    // A fatal check, because the lines below index the first three entries.
    ASSERT_GE(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "PopUpRate");
    EXPECT_EQ(log.Lines()[1].text, "popupOpened: False");
    EXPECT_EQ(log.Lines()[2].text, "popupFullyOpened: False");
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Three scenes in build order; the one at position 2 is where the back key goes home from.
std::string NavScene(bool withLoading) {
    std::string holder = withLoading ? R"(, "loadingHolder": "Canvas/LoadingHolder")" : "";
    // The LoadingScreen template is not defined in this text; it comes in through the include.
    return std::string(R"({"include": ["Loading"], "objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager")") +
           holder + R"(}],
       "children": [{"name": "LoadingHolder", "template": "LoadingScreen"}]}]})";
}

// Menus and LoadingGroup search the world on each call and keep no pointer, since the objects
// found in one scene are of no use after the next has loaded. The inherited menus pointer is not
// set by Load3.
class NavigationTest : public PopupTest {
protected:
    // The order fixes the positions: MainScene is 0, Other 1 and CharacterSelect 2.
    void Load3() {
        Scenes({{"MainScene", NavScene(true)},
                {"Other", NavScene(true)},
                {"CharacterSelect", NavScene(true)}});
        Frames(1);
    }
    MenuManager* Menus() { return world.Find("Canvas")->GetComponent<MenuManager>(); }
    owie::UiGroup* LoadingGroup() {
        return world.Find("LoadingHolder")->GetComponent<owie::UiGroup>();
    }
    std::string Scene() { return owie::SceneManager::Get().ActiveScene().name; }
};

TEST_F(NavigationTest, ArrivalBlocksInputForTwoSecondsThenDepartureUncoversTheNewScene) {
    Load3();
    Menus()->NextPatientPressed();
    EXPECT_TRUE(LoadingGroup()->blocksRaycasts);
    // The change comes 2 s after the press: at 1.9 s the old scene is still active, at 2.1 s the
    // new one is.
    Seconds(1.9);
    EXPECT_EQ(Scene(), "MainScene");
    Seconds(0.2);
    EXPECT_EQ(Scene(), "CharacterSelect");
    // The flag carried the departure over: the new scene starts covered and blocked.
    EXPECT_TRUE(GlobalVariables::playLoadingDepart);
    EXPECT_TRUE(LoadingGroup()->blocksRaycasts);
    auto* anim = world.Find("LoadingAnimation")->GetComponent<owie::Animator>();
    EXPECT_TRUE(anim->IsInState("LoadingDeparting"));
    // Blocking ends with the departure, which is over within about 1.15 s of the scene change.
    Seconds(1.05);
    EXPECT_FALSE(LoadingGroup()->blocksRaycasts);
}

TEST_F(NavigationTest, BackKeyAtPositionTwoGoesHomeWithoutDeparture) {
    Load3();
    // Set by hand to show that going home clears the flag; otherwise the main menu would start
    // covered and blocked.
    GlobalVariables::playLoadingDepart = true;
    // The load takes effect in the next frame, so a frame has to run before the scene name is
    // checked.
    owie::SceneManager::Get().LoadScene("CharacterSelect", nullptr);
    Frames(1);
    ASSERT_EQ(Scene(), "CharacterSelect");
    Back();
    EXPECT_EQ(Scene(), "MainScene");
    EXPECT_FALSE(GlobalVariables::playLoadingDepart);
    EXPECT_FALSE(LoadingGroup()->blocksRaycasts);
    Back();  // the main menu is not at position 2: nothing happens
    EXPECT_EQ(Scene(), "MainScene");
}

TEST_F(NavigationTest, PlayBlocksInputAndLoadsAtOnceAndEmptyNamesOnlyLog) {
    Load3();
    owie::LogCapture log;
    Menus()->LoadScene("");
    EXPECT_TRUE(log.Contains("Can't load scene: Level name to set"));
    Menus()->LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains("Can't load scene: Scene 'Nowhere' is not in the build's scene list"));
    // Gives a load that was wrongly queued the chance to happen before the scene is checked.
    Frames(1);
    EXPECT_EQ(Scene(), "MainScene");
    Menus()->PlayButtonPressed();
    EXPECT_TRUE(LoadingGroup()->blocksRaycasts);
    EXPECT_TRUE(GlobalVariables::startInterstitialShown);
    // One frame is enough, unlike NextPatientPressed with its 2 s: Play does not wait for the
    // arrival animation.
    Frames(1);
    EXPECT_EQ(Scene(), "CharacterSelect");
    EXPECT_FALSE(LoadingGroup()->blocksRaycasts);  // no departure: the flag is false
}

}  // namespace
}  // namespace game::test
