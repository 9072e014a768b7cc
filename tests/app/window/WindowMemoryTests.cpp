/*
 * Checks that the game window's position and size are remembered between runs, through a JSON file
 * in the player's data folder. Most tests start a full player with Play, which returns the
 * placement the window really had, and prepare or inspect the file between runs. The fixture's
 * scratch folder is shared by the runs within one test, so a later Play finds what an earlier one
 * saved. One test calls the value conversion directly, with no player or file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/WindowMemory.h"

namespace owie {
namespace {

namespace fs = std::filesystem;

// The real player in a window of SDL's dummy display (1024 x 768), with its data folder in a
// scratch XDG_DATA_HOME.
class WindowMemoryTest : public ::testing::Test {
protected:
    // The variables must be set before a player starts. The process id in the folder name keeps
    // test processes running side by side apart. The memory path is only worked out here; the file
    // does not exist until a run or a test writes it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        data = fs::temp_directory_path() / ("owie-window-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        memory = data / "owie-clinic" / "window.json";
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(data);
    }

    // Opens the game's window, plays a few frames and quits; returns where the window was.
    WindowPlacement Play(Options options) {
        game::ResetGameState();
        Player player;
        std::string error;
        EXPECT_TRUE(player.Start(options, &error)) << error;
        // A failed EXPECT_TRUE does not leave the function, so a failed start gets this far and a
        // null window would be dereferenced below.
        if (!player.Window()) return {};
        for (int i = 0; i < 3; ++i) player.Frame();
        // Read before Finish, while the player still has its window.
        WindowPlacement p = player.Window()->Placement();
        EXPECT_TRUE(player.Finish(&error)) << error;
        return p;
    }

    fs::path data, memory;
};

TEST_F(WindowMemoryTest, TheWindowOpensWhereTheFamilyLeftIt) {
    WindowPlacement first = Play({});
    EXPECT_GT(first.height, 600) << "as large as the 768-pixel screen allows";
    // SetUp emptied the folder, so the file can only come from the run above.
    ASSERT_TRUE(fs::exists(memory));

    // Changes the saved file between two runs; Save has to come before the next Play, which reads
    // it from disk.
    PreferenceStore left;
    std::string error;
    ASSERT_TRUE(left.Open(memory.string(), &error)) << error;
    left.SetInt("x", 30);
    left.SetInt("y", 20);
    left.SetInt("width", 360);
    left.SetInt("height", 640);
    ASSERT_TRUE(left.Save());

    // A 360 x 640 window at (30, 20) ends at (390, 660), inside the 1024 x 768 screen, so exact
    // values can be expected.
    WindowPlacement again = Play({});
    EXPECT_EQ(again.x, 30);
    EXPECT_EQ(again.y, 20);
    EXPECT_EQ(again.width, 360);
    EXPECT_EQ(again.height, 640);
}

// Whatever a hand-edited or damaged window.json says, the window opens whole on the screen
// (the extremes overflowed the placement's arithmetic, which the sanitizers stop at).
TEST_F(WindowMemoryTest, TheWindowOpensOnTheScreenWhateverTheFileSays) {
    auto file = [](long long x, long long y, long long w, long long h) {
        std::ostringstream text;
        text << "{\"x\": {\"type\": \"int\", \"value\": " << x << "}, "
             << "\"y\": {\"type\": \"int\", \"value\": " << y << "}, "
             << "\"width\": {\"type\": \"int\", \"value\": " << w << "}, "
             << "\"height\": {\"type\": \"int\", \"value\": " << h << "}}";
        return text.str();
    };
    const struct {
        const char* name;
        std::string bytes;
        // True where the file is expected to be kept under a new name; extreme numbers still
        // parse, so only the unparsable bytes expect it.
        bool setAside;
    } cases[] = {
        {"largest integers", file(INT_MAX, INT_MAX, INT_MAX, INT_MAX), false},
        {"smallest integers", file(INT_MIN, INT_MIN, INT_MIN, INT_MIN), false},
        {"huge size at the origin", file(0, 0, INT_MAX, INT_MAX), false},
        {"far off the screen", file(-2000000000, 5, 360, 640), false},
        {"not a window file at all", "\x01\x02 window", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the window saved by the previous case, or its set-aside file, would carry over
        // into this one.
        fs::remove_all(data / "owie-clinic");
        fs::create_directories(data / "owie-clinic");
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Play.
        std::ofstream(memory, std::ios::binary) << c.bytes;
        WindowPlacement p = Play({});
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
        EXPECT_LE(p.width, 1024);
        EXPECT_LE(p.height, 768);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        bool aside = false;
        for (const auto& e : fs::directory_iterator(data / "owie-clinic"))
            aside |= e.path().filename().string().rfind("window.json.unreadable-", 0) == 0;
        EXPECT_EQ(aside, c.setAside);
    }
}

TEST(WindowMemoryValues, EveryValueIsClampedToWhatAScreenCanShow) {
    const int big = WindowMemory::kLargestPosition, size = WindowMemory::kLargestSize;
    // Positions are limited to plus or minus kLargestPosition, sizes to 0 through kLargestSize.
    // For fullScreen, INT_MAX gives true but INT_MIN gives false.
    const struct {
        int32_t x, y, width, height, fullScreen;
        WindowMemory want;
    } cases[] = {
        {30, 20, 360, 640, 0, {30, 20, 360, 640, false}},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, {big, big, size, size, true}},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, {-big, -big, 0, 0, false}},
    };
    for (const auto& c : cases) {
        auto m = WindowMemory::FromValues({{"x", c.x}, {"y", c.y}, {"width", c.width},
                                           {"height", c.height}, {"fullScreen", c.fullScreen}});
        ASSERT_TRUE(m);
        EXPECT_EQ(m->x, c.want.x);
        EXPECT_EQ(m->y, c.want.y);
        EXPECT_EQ(m->width, c.want.width);
        EXPECT_EQ(m->height, c.want.height);
        EXPECT_EQ(m->fullScreen, c.want.fullScreen);
    }
    EXPECT_FALSE(WindowMemory::FromValues({{"x", 3}})) << "no size, nothing remembered";
}

// --window asks for a size (a screenshot, a test): the window opens at it whatever was
// remembered, and the family's remembered window stays as it was; a wide window the family
// left opens wide again, the game filling it.
TEST_F(WindowMemoryTest, AWindowAskedForOpensAtItsSizeAndLeavesTheRememberedOneAlone) {
    // No player has run yet in this test, so the folder has to be made by hand.
    fs::create_directories(memory.parent_path());
    PreferenceStore left;
    std::string error;
    ASSERT_TRUE(left.Open(memory.string(), &error)) << error;
    left.SetInt("x", 40);
    left.SetInt("y", 30);
    left.SetInt("width", 900);
    left.SetInt("height", 500);
    ASSERT_TRUE(left.Save());

    Options asked;
    asked.windowWidth = 1000;
    asked.windowHeight = 560;
    WindowPlacement shot = Play(asked);
    EXPECT_EQ(shot.width, 1000);
    EXPECT_EQ(shot.height, 560);
    // Getting 900 x 500 here, not 1000 x 560, shows that the run before did not save its own size
    // on quitting.
    WindowPlacement again = Play({});
    EXPECT_EQ(again.x, 40);
    EXPECT_EQ(again.width, 900) << "the family's wide window, as they left it";
    EXPECT_EQ(again.height, 500);
}

TEST_F(WindowMemoryTest, RunsWithTheirOwnPreferencesLeaveTheFamilysWindowAlone) {
    Options tool;
    tool.prefsPath = (data / "tool-prefs.json").string();
    Play(tool);
    EXPECT_FALSE(fs::exists(memory));
    // The tool's preferences lie directly in the data folder, so this also rules out a window file
    // written beside them.
    EXPECT_FALSE(fs::exists(data / "window.json"));
}

}  // namespace
}  // namespace owie
