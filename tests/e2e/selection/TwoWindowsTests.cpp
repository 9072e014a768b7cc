#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "tests/e2e/selection/SelectionSession.h"

extern char** environ;

namespace game {
namespace {

// Runs the real player as a process of its own; returns its exit status, its log in *log.
int RunPlayer(std::vector<std::string> args, const std::string& logPath, std::string* log) {
    args.insert(args.begin(), OWIE_PLAYER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(logPath);
    log->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A parent opens a second window of the game while the first is up, on the same preference
// file: each keeps what the other changed, and the day's reward is given once.
class TwoWindowsTest : public test::SelectionSession {};

TEST_F(TwoWindowsTest, EachKeepsTheOthersChangesAndTheDaysRewardIsGivenOnce) {
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "LevelReward": {"type": "int", "value": 2},
               "appStartedNumber": {"type": "int", "value": 1},
               "SoundOn": {"type": "int", "value": 1}, "MusicOn": {"type": "int", "value": 1}})");
    const std::string popup = "Canvas/DailyRewardHolder/DailyReward/AnimationHolder";
    Start("2026-03-15T08:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    ASSERT_TRUE(Find(popup)) << "the first window gives day 3";
    ASSERT_EQ(DailyRewards::LevelReward, 3);

    // The second window, a process of its own, taps the sound switch off and is closed.
    const owie::Vec2 sound = ScreenOf("Canvas/SoundButton");
    const std::string input = prefs.string() + ".input.json";
    std::ofstream(input) << "[{\"t\": 5.0, \"type\": \"press\", \"x\": " << sound.x
                         << ", \"y\": " << sound.y << "}, {\"t\": 5.05, \"type\": \"release\"},"
                         << " {\"t\": 6.0, \"type\": \"quit\"}]";
    std::string log;
    EXPECT_EQ(RunPlayer({"--headless", "--frames", "2000", "--prefs", prefs.string(), "--now",
                         "2026-03-15T08:00:30", "--culture", "invariant", "--input", input},
                        prefs.string() + ".log", &log),
              0)
        << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    {
        owie::PreferenceStore second;
        ASSERT_TRUE(second.Open(prefs.string(), nullptr));
        EXPECT_EQ(second.GetInt("SoundOn", -1), 0) << "the second window's tap reached the file";
        EXPECT_EQ(second.GetInt("LevelReward"), 3) << "the second window gave no reward";
        EXPECT_EQ(second.GetInt("appStartedNumber"), 3);
    }

    // The first window takes its reward and is closed last.
    Tap(popup + "/Body/TakeButton", 0.1);
    Seconds(1.5);
    EXPECT_FALSE(Find(popup));
    Quit();
    owie::PreferenceStore after;
    ASSERT_TRUE(after.Open(prefs.string(), nullptr));
    EXPECT_EQ(after.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(after.GetInt("MusicOn", -1), 1);
    EXPECT_EQ(after.GetInt("LevelReward"), 3);
    EXPECT_EQ(after.GetInt("appStartedNumber"), 3);
    EXPECT_EQ(after.GetString(DailyRewards::kGivenOnKey), "2026-03-15");

    // Back later the same day in either window: nothing more to take.
    Start("2026-03-15T09:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Find(popup));
    std::filesystem::remove(input);
    std::filesystem::remove(prefs.string() + ".log");
}

}  // namespace
}  // namespace game
