#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The real player, headless and running on, stopped by a signal once the main menu shows: it
// ends through its own exit path (not killed by the signal), and the start counted at the
// splash is in the preference file.
class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, StopsThroughTheQuitStepAndKeepsTheCountedStart) {
    fs::path dir = fs::temp_directory_path() /
                   ("owie-signal-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string prefs = (dir / "prefs.json").string();
    std::string log = (dir / "log.txt").string();
    std::vector<std::string> args = {OWIE_PLAYER_BINARY, "--headless", "--frames",
                                     "100000000",        "--prefs",    prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Headless frames run as fast as they can: the main menu comes within moments.
    bool menu = false;
    for (int i = 0; i < 200 && !menu; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        menu = text.find("Loaded scene MainScene") != std::string::npos;
    }
    EXPECT_TRUE(menu);
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::ifstream in(prefs);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("appStartedNumber"), std::string::npos) << saved;
    fs::remove_all(dir);
}

std::string SignalName(const ::testing::TestParamInfo<int>& signal) {
    return signal.param == SIGTERM ? "SIGTERM" : signal.param == SIGINT ? "SIGINT" : "SIGHUP";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalName);

}  // namespace
