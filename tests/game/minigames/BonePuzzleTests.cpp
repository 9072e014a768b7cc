/*
 * Plays the bone puzzle through pointer presses, moves and releases on a level built from JSON
 * text. A test opens the puzzle by dragging tray tool 0 onto its target, drags pieces towards
 * slots, and reads the outcome from positions, animator states, sound counts and the manager's
 * points. A match is made while the piece is held; a piece let go elsewhere travels home. Each
 * match also raises the progress bar in steps, and the win comes when the bar is full, not at the
 * last match. That is why the waits between gesture and check matter.
 */
#include <cmath>
#include <vector>
#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxShape.h"
#include "platform/ui/Image.h"
#include "tests/game/minigames/MiniGameSceneFixture.h"

namespace game::test {
namespace {

// The JSON in PuzzleScene and the celebration test also spell this path out, so a rename has to
// change both.
const std::string kPanel = "Canvas/BonesPuzzleGame";
const std::string kBoard = kPanel + "/Board";

std::string PieceAt(int i) {
    return kBoard + "/Piece" + std::to_string(i);
}
std::string SlotAt(int i) {
    return kBoard + "/Slot" + std::to_string(i);
}

// The x-ray tool (tray tool 0) opens a puzzle of `pairs` pieces and slots; piece i sits below
// slot i.
LevelSceneDef PuzzleScene(int pairs, int maxPoints) {
    LevelSceneDef def;
    // A target count of exactly one means that a single won puzzle finishes the tool, and with it
    // one quest of the phase.
    def.tools[0] = Candidates(1, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 1,
        "justDragToAppropriatePlace": true, "opensPopup": true, "justOpensPopup": true,
        "thisItemOpensMiniGame": true, "itemPopup": "Canvas/BonesPuzzleGame")";
    std::string parts, board;
    for (int i = 0; i < pairs; ++i) {
        std::string n = std::to_string(i);
        // Columns are 200 apart: four pairs stand at x -300, -100, 100 and 300. A fifth would be
        // at 500, outside the 720-wide board.
        std::string x = std::to_string(-300 + 200 * i);
        parts += std::string(i ? ", " : "") + "\"" + PieceAt(i) + "\"";
        // Pieces rest at y -250 and slots at y 100, so with shapes of 60 a piece at home touches
        // no slot. A piece's shape starts switched off yet still takes the pointer, while a slot's
        // shape is on but is no pointer target, so a press where both lie is meant for the piece.
        board += std::string(i ? ", " : "") + R"({"name": "Piece)" + n + R"(", "components": [
            {"type": "RectTransform", "anchoredPosition": [)" +
                 x + R"(, -250], "sizeDelta": [60, 60]},
            {"type": "Image", "sprite": "Star"},
            {"type": "BonePartScript", "boneIndex": )" +
                 n + R"(, "part": true},
            {"type": "ItemDragScript", "draggingSpeed": 1000, "returnToStartPosition": false},
            {"type": "BoxShape", "size": [60, 60], "enabled": false, "pointerWhenOff": true}]},
          {"name": "Slot)" +
                 n + R"(", "components": [
            {"type": "RectTransform", "anchoredPosition": [)" +
                 x + R"(, 100], "sizeDelta": [60, 60]},
            {"type": "Image", "sprite": "Star", "raycastTarget": false},
            {"type": "BonePartScript", "boneIndex": )" +
                 n + R"(},
            {"type": "BoxShape", "size": [60, 60], "pointerTarget": false},
            {"type": "Animator", "states": )" +
                 States({"Idle", "BonesSuccess"}) + "}]}";
    }
    // maxPoints is given apart from the pairs, though each test passes equal numbers. With 4 of
    // both, one match is worth a quarter of the bar, which is five fill steps of 0.05.
    def.canvasExtra = R"(, {"name": "BonesPuzzleGame", "template": "PopupPanel", "children": [
        {"name": "Game", "components": [{"type": "RectTransform"},
          {"type": "BonePuzzleManager", "boneParts": [)" +
                      parts + R"(],
           "progressBar": "Canvas/BonesPuzzleGame/Bar/Fill", "progressBarFillSpeed": 0.05,
           "bonePartsReturningSpeed": 30, "bonePartsDraggingSpeed": 1000, "maxPoints": )" +
                      std::to_string(maxPoints) + R"(, "rendgenItem": "Canvas/Tray/Tool0"},
          {"type": "ItemGame", "partOfPhase": true}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [0, 400]},
                                       {"type": "Image", "raycastTarget": false}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
                                                      {"type": "Image", "filled": true, "raycastTarget": false}]}]},
        {"name": "Board", "components": [{"type": "RectTransform", "sizeDelta": [720, 900]}],
         "children": [)" +
                      board + "]}]}";
    return def;
}

class BonePuzzleTest : public MiniGameSceneTest {
protected:
    void Open(int pairs, int maxPoints) {
        LoadGame(PuzzleScene(pairs, maxPoints));
        OpenGameOn(0);
        manager = BonePuzzleManager::bonePuzzleManager.Get();
        ASSERT_NE(manager, nullptr);
    }
    BonePartScript* Piece(int i) { return Obj(PieceAt(i))->GetComponent<BonePartScript>(); }
    owie::Vec3 Local(const std::string& path) { return Obj(path)->LocalPosition(); }
    float Fill() { return Obj(kPanel + "/Bar/Fill")->GetComponent<owie::Image>()->FillAmount(); }
    // The screen point of a local point of the board.
    owie::Vec2 ScreenOfLocal(owie::Vec3 local) {
        // Goes from the board's space to the world and then through the camera, so a test can
        // write its drop points in the same units as the pieces' local positions.
        owie::Vec3 s = cam->WorldToScreenPoint(Obj(kBoard)->LocalToWorld().Apply(local));
        return {s.x, s.y};
    }
    // Presses piece i, drags it to `to` and keeps holding it.
    void DragPiece(int i, owie::Vec2 to) {
        Press(ScreenOf(PieceAt(i)));
        Move(to);
        // Two frames let the piece follow the pointer and meet what lies under it before the
        // caller looks.
        Frames(2);
    }
    // The match already falls inside DragPiece. The release only ends the gesture, at the same
    // point, so that the next piece can be pressed.
    void Match(int i) {
        DragPiece(i, ScreenOf(SlotAt(i)));
        Release(ScreenOf(SlotAt(i)));
    }
    BonePuzzleManager* manager = nullptr;
};

TEST_F(BonePuzzleTest, HeldPieceSnapsExactlyOntoItsSlotAndThenIgnoresThePointer) {
    Open(2, 2);
    int sound = PlayCount("Sounds/Bone");
    DragPiece(0, ScreenOf(SlotAt(0)));
    // Checked before the release: touching the right slot is enough to score.
    EXPECT_TRUE(Piece(0)->boneMatched);
    EXPECT_EQ(BonePuzzleManager::points, 1);
    EXPECT_EQ(State(SlotAt(0)), "BonesSuccess");
    EXPECT_EQ(PlayCount("Sounds/Bone"), sound + 1);
    EXPECT_FALSE(Obj(PieceAt(0))->GetComponent<owie::BoxShape>()->Enabled());
    Release(ScreenOf(SlotAt(0)));
    Seconds(0.6);
    // Piece and slot are both children of the board, so equal local positions mean the same place.
    EXPECT_EQ(Local(PieceAt(0)), Local(SlotAt(0)));

    // A matched piece can no longer be picked up or sent home.
    Press(ScreenOf(PieceAt(0)));
    Move(ScreenOf(PieceAt(1)));
    Frames(2);
    Release(ScreenOf(PieceAt(1)));
    Seconds(0.3);
    EXPECT_EQ(Local(PieceAt(0)), Local(SlotAt(0)));
    EXPECT_EQ(BonePuzzleManager::points, 1);
}

TEST_F(BonePuzzleTest, PieceOnTheWrongSlotGoesHomeAndSnapsThere) {
    Open(2, 2);
    owie::Vec3 home = Local(PieceAt(0));
    // Slot 1 carries boneIndex 1 and piece 0 carries 0, so this contact must neither score nor
    // start the slot's success state.
    DragPiece(0, ScreenOf(SlotAt(1)));
    EXPECT_FALSE(Piece(0)->boneMatched);
    Release(ScreenOf(SlotAt(1)));
    // The shape goes off with the release, so that a slot on the way home cannot be matched. The
    // next test depends on this.
    EXPECT_FALSE(Obj(PieceAt(0))->GetComponent<owie::BoxShape>()->Enabled());
    Seconds(0.5);
    EXPECT_EQ(Local(PieceAt(0)), home);
    EXPECT_EQ(BonePuzzleManager::points, 0);
    EXPECT_EQ(State(SlotAt(1)), "Idle");
}

TEST_F(BonePuzzleTest, ReturningPieceCrossingItsSlotIsNotMatched) {
    Open(2, 2);
    owie::Vec3 home = Local(PieceAt(1));
    // Dropped straight above its slot: the way home runs through the slot with the shape off.
    owie::Vec3 above = Local(SlotAt(1)) + owie::Vec3{0, 250, 0};
    // Slot 1 is at y 100, so the piece is held at y 350, 250 above it and clear of its 60-high
    // shape. Home is at y -250, which puts the slot on the straight way back.
    DragPiece(1, ScreenOfLocal(above));
    EXPECT_FALSE(Piece(1)->boneMatched);
    Release(ScreenOfLocal(above));
    // Two shapes of 60 overlap when their centres are less than 60 apart. Seeing that in at least
    // one frame proves that the piece really ran through the slot, so the missing match is not due
    // to another path.
    bool crossed = false;
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        crossed = crossed || std::abs(Local(PieceAt(1)).y - Local(SlotAt(1)).y) < 60;
    }
    EXPECT_TRUE(crossed);
    EXPECT_FALSE(Piece(1)->boneMatched);
    EXPECT_EQ(Local(PieceAt(1)), home);
}

TEST_F(BonePuzzleTest, PieceLetGoOnAScreenWithoutDensityStaysPut) {
    Open(2, 2);
    owie::Vec3 home = Local(PieceAt(0));
    // The density is set to zero only once the puzzle is open. The piece must then stay where it
    // is let go instead of travelling home as in the wrong-slot test.
    owie::Screen::SetSize(720, 1280, 0);
    owie::Vec3 far = home + owie::Vec3{150, 0, 0};
    DragPiece(0, ScreenOfLocal(far));
    Release(ScreenOfLocal(far));
    owie::Vec3 dropped = Local(PieceAt(0));
    Seconds(0.3);
    EXPECT_EQ(Local(PieceAt(0)), dropped);
    // The drag aimed 150 away from home. Without this check, a piece that had never left home
    // would pass the comparison above as well.
    EXPECT_GT(owie::Distance(dropped, home), 100);
}

TEST_F(BonePuzzleTest, FirstOfFourMatchesFillsTwoStepsAtOnceThenOneStepPerInterval) {
    Open(4, 4);
    EXPECT_FLOAT_EQ(Fill(), 0);
    Press(ScreenOf(PieceAt(2)));
    Move(ScreenOf(SlotAt(2)));
    // Frame by frame until the match, then watch each rise and when it comes.
    std::vector<float> values;
    std::vector<double> times;
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        float now = Fill();
        // Keeps only changes: the first value above zero, then each one that differs from the last
        // kept. Exactly four values in 40 frames therefore also show that the bar stopped after
        // the fourth.
        if (values.empty() ? now > 0 : now != values.back()) {
            values.push_back(now);
            times.push_back(owie::Time::GameTime());
        }
    }
    ASSERT_EQ(values.size(), 4u);
    // One match of four is worth 0.25. The first rise takes two steps of 0.05 and shows 0.1, then
    // three single steps lead to 0.25.
    const float expected[] = {0.1f, 0.15f, 0.2f, 0.25f};
    for (size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], expected[k], 1e-5) << k;
    // Only the shortest gap is checked, with a little slack for rounding.
    for (size_t k = 1; k < times.size(); ++k) EXPECT_GE(times[k] - times[k - 1], 0.02 - 1e-6);
    EXPECT_FALSE(manager->CompletionStarted());
}

