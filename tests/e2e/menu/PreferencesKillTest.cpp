#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Player.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "tests/e2e/HeadlessGame.h"

extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;

// Where the main menu's sound button is on screen, from the real scene.
owie::Vec2 SoundButtonOnScreen(const std::string& prefs) {
    owie::Player player;
    EXPECT_EQ(test::StartAtMainMenu(player, prefs), "");
    owie::SceneObject* button = player.GetWorld().Find("Canvas/SoundButton");
    EXPECT_TRUE(button);
    if (!button) return {};
    owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(button->Position());
    std::string error;
    player.Finish(&error);
    return {s.x, s.y};
}

// The real player, killed at random moments while it saves over and over: a child taps the
// sound switch and the phone backgrounds the game after every tap, and each pause saves. The
// file must always open cleanly, holding for each key its old value or a new one. Runs:
// OWIE_KILL_RUNS (1,000 for the long run in the README).
TEST(PreferencesKillTest, RealPlayerKilledDuringSavesNeverLeavesABrokenFile) {
    const int runs = std::getenv("OWIE_KILL_RUNS") ? std::atoi(std::getenv("OWIE_KILL_RUNS")) : 40;
    const fs::path dir = fs::temp_directory_path() / ("owie-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefs = (dir / "preferences.json").string();
    const owie::Vec2 button = SoundButtonOnScreen(prefs);
    {
        owie::PreferenceStore store;
        ASSERT_TRUE(store.Open(prefs, nullptr));
        // No rate prompt over the button.
        store.SetInt("alreadyRated", 1);
        ASSERT_TRUE(store.Save());
    }
    nlohmann::json events = nlohmann::json::array();
    for (double t = 6.0; t < 300.0; t += 0.1) {
        events.push_back({{"t", t}, {"type", "press"}, {"x", button.x}, {"y", button.y}});
        events.push_back({{"t", t + 0.034}, {"type", "release"}});
        events.push_back({{"t", t + 0.05}, {"type", "pause"}});
        events.push_back({{"t", t + 0.067}, {"type", "resume"}});
    }
    const std::string input = (dir / "taps.json").string();
    std::ofstream(input) << events.dump();

    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> killAfterUs(0, 300000);
    int changed = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        owie::PreferenceStore before;
        ASSERT_TRUE(before.Open(prefs, nullptr));
        const std::string log = (dir / "player.log").string();
        std::vector<std::string> args = {OWIE_PLAYER_BINARY, "--headless", "--frames", "100000000",
                                         "--prefs",          prefs,        "--input",  input};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        // From the session's first save on (each save renames a new file in), so that the
        // kills land among saves whatever the speed of the build.
        struct stat st {};
        ASSERT_EQ(::stat(prefs.c_str(), &st), 0);
        const ino_t first = st.st_ino;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool saved = false;
        while (!saved && std::chrono::steady_clock::now() < giveUp) {
            saved = ::stat(prefs.c_str(), &st) == 0 && st.st_ino != first;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player ended before the kill";
        ASSERT_TRUE(saved) << "the session wrote nothing for 30 s";

        owie::LogCapture cap;
        owie::PreferenceStore after;
        std::string error;
        ASSERT_TRUE(after.Open(prefs, &error)) << error;
        ASSERT_EQ(cap.Lines().size(), 0u) << cap.Dump();
        // Every key is there, with its old value or one the game could have written.
        for (const char* key : {"Deca", "alreadyRated", "SoundOn", "MusicOn", "appStartedNumber"}) {
            if (before.HasKey(key)) {
                EXPECT_TRUE(after.HasKey(key)) << key;
            }
        }
        EXPECT_EQ(after.GetString("Deca", "djak,prvak,uci,skolu"), "djak,prvak,uci,skolu");
        EXPECT_EQ(after.GetInt("alreadyRated"), 1);
        int sound = after.GetInt("SoundOn", 1);
        EXPECT_TRUE(sound == 0 || sound == 1) << sound;
        int starts = after.GetInt("appStartedNumber"), old = before.GetInt("appStartedNumber");
        EXPECT_TRUE(starts == old || starts == old + 1) << old << " became " << starts;
        if (starts == old + 1) ++changed;
    }
    // Most kills must find the session's progress already written.
    EXPECT_GT(changed, runs / 2) << changed << " of " << runs;
    std::cout << "[ kills    ] " << runs << " kills, " << changed
              << " after the session had written progress; every file opened cleanly\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
