#include "game/Scripts/Level/EasyTouch.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

using owie::Vec2;

// Easy touch on a small treatment: one tool with two spots to treat out of three.
class EasyTouchTest : public LevelSceneTest {
protected:
    void LoadTool(const std::string& fields, bool easy = true) {
        EasyTouch::Set(easy);
        LevelSceneDef def;
        def.tools[0] = Candidates(3, false) +
                       R"(, "targetItemsCountMin": 2, "targetItemsCountMax": 2, "progressTime": 1)" +
                       fields;
        Load(def);
        Frames(2);
    }
    void TapAt(Vec2 at) {
        Press(at);
        Release(at);
    }
    void TapSpot(size_t i) { TapAt(ScreenOf(Tool()->targetItems.at(i)->Path())); }
    void TapTool() { TapAt(ScreenOf("Canvas/Tray/Tool0")); }
    bool Glowing(size_t i) { return Tool()->indicatorImagesObjects.at(i)->ActiveSelf(); }
};

// A tap lifts the tool above its place and lights its spots; a tap where no spot is puts it
// back, with nothing done.
TEST_F(EasyTouchTest, ATapLiftsTheToolAndATapElsewherePutsItBack) {
    LoadTool("");
    float home = world.Find("Canvas/Tray/Tool0")->Position().y;
    TapTool();
    Frames(10);
    EXPECT_TRUE(Drag()->EasyLifted());
    EXPECT_GT(world.Find("Canvas/Tray/Tool0")->Position().y, home + 0.3f) << "it rises";
    EXPECT_TRUE(Glowing(0) && Glowing(1));
    EXPECT_TRUE(Obj("Canvas/Tutorial")->ActiveSelf());
    TapAt({700, 1250});
    Frames(30);
    EXPECT_FALSE(Drag()->isHoldingItem);
    EXPECT_FALSE(Glowing(0) || Glowing(1));
    EXPECT_NEAR(world.Find("Canvas/Tray/Tool0")->Position().y, home, 0.05f) << "back home";
    EXPECT_EQ(Tool()->itemsDone, (std::vector<bool>{false, false}));
    EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
}

// A tap on a lit spot sends the tool there, where it works by itself at its own pace; it stays
// up with the spot left still lit, and the last spot finishes the tool's one task. A holding
// tool and a rubbing one alike.
TEST_F(EasyTouchTest, ATapOnALitSpotSendsTheToolToWorkItByItself) {
    for (const char* kind : {"", R"(, "rub": true)"}) {
        SCOPED_TRACE(kind[0] ? "rubbing" : "holding");
        LoadTool(kind);
        TapTool();
        TapSpot(0);
        Seconds(0.6);
        EXPECT_FALSE(Tool()->itemsDone[0]) << "not before its work time";
        Seconds(kind[0] ? 2.4 : 0.8);
        EXPECT_TRUE(Tool()->itemsDone[0]);
        EXPECT_TRUE(Drag()->EasyLifted()) << "up for the next spot";
        EXPECT_TRUE(Glowing(1));
        EXPECT_EQ(level->phaseQuestsCompleted[0], 0);
        TapSpot(1);
        Seconds(kind[0] ? 3.2 : 1.6);
        EXPECT_TRUE(Tool()->CheckIfAllItemsAreFinished());
        EXPECT_EQ(level->phaseQuestsCompleted[0], 1);
        EXPECT_FALSE(Drag()->isHoldingItem) << "done, it goes home";
    }
}

// With easy touch off a tap is a press and a release, as ever: nothing stays lifted.
TEST_F(EasyTouchTest, OffATapLiftsNothing) {
    LoadTool("", false);
    TapTool();
    Frames(5);
    EXPECT_FALSE(Drag()->isHoldingItem);
    EXPECT_FALSE(Glowing(0) || Glowing(1));
}

}  // namespace
}  // namespace game::test