TEST_F(BonePuzzleTest, TwoFillRoutinesReachingTheEndWinTheGameOnce) {
    Open(2, 2);
    HoldItemOverItem* xray = Tool();
    int big = PlayCount("Sounds/Big");
    // Has to exist before the first match, so that the lines of both fill routines are caught.
    owie::LogCapture log;
    Match(0);
    Match(1);  // within the first match's fill
    ASSERT_EQ(BonePuzzleManager::points, 2);
    // Both points are in, but the win waits for the bar, so the tool's target is not done yet.
    EXPECT_FALSE(xray->itemsDone[0]);
    Seconds(0.8);
    int finishedPoints = 0, finished = 0;
    for (const auto& line : log.Lines()) {
        finishedPoints += line.text == "Game finished points!";
        finished += line.text == "Game finished!";
    }
    EXPECT_EQ(finishedPoints, 2);  // both routines saw the last point
    // Each match runs its own fill routine, and both get to the end with 2 points on the count. If
    // both could win, the phase quest would be counted twice and the sound played twice.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_EQ(PlayCount("Sounds/Big"), big + 1);
    EXPECT_TRUE(xray->itemsDone[0]);
    EXPECT_EQ(State("Canvas/Tutorial/CheckHolder/Icon"), "CheckIconFinished");
    EXPECT_FALSE(Obj(kPanel + "/Bar/Fill")->GetComponent<owie::Image>()->Enabled());
    EXPECT_FALSE(Obj(kPanel + "/Bar")->GetComponent<owie::Image>()->Enabled());
}

