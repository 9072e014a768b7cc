/*
 * Builds level scenes from JSON text and checks what the level controller makes of them: how it
 * deals tray slots, picks sprites by patient, counts quests, steps through phases and reports bad
 * data. A test shapes a LevelSceneDef, loads it through the fixture, calls methods on `level` and
 * reads the results back from scene objects by path. Random seeds and the selected patient are
 * shared state that loading reads, so they must be set before Load. The last test bypasses Load,
 * because it needs the loader's refusal and error text and not a running level.
 */
#include <set>
#include "game/Scripts/GlobalVariables.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

// Adds nothing to the fixture; it exists so that these tests are reported under their own suite
// name.
class LevelManagerTest : public LevelSceneTest {};

// The shuffle may permute tools only inside their own group. Tools 0 to 8 share one set of five
// slots and tools 10 to 18 another, while the gaps between them stay where the scene put them.
TEST_F(LevelManagerTest, TrayRowsAreDealtTheirSlotsAndDoneMarksFollow) {
    std::set<std::vector<float>> orders;
    for (uint64_t seed : {3u, 11u, 29u}) {
        // Seeds after the fixture's own seed of 7 and before Load, since the slots are dealt while
        // the level starts.
        owie::Random::Seed(seed);
        Load({});
        owie::SceneObject* tray = world.Find("Canvas/Tray");
        // Multisets ignore the order of the deal but keep duplicates, so two tools given the same
        // slot would fail the comparison below.
        std::multiset<float> first, second;
        std::vector<float> order;
        for (int k = 0; k <= 18; k += 2) {
            owie::Vec3 p = tray->Child(k)->LocalPosition();
            (k < 10 ? first : second).insert(p.x);
            // Unlike the multisets, this vector keeps which tool got which slot, so it tells one
            // deal from another.
            order.push_back(p.x);
            owie::Vec3 mark = Obj("Canvas/Marks/Mark" + std::to_string(k))->LocalPosition();
            // A mark is placed 40 right of and 35 below its tool's dealt slot, so a tool at (-140,
            // 0) has its mark at (-100, -35). Both are local positions, each within its own
            // parent.
            EXPECT_FLOAT_EQ(mark.x, p.x + 40) << k;
            EXPECT_FLOAT_EQ(mark.y, p.y - 35) << k;
            // The dealt slot is where the tool glides home to.
            EXPECT_FLOAT_EQ(tray->Child(k)->GetComponent<ItemDragScript>()->startPosition.x, p.x)
                << k;
        }
        EXPECT_EQ(first, (std::multiset<float>{-280, -140, 0, 140, 280}));
        EXPECT_EQ(second, (std::multiset<float>{600, 740, 880, 1020, 1160}));
        // Odd children are gaps and must keep their authored place: child 1 stays at -210 and
        // child 11 at 670.
        for (int k = 1; k <= 17; k += 2) {
            float home = k < 10 ? -280.0f + 70.0f * static_cast<float>(k)
                                : 600.0f + 70.0f * static_cast<float>(k - 10);
            EXPECT_FLOAT_EQ(tray->Child(k)->LocalPosition().x, home) << k;
        }
        orders.insert(order);
    }
    // Two of the three seeds may happen to give the same order; one differing deal is enough.
    EXPECT_GT(orders.size(), 1u);  // the order is drawn, not fixed
}

