/*
 * Plays the wound-sewing game with a finger that leads a needle over the colliders of three
 * threads. Touching a thread's first collider and then its second stitches it; the needle
 * remembers the first one, and the controls count the stitches and move the wound's animator on.
 * The third stitch ends the game: the tool's wound is marked done, the tray comes back and the
 * panel closes later. The tool has two wounds, so its phase quest counts only after both. A test
 * loads the scene, opens a wound and then stitches, in that order.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "game/SewingWoundGame/NeedleControls.h"
#include "game/SewingWoundGame/NeedleScript.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "tests/game/minigames/MiniGameSceneFixture.h"

namespace game::test {
namespace {

const std::string kPanel = "Canvas/SewingWound";

// Builds a clip with a single key at time 0 that turns the thread's Mark image on or off. Stitched
// reads that image, so it sees which of the two states the thread's animator has applied.
std::string ThreadClip(bool stitched) {
    return std::string(
               R"({"tracks": [{"path": "Mark", "property": "imageEnabled", "keys": [[0, )") +
           (stitched ? "true" : "false") + "]]}]}";
}

// The needle tool (tray tool 0) has two wounds; the panel has three threads across it.
LevelSceneDef SewingScene() {
    LevelSceneDef def;
    // Minimum and maximum are both 2, so one sewn wound leaves the tool unfinished and its quest
    // open.
    def.tools[0] = R"(, "allTargetItems": ["Canvas/Wounds/W0", "Canvas/Wounds/W1"],
        "targetItemsCountMin": 2, "targetItemsCountMax": 2,
        "justDragToAppropriatePlace": true, "opensPopup": true, "justOpensPopup": true,
        "thisItemOpensMiniGame": true, "itemPopup": "Canvas/SewingWound",
        "playFinishedItemUsingParticle": true, "hideTargetGraphics": true)";
    std::string wounds, threads, list;
    for (int w = 0; w < 2; ++w) {
        // The wounds stand at x -150 and 150. Each starts with its Open image on and its Closed
        // image off, and finishing the wound swaps the two.
        wounds += std::string(w ? ", " : "") + R"({"name": "W)" + std::to_string(w) +
                  R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
                  std::to_string(-150 + 300 * w) + R"(, 0], "sizeDelta": [80, 80]},
              {"type": "BoxShape", "size": [80, 80], "pointerTarget": false}],
             "children": [{"name": "Images", "children": [
                 {"name": "Open", "components": [{"type": "Image", "raycastTarget": false}]},
                 {"name": "Closed", "components": [{"type": "Image", "enabled": false, "raycastTarget": false}]}]},
               {"name": "ParticleHolder", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 1}]},
               {"name": "AnimationHolder"}]})";
    }
    for (int k = 1; k <= 3; ++k) {
        // Threads 1 to 3 lie at y 100, -100 and -300, each with colliders at x -150 and 150. The
        // name holds the thread number and then 1 or 2 for the first or second collider, so
        // Collider21 is the first one of thread 2. ColliderPath depends on this form.
        std::string n = std::to_string(k);
        list += std::string(k > 1 ? ", " : "") + "\"" + kPanel + "/Threads/Thread" + n + "\"";
        threads +=
            std::string(k > 1 ? ", " : "") + R"({"name": "Thread)" + n +
            R"(", "components": [{"type": "RectTransform", "anchoredPosition": [0, )" +
            std::to_string(300 - 200 * k) + R"(]},
              {"type": "Animator", "states": [{"name": "Empty", "clip": )" +
            ThreadClip(false) + R"(}, {"name": "Stiched", "clip": )" + ThreadClip(true) + R"(}]}],
             "children": [{"name": "Line", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
               {"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false, "raycastTarget": false}]},
               {"name": "Collider)" +
            n + R"(1", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0]},
                  {"type": "BoxShape", "size": [40, 40], "pointerTarget": false}]},
               {"name": "Collider)" +
            n + R"(2", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0]},
                  {"type": "BoxShape", "size": [40, 40], "pointerTarget": false}]}]})";
    }
    // At a speed of 1000 the needle keeps up with the finger within the frames that Touch waits.
    // The wound's animator has one state more than there are threads, as Empty stands for no
    // stitch.
    def.canvasExtra =
        R"(, {"name": "Wounds", "components": [{"type": "RectTransform", "anchoredPosition": [0, 500]}],
        "children": [)" +
        wounds + R"(]},
      {"name": "SewingWound", "template": "PopupPanel", "components": [
        {"type": "NeedleControls", "needleMovementSpeed": 1000, "threads": [)" +
        list + R"(],
         "needle": "Canvas/SewingWound/Needle", "needleStartPosition": [0, -3.5, 90],
         "woundAnimationHolder": "Canvas/SewingWound/Wound/Anim", "needleItem": "Canvas/Tray/Tool0"},
        {"type": "ItemGame"}],
       "children": [
        {"name": "Wound", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Anim", "components": [{"type": "Animator", "states": )" +
        States({"Empty", "FirstStich", "SecondStich", "ThirdStich"}) + R"(}]}]},
        {"name": "Threads", "components": [{"type": "RectTransform"}], "children": [)" +
        threads + R"(]},
        {"name": "Needle", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]},
          {"type": "BoxShape", "size": [20, 20], "pointerTarget": false}, {"type": "NeedleScript"}]}]})";
    return def;
}

class SewingWoundTest : public MiniGameSceneTest {
protected:
    void Open(int wound) {
        OpenGameOn(wound);
        // Read again at each opening, because a test that loads several scenes would otherwise
        // keep pointers into an earlier one.
        controls = NeedleControls::needleControls.Get();
        ASSERT_NE(controls, nullptr);
        needle = Obj(kPanel + "/Needle")->GetComponent<NeedleScript>();
    }
    std::string ColliderPath(const std::string& name) {
        // The word before the digits has 8 letters, so the character at index 8 is the thread
        // number: Collider21 gives Thread2/Collider21. This works for thread numbers of one digit.
        return kPanel + "/Threads/Thread" + name.substr(8, 1) + "/" + name;
    }
    // The finger goes down on the panel, then visits each collider in turn.
    void Touch(const std::vector<std::string>& colliders) {
        Press(ScreenOf(kPanel + "/Wound"));
        for (const auto& c : colliders) {
            Move(ScreenOf(ColliderPath(c)));
            // Two frames at each stop let the needle arrive and the contact register before the
            // finger moves on.
            Frames(2);
        }
        Release(ScreenOf(kPanel + "/Wound"));
    }
    void StitchAll() {
        Touch({"Collider11", "Collider12", "Collider21", "Collider22", "Collider31", "Collider32"});
    }
    bool Stitched(int k) {
        return Obj(kPanel + "/Threads/Thread" + std::to_string(k) + "/Mark")
            ->GetComponent<owie::Image>()
            ->Enabled();
    }
    // A zero-length state reports 1 plus the seconds since it was played.
    float MarkTime() {
        return Obj("Canvas/Marks/Mark0")->GetComponent<owie::Animator>()->NormalizedTime(0);
    }
    NeedleControls* controls = nullptr;
    NeedleScript* needle = nullptr;
};

// One row of the stitch rule: the colliders in the order they are visited, the threads that must
// end up stitched, and the collider name the needle must still hold, empty for none.
struct StitchCase {
    std::vector<std::string> touched;
    std::vector<int> stitched;  // thread numbers
    std::string remembered;
};

class StitchRuleTest : public SewingWoundTest, public ::testing::WithParamInterface<StitchCase> {};

TEST_P(StitchRuleTest, StitchNeedsTheFirstColliderThenTheSecondOfTheSameThread) {
    const StitchCase& c = GetParam();
    LoadGame(SewingScene());
    Open(0);
    Touch(c.touched);
    for (int k = 1; k <= 3; ++k) {
        bool want = std::find(c.stitched.begin(), c.stitched.end(), k) != c.stitched.end();
        EXPECT_EQ(Stitched(k), want) << "thread " << k;
    }
    EXPECT_EQ(controls->threadsPatched, static_cast<int>(c.stitched.size()));
    EXPECT_EQ(needle->lastColliderName, c.remembered);
    // No row stitches more than one thread, so FirstStich is the furthest state to expect. A row
    // with two stitches would need a different check here.
    EXPECT_EQ(State(kPanel + "/Wound/Anim"), c.stitched.empty() ? "Empty" : "FirstStich");
}

// A first collider is remembered until another first collider replaces it: after 11, 21, 12 the
// needle holds Collider21 and nothing is stitched, and 22 then stitches thread 2. A second
// collider of another thread leaves the memory alone, so 11, 22, 12 still stitches thread 1. A
// stitch clears the memory, and going over a stitched thread again is neither counted nor
// remembered.
INSTANTIATE_TEST_SUITE_P(
    Contacts, StitchRuleTest,
    ::testing::Values(StitchCase{{"Collider12"}, {}, ""},
                      StitchCase{{"Collider11"}, {}, "Collider11"},
                      StitchCase{{"Collider11", "Collider12"}, {1}, ""},
                      StitchCase{{"Collider11", "Collider21", "Collider12"}, {}, "Collider21"},
                      StitchCase{{"Collider11", "Collider21", "Collider12", "Collider22"}, {2}, ""},
                      StitchCase{{"Collider11", "Collider22", "Collider12"}, {1}, ""},
                      StitchCase{
                          {"Collider11", "Collider12", "Collider11", "Collider12"}, {1}, ""}));

TEST_F(SewingWoundTest, WoundStatesFollowTheCountWhicheverThreadIsStitched) {
    LoadGame(SewingScene());
    Open(0);
    // Thread 3 comes first, yet the wound goes to FirstStich, because the number of stitches picks
    // the state and not the thread.
    Touch({"Collider31", "Collider32"});
    EXPECT_EQ(State(kPanel + "/Wound/Anim"), "FirstStich");
    // The finger was lifted in between; stitches from an earlier touch still count.
    Touch({"Collider11", "Collider12"});
    EXPECT_EQ(State(kPanel + "/Wound/Anim"), "SecondStich");
    EXPECT_FALSE(Tool()->itemsDone[0]);
    Touch({"Collider21", "Collider22"});
    EXPECT_EQ(State(kPanel + "/Wound/Anim"), "ThirdStich");
    Seconds(0.3);
    EXPECT_TRUE(Tool()->itemsDone[0]);
}

// Two threads of three, whichever two: past every delay of the game's end the wound is still
// open, the tool's spot not done and the panel up for the third.
TEST_F(SewingWoundTest, TwoStitchesOfThreeLeaveTheGameOpenPastItsEndDelays) {
    const std::vector<std::vector<std::string>> pairs = {
        {"Collider11", "Collider12", "Collider21", "Collider22"},
        {"Collider11", "Collider12", "Collider31", "Collider32"},
        {"Collider21", "Collider22", "Collider31", "Collider32"},
    };
    // Adding up the game's own delays keeps the wait long enough when one of them is changed.
    const double endDelays = NeedleControls::kButtonsDelay + NeedleControls::kDoneMarkPause +
                             NeedleControls::kFinishedLogDelay;
    for (const auto& touched : pairs) {
        SCOPED_TRACE(touched[0] + " and " + touched[2]);
        // A fresh scene for each pair, so that no stitch of the round before adds to the count.
        LoadGame(SewingScene());
        Open(0);
        Touch(touched);
        EXPECT_EQ(controls->threadsPatched, 2);
        Seconds(endDelays + 0.5);
        EXPECT_EQ(State(kPanel + "/Wound/Anim"), "SecondStich");
        EXPECT_FALSE(Tool()->itemsDone[0]);
        EXPECT_TRUE(Obj(kPanel)->ActiveSelf());
        EXPECT_TRUE(TrayLocked());
        EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    }
}

TEST_F(SewingWoundTest, LaggingNeedleStitchesNothing) {
    LoadGame(SewingScene());
    Open(0);
    // Down from 1000, so the needle falls far behind. A stitch depends on what the needle touches
    // and not on where the finger points.
    controls->needleMovementSpeed = 2;
    owie::Vec2 first = ScreenOf(ColliderPath("Collider11"));
    owie::Vec2 second = ScreenOf(ColliderPath("Collider12"));
    // Far above the threads: the needle crawls up through the first colliders' line.
    Press(ScreenOf(kPanel + "/Wound"));
    // The 600 is added to the collider's screen point, so the finger passes level with the first
    // and then the second collider without being on either.
    Move({first.x, first.y + 600});
    Seconds(2);
    Move({second.x, second.y + 600});
    Seconds(1);
    Release({second.x, second.y + 600});
    // Not even a first collider was met, so the count of zero below does not come from a missing
    // second contact alone.
    EXPECT_EQ(needle->lastColliderName, "");
    EXPECT_EQ(controls->threadsPatched, 0);
}

TEST_F(SewingWoundTest, TwoWoundToolCountsItsTaskOnceAfterTheLastWound) {
    LoadGame(SewingScene());
    HoldItemOverItem* tool = Tool();
    owie::SceneObject* first = tool->targetItems[0].Get();
    owie::SceneObject* second = tool->targetItems[1].Get();
    Open(0);
    EXPECT_TRUE(TrayLocked());
    StitchAll();
    Seconds(0.3);
    EXPECT_TRUE(tool->itemsDone[0]);
    EXPECT_FALSE(tool->itemsDone[1]);
    // One wound of two is done. The tray and the buttons come back so that the player can go on to
    // the other, but the quest must not count yet.
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    EXPECT_TRUE(TrayUnlocked());
    EXPECT_TRUE(Obj("Canvas/Buttons")->ActiveSelf());
    EXPECT_FALSE(first->Find("Images/Open")->GetComponent<owie::Image>()->Enabled());
    EXPECT_TRUE(first->Find("Images/Closed")->GetComponent<owie::Image>()->Enabled());
    EXPECT_FALSE(first->Find("AnimationHolder")->ActiveSelf());
    // The done mark has not been played again since the scene started.
    EXPECT_GT(MarkTime(), 2);
    // The tray was back 0.3 s after the last stitch; the panel has until about 3.1 s to close.
    Seconds(1.5 + 1.3);
    EXPECT_FALSE(Obj(kPanel)->ActiveSelf());

    Seconds(1);  // the tool glides home
    Open(1);
    // The second wound uses the same panel in the same scene, so opening it has to set the count
    // to 0 and the threads back to unstitched.
    EXPECT_EQ(controls->threadsPatched, 0);
    EXPECT_FALSE(Stitched(1));
    StitchAll();
    Seconds(0.3);
    EXPECT_TRUE(tool->itemsDone[1]);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconFinished");
    // A reading below 1.5 means that the mark was played less than half a second ago. After the
    // first wound the reading was above 2, so more than a second had passed since it was played.
    EXPECT_LT(MarkTime(), 1.5);  // just played
    EXPECT_TRUE(world.Find("Canvas/Success")->GetComponent<owie::ParticleEffect>()->IsPlaying());
    EXPECT_TRUE(second->Find("Images/Closed")->GetComponent<owie::Image>()->Enabled());
    Seconds(0.8);
    // Checked about 1.1 s after the last stitch, later than the 0.3 s allowed after the first
    // wound.
    EXPECT_TRUE(TrayUnlocked());
    Seconds(1.5 + 1.3);
    EXPECT_FALSE(Obj(kPanel)->ActiveSelf());
    // Checked once more with the panel gone, since closing it must not count the quest a second
    // time.
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The stitched wound celebrates in its panel at the last stitch, and its clip is over before
// the panel closes.
TEST_F(SewingWoundTest, TheStitchedWoundCelebratesInItsPanelBeforeItCloses) {
    LevelSceneDef def = SewingScene();
    // The first change names the celebration's path to the controls and the second creates the
    // object there, so the two have to agree.
    ReplaceOnce(
        def.canvasExtra, R"("needleItem": "Canvas/Tray/Tool0"})",
        R"("needleItem": "Canvas/Tray/Tool0", "celebration": "Canvas/SewingWound/Celebration"})");
    // The search removes the opening of the needle's object, so the new text ends by writing it
    // again.
    ReplaceOnce(
        def.canvasExtra, R"({"name": "Needle", )",
        R"({"name": "Celebration", "components": [{"type": "RectTransform"}, {"type": "AnimEvents"},
                    {"type": "Animator", "entry": "Rest", "states": [{"name": "Rest"},
                      {"name": "Celebrate", "clip": {"duration": 1.2, "events": [{"time": 0, "call": {
                        "component": "AnimEvents", "operation": "PlayParticles", "argument": "./Hearts"}}]}}]}],
                  "children": [{"name": "Hearts", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 7, "life": 2}]}]},
                  {"name": "Needle", )");
    LoadGame(def);
    Open(0);
    StitchAll();
    // One frame is enough, as the celebration starts with the last stitch and does not wait for
    // the delays at the game's end.
    Frames(1);
    EXPECT_EQ(State(kPanel + "/Celebration"), "Celebrate");
    // The burst of 7 lives for 2 s and nothing else is emitted, so right after the start the count
    // is exact.
    EXPECT_EQ(Obj(kPanel + "/Celebration/Hearts")
                  ->GetComponent<owie::ParticleEffect>()
                  ->Particles()
                  .size(),
              7u);
    // The clip lasts 1.2 s, so a normalized time of 1 or more shows that it has played to its end
    // while the panel is still up. The panel must be gone about 3.8 s after the start.
    Seconds(1.2);
    EXPECT_TRUE(Obj(kPanel)->ActiveSelf()) << "the panel stays while it plays";
    EXPECT_GE(Obj(kPanel + "/Celebration")->GetComponent<owie::Animator>()->NormalizedTime(0),
              1.0f);
    Seconds(2.6);
    EXPECT_FALSE(Obj(kPanel)->ActiveSelf());
}

}  // namespace
}  // namespace game::test
