/*
 * Drives a level's drag tools with simulated touches and checks what they leave behind. Each test
 * fills a scene definition, appending JSON fields to a tool's entry, and loads it before fetching
 * tool pointers, because loading builds the scene and draws each tool's target spots. It then
 * presses, moves and releases the finger while frames or seconds pass. Results are read from the
 * tool's per-spot lists, the drag component, the level's quest counters, animator state names and
 * sound play counts. Play counts are often compared with a value taken earlier in the same test,
 * so only the new plays matter.
 */
#include <set>
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

using owie::Vec2;

// Adds nothing to the scene fixture; the subclass gives these tests a suite name of their own.
class ToolTest : public LevelSceneTest {};

// ---- The draw ----

TEST_F(ToolTest, DrawKeepsSpotsWithTheirIndicatorsAndFadesAndDestroysTheRest) {
    LevelSceneDef def;
    def.spots = 5;
    // Equal bounds fix the draw at exactly three of the five candidates, so the sizes below hold
    // whatever the random order is. With a maximum above the minimum the count varies, as the next
    // test shows.
    def.tools[0] = Candidates(5, true) + R"(, "targetItemsCountMin": 3, "targetItemsCountMax": 3)";
    Load(def);
    HoldItemOverItem* t = Tool();
    ASSERT_EQ(t->targetItems.size(), 3u);
    EXPECT_EQ(t->itemsDone, (std::vector<bool>{false, false, false}));
    ASSERT_EQ(t->progressTimeByItem.size(), 3u);
    int alive = 0;
    // A destroyed spot is no longer found by its path, so the lookups that succeed count the
    // survivors.
    for (int i = 0; i < 5; ++i)
        alive += world.Find("Canvas/Hand/Spot" + std::to_string(i)) != nullptr;
    EXPECT_EQ(alive, 3);
    // The kept lists run in parallel: entry i of each belongs to the same spot. The draw decides
    // which spot that is, so the digit comes from the spot's name and not from i: "Spot3" cut
    // after four characters gives "3", which must pair with "Ind3" and "Fade3".
    for (size_t i = 0; i < 3; ++i) {
        // Spot k came with indicator k and fade k.
        std::string digit = t->targetItems[i]->Name().substr(4);
        EXPECT_EQ(t->indicatorImagesObjects[i]->Name(), "Ind" + digit);
        EXPECT_EQ(t->fadeoutImages[i]->Object().Name(), "Fade" + digit);
        EXPECT_FALSE(t->indicatorImagesObjects[i]->ActiveSelf());
    }
}

// The maximum is exclusive when it lies above the minimum: bounds of 1 and 4 draw one, two or
// three spots.
TEST_F(ToolTest, DrawCountNeverReachesTheMaximum) {
    std::set<size_t> seen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        LevelSceneDef def;
        def.spots = 4;
        def.tools[0] =
            Candidates(4, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 4)";
        // The seed has to be set before the load, since the draw happens while the scene loads.
        // Seeding afterwards would leave the count to whatever state the generator had.
        owie::Random::Seed(seed);
        Load(def);
        seen.insert(Tool()->targetItems.size());
    }
    // Comparing whole sets checks two things at once: four never came up, and one, two and three
    // each came up at least once in the 24 seeds.
    EXPECT_EQ(seen, (std::set<size_t>{1, 2, 3}));
}

