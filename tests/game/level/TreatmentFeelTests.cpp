#include "game/Scripts/Level/IdleHint.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/ui/UiGroup.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

// The treatment's guiding pieces: a next-phase arrow and an exit that can pulse, a turn-hand
// button, a hand turned by an animator, two sides (the spots lie on the back) and the hint.
LevelSceneDef GuidedScene() {
    LevelSceneDef def;
    def.tools[0] = Candidates(3, false) + R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2,
        "justDragToAppropriatePlace": true)";
    def.levelFields = R"(, "nextPhaseButton": "Canvas/Next", "cameraPhaseButton": "Canvas/Exit",
        "turnHandButton": "Canvas/Turn", "handAnimator": "Canvas/Turner",
        "phasesHolder": ["Canvas/FrontSide", "Canvas/Hand"])";
    std::string pulse = R"({"type": "Animator", "states": [{"name": "Still"}, {"name": "Pulse"}]})";
    def.canvasExtra = R"(, {"name": "Next", "components": [{"type": "UiGroup"}, )" + pulse +
                      R"(]}, {"name": "Exit", "components": [{"type": "UiGroup"}, )" + pulse +
                      R"(]}, {"name": "Turn", "components": [{"type": "UiGroup"}]},
        {"name": "Turner", "components": [{"type": "Animator", "entry": "BackToFrontTurn",
          "states": [{"name": "BackToFrontTurn"}, {"name": "FrontToBackTurn"}]}]},
        {"name": "FrontSide"},
        {"name": "IdleHint", "components": [{"type": "IdleHint", "hand": "Canvas/IdleHint/Hand"}],
         "children": [{"name": "Hand", "active": false, "components": [{"type": "RectTransform"},
           {"type": "UiGroup", "alpha": 0, "blocksRaycasts": false}]}]})";
    return def;
}

class TreatmentFeelTest : public LevelSceneTest {
public:
    using LevelSceneTest::Drag;

protected:
    std::string StateOf(const std::string& path) { return State(path); }
    std::string Face() { return level->characterAnimator->CurrentStateName(0); }
    bool TurnOffered() { return Obj("Canvas/Turn")->GetComponent<owie::UiGroup>()->interactable; }
    IdleHint* Hint() { return Obj("Canvas/IdleHint")->GetComponent<IdleHint>(); }
};

// The patient comes in hurt and is happy once the phase is done; the arrow then moves, and
// stops once the child has gone on. The exit moves only when every phase is done.
TEST_F(TreatmentFeelTest, AFinishedPhaseCheersThePatientAndMovesTheWayOn) {
    Load(GuidedScene());
    EXPECT_EQ(Face(), "Sad");
    Frames(1);
    EXPECT_EQ(StateOf("Canvas/Next"), "Still");
    level->phaseQuestsCompleted[0] = 1;
    Frames(1);
    EXPECT_TRUE(level->PhaseCelebrated(0));
    EXPECT_EQ(Face(), "Happy");
    EXPECT_EQ(StateOf("Canvas/Next"), "Pulse");
    EXPECT_EQ(StateOf("Canvas/Exit"), "Still");
    level->NextPhaseClicked();
    Frames(1);
    EXPECT_EQ(StateOf("Canvas/Next"), "Still");
    // A counter that goes past its quest count is not a finished phase.
    level->phaseQuestsCompleted[1] = 2;
    Frames(1);
    EXPECT_FALSE(level->PhaseCelebrated(1));
    level->phaseQuestsCompleted[1] = 1;
    level->phaseQuestsCompleted[2] = 1;
    Frames(1);
    EXPECT_TRUE(level->TreatmentFinished());
    EXPECT_EQ(StateOf("Canvas/Exit"), "Pulse");
}

TEST_F(TreatmentFeelTest, ATappedPatientGigglesAndGoesBackToHowTheyFelt) {
    Load(GuidedScene());
    level->PatientTapped();
    EXPECT_EQ(Face(), "Giggle");
    level->PatientTapped();  // a second tap while giggling changes nothing
    Seconds(0.5);
    EXPECT_EQ(Face(), "Giggle");
    Seconds(0.4);
    EXPECT_EQ(Face(), "Sad");
}

