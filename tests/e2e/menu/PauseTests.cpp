#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "platform/core/Screen.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real game from its first scene, headless, with a fresh preference file; returns the
// dump written at exit.
std::string RunAndDump(int frames, const std::string& script) {
    fs::path dir = fs::temp_directory_path() / ("owie-pause-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::remove(dir / "prefs.json");
    std::ofstream(dir / "input.json") << script;
    ResetGameState();
    owie::Screen::SetSize(720, 1280, 320);
    owie::Options o;
    o.headless = true;
    o.frames = frames;
    o.seed = 5;
    o.now = "2026-03-01T10:00:00";
    o.prefsPath = (dir / "prefs.json").string();
    o.inputFile = (dir / "input.json").string();
    o.dumpFile = (dir / "dump.json").string();
    {
        owie::Player player;
        std::string error;
        EXPECT_TRUE(player.Start(o, &error)) << error;
        EXPECT_EQ(player.Run(), 0);
    }
    std::ifstream in(dir / "dump.json");
    std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return dump;
}

TEST(PauseTest, AMinutePausedInTheMenuEndsWhereAnUnpausedRunEnds) {
    // The splash, then the main menu with its music and idle animations.
    std::string unpaused = RunAndDump(600, "[]");
    std::string paused = RunAndDump(
        600 + 60 * 60, R"([{"t": 4.5, "type": "pause"}, {"t": 64.5, "type": "resume"}])");
    ASSERT_NE(unpaused.find("\"MainScene\""), std::string::npos);
    EXPECT_EQ(paused, unpaused);
}

}  // namespace
}  // namespace game