TEST_F(ToolTest, DependentToolGetsTheSpotsAtTheSamePlaces) {
    // Ten spots serve two tools with five each: Spot0 to Spot4 for the first tool and Spot5 to
    // Spot9 for the dependent one.
    LevelSceneDef def;
    def.spots = 10;
    def.tools[0] =
        Candidates(5, false) +
        R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2, "itemDependsOnThisItem": true,
                      "itemThatDependsOnThisItem": "Canvas/Tray/Tool2")";
    // The dependent tool lists its own spots in reverse, so its picks show the positions.
    def.tools[2] =
        R"(, "itemNeedsToBeDoneBeforeThisOne": true, "itemThatNeedToBeDone": "Canvas/Tray/Tool0",
        "allTargetItems": ["Canvas/Hand/Spot9", "Canvas/Hand/Spot8", "Canvas/Hand/Spot7", "Canvas/Hand/Spot6", "Canvas/Hand/Spot5"])";
    Load(def);
    HoldItemOverItem* a = Tool(0);
    HoldItemOverItem* d = Tool(2);
    ASSERT_EQ(d->targetItems.size(), 2u);
    EXPECT_EQ(d->itemsDone.size(), 2u);
    int alive = 0;
    for (int i = 0; i < 10; ++i)
        alive += world.Find("Canvas/Hand/Spot" + std::to_string(i)) != nullptr;
    EXPECT_EQ(alive, 4);  // each tool destroyed its own three leftovers
    // Every dependent target sits at the start position of the original's pick.
    std::vector<std::string> left = {"Spot0", "Spot1", "Spot2", "Spot3", "Spot4"};
    std::vector<std::string> leftReversed = {"Spot9", "Spot8", "Spot7", "Spot6", "Spot5"};
    // Replays the draw on two lists that shrink together, so equal positions keep matching. If the
    // first tool picked Spot1 and then Spot3, position 1 pairs Spot1 with Spot8. After both are
    // erased, Spot3 is at position 2 of the first list, and position 2 of the other holds Spot6.
    for (size_t i = 0; i < 2; ++i) {
        auto at = std::find(left.begin(), left.end(), a->targetItems[i]->Name()) - left.begin();
        EXPECT_EQ(d->targetItems[i]->Name(), leftReversed[static_cast<size_t>(at)]);
        left.erase(left.begin() + at);
        leftReversed.erase(leftReversed.begin() + at);
    }
}

// ---- Grab and release ----