TEST_F(BonePuzzleTest, WinningClosesThePanelUnlocksTheTrayAndShowsTheDoneMark) {
    Open(1, 1);
    EXPECT_TRUE(TrayLocked());
    Match(0);
    // The only match is worth the whole bar: 0.1 at the first rise, then 18 steps of 0.05 with at
    // least 0.02 s between them, so 0.36 s at the least. The checks fall at about 0.5, 1.2 and 2.5
    // s after the match: still filling, tray given back, panel gone.
    Seconds(0.5);
    EXPECT_TRUE(TrayLocked());  // the bar is still filling
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "MarkHidden");
    Seconds(0.7);
    EXPECT_TRUE(TrayUnlocked());
    // The x-ray's tick, like every finished tool's.
    EXPECT_EQ(State("Canvas/Marks/Mark0"), "ItemDoneAnimation");
    Seconds(1.3);
    EXPECT_FALSE(Obj(kPanel)->ActiveSelf());
}

TEST_F(BonePuzzleTest, ShowingThePanelAgainKeepsThePieces) {
    Open(2, 2);
    Match(0);
    Seconds(0.6);
    // Hiding and showing the panel must not start the puzzle afresh: the match, the place of the
    // piece and the point all have to outlast it.
    Obj(kPanel)->SetActive(false);
    Frames(1);
    Obj(kPanel)->SetActive(true);
    Seconds(0.2);
    EXPECT_TRUE(Piece(0)->boneMatched);
    EXPECT_EQ(Local(PieceAt(0)), Local(SlotAt(0)));
    EXPECT_EQ(BonePuzzleManager::points, 1);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The celebration in the panel: a 1 s state that throws particles from its clip.
const char* kCelebration = R"(, {"name": "Celebration", "components": [{"type": "RectTransform"},
    {"type": "AnimEvents"}, {"type": "Animator", "entry": "Rest", "states": [{"name": "Rest"},
      {"name": "Celebrate", "clip": {"duration": 1.0, "events": [{"time": 0, "call": {
        "component": "AnimEvents", "operation": "PlayParticles", "argument": "./Confetti"}}]}}]}],
  "children": [{"name": "Confetti", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 9, "life": 2}]}]})";