// The turn is offered only while the hidden side has a spot that a tool on screen can treat.
TEST_F(TreatmentFeelTest, TurnIsOfferedOnlyForWorkOnTheHiddenSide) {
    Load(GuidedScene());
    Frames(1);
    // The front is shown; the spots lie on the hidden back.
    EXPECT_TRUE(TurnOffered());
    HoldItemOverItem* t = Tool();
    // Showing the back: nothing is left on the hidden front.
    Obj("Canvas/Turner")->GetComponent<owie::Animator>()->Play("FrontToBackTurn");
    Frames(1);
    EXPECT_FALSE(TurnOffered());
    Obj("Canvas/Turner")->GetComponent<owie::Animator>()->Play("BackToFrontTurn");
    // A tool that is off the screen cannot treat anything now.
    owie::Vec3 home = Drag()->Object().LocalPosition();
    Drag()->Object().SetLocalPosition({2000, home.y, home.z});
    Frames(1);
    EXPECT_FALSE(TurnOffered());
    Drag()->Object().SetLocalPosition(home);
    t->itemsDone.assign(t->itemsDone.size(), true);
    Frames(1);
    EXPECT_FALSE(TurnOffered());
}

// A tool tapped while another one has the turn shakes and stays put, and its release does
// not send it anywhere.
TEST_F(TreatmentFeelTest, ALockedToolShakesWhenTappedAndStaysHome) {
    Load(GuidedScene());
    ItemDragScript* drag = Drag(0);
    drag->SetEnabled(false);
    owie::Vec3 home = drag->Object().Position();
    std::string spot = Tool()->targetItems[0]->Path();
    Press(ScreenOf("Canvas/Tray/Tool0"));
    EXPECT_EQ(StateOf("Canvas/Tray/Tool0"), "ItemLocked");
    Move(ScreenOf(spot));
    Release(ScreenOf(spot));
    EXPECT_EQ(drag->Object().Position(), home);
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_FALSE(drag->returningToStartPosition);
    EXPECT_FALSE(Obj("Canvas/Tutorial")->ActiveSelf());
}

TEST_F(TreatmentFeelTest, IdleHintShowsTheDragAfterSixQuietSecondsAndHidesOnATouch) {
    Load(GuidedScene());
    owie::SceneObject* hand = Obj("Canvas/IdleHint/Hand");
    Seconds(5.8);
    EXPECT_FALSE(Hint()->Showing());
    Seconds(0.4);
    ASSERT_TRUE(Hint()->Showing());
    EXPECT_TRUE(hand->ActiveSelf());
    // It starts on the tool that waits and travels towards that tool's spot.
    owie::Vec3 tool = Tool()->Object().Position();
    owie::SceneObject* spot = Tool()->targetItems[0].Get();
    float before = owie::Distance(hand->Position(), spot->Position());
    EXPECT_LT(owie::Distance(hand->Position(), tool), 1.0f);
    Seconds(0.8);
    EXPECT_LT(owie::Distance(hand->Position(), spot->Position()), before);
    // A touch hides it at once, and the quiet starts again.
    Press({20, 20});
    EXPECT_FALSE(hand->ActiveSelf());
    Release({20, 20});
    Seconds(5.5);
    EXPECT_FALSE(Hint()->Showing());
    Seconds(0.7);
    EXPECT_TRUE(Hint()->Showing());
    // After one showing (1.6 s), the next waits for the longer pause of 12 s.
    Seconds(2);
    EXPECT_FALSE(Hint()->Showing());
    Seconds(10.5);
    EXPECT_FALSE(Hint()->Showing());
    Seconds(1);
    EXPECT_TRUE(Hint()->Showing());
    Seconds(0.2);
    EXPECT_FLOAT_EQ(hand->GetComponent<owie::UiGroup>()->alpha, 1.0f) << "clearly seen, not pale";
}

// Before the hand, the tool to use next wiggles in the tray after 3 quiet seconds, and again
// every 3 s between the hand's showings; a touch starts the count again.
TEST_F(TreatmentFeelTest, TheNextToolWigglesAfterThreeQuietSecondsAndBetweenHints) {
    Load(GuidedScene());
    Seconds(2.8);
    EXPECT_EQ(Hint()->Wiggles(), 0);
    Seconds(0.4);
    EXPECT_EQ(Hint()->Wiggles(), 1);
    EXPECT_EQ(State("Canvas/Tray/Tool0"), "Wiggle");
    Press({20, 20});
    Release({20, 20});
    Seconds(2.8);
    EXPECT_EQ(Hint()->Wiggles(), 1);
    Seconds(0.4);
    EXPECT_EQ(Hint()->Wiggles(), 2);
    // The hand shows at 6 s and no wiggle runs while it moves; they go on after it.
    Seconds(3);
    EXPECT_TRUE(Hint()->Showing());
    EXPECT_EQ(Hint()->Wiggles(), 2);
    Seconds(5);
    EXPECT_EQ(Hint()->Wiggles(), 3);
}