TEST_F(ToolTest, GrabShowsUnfinishedIndicatorsAndTheTutorialAndMakesThePatientSad) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2, "thisItemMakesCharacterSad": true)";
    Load(def);
    HoldItemOverItem* t = Tool();
    // Marked by hand, so the grab meets one finished and one unfinished spot: only the second may
    // show its indicator, and the check icon stays invisible because work remains.
    t->itemsDone[0] = true;
    Press(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_TRUE(Drag()->isHoldingItem);
    EXPECT_FALSE(t->indicatorImagesObjects[0]->ActiveSelf());
    EXPECT_TRUE(t->indicatorImagesObjects[1]->ActiveSelf());
    EXPECT_TRUE(Obj("Canvas/Tutorial")->ActiveSelf());
    EXPECT_FALSE(Obj("Canvas/Buttons")->ActiveSelf());
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconInvis");
    EXPECT_EQ(world.Find("Canvas/Tutorial/Picture")->GetComponent<owie::Image>()->sprite.name,
              "Logo");
    EXPECT_EQ(level->characterAnimator->CurrentStateName(0), "Sad");
    Release(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(level->characterAnimator->CurrentStateName(0), "Idle");
    EXPECT_FALSE(t->indicatorImagesObjects[1]->ActiveSelf());
    // Neither waiting nor a popup: the tutorial closes.
    EXPECT_FALSE(Obj("Canvas/Tutorial")->ActiveSelf());
    EXPECT_TRUE(Obj("Canvas/Buttons")->ActiveSelf());

    // With the second spot also marked there is nothing left to do, so the next grab shows the
    // check icon at once.
    t->itemsDone[1] = true;
    Press(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconVisible");
    Release(ScreenOf("Canvas/Tray/Tool0"));
}

TEST_F(ToolTest, ReleaseAndPauseWhileLockedLeaveTheToolAlone) {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1,
                                             "thisItemMakesCharacterSad": true)";
    Load(def);
    Press(ScreenOf("Canvas/Tray/Tool0"));
    // Switches dragging off while the finger still holds the tool. An ordinary release returns the
    // patient to Idle, as the test above shows; here neither the pause nor the release may do
    // that, so the state stays Sad.
    Drag()->SetEnabled(false);
    world.NotifyPause(true);
    Release(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(level->characterAnimator->CurrentStateName(0), "Sad");
    // The drag component still lets go, so unlocking does not glue the tool to the finger.
    EXPECT_FALSE(Drag()->isHoldingItem);
}

// ---- Timed work ----

TEST_F(ToolTest, TimedToolNeedsTwoSecondsOfOverlapAcrossReleases) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2, "progressTime": 2, "itemsProgressSpeed": 1)";
    Load(def);
    HoldItemOverItem* t = Tool();
    GrabOnto(0);
    // Of the 2 seconds of work, 1.5 are used up and about 0.5 remain. Each spot has its own clock,
    // so the second one still reads exactly 2.
    Seconds(1.5);
    EXPECT_NEAR(t->progressTimeByItem[0], 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(t->progressTimeByItem[1], 2.0f);
    // Letting go keeps the time already worked, and the two seconds off the finger take nothing
    // more from it, even though the tool was dropped right on the spot.
    Release(ScreenOf(t->targetItems[0]->Path()));
    Seconds(2);
    EXPECT_FALSE(Drag()->returningToStartPosition);
    float left = t->progressTimeByItem[0];
    EXPECT_NEAR(left, 0.5f, 0.03f);
    GrabOnto(0);
    ASSERT_TRUE(Drag()->isHoldingItem);
    // Brackets the finish using the measured remainder rather than an assumed 0.5. With 0.5 left,
    // the first wait ends at 0.42, short of done, and the second at 0.54, just past it.
    Seconds(left - 0.08);
    EXPECT_FALSE(t->itemsDone[0]) << t->progressTimeByItem[0];
    Seconds(0.12);
    EXPECT_TRUE(t->itemsDone[0]) << t->progressTimeByItem[0];
    EXPECT_FALSE(t->itemsDone[1]);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
}

TEST_F(ToolTest, FinishingTheLastSpotCountsOnceAndCelebratesTheFinishedPhase) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "progressTime": 0.5, "itemsProgressSpeed": 1)";
    // The first phase needs one quest, so this single tool completes it. Finishing the tool and
    // finishing the phase must still make one Big sound together, not two.
    def.levelFields = R"(, "phaseQuests": [1, 2, 2])";
    Load(def);
    HoldItemOverItem* t = Tool();
    int bigBefore = PlayCount("Sounds/Big");
    GrabOnto(0);
    Seconds(1);
    EXPECT_TRUE(t->CheckIfAllItemsAreFinished());
    EXPECT_EQ(level->phaseQuestsCompleted, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(PlayCount("Sounds/Big") - bigBefore, 1);
    EXPECT_TRUE(world.Find("Canvas/Success")->GetComponent<owie::ParticleEffect>()->IsPlaying());
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "ItemDoneAnimation");
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconFinished");
    // The completion let go of the tool.
    EXPECT_FALSE(Drag()->isHoldingItem);
    // Back over the done spot: nothing more to count.
    GrabOnto(0);
    Seconds(1);
    Release(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(PlayCount("Sounds/Big") - bigBefore, 1);
}

TEST_F(ToolTest, FadeOutImageHalvesWithHalfTheWorkHoldsAndClearsWhenDone) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, true) +
        R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "progressTime": 2, "itemsProgressSpeed": 1)";
    Load(def);
    HoldItemOverItem* t = Tool();
    owie::Image* fade = t->fadeoutImages[0].Get();
    GrabOnto(0);
    // One of the two seconds is done, so alpha has followed the work down to about a half.
    Seconds(1);
    EXPECT_NEAR(fade->color.a, 0.5f, 0.03f);
    // After 1.6 seconds a plain linear fade would stand at 0.2. The image instead holds just below
    // a half until the spot is done.
    Seconds(0.6);
    EXPECT_GT(fade->color.a, 0.45f);
    EXPECT_LT(fade->color.a, 0.5f);
    // The total is now 2.2 seconds, past the 2 needed, and alpha drops to exactly 0. Only alpha
    // changes; the red channel keeps its value.
    Seconds(0.6);
    EXPECT_TRUE(t->itemsDone[0]);
    EXPECT_EQ(fade->color.a, 0.0f);
    EXPECT_EQ(fade->color.r, 1.0f);
}

