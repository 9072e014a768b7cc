/*
 * Drives the headless player from its first scene to the main menu and checks what reaches the
 * preference file, then tests the resolution and slot-string helpers by table. The fixture
 * supplies a fresh file path and the options that point the player at it. A player is started,
 * stepped with Frame or Run, and finished; in the storage tests a separate PreferenceStore then
 * opens the same path, so the checks see what was saved and not what was still in memory. Game
 * state outlives a player within the process, so it is reset before a new start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/IntroLoading.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // The process id in the name keeps test programs that run side by side from sharing a
        // file.
        prefsPath =
            fs::temp_directory_path() / ("owie-startup-" + std::to_string(::getpid()) + ".json");
        // A file left by an earlier test would count as an earlier start; remove does nothing when
        // there is none.
        fs::remove(prefsPath);
        owie::Screen::SetSize(720, 1280, 320);
    }
    void TearDown() override { fs::remove(prefsPath); }

    owie::Options HeadlessOptions() {
        owie::Options o;
        o.headless = true;
        o.prefsPath = prefsPath.string();
        o.seed = 1;
        return o;
    }

    fs::path prefsPath;
};

TEST_F(StartupTest, FirstRunGoesThroughSplashToMainMenuAndStoresItsKeys) {
    // Captured before the player starts, so that warnings from Start, the frames and Finish all
    // reach the counts below.
    owie::LogCapture log;
    owie::Player player;
    std::string error;
    ASSERT_TRUE(player.Start(HeadlessOptions(), &error)) << error;
    auto& scenes = owie::SceneManager::Get();
    EXPECT_EQ(scenes.ActiveScene().name, "Intro");
    double splashAt = -1, menuAt = -1;
    // 400 frames are about 6.7 s at 60 frames a second, roughly twice what the splash needs. A
    // start that gets stuck leaves the -1 markers in place and fails the asserts instead of
    // looping forever.
    for (int i = 0; i < 400 && menuAt < 0; ++i) {
        player.Frame();
        if (splashAt < 0 && scenes.ActiveScene().name == "Splash")
            splashAt = owie::Time::GameTime();
        if (scenes.ActiveScene().name == "MainScene") menuAt = owie::Time::GameTime();
    }
    ASSERT_GT(splashAt, 0);
    ASSERT_GT(menuAt, 0);
    // 61 progress steps of 0.05 s: the splash's first step runs on its first frame.
    EXPECT_NEAR(menuAt - splashAt, 61 * 0.05 + 1.0 / 60, 1e-6);
    EXPECT_EQ(scenes.ActiveScene().buildIndex, 1);
    EXPECT_TRUE(SoundManager::IsSoundPlaying("Music"));
    EXPECT_EQ(GlobalVariables::characterPrefs,
              (std::vector<std::string>{"djak", "prvak", "uci", "skolu"}));
    ASSERT_TRUE(player.Finish(&error)) << error;
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(owie::LogLevel::Error), 0) << log.Dump();

    // Opened after Finish, this store has nothing but the file to go by, so the values were really
    // written.
    owie::PreferenceStore stored;
    ASSERT_TRUE(stored.Open(prefsPath.string(), &error)) << error;
    EXPECT_EQ(stored.GetInt("appStartedNumber"), 1);
    EXPECT_EQ(stored.GetString("Deca"), "djak,prvak,uci,skolu");
    EXPECT_EQ(stored.GetInt("SoundOn"), 1);
    EXPECT_EQ(stored.GetInt("MusicOn"), 1);
}

TEST_F(StartupTest, SecondRunCountsAnotherStartAndKeepsStoredSlots) {
    for (int run = 1; run <= 2; ++run) {
        // Clears the game's state in memory while the file stays, so the second pass behaves like
        // a new launch with stored preferences.
        ResetGameState();
        owie::Player player;
        std::string error;
        auto options = HeadlessOptions();
        // 300 frames are 5 s, enough to get through a splash of about 3 s.
        options.frames = 300;
        ASSERT_TRUE(player.Start(options, &error)) << error;
        // Set after Start, so the list is already in the live store when the frames run; the game
        // must keep it and not put the default list over it.
        if (run == 2) owie::Prefs().SetString("Deca", "tavun,prvak,uci,skolu");
        EXPECT_EQ(player.Run(), 0);
    }
    owie::PreferenceStore stored;
    std::string error;
    ASSERT_TRUE(stored.Open(prefsPath.string(), &error)) << error;
    EXPECT_EQ(stored.GetInt("appStartedNumber"), 2);
    EXPECT_EQ(stored.GetString("Deca"), "tavun,prvak,uci,skolu");
}

TEST_F(StartupTest, StartCountStopsAtTheLargestInt) {
    // Pairs of stored count and count expected after one start: the largest int stays as it is,
    // one below it still goes up by one, and a negative count also rises, from -3 to -2.
    const std::pair<int32_t, int32_t> cases[] = {
        {INT32_MAX, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}, {-3, -2}};
    for (const auto& [before, atSplash] : cases) {
        SCOPED_TRACE(before);
        ResetGameState();
        {
            // The inner scope ends this store before the player opens the same file.
            owie::PreferenceStore seed;
            ASSERT_TRUE(seed.Open(prefsPath.string(), nullptr));
            seed.SetInt("appStartedNumber", before);
            seed.SetInt("alreadyRated", 1);
            ASSERT_TRUE(seed.Save());
        }
        owie::Player player;
        std::string error;
        ASSERT_TRUE(player.Start(HeadlessOptions(), &error)) << error;
        auto& scenes = owie::SceneManager::Get();
        for (int i = 0; i < 400 && scenes.ActiveScene().name != "MainScene"; ++i) player.Frame();
        ASSERT_EQ(scenes.ActiveScene().name, "MainScene");
        EXPECT_EQ(owie::Prefs().GetInt("appStartedNumber"), atSplash);
        ASSERT_TRUE(player.Finish(&error)) << error;
    }
}

TEST_F(StartupTest, APauseWritesPendingProgressAtOnce) {
    const fs::path input = prefsPath.string() + ".input.json";
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // Start is given its path.
    std::ofstream(input) << R"([{"t": 4.0, "type": "pause"}, {"t": 4.5, "type": "resume"}])";
    auto options = HeadlessOptions();
    options.inputFile = input.string();
    owie::Player player;
    std::string error;
    ASSERT_TRUE(player.Start(options, &error)) << error;
    for (int i = 0; i < 400 && owie::Time::GameTime() < 3.95; ++i) player.Frame();
    // A change three frames before the pause: far less than the save delay, even under the
    // sanitizers, so only the pause can write it.
    owie::Prefs().SetInt("SoundOn", 0);
    player.Frame();
    // Still dirty a frame later: the ordinary save has not run, so the check below can credit the
    // pause.
    EXPECT_TRUE(owie::Prefs().Dirty());
    // 12 frames are 0.2 s, which goes past the pause at 4.0 and stays short of the resume at 4.5.
    // The file is read before Finish, so Finish cannot be what wrote the value.
    for (int i = 0; i < 12; ++i) player.Frame();
    owie::PreferenceStore stored;
    ASSERT_TRUE(stored.Open(prefsPath.string(), &error)) << error;
    // The fallback of 1 differs from the expected 0, so a missing key fails as well.
    EXPECT_EQ(stored.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(stored.GetInt("appStartedNumber"), 1);
    ASSERT_TRUE(player.Finish(&error)) << error;
    // TearDown removes just the preference file, so the input file is removed here.
    fs::remove(input);
}

TEST_F(StartupTest, UnwritablePrefsFolderIsAClearError) {
    owie::Player player;
    auto options = HeadlessOptions();
    options.prefsPath = "/nonexistent-folder/prefs.json";
    std::string error;
    EXPECT_FALSE(player.Start(options, &error));
    EXPECT_NE(error.find("/nonexistent-folder/prefs.json"), std::string::npos) << error;
}

TEST(ResolutionTest, FirstMatchingRuleWithStrictComparisons) {
    struct Case {
        int width;
        float aspect;
        int expectWidth;
    };
    // An expected width of 0 means that no rule matched. The pairs sit on both sides of a limit:
    // at aspect 0.5 a width of 900 gives nothing and 901 gives 720, at 0.65 the step is between
    // 850 and 851, at 0.75 between 1000 and 1001. Aspects 0.6, 0.7 and 0.8 match nothing even at
    // width 2000, so the aspect limits are strict too.
    const Case cases[] = {
        {1080, 0.5625f, 720}, {1200, 0.75f, 960}, {900, 0.5f, 0},   {901, 0.5f, 720},
        {2000, 0.6f, 0},      {2000, 0.7f, 0},    {1000, 0.75f, 0}, {1001, 0.75f, 960},
        {851, 0.65f, 800},    {850, 0.65f, 0},    {2000, 0.8f, 0},  {2000, 1.5f, 0},
    };
    for (const Case& c : cases) {
        auto r = IntroLoading::ChooseResolution(c.width, c.aspect);
        EXPECT_EQ(r.width, c.expectWidth) << c.width << " x aspect " << c.aspect;
        EXPECT_EQ(r.height, c.expectWidth ? 1280 : 0);
    }
}

TEST(DecaTest, StoredSlotsAlwaysGiveFourTokens) {
    struct Case {
        const char* stored;
        std::vector<std::string> slots;
    };
    // With fewer than four tokens, missing and empty ones take the default of their position:
    // "tavun,," has three tokens, and slots 1 to 3 become prvak, uci and skolu. With four or more,
    // the first four are taken as they are.
    const Case cases[] = {
        {"djak,prvak,uci,skolu", {"djak", "prvak", "uci", "skolu"}},
        {"tavun,prvak,uci,skolu", {"tavun", "prvak", "uci", "skolu"}},
        {"a,,b,c", {"a", "", "b", "c"}},  // four tokens: an empty one is kept (and locked)
        {"tavun,merkol", {"tavun", "merkol", "uci", "skolu"}},
        {"", {"djak", "prvak", "uci", "skolu"}},
        {"tavun,,", {"tavun", "prvak", "uci", "skolu"}},
        {"tavun,merkol,zibran,lopeja,extra", {"tavun", "merkol", "zibran", "lopeja"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalVariables::SlotsFromDeca(c.stored), c.slots) << c.stored;
}

TEST(DecaTest, SlotUnlockedComparesWithThatSlotsToken) {
    // Slots 0 and 3 hold their unlocking tokens, slots 1 and 2 still hold the defaults. Index 4 is
    // past the last slot and must read as locked, not fail.
    GlobalVariables::characterPrefs = GlobalVariables::SlotsFromDeca("tavun,prvak,uci,lopeja");
    EXPECT_TRUE(GlobalVariables::SlotUnlocked(0));
    EXPECT_FALSE(GlobalVariables::SlotUnlocked(1));
    EXPECT_FALSE(GlobalVariables::SlotUnlocked(2));
    EXPECT_TRUE(GlobalVariables::SlotUnlocked(3));
    EXPECT_FALSE(GlobalVariables::SlotUnlocked(4));
    // The slots are static and this test has no fixture to reset them, so they are put back for
    // the tests that follow.
    GlobalVariables::ResetShared();
}

}  // namespace
}  // namespace game
