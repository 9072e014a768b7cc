/*
 * Base fixture for tests that run small JSON scenes through the real runtime. SetUp resets the
 * game state, registers the types that scenes refer to and creates a folder for the test; Scenes
 * fills that folder and loads the first scene. Input is queued as functions and runs inside the
 * next frame, so it goes through the runtime's input step. The usual order is Scenes, a frame or
 * more, then input and checks.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace game::test {

// Small scenes written by the test, loaded by name through the scene manager, run with real
// frames and fed real pointer and key input.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        owie::Runtime::RegisterTypes(RegisterGameTypes);
        owie::Runtime::SetAssetDirectories(OWIE_CONTENT_DIR, OWIE_GENERATED_DIR "/sounds");
        owie::Prefs().Open("", nullptr);
        owie::Screen::SetSize(720, 1280, 320);
        owie::Input::Reset();
        // Process id and test name together give tests separate folders, even when several
        // processes run at once.
        dir_ = std::filesystem::temp_directory_path() /
               ("owie-game-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        runtime = std::make_unique<owie::Runtime>(world);
        runtime->AddInput([this] {
            // The queue is moved out before it runs, so a function that feeds more input adds it
            // for the next frame and does not disturb this loop. A moved-from vector has no
            // promised content, hence the clear.
            auto now = std::move(feed_);
            feed_.clear();
            for (auto& f : now) f();
        });
    }
    void TearDown() override {
        // Goes first, because its input callback captures this fixture and uses feed_, which is
        // destroyed before runtime in member order.
        runtime.reset();
        std::filesystem::remove_all(dir_);
    }

    // Writes the scenes (name -> JSON) with a build list in the given order and loads the first.
    void Scenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
        // Builds the quoted list for build.json; the order given becomes the scene's position in
        // the build, and the list must hold at least one scene.
        std::string list;
        for (const auto& [name, text] : scenes) {
            std::ofstream(dir_ / (name + ".json")) << text;
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        }
        std::ofstream(dir_ / "build.json") << "{\"scenes\": [" + list + "]}";
        auto& sm = owie::SceneManager::Get();
        std::string error;
        ASSERT_TRUE(sm.Configure(dir_.string(), &error)) << error;
        ASSERT_TRUE(sm.LoadNow(scenes.front().first, &error)) << error;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest whole frame, so 1.3 s is 78 frames even if the product
    // falls just below 78.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    void Feed(std::function<void()> f) { feed_.push_back(std::move(f)); }
    // Queues the press and runs the frame that handles it, so the caller can check the result at
    // once.
    void Press(owie::Vec2 p) {
        Feed([p] { owie::Input::PressPointer(p); });
        Frames(1);
    }
    void Move(owie::Vec2 p) {
        Feed([p] { owie::Input::MovePointer(p); });
        Frames(1);
    }
    void Release(owie::Vec2 p) {
        Feed([p] { owie::Input::ReleasePointer(p); });
        Frames(1);
    }
    void Back() {
        Feed([] { owie::Input::PressBack(); });
        Frames(1);
    }

    owie::World world;
    std::unique_ptr<owie::Runtime> runtime;

private:
    std::filesystem::path dir_;
    std::vector<std::function<void()>> feed_;
};

}  // namespace game::test