// One index must select the patient's entry in each of the lists below. Most lists hold one entry
// per patient, but the iceFingers table holds a block of entries per patient, one for each holder.
TEST_F(LevelManagerTest, PatientIndexPicksTheFigureAndEverySprite) {
    // The level reads this while it starts, so setting it after Load would come too late for the
    // sprites checked here.
    GlobalVariables::selectedCharacterIndex = 2;
    // Distinct names make a wrong offset visible. The text built from them is cut before
    // LockBadge, which leaves five names. After six Stars the table has eleven entries, and with
    // three holders patient 2 reads from 2 * 3 = 6: BackButton, CardFrame and ClockBadge.
    const std::vector<std::string> art = {"BackButton",  "CardFrame",  "ClockBadge",
                                          "CloseButton", "HomeButton", "LockBadge",
                                          "Logo",        "NextButton", "OkButton"};
    std::string ice;
    for (const auto& a : art) ice += (ice.empty() ? "\"" : ", \"") + a + "\"";
    LevelSceneDef def;
    def.characters =
        R"(["Canvas/Patients/Patient0", "Canvas/More/Patient1", "Canvas/More/Patient2"])";
    // The templates start inactive, and patient 2 has its own scale and offset, so a copy that
    // lost either would show. Patient 0 lives under another parent, which proves that the index
    // counts entries in `characters` and not siblings in the scene.
    def.canvasExtra = R"(, {"name": "More", "children": [
        {"name": "Patient1", "active": false, "components": [{"type": "RectTransform"}], "children": [{"name": "Face", "components": [{"type": "Animator"}]}]},
        {"name": "Patient2", "active": false, "scale": [2, 2, 1], "components": [{"type": "RectTransform", "anchoredPosition": [30, -40]}],
         "children": [{"name": "Face2", "components": [{"type": "Animator", "states": [{"name": "Idle"}]}]}]}]},
      {"name": "Skin", "children": [
        {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Wound", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "F0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "F1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "I0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "I1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "I2", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "CloseUp", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Photo", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    // The entry at index 2 differs from its neighbours in these per-patient lists, so an index
    // that is off by one fails. There are two finger holders but one finger sprite per patient,
    // hence both expect Panel.
    def.levelFields =
        R"(, "frontHandImageHolder": "Canvas/Skin/Front", "handFronts": ["Star", "StarEmpty", "White"],
        "fingerImageHolders": ["Canvas/Skin/F0", "Canvas/Skin/F1"], "fingers": ["Star", "StarEmpty", "Panel"],
        "iceFingersHolders": ["Canvas/Skin/I0", "Canvas/Skin/I1", "Canvas/Skin/I2"], "iceFingers": ["Star", "Star", "Star", "Star", "Star", "Star", )" +
        ice.substr(0, ice.find(", \"LockBadge")) + R"(],
        "sewingWoundImageHolder": "Canvas/Skin/Wound", "sewingWoundColours": [[1, 0, 0], [0, 1, 0], [0, 0, 1, 0.5]],
        "biteCloseUpImageHolder": "Canvas/Skin/CloseUp", "biteImages": ["Star", "StarEmpty", "Logo"],
        "photoImageHolder": "Canvas/Skin/Photo", "happyFaces": ["Star", "StarEmpty", "OkButton"])";
    Load(def);
    auto sprite = [&](const char* n) {
        return Obj(std::string("Canvas/Skin/") + n)->GetComponent<owie::Image>()->sprite.name;
    };
    EXPECT_EQ(sprite("Front"), "White");
    EXPECT_EQ(sprite("F0"), "Panel");
    EXPECT_EQ(sprite("F1"), "Panel");
    EXPECT_EQ(sprite("I0"), "BackButton");
    EXPECT_EQ(sprite("I1"), "CardFrame");
    EXPECT_EQ(sprite("I2"), "ClockBadge");
    // The bite panel's close-up and the ending photo are this patient's too.
    EXPECT_EQ(sprite("CloseUp"), "Logo");
    EXPECT_EQ(sprite("Photo"), "OkButton");
    EXPECT_EQ(Obj("Canvas/Skin/Wound")->GetComponent<owie::Image>()->color,
              (owie::Color{0, 0, 1, 0.5f}));
    // The copy of template 2 sits in the holder with the template's scale and layout position.
    owie::SceneObject* figure = world.Find("Canvas/CharacterHolder")->Child(0);
    // Compares the first eight characters, so a suffix on the copy's name does not matter.
    EXPECT_EQ(figure->Name().substr(0, 8), "Patient2");
    // The template itself is inactive, so the copy has to be switched on after it is made.
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_EQ(figure->LocalScale(), (owie::Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(figure->LocalPosition().x, 30);
    EXPECT_FLOAT_EQ(figure->LocalPosition().y, -40);
    ASSERT_TRUE(level->characterAnimator);
    // The Animator sits on a child of the figure, so it has to be looked for below the figure's
    // root.
    EXPECT_EQ(level->characterAnimator->Object().Name(), "Face2");
}

// The comparison is equality, not "at least": 4 of 3 counts as unfinished, so a quest counted
// twice would keep the phase from finishing. A phase with no quests is finished from the start.
TEST_F(LevelManagerTest, PhaseFinishedMeansExactlyTheQuestCount) {
    Load({});
    struct Case {
        int32_t quests, done;
        bool finished;
    } cases[] = {{3, 3, true}, {3, 4, false}, {3, 2, false}, {0, 0, true}};
    for (const auto& c : cases) {
        level->phaseQuests[1] = c.quests;
        level->phaseQuestsCompleted[1] = c.done;
        level->currentPhase = 1;
        EXPECT_EQ(level->CheckIfPhaseIsFinished(), c.finished) << c.quests << "/" << c.done;
    }
    // An index beyond the three phases must give false and not read past the quest arrays.
    level->currentPhase = 7;  // no such phase
    EXPECT_FALSE(level->CheckIfPhaseIsFinished());
}

// Walks 0, 1, 2, 1, 0 with one extra click at both ends. At each step it checks that buttons,
// animators and figure agree with currentPhase.
TEST_F(LevelManagerTest, PhaseButtonsStepBetweenTheThreePhasesAndNeverPast) {
    LevelSceneDef def;
    std::string group = R"({"type": "RectTransform"}, {"type": "UiGroup"})";
    // Start comes first in both animators and belongs to no transition, so finding it later shows
    // that nothing was played.
    def.canvasExtra = R"(, {"name": "Prev", "components": [)" + group +
                      R"(]}, {"name": "Next", "components": [)" + group +
                      R"(]}, {"name": "Camera", "active": false, "components": [)" + group + R"(]},
        {"name": "Phases", "components": [{"type": "Animator", "states": )" +
                      States({"Start", "Phase1To2", "Phase2To3", "Phase3To2", "Phase2To1"}) +
                      R"(}]},
        {"name": "HandTurn", "components": [{"type": "Animator", "states": )" +
                      States({"Start", "FrontToBackTurn", "BackToFrontTurn"}) + "}]}";
    def.levelFields =
        R"(, "previousPhaseButton": "Canvas/Prev", "nextPhaseButton": "Canvas/Next", "cameraPhaseButton": "Canvas/Camera",
        "phasesAnimator": "Canvas/Phases", "handAnimator": "Canvas/HandTurn")";
    Load(def);
    auto alpha = [&](const char* n) {
        return Obj(std::string("Canvas/") + n)->GetComponent<owie::UiGroup>()->alpha;
    };
    // The pointer is kept for the whole walk because the figure is switched off and on again, not
    // destroyed.
    owie::SceneObject* figure = world.Find("Canvas/CharacterHolder")->Child(0);
    level->ToggleTurnHandButton();  // neither turn state: nothing
    EXPECT_EQ(State("Canvas/HandTurn"), "Start");
    EXPECT_TRUE(figure->ActiveSelf());

    // Already at the first phase: neither the index nor the animator may move.
    level->PreviousPhaseClicked();
    EXPECT_EQ(level->currentPhase, 0);
    EXPECT_EQ(State("Canvas/Phases"), "Start");

    // Leaving phase 0 also turns the hand to its back and hides the figure; the step back to 0
    // undoes both.
    level->NextPhaseClicked();
    EXPECT_EQ(level->currentPhase, 1);
    EXPECT_EQ(alpha("Prev"), 1.0f);
    EXPECT_EQ(State("Canvas/Phases"), "Phase1To2");
    EXPECT_EQ(State("Canvas/HandTurn"), "FrontToBackTurn");
    EXPECT_FALSE(figure->ActiveSelf());

    // At the last phase the next button fades out and stops taking input, and the camera button
    // appears.
    level->NextPhaseClicked();
    EXPECT_EQ(level->currentPhase, 2);
    EXPECT_EQ(alpha("Next"), 0.0f);
    EXPECT_FALSE(Obj("Canvas/Next")->GetComponent<owie::UiGroup>()->interactable);
    EXPECT_TRUE(Obj("Canvas/Camera")->ActiveSelf());
    EXPECT_EQ(alpha("Camera"), 1.0f);
    EXPECT_EQ(State("Canvas/Phases"), "Phase2To3");

    // The call goes straight to the method, past the button's interactable flag, so the method
    // must check the upper bound itself.
    level->NextPhaseClicked();
    EXPECT_EQ(level->currentPhase, 2);

    level->PreviousPhaseClicked();
    EXPECT_EQ(level->currentPhase, 1);
    EXPECT_EQ(alpha("Next"), 1.0f);
    EXPECT_FALSE(Obj("Canvas/Camera")->ActiveSelf());
    EXPECT_EQ(alpha("Camera"), 0.0f);
    EXPECT_EQ(State("Canvas/Phases"), "Phase3To2");

    level->PreviousPhaseClicked();
    EXPECT_EQ(level->currentPhase, 0);
    EXPECT_EQ(alpha("Prev"), 0.0f);
    EXPECT_EQ(State("Canvas/Phases"), "Phase2To1");
    EXPECT_EQ(State("Canvas/HandTurn"), "BackToFrontTurn");
    EXPECT_TRUE(figure->ActiveSelf());

    // The hand now rests in BackToFrontTurn, so the toggle has a direction to reverse. It turns
    // the hand and hides the figure without changing the phase.
    level->ToggleTurnHandButton();
    EXPECT_EQ(State("Canvas/HandTurn"), "FrontToBackTurn");
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_EQ(level->currentPhase, 0);
}

TEST_F(LevelManagerTest, ActivatePhaseShowsOnlyTheCurrentPhaseAfterATenth) {
    LevelSceneDef def;
    def.canvasExtra = R"(, {"name": "P0"}, {"name": "P1", "active": false}, {"name": "P2"})";
    // Entry 3 repeats P1. A loop that set each entry to "index equals currentPhase" would show P1
    // at entry 1 and hide it again at entry 3.
    def.levelFields = R"(, "phasesHolder": ["Canvas/P0", "Canvas/P1", "Canvas/P2", "Canvas/P1"])";
    Load(def);
    level->currentPhase = 1;
    level->StartActivatePhase();
    // Three frames still lie inside the delay, so P1 must not be shown yet.
    Frames(3);
    EXPECT_FALSE(Obj("Canvas/P1")->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(Obj("Canvas/P0")->ActiveSelf());
    EXPECT_TRUE(Obj("Canvas/P1")->ActiveSelf());  // listed twice, stays shown
    EXPECT_FALSE(Obj("Canvas/P2")->ActiveSelf());
}

// Scene data that would index out of range is refused at load, naming the field.
TEST_F(LevelManagerTest, CheckerNamesTheFieldOfEachBrokenInvariant) {
    // `what` labels a failure in the test output, and `field` is the text the loader's error must
    // contain.
    struct Case {
        const char* what;
        LevelSceneDef def;
        const char* field;
    };
    std::vector<Case> cases;
    {
        LevelSceneDef d;
        // Eighteen children are numbered 0 to 17, so the tool expected at place 18 does not exist.
        d.trayChildren = 18;
        cases.push_back({"short tray", d, "LevelManager.innerItemsHolder"});
    }
    {
        LevelSceneDef d;
        d.canvasExtra =
            R"(, {"name": "I0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                           {"name": "I1", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
        // Two holders need at least two sprites even for the first patient, and the table has one.
        d.levelFields =
            R"(, "iceFingersHolders": ["Canvas/I0", "Canvas/I1"], "iceFingers": ["Star"])";
        cases.push_back({"short block table", d, "LevelManager.iceFingers"});
    }
    {
        LevelSceneDef d;
        // The draw could ask for four spots when there are two candidates.
        d.tools[0] =
            Candidates(2, false) + R"(, "targetItemsCountMin": 1, "targetItemsCountMax": 4)";
        cases.push_back({"too few candidates", d, "HoldItemOverItem.targetItemsCountMax"});
    }
    {
        LevelSceneDef d;
        // Fade images are matched to spots by index, so three spots with one image leave indices 1
        // and 2 without a partner.
        d.tools[0] = Candidates(3, false) +
                     R"(, "fadeout": true, "allFadeoutImages": ["Canvas/Fades/Fade0"])";
        cases.push_back({"parallel lists", d, "HoldItemOverItem.allFadeoutImages"});
    }
    {
        LevelSceneDef d;
        // Tool 0 names tool 2 as its dependent, but tool 2 has no extra fields and so does not
        // declare the dependency from its side.
        d.tools[0] =
            R"(, "itemDependsOnThisItem": true, "itemThatDependsOnThisItem": "Canvas/Tray/Tool2")";
        cases.push_back(
            {"dependent without its flag", d, "HoldItemOverItem.itemThatDependsOnThisItem"});
    }
    for (const auto& c : cases) {
        auto& sm = owie::SceneManager::Get();
        std::string error;
        Scenes({{"Good", LevelScene({})}, {"Bad", LevelScene(c.def)}});
        EXPECT_FALSE(sm.LoadNow("Bad", &error)) << c.what;
        // Looks for the field name alone, so the rest of the message can be reworded freely.
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace game::test