// Progress needs both contact and a stroke in a counted direction. The test tries no movement, the
// wrong directions and a stroke that is too small before one that works.
TEST_F(ToolTest, RubbingCountsOnlyStrokesRightOrUp) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "rub": true,
                                             "progressTime": 10, "itemsProgressSpeed": 2)";
    Load(def);
    HoldItemOverItem* t = Tool();
    GrabOnto(0);
    Vec2 p = ScreenOf(t->targetItems[0]->Path());
    Seconds(0.5);  // held still
    EXPECT_FLOAT_EQ(t->progressTimeByItem[0], 10.0f);
    for (int i = 0; i < 30; ++i) {
        p = {p.x - 1, p.y - 1};  // left and down only
        Move(p);
    }
    EXPECT_FLOAT_EQ(t->progressTimeByItem[0], 10.0f);
    // A 0.1 px stroke reads 0.01 on the axis: too small to count.
    for (int i = 0; i < 30; ++i) {
        p.x += 0.1f;
        Move(p);
    }
    EXPECT_FLOAT_EQ(t->progressTimeByItem[0], 10.0f);
    int steps = 0;
    for (int i = 0; i < 30; ++i) {
        p.x += 1;
        uint64_t before = owie::Time::FrameCount();
        float was = t->progressTimeByItem[0];
        Move(p);
        (void)before;
        // At 60 frames and 50 physics steps a second, some frames contain no step and leave the
        // clock alone, so only frames that lowered it are counted. Each such step takes the speed
        // of 2 times 0.02 seconds, which is 0.04.
        if (t->progressTimeByItem[0] < was) {
            ++steps;
            EXPECT_NEAR(was - t->progressTimeByItem[0], 2 * 0.02f, 1e-4);
        }
    }
    // 30 frames at 60 Hz hold 25 physics steps.
    EXPECT_NEAR(steps, 25, 1);
    Release(p);
}

// The sound switch is looked at while the tool works, not just when it is grabbed: turning it on
// in mid-hold starts the sound without a new grab. The 5 seconds of work keep the spot unfinished
// throughout.
TEST_F(ToolTest, OnTargetSoundStartsOnlyWithTheSoundSwitchOn) {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false) +
                   R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "progressTime": 5,
                                             "soundNeedsToPlayWhenOnTarget": true, "soundName": "SpraySound")";
    Load(def);
    SoundManager::soundOn = 0;
    GrabOnto(0);
    Seconds(0.3);
    EXPECT_EQ(PlayCount("Sounds/Spray"), 0);
    SoundManager::soundOn = 1;
    Seconds(0.3);
    EXPECT_GE(PlayCount("Sounds/Spray"), 1);
    EXPECT_TRUE(SoundManager::IsSoundPlaying("SpraySound"));
}

// A snip of 0.09 s restarted the moment it ends buzzes at 11 a second; the tool rests a
// quarter of a second between two starts.
TEST_F(ToolTest, AShortToolSoundRestsBetweenStarts) {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false) +
                   R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "progressTime": 10,
                       "soundNeedsToPlayWhenOnTarget": true, "soundName": "GrickalicaSound")";
    Load(def);
    GrabOnto(0);
    Seconds(2);
    int starts = PlayCount("Sounds/Clipper");
    // One start at the beginning and one each quarter second up to 2.0 make nine at most. The
    // lower bound shows that the sound does repeat, with slack for starts that fall a little late.
    EXPECT_GE(starts, 6);
    EXPECT_LE(starts, 9) << "at most one start each 0.25 s";
}

