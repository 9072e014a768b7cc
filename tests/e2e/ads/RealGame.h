#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "tests/e2e/HeadlessGame.h"

namespace game::test {

// The real game, headless, with a finger, a preference file of its own and a link opener that
// only records what it was asked to open.
class RealGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::filesystem::temp_directory_path() /
                ("owie-ads-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(prefs);
    }
    void TearDown() override {
        if (player) player->Finish(nullptr);
        player.reset();
        owie::Application::SetUrlOpener(nullptr);
        std::filesystem::remove(prefs);
    }

    // One start of the game, from the splash to the main menu; the previous start quits first.
    void StartGame() {
        if (player) player->Finish(nullptr);
        player = std::make_unique<owie::Player>();
        ASSERT_EQ(StartAtMainMenu(*player, prefs.string()), "");
        owie::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Frames(90);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Frame();
    }
    std::string Scene() const { return owie::SceneManager::Get().ActiveScene().name; }
    owie::SceneObject* Find(const std::string& path) { return player->GetWorld().Find(path); }
    bool Showing(const std::string& path) {
        owie::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    owie::Vec2 ScreenOf(const std::string& path) {
        owie::SceneObject* o = Find(path);
        EXPECT_TRUE(o) << "no " << path;
        if (!o) return {};
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(o->Position());
        return {s.x, s.y};
    }
    // A finger down and up again, a tenth of a second later.
    void TapAt(owie::Vec2 at, int framesAfter = 12) {
        double t = owie::Time::GameTime();
        player->Script().Add({t, "press", at, true, true});
        player->Script().Add({t + 0.1, "release", at, true, true});
        Frames(framesAfter);
    }
    void Tap(const std::string& path, int framesAfter = 12) { TapAt(ScreenOf(path), framesAfter); }
    void Back() {
        player->Script().Add({owie::Time::GameTime(), "back", {}, true, true});
        Frames(1);
    }
    // Answers the grown-ups' gate that is up, key by key, as a grown-up would.
    void AnswerGate(bool rightly) {
        auto* gate = Find("ParentalGate")->GetComponent<owie::ParentalGate>();
        for (int d : gate->Answer()) {
            int key = rightly ? d : (d + 1) % 10;
            Tap("ParentalGate/Card/Keys/Key" + std::to_string(key), 6);
        }
    }

    std::filesystem::path prefs;
    std::unique_ptr<owie::Player> player;
    std::vector<std::string> opened;
};

}  // namespace game::test