// Never over a popup or while a tool works.
TEST_F(TreatmentFeelTest, IdleHintStaysAwayWhileAPopupIsUpOrAToolWorks) {
    struct Case {
        const char* what;
        void (*block)(LevelManager&, TreatmentFeelTest&);
    };
    const Case cases[] = {
        {"popup", [](LevelManager& l, TreatmentFeelTest&) { l.menuManager->popupOpened = true; }},
        {"locked tray",
         [](LevelManager&, TreatmentFeelTest& t) { t.Drag(4)->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(GuidedScene());
        c.block(*level, *this);
        Seconds(8);
        EXPECT_FALSE(Hint()->Showing());
        EXPECT_FALSE(Obj("Canvas/IdleHint/Hand")->ActiveSelf());
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The celebrations with their real clips: a pop where a tool finished and a burst for the
// phase, each starting its own sound and particles.
LevelSceneDef CelebrationScene() {
    LevelSceneDef def;
    def.tools[0] = R"(, "allTargetItems": ["Canvas/Hand/Spot1"], "targetItemsCountMin": 1,
        "targetItemsCountMax": 1, "justDragToAppropriatePlace": true)";
    def.levelFields =
        R"(, "taskCelebration": "Canvas/TaskPop", "phaseCelebration": "Canvas/PhaseBurst")";
    auto particles = [](const char* name) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 5, "life": 1}]})";
    };
    auto burst =
        R"({"name": "Burst", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    def.canvasExtra = std::string(R"(, {"name": "TaskPop", "components": [{"type": "RectTransform"},
          {"type": "AnimEvents"}, {"type": "Animator", "entry": "Rest", "states": [
            {"name": "Rest", "clip": "CelebrationRest"}, {"name": "Pop", "clip": "TaskPop"}]}],
         "children": [)") +
                      burst + ", " + particles("Stars") + R"(]},
        {"name": "PhaseBurst", "components": [{"type": "RectTransform"}, {"type": "AnimEvents"},
          {"type": "Animator", "entry": "Rest", "states": [
            {"name": "Rest", "clip": "CelebrationRest"}, {"name": "Burst", "clip": "PhaseBurst"}]}],
         "children": [)" +
                      burst + ", " + particles("Confetti") + ", " + particles("Hearts") + "]}";
    return def;
}

class CelebrationTest : public LevelSceneTest {
protected:
    size_t Particles(const std::string& path) {
        return Obj(path)->GetComponent<owie::ParticleEffect>()->Particles().size();
    }
};

TEST_F(CelebrationTest, AFinishedToolPopsStarsWhereItWorkedAndAFinishedPhaseBursts) {
    Load(CelebrationScene());
    GrabOnto(0);
    Frames(2);
    ASSERT_TRUE(Tool(0)->CheckIfAllItemsAreFinished());
    EXPECT_EQ(State("Canvas/TaskPop"), "Pop");
    EXPECT_LT(
        owie::Distance(Obj("Canvas/TaskPop")->Position(), Obj("Canvas/Hand/Spot1")->Position()),
        1e-3f)
        << "the pop is where the tool worked";
    EXPECT_GT(Particles("Canvas/TaskPop/Stars"), 0u);
    EXPECT_EQ(PlayCount("Sounds/TaskDone"), 1);
    EXPECT_EQ(State("Canvas/PhaseBurst"), "Burst");
    EXPECT_GT(Particles("Canvas/PhaseBurst/Confetti"), 0u);
    EXPECT_EQ(PlayCount("Sounds/PhaseDone"), 0) << "the fanfare starts as the confetti peaks";
    Seconds(0.4);
    EXPECT_EQ(PlayCount("Sounds/PhaseDone"), 1);
    EXPECT_GT(Particles("Canvas/PhaseBurst/Hearts"), 0u);
}

// A task finished inside a popup is celebrated once the popup has closed, where it can be seen.
TEST_F(CelebrationTest, ACelebrationWaitsForThePopupOverIt) {
    Load(CelebrationScene());
    level->menuManager->popupOpened = true;
    level->CelebrateTask(Obj("Canvas/Hand/Spot1"));
    Frames(3);
    EXPECT_EQ(State("Canvas/TaskPop"), "Rest");
    level->menuManager->popupOpened = false;
    Frames(1);
    EXPECT_EQ(State("Canvas/TaskPop"), "Pop");
}

}  // namespace
}  // namespace game::test