// Picking a tool up, letting it go, dropping it where it cannot help and a tool that hurts:
// each is heard.
TEST_F(ToolTest, EveryTouchOfAToolIsHeard) {
    LevelSceneDef def;
    def.spots = 3;
    def.tools[0] = R"(, "allTargetItems": ["Canvas/Hand/Spot0"], "targetItemsCountMin": 1,
                       "targetItemsCountMax": 1, "progressTime": 10, "thisItemMakesCharacterSad": true)";
    def.tools[2] = R"(, "allTargetItems": ["Canvas/Hand/Spot1"], "targetItemsCountMin": 1,
                       "targetItemsCountMax": 1, "progressTime": 10)";
    Load(def);
    // Spot2 is listed by neither tool and Spot1 belongs to the other one. That gives one drop on
    // neutral ground and one on a wrong target, and each drop plays just one of the two sounds.
    owie::Vec2 empty = ScreenOf("Canvas/Hand/Spot2");
    owie::Vec2 others = ScreenOf("Canvas/Hand/Spot1");
    Press(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(PlayCount("Sounds/PickUp"), 1);
    EXPECT_EQ(PlayCount("Sounds/Ouch"), 1) << "a tool that hurts makes the patient say ow";
    Move(empty);
    Seconds(0.2);
    Release(empty);
    EXPECT_EQ(PlayCount("Sounds/DropBack"), 1);
    EXPECT_EQ(PlayCount("Sounds/WrongSpot"), 0);
    Seconds(1);
    Press(ScreenOf("Canvas/Tray/Tool0"));
    Move(others);
    Seconds(0.2);
    Release(others);
    EXPECT_EQ(PlayCount("Sounds/WrongSpot"), 1) << "on another tool's spot: a soft boing";
    EXPECT_EQ(PlayCount("Sounds/DropBack"), 1);
    Seconds(1);
    // The spot needs 10 seconds and gets about 0.2, so this is a drop on an unfinished spot of its
    // own, and it sounds like any ordinary drop.
    Press(ScreenOf("Canvas/Tray/Tool0"));
    Move(ScreenOf("Canvas/Hand/Spot0"));
    Seconds(0.2);
    Release(ScreenOf("Canvas/Hand/Spot0"));
    EXPECT_EQ(PlayCount("Sounds/DropBack"), 2) << "its own spot is not a wrong one";
}

// ---- Prerequisites ----

TEST_F(ToolTest, PrerequisiteBlinksOnceAndStopsWhenTheToolLeaves) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "itemDependsOnThisItem": true,
                                             "itemThatDependsOnThisItem": "Canvas/Tray/Tool2")";
    def.tools[2] =
        Candidates(3, false) +
        R"(, "itemNeedsToBeDoneBeforeThisOne": true, "itemThatNeedToBeDone": "Canvas/Tray/Tool0",
                                             "progressTime": 0.5)";
    Load(def);
    Frames(1);
    HoldItemOverItem* d = Tool(2);
    owie::Animator* blink = world.Find("Canvas/Tray/Tool0")->GetComponent<owie::Animator>();
    // Tool 2 is carried to a spot whose treatment by Tool 0 is still missing. The tool that blinks
    // is the missing one in the tray, not the one in the hand.
    GrabOnto(0, 2);
    Frames(3);
    EXPECT_EQ(blink->CurrentStateName(0), "ItemBlinking");
    // Normalized time grows while a state keeps playing and falls back when the state is started
    // again. A gain of at least 0.9 over the next second therefore rules out a restart on each
    // step.
    float t0 = blink->NormalizedTime(0);
    Seconds(1);
    // Not restarted on every step while blinking, and no work done.
    EXPECT_GT(blink->NormalizedTime(0), t0 + 0.9f);
    EXPECT_FLOAT_EQ(d->progressTimeByItem[0], 0.5f);
    Move({20, 640});
    Frames(2);
    EXPECT_EQ(blink->CurrentStateName(0), "Tool0Idle");
    // Once the prerequisite spot is done, the dependent tool works.
    Tool(0)->itemsDone[0] = true;
    // The finger never let go, so moving back is enough: the prerequisite is checked again on
    // contact, not only at the grab. One second covers the 0.5 seconds of work.
    Move(ScreenOf(d->targetItems[0]->Path()));
    Seconds(1);
    EXPECT_TRUE(d->itemsDone[0]);
}

