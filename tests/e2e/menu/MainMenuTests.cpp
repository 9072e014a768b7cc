/*
 * Plays the menu scenes through scripted touches and checks the sound switch, the scene changes,
 * the cover a loading screen gives, and the size and place of the buttons. ScreenOf turns a scene
 * path into a screen point, and Tap queues a touch there and runs the frames that play it. Waiting
 * means running frames, so the checks depend on frame counts. Paths are looked up in the scene
 * loaded at that moment, so a button's position must be taken after its scene has opened.
 */
#include <gtest/gtest.h>

#include "tests/e2e/HeadlessGame.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real game, headless, played with the finger on the real main menu.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart; tests within one process share the
        // name, so the file is deleted before each start.
        prefs = fs::temp_directory_path() / ("owie-menu-" + std::to_string(::getpid()) + ".json");
        fs::remove(prefs);
        ASSERT_EQ(test::StartAtMainMenu(player, prefs.string()), "");
        for (int i = 0; i < 60; ++i) player.Frame();
    }
    void TearDown() override { fs::remove(prefs); }

    // Projects the object's position through the main camera. A missing object fails the test but
    // yields {0, 0}, so the test runs on instead of dereferencing null.
    owie::Vec2 ScreenOf(const char* path) {
        owie::SceneObject* o = player.GetWorld().Find(path);
        EXPECT_TRUE(o) << "no " << path;
        if (!o) return {};
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(o->Position());
        return {s.x, s.y};
    }
    // The release is due 0.1 s after the press, about 6 frames at 60 a second; running 12 plays
    // both and leaves a few frames for the game to react.
    void Tap(owie::Vec2 at) {
        double t = owie::Time::GameTime();
        player.Script().Add({t, "press", at, true, true});
        player.Script().Add({t + 0.1, "release", at, true, true});
        for (int i = 0; i < 12; ++i) player.Frame();
    }
    // The path must name an existing object that carries an Image.
    std::string SpriteOf(const char* path) {
        return player.GetWorld().Find(path)->GetComponent<owie::Image>()->sprite.name;
    }

    fs::path prefs;
    owie::Player player;
};

TEST_F(MainMenuTest, SoundButtonSwapsItsImagesAndSilencesTheMusic) {
    owie::LogCapture log;
    auto* music = SoundManager::Instance()->menuMusic.Get();
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(SpriteOf("Canvas/SoundButton"), "SoundButtonOn");
    Tap(ScreenOf("Canvas/SoundButton"));
    EXPECT_EQ(SpriteOf("Canvas/SoundButton"), "SoundButtonOff");
    EXPECT_EQ(SpriteOf("Canvas/SoundButton/Icon"), "SoundIconOff");
    EXPECT_TRUE(music->Mute());
    EXPECT_EQ(SoundManager::soundOn, 0);
    Tap(ScreenOf("Canvas/SoundButton"));
    EXPECT_EQ(SpriteOf("Canvas/SoundButton"), "SoundButtonOn");
    EXPECT_FALSE(music->Mute());
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(MainMenuTest, PlayOpensThePatientsAndTheHomeButtonComesBack) {
    Tap(ScreenOf("Canvas/PlayButton"));
    EXPECT_EQ(owie::SceneManager::Get().ActiveScene().name, "CharacterSelect");
    Tap(ScreenOf("Canvas/HomeButton"));
    EXPECT_EQ(owie::SceneManager::Get().ActiveScene().name, "MainScene");
}

// Whatever sits where a finger lands on this screen-wide grid, while a loading screen shows.
std::vector<std::string> WhatTheGridHits(owie::World& world) {
    std::vector<std::string> outside;
    for (float x = 40; x < 720; x += 160) {
        for (float y = 40; y < 1280; y += 200) {
            // Five columns by seven rows, 35 points on a 720 by 1280 screen.
            owie::SceneObject* hit = owie::UiSystem::HitAt(world, {x, y});
            bool loading = false;
            // The hit may be a child deep inside the loading screen, so its ancestors are searched
            // too.
            for (auto* o = hit; o; o = o->Parent())
                loading = loading || o->Name() == "LoadingHolder";
            // A point that hits nothing counts as a gap in the cover, so an empty result means the
            // loading screen caught all the points.
            if (!loading) outside.push_back(hit ? hit->Path() : "nothing");
        }
    }
    return outside;
}

TEST_F(MainMenuTest, TapsWhileTheLoadingScreenMovesReachNothingBeneath) {
    owie::LogCapture log;
    Tap(ScreenOf("Canvas/PlayButton"));
    ASSERT_EQ(owie::SceneManager::Get().ActiveScene().name, "CharacterSelect");
    // A patient chosen: the loading screen arrives for 2 s, then the treatment loads.
    GlobalVariables::playLoadingDepart = true;
    player.GetWorld().Find("Canvas")->GetComponent<MenuManager>()->LoadSceneWithLoading("Level");
    // Taken once and tapped twice below. A tap that got through would lead back to MainScene, and
    // the wait for Level would fail.
    owie::Vec2 home = ScreenOf("Canvas/HomeButton");
    player.Frame();
    EXPECT_EQ(WhatTheGridHits(player.GetWorld()), std::vector<std::string>{}) << "arriving";
    Tap(home);
    // 1 + 12 + 90 frames is about 1.7 s, still inside the 2 s before the treatment loads.
    for (int i = 0; i < 90; ++i) player.Frame();
    EXPECT_EQ(WhatTheGridHits(player.GetWorld()), std::vector<std::string>{}) << "arrived";
    Tap(home);
    // Stops as soon as Level is active, so that the checks below start within its first second.
    for (int i = 0; i < 120 && owie::SceneManager::Get().ActiveScene().name != "Level"; ++i)
        player.Frame();
    ASSERT_EQ(owie::SceneManager::Get().ActiveScene().name, "Level");
    // The treatment's first second is the loading screen leaving; Home and Next wait for it.
    player.Frame();
    EXPECT_EQ(WhatTheGridHits(player.GetWorld()), std::vector<std::string>{}) << "departing";
    Tap(ScreenOf("Canvas/Buttons/HomeButton"));
    for (int i = 0; i < 30; ++i) player.Frame();
    // The press comes after 1 + 12 + 30 = 43 frames, about 0.7 s in, while the loading screen is
    // still leaving.
    Tap(ScreenOf("Canvas/Buttons/NextPatientButton"));
    // Three more seconds give a wrongly accepted tap time to show as a scene change.
    for (int i = 0; i < 60 * 3; ++i) player.Frame();
    EXPECT_EQ(owie::SceneManager::Get().ActiveScene().name, "Level");
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(MainMenuTest, EveryButtonAChildTapsIsBigAndAboveTheWristZone) {
    for (const char* path :
         {"Canvas/PlayButton", "Canvas/SoundButton", "Canvas/RateButton", "Canvas/PrivacyButton"}) {
        auto* rect = player.GetWorld().Find(path)->GetComponent<owie::RectTransform>();
        EXPECT_GE(rect->Size().x, 120) << path;
        EXPECT_GE(rect->Size().y, 120) << path;
        // The lower edge goes through the object's transform and the camera because the limit is a
        // share of screen height: 64 pixels on a 1280-pixel screen.
        owie::Vec3 bottom = owie::Camera::Main()->WorldToScreenPoint(
            player.GetWorld().Find(path)->LocalToWorld().Apply({0, rect->LocalRect().min.y, 0}));
        EXPECT_GT(bottom.y, 0.05f * static_cast<float>(owie::Screen::Height())) << path;
    }
}

}  // namespace
}  // namespace game