// A won puzzle celebrates in its panel to the clip's end, then closes; the win counts once.
TEST_F(BonePuzzleTest, AWonPuzzleCelebratesInItsPanelBeforeItCloses) {
    LevelSceneDef def = PuzzleScene(1, 1);
    // Both searches must match the text of PuzzleScene to the letter, or the scene loads without
    // its celebration.
    ReplaceOnce(
        def.canvasExtra, R"("rendgenItem": "Canvas/Tray/Tool0"})",
        R"("rendgenItem": "Canvas/Tray/Tool0", "celebration": "Canvas/BonesPuzzleGame/Celebration"})");
    // substr(2) cuts the leading comma and blank, because the new object goes in before the bar
    // and the comma has to follow it instead.
    ReplaceOnce(def.canvasExtra, R"({"name": "Bar", )",
                std::string(kCelebration).substr(2) + R"(, {"name": "Bar", )");
    LoadGame(def);
    OpenGameOn(0);
    Match(0);
    // The bar fills and the game is won a little over a second later.
    Seconds(1.2);
    EXPECT_EQ(State(kPanel + "/Celebration"), "Celebrate");
    // With no steady rate and a life of 2 s, the count is exactly the burst of 9 while the burst
    // is younger than that.
    EXPECT_EQ(Obj(kPanel + "/Celebration/Confetti")
                  ->GetComponent<owie::ParticleEffect>()
                  ->Particles()
                  .size(),
              9u);
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
    EXPECT_TRUE(TrayLocked()) << "the tray waits for the celebration";
    Seconds(1.0);
    EXPECT_TRUE(TrayUnlocked());
    Seconds(1.3);
    EXPECT_FALSE(Obj(kPanel)->ActiveSelf());
    // The quest was counted at the win, and neither the end of the celebration nor the closing may
    // count it again.
    EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
}

}  // namespace
}  // namespace game::test
