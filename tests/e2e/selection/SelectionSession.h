/*
 * Runs the whole game headless for end-to-end tests, over one preference file per test. Stored may
 * fill that file, Start builds a player on it, and Quit finishes and drops the player, so the next
 * Start finds what was saved. In between, helpers step frames, find objects by path and queue
 * input in the player's script; they use player unchecked, so they need a Start first. Waits are
 * counted in frames, sixty to the second.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace game::test {

// The real game, headless, started and quit again on one preference file with the local time
// and culture of each start given, as a child comes back to it day after day.
class SelectionSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side off each other's file.
        prefs = std::filesystem::temp_directory_path() /
                ("owie-selection-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(prefs);
    }
    void TearDown() override {
        player.reset();
        std::filesystem::remove(prefs);
    }

    // The preference file as a child's earlier runs left it (JSON of key -> {type, value}).
    void Stored(const std::string& json) const { std::ofstream(prefs) << json; }

    void Start(const std::string& now, const std::string& culture = "invariant") {
        // A player still here is dropped without its quit step, so call Quit first when its state
        // should be saved.
        player.reset();
        ResetGameState();
        owie::Screen::SetSize(720, 1280, 320);
        owie::Options o;
        o.headless = true;
        o.seed = 3;
        o.prefsPath = prefs.string();
        o.now = now;
        o.culture = culture;
        player = std::make_unique<owie::Player>();
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(player->Start(o, &error)) << error;
    }
    // The quit step, then the game is gone.
    void Quit() {
        std::string error;
        EXPECT_TRUE(player->Finish(&error)) << error;
        player.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Frame();
    }
    // Rounds to the nearest frame: 0.35 s gives 21.5, cut to 21.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    std::string Scene() const { return owie::SceneManager::Get().ActiveScene().name; }
    bool RunUntilScene(const std::string& name, double seconds = 10) {
        // Looks at the scene before each frame, so no frame runs if it is already there; the
        // default limit is 600 frames.
        for (int i = 0; i < seconds * 60 && Scene() != name; ++i) player->Frame();
        return Scene() == name;
    }
    owie::SceneObject* Find(const std::string& path) { return player->GetWorld().Find(path); }
    owie::Vec2 ScreenOf(const std::string& path) {
        owie::SceneObject* o = Find(path);
        EXPECT_TRUE(o) << path;
        if (!o) return {};
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(o->Position());
        return {s.x, s.y};
    }
    // Presses now and releases 0.05 s later at the same point, then runs long enough for both: the
    // default settle gives 0.3 s, or 18 frames.
    void Tap(const std::string& path, double settle = 0.2) {
        owie::Vec2 at = ScreenOf(path);
        double t = owie::Time::RealTime();
        player->Script().Add({t, "press", at, true, true});
        player->Script().Add({t + 0.05, "release", at, true, true});
        Seconds(settle + 0.1);
    }
    // Only queues the event; the caller has to run a frame before the game can see it.
    void Event(const std::string& type, double away = 0) {
        owie::ScriptedInput::Event e;
        e.time = owie::Time::RealTime();
        e.type = type;
        e.away = away;
        player->Script().Add(e);
    }

    std::filesystem::path prefs;
    std::unique_ptr<owie::Player> player;
};

}  // namespace game::test
