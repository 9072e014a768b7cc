#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "tests/platform/store/TempFolder.h"

namespace owie {
namespace {

// One whole state derived from a counter; a file mixing two saves would fail Matches().
void WriteState(PreferenceStore& store, int32_t n) {
    store.SetInt("counter", n);
    store.SetInt("negated", -n);
    store.SetFloat("half", static_cast<float>(n) * 0.5f);
    // Grows and shrinks so the file size keeps changing under the writer.
    store.SetString("trail",
                    std::string(static_cast<size_t>(n % 3000), static_cast<char>('a' + n % 26)) +
                        std::to_string(n));
}

::testing::AssertionResult Matches(const PreferenceStore& store) {
    PreferenceStore expected;
    int32_t n = store.GetInt("counter", -1);
    WriteState(expected, n);
    for (const char* key : {"counter", "negated"}) {
        if (store.GetInt(key, -1) != expected.GetInt(key)) {
            return ::testing::AssertionFailure() << key << " does not match counter " << n;
        }
    }
    if (store.GetFloat("half", -1.0f) != expected.GetFloat("half")) {
        return ::testing::AssertionFailure() << "half does not match counter " << n;
    }
    if (store.GetString("trail") != expected.GetString("trail")) {
        return ::testing::AssertionFailure() << "trail does not match counter " << n;
    }
    return ::testing::AssertionSuccess();
}

// Never returns: saves as fast as it can until the parent kills it.
[[noreturn]] void SaveForever(const std::string& path, int readyFd) {
    PreferenceStore store;
    if (!store.Open(path, nullptr)) ::_exit(2);
    int32_t n = store.GetInt("counter", -1);
    if (n < 0) ::_exit(3);
    // Tell the parent to start its clock only now, so kills land among saves even on a busy box.
    if (::write(readyFd, "r", 1) != 1) ::_exit(6);
    // A safety net should the parent die; never reached in a passing run.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        WriteState(store, ++n);
        if (!store.Save()) ::_exit(4);
    }
    ::_exit(5);
}

TEST(PreferenceStoreKillTest, FileSurvivesTheWriterBeingKilledAtAnyMoment) {
    constexpr int kIterations = 200;
    // Quiet even when an assertion leaves early.
    struct QuietLog {
        QuietLog() { Log::SetStderr(false); }
        ~QuietLog() { Log::SetStderr(true); }
    } quiet;
    test::TempFolder dir;
    const std::string path = dir / "preferences.json";
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path, nullptr));
        WriteState(store, 0);
        ASSERT_TRUE(store.Save());
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int32_t last = 0;
    int advanced = 0;
    for (int i = 0; i < kIterations; ++i) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveForever(path, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "writer could not open the store (iteration " << i << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, exit code "
                                         << WEXITSTATUS(status) << " (iteration " << i << ")";

        LogCapture cap;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path, nullptr));
        ASSERT_TRUE(cap.Lines().empty()) << "iteration " << i << ": " << cap.Dump();
        ASSERT_TRUE(Matches(store)) << "iteration " << i;
        int32_t n = store.GetInt("counter");
        ASSERT_GE(n, last) << "a completed save was lost (iteration " << i << ")";
        advanced += n > last ? 1 : 0;
        last = n;
    }
    // The last Open cleared what killed writers left; nothing was ever set aside.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"preferences.json"});
    // Most kills must land after some saves, or the test proved nothing.
    EXPECT_GT(advanced, kIterations / 2);
    std::printf("kill test: %d iterations, %d saves completed, %d kills after progress\n",
                kIterations, last, advanced);
}

}  // namespace
}  // namespace owie