// ---- Drag-to-place, waiting and the movement lock ----

TEST_F(ToolTest, DragToPlaceToolCompletesOnTouch) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": true)";
    Load(def);
    // The tool has no progress time to work off, so two frames of contact finish its only spot and
    // count the quest.
    GrabOnto(0);
    Frames(2);
    EXPECT_TRUE(Tool()->itemsDone[0]);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
}

// Seconds since contact, roughly: at 0.33 the tools still move, at 0.48 the lock set for 0.4 has
// fallen, and at 1.08 the wait of 1 second is over, the spot is done and the tools are free again.
TEST_F(ToolTest, WaitingToolLocksAfterPointFourAndFinishesTheSpotItReached) {
    LevelSceneDef def;
    def.tools[0] =
        Candidates(3, false) +
        R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2, "justDragToAppropriatePlace": true,
                                             "needsWaitTime": true, "waitTime": 1, "itemAnimatedWhenOverItem": true,
                                             "animationName": "Work")";
    Load(def);
    HoldItemOverItem* t = Tool();
    GrabOnto(0);
    Frames(2);
    EXPECT_FALSE(t->itemsDone[0]);
    Seconds(0.3);
    EXPECT_TRUE(Drag(2)->Enabled());
    Seconds(0.15);
    for (int k = 0; k <= 18; k += 2) EXPECT_FALSE(Drag(k)->Enabled()) << k;
    // The tool glided off the spot, which cleared the active spot during the wait.
    EXPECT_EQ(t->activeGameobject.Get(), nullptr);
    EXPECT_FALSE(t->itemsDone[0]);
    // The active spot is already null here, so the wait cannot ask for it at its end; it has to
    // remember the spot it began on. Only that spot is finished, and the second stays open.
    Seconds(0.6);
    EXPECT_TRUE(t->itemsDone[0]);
    EXPECT_FALSE(t->itemsDone[1]);
    EXPECT_TRUE(Drag(2)->Enabled());
    EXPECT_FALSE(Obj("Canvas/Tutorial")->ActiveSelf());
}

// The checks at 0.35 and 0.45 seconds sit on either side of the 0.4 second delay.
TEST_F(ToolTest, MovementLockSwitchesEveryToolOffAfterItsDelay) {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false);
    Load(def);
    owie::SceneObject* tool = world.Find("Canvas/Tray/Tool0");
    // Enlarges the tool first so that the lock's reset of the scale to 1 can be seen.
    tool->SetLocalScale({1.3f, 1.3f, 1});
    Tool()->StartRoutine(Tool()->DisableMovementForAllItemsAfterTime(0.4f));
    Seconds(0.35);
    EXPECT_TRUE(Drag(4)->Enabled());
    Seconds(0.1);
    for (int k = 0; k <= 18; k += 2) EXPECT_FALSE(Drag(k)->Enabled()) << k;
    EXPECT_EQ(tool->LocalScale().x, 1.0f);
    // Unlocking does more than switch dragging back on: it also sends each tool towards its start
    // position, so a tool frozen away from the tray does not stay there.
    Tool()->EnableMovementForAllItems();
    for (int k = 0; k <= 18; k += 2) {
        EXPECT_TRUE(Drag(k)->Enabled()) << k;
        EXPECT_TRUE(Drag(k)->returningToStartPosition) << k;
    }
}

