/*
 * Runs a real host against a hand-moved clock and checks frame lengths and the frame rate display.
 * The fixture resets the game state, fixes the screen size and gives the host its own preferences
 * file; a test then sets up a platform, calls Start, and moves the clock between calls to Frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/Host.h"
#include "game/GameTypes.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

namespace owie {
namespace {

// A host in the first scene with a clock the test moves on by hand.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetGameState();
        Screen::SetSize(720, 1280, 320);
        // The process id keeps test processes running side by side off each other's file.
        prefs = (std::filesystem::temp_directory_path() /
                 ("owie-host-" + std::to_string(::getpid()) + ".json"))
                    .string();
    }
    void TearDown() override {
        // With an error code, a file that was never written does not make the removal throw.
        std::error_code ec;
        std::filesystem::remove(prefs, ec);
    }
    bool Start(Host& host, Host::Platform platform, Options options = {}) {
        options.prefsPath = prefs;
        std::string error;
        // The first scene loads only if the host started, so the error printed below belongs to
        // the step that failed.
        bool ok = host.Start(options, OWIE_CONTENT_DIR, OWIE_GENERATED_DIR "/sounds",
                             std::move(platform), &error) &&
                  host.LoadFirstScene([] { return true; }, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    std::string prefs;
    double now = 0;
};

TEST_F(HostTest, FramesLastTheClocksTimeUpToALimitOrAFixedStepWhenAsked) {
    // Clock steps between frame starts: a steady frame, a stall, a steady frame.
    const std::vector<double> steps = {0.02, 0.5, 0.03};
    struct Case {
        bool fixed;
        std::vector<double> lengths;  // of the frames after the first
    };
    // The 0.5 s stall in the middle is the step expected to be cut to kLongestFrame; with fixed
    // frames the clock's steps make no difference.
    for (const Case& c : {Case{false, {0.02, Host::kLongestFrame, 0.03}},
                          Case{true, {Host::kFixedFrame, Host::kFixedFrame, Host::kFixedFrame}}}) {
        SCOPED_TRACE(c.fixed ? "fixed frames" : "the clock's frames");
        Host host;
        Host::Platform platform;
        // Reads the fixture's field at each call, so adding to it moves the host's time.
        platform.clock = [this] { return now; };
        platform.fixedFrames = c.fixed;
        if (!Start(host, std::move(platform))) return;
        host.Frame();
        // The first frame has no earlier one to measure from, so its length is a constant in both
        // cases.
        EXPECT_NEAR(Time::DeltaTime(), Host::kFirstFrame, 1e-6);
        for (size_t i = 0; i < steps.size(); ++i) {
            now += steps[i];
            host.Frame();
            EXPECT_NEAR(Time::DeltaTime(), c.lengths[i], 1e-6) << "frame " << i + 1;
        }
    }
}

TEST_F(HostTest, TheFrameRateShowsOverEverySceneWithFpsOnly) {
    for (bool fps : {false, true}) {
        SCOPED_TRACE(fps ? "--fps" : "without");
        Host host;
        Host::Platform platform;
        platform.clock = [this] { return now; };
        Options options;
        options.fps = fps;
        if (!Start(host, std::move(platform), options)) return;
        // Past the first scene, at 60 frames a second.
        for (int frame = 0; frame < 90; ++frame, now += 1.0 / 60) host.Frame();
        // Ninety frames of 1/60 s put 1.5 s on the clock. It is not set back between the two
        // passes, so the second host starts at a later time.
        EXPECT_EQ(SceneManager::Get().ActiveScene().name, "Splash");
        SceneObject* rate = host.GetWorld().Find("FrameRate/Rate");
        SceneObject* size = host.GetWorld().Find("FrameRate/Resolution");
        if (!fps) {
            EXPECT_EQ(rate, nullptr);
            continue;
        }
        // Stops the test here, since both pointers are used below.
        ASSERT_TRUE(rate && size);
        // Steps of exactly 1/60 s must read as 60.00, and the resolution below is the 720 by 1280
        // given in SetUp.
        EXPECT_EQ(rate->GetComponent<Text>()->text, "60.00 FPS");
        EXPECT_EQ(size->GetComponent<Text>()->text, "720      1280");
    }
}

}  // namespace
}  // namespace owie