// ---- Sub-tools ----

TEST_F(ToolTest, SubToolsFinishTheirParentsSpotTogetherWithoutCounting) {
    LevelSceneDef def;
    def.spots = 5;
    def.tools[0] =
        Candidates(1, false) +
        R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": true,
                                             "justOpensPopup": true, "hideTargetGraphics": true)";
    // Two sub-tools in a kit, each with one spot of its own.
    def.canvasExtra =
        R"(, {"name": "Kit", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [600, 100]}],
      "children": [)";
    // Builds the two sub-tools side by side: s = 0 sits at x = -100 and treats Spot3, s = 1 sits
    // at x = 100 and treats Spot4. Both name Tool0 as their parent, and the comma goes only before
    // the second entry.
    for (int s = 0; s < 2; ++s) {
        std::string n = "Sub" + std::to_string(s);
        def.canvasExtra += std::string(s ? ", " : "") + R"({"name": ")" + n + R"(", "components": [
          {"type": "RectTransform", "anchoredPosition": [)" +
                           std::to_string(-100 + 200 * s) + R"(, 0], "sizeDelta": [60, 60]},
          {"type": "Image", "sprite": "Star"},
          {"type": "HoldItemOverItem", "subItem": true, "parentItem": "Canvas/Tray/Tool0", "targetItemsCountMin": 1,
           "targetItemsCountMax": 1, "justDragToAppropriatePlace": true, "itemDoneMark": "Canvas/Marks/Mark2",
           "allTargetItems": ["Canvas/Hand/Spot)" +
                           std::to_string(s + 3) + R"("]},
          {"type": "ItemDragScript", "draggingSpeed": 1000}, {"type": "BoxShape", "size": [60, 60]}]})";
    }
    def.canvasExtra += "]}";
    Load(def);
    HoldItemOverItem* parent = Tool();
    auto* sub0 = world.Find("Canvas/Kit/Sub0")->GetComponent<HoldItemOverItem>();
    auto* sub1 = world.Find("Canvas/Kit/Sub1")->GetComponent<HoldItemOverItem>();
    // The parent is on its spot (a popup-only tool does not mark it).
    GrabOnto(0);
    Frames(2);
    Release(ScreenOf(parent->targetItems[0]->Path()));
    // Touching the spot is not enough for this parent; it stays unfinished until its sub-tools
    // have done their work.
    ASSERT_FALSE(parent->itemsDone[0]);
    int big = PlayCount("Sounds/Big");
    parent->EnableMovementForAllItems();
    Frames(2);
    Press(ScreenOf("Canvas/Kit/Sub0"));
    Move(ScreenOf(sub0->targetItems[0]->Path()));
    Frames(2);
    // The first sub-tool is finished in its own right, but the parent waits for both and the phase
    // counter does not move.
    EXPECT_TRUE(sub0->CheckIfAllItemsAreFinished());
    EXPECT_FALSE(parent->itemsDone[0]);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    Release({20, 640});
    Press(ScreenOf("Canvas/Kit/Sub1"));
    Move(ScreenOf(sub1->targetItems[0]->Path()));
    Frames(2);
    EXPECT_TRUE(parent->itemsDone[0]);
    EXPECT_FALSE(parent->targetItems[0]->Find("AnimationHolder")->ActiveSelf());  // the treated spot goes
    EXPECT_EQ(sub1->subItemIndex, 0);
    // The parent's spot is done, yet no quest is counted on this path. The celebration still runs,
    // once for the pair, and plays on Mark0, the mark Tool0 uses in the tests above, not on the
    // Mark2 that the sub-tools name.
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
    EXPECT_EQ(PlayCount("Sounds/Big") - big, 1);
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "ItemDoneAnimation");
    Release({20, 640});
}

}  // namespace
}  // namespace game::test
