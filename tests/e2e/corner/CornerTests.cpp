/*
 * Drives the grown-ups' corner of the real, headless game by scripted taps and checks what the
 * player would see, what is stored and what the game then does. A test starts the game, opens the
 * corner through the parental gate, taps its rows and buttons by object path, and reads the result
 * back from scene objects, preferences or the sound manager. The preference file lasts for a whole
 * test, so a second StartGame shows what survives a restart. Positions are read once per tap, so
 * frames are run in between to let the screen settle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Menu/CornerTexts.h"
#include "game/Scripts/Menu/GrownUpsCorner.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/ads/RealGame.h"

namespace game {
namespace {

// Ends in a slash so that a child's path can be appended directly.
const std::string kCorner = "GrownUpsCorner/Page/";

// The player is null until a test calls StartGame, so the helpers that look up or tap objects must
// come after it.
class CornerTest : public test::RealGameTest {
protected:
    // A fixed language keeps the expected titles independent of the locale of the machine running
    // the tests.
    void SetUp() override {
        RealGameTest::SetUp();
        CornerTexts::SetLanguage(CornerTexts::Language::English);
    }
    void TearDown() override {
        // The address is set through a static call and not in the test's preference file, so it is
        // cleared here to keep it from reaching the next test in the process.
        owie::Settings::SetString("privacyPolicyUrl", "");
        RealGameTest::TearDown();
    }
    // Asks whether the object exists, not whether it is visible: closing has to remove the corner,
    // as a hidden one would still count as up.
    bool CornerUp() { return Find("GrownUpsCorner") != nullptr; }
    // The shield, the gate answered as a grown-up would, and the corner.
    void OpenCorner() {
        // A failed ASSERT in this helper returns from the helper only; the calling test carries on
        // with its next line.
        Tap("Canvas/PrivacyButton");
        ASSERT_TRUE(owie::ParentalGate::IsOpen());
        AnswerGate(true);
        Frames(2);
        ASSERT_TRUE(CornerUp());
    }
    std::string Words(const std::string& path) {
        owie::SceneObject* o = Find(path);
        auto* text = o ? o->GetComponent<owie::Text>() : nullptr;
        // A missing object or label gives its path in brackets, so a comparison fails with a
        // readable message instead of a crash on null.
        return text ? text->text : "(no " + path + ")";
    }
    std::string SwitchOf(const std::string& row) {
        // Has no null check: the corner must be open and the row must exist.
        return Find(kCorner + "Rows/" + row + "/Switch")->GetComponent<owie::Image>()->sprite.name;
    }
};

// The shield and the drawer's grown-ups' button lead to the corner only past the gate; the
// cross and the back key close it and nothing else.
TEST_F(CornerTest, TheShieldAndTheDrawerOpenTheCornerOnlyThroughTheGate) {
    StartGame();
    Tap("Canvas/PrivacyButton");
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    AnswerGate(false);
    Frames(2);
    EXPECT_FALSE(CornerUp()) << "a wrong answer";
    // A wrong answer leaves the gate resting with no keys to tap; the reset ends that rest so that
    // OpenCorner can answer at once.
    owie::ParentalGate::Reset();
    OpenCorner();
    EXPECT_EQ(Words(kCorner + "Title"), "For grown-ups");
    Tap(kCorner + "CloseButton");
    EXPECT_FALSE(CornerUp());
    OpenCorner();
    Back();
    Frames(2);
    EXPECT_FALSE(CornerUp());
    EXPECT_EQ(Scene(), "MainScene") << "the back key closed the corner and went no further";
    EXPECT_TRUE(opened.empty());

    Tap("Canvas/PlayButton", 30);
    Frames(70);
    auto* carousel = Find("Canvas/Patients/Content/Character0");
    ASSERT_TRUE(carousel);
    Tap("Canvas/Patients/Content/Character0");
    // Gives up after 400 frames without failing by itself; if the level has not come, the taps
    // below report the missing path.
    for (int i = 0; i < 400 && Scene() != "Level"; ++i) Frames(1);
    Frames(70);
    Tap("Canvas/Buttons/SettingsHolder/SettingsButton", 60);
    Tap("Canvas/Buttons/SettingsHolder/Drawer/ParentsButton");
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    AnswerGate(true);
    Frames(2);
    EXPECT_TRUE(CornerUp()) << "from the treatment's drawer";
}

// Each switch flips its setting, its picture and what the game does.
TEST_F(CornerTest, EachSwitchFlipsItsSettingAndItsPicture) {
    StartGame();
    OpenCorner();
    // The key is where the setting is stored and the function reads the state the game uses, so a
    // switch that updates just one of them is caught.
    struct Case {
        const char* row;
        const char* key;
        std::function<bool()> on;
    };
    // Each row starts from whatever state it is in. For Ads, which starts on, the first tap must
    // give CardsOn() false, a stored 0 and the picture CornerSwitchOff. The default of -1 tells a
    // key never written from a stored 0.
    for (const Case& c :
         {Case{"Sound", "SoundOn", [] { return SoundManager::soundOn == 1; }},
          Case{"Music", "MusicOn", [] { return SoundManager::musicOn == 1; }},
          Case{"Ads", owie::ads::HouseAds::kCardsOnKey, [] { return owie::ads::HouseAds::CardsOn(); }},
          Case{"EasyTouch", EasyTouch::kKey, [] { return EasyTouch::On(); }}}) {
        SCOPED_TRACE(c.row);
        bool before = c.on();
        EXPECT_EQ(SwitchOf(c.row), before ? "CornerSwitchOn" : "CornerSwitchOff");
        Tap(kCorner + "Rows/" + c.row);
        EXPECT_EQ(c.on(), !before);
        EXPECT_EQ(owie::Prefs().GetInt(c.key, -1), before ? 0 : 1);
        EXPECT_EQ(SwitchOf(c.row), before ? "CornerSwitchOff" : "CornerSwitchOn");
        // The second tap restores the starting state, which the checks of the defaults after the
        // loop depend on.
        Tap(kCorner + "Rows/" + c.row);
        EXPECT_EQ(c.on(), before);
    }
    EXPECT_FALSE(EasyTouch::On()) << "easy touch starts off";
    EXPECT_TRUE(owie::ads::HouseAds::CardsOn()) << "the ad cards start on";
}

TEST_F(CornerTest, TheMusicSwitchSilencesTheMusicAloneAndKeepsItAcrossAStart) {
    StartGame();
    OpenCorner();
    // Belongs to the first start. After the restart below, the test asks Instance() again instead
    // of using this pointer.
    auto* music = SoundManager::Instance()->menuMusic.Get();
    ASSERT_TRUE(music->IsPlaying());
    Tap(kCorner + "Rows/Music");
    EXPECT_TRUE(music->Mute());
    EXPECT_EQ(SoundManager::soundOn, 1) << "the sounds play on";
    // Off and on again: turning the sound back on must not unmute music that was switched off
    // separately.
    Tap(kCorner + "Rows/Sound");
    Tap(kCorner + "Rows/Sound");
    EXPECT_TRUE(music->Mute()) << "sound back on leaves the music off";
    StartGame();
    EXPECT_EQ(SoundManager::musicOn, 0);
    // A start with the music off may either mute the source or not play it at all, so both pass.
    // The switch must therefore bring back playing and unmuted together, as checked at the end.
    EXPECT_TRUE(SoundManager::Instance()->menuMusic->Mute() ||
                !SoundManager::Instance()->menuMusic->IsPlaying());
    OpenCorner();
    Tap(kCorner + "Rows/Music");
    EXPECT_TRUE(SoundManager::Instance()->menuMusic->IsPlaying());
    EXPECT_FALSE(SoundManager::Instance()->menuMusic->Mute());
}

TEST_F(CornerTest, TheReminderTakesOneOfItsChoices) {
    StartGame();
    OpenCorner();
    auto colour = [this](int minutes) {
        return Find(kCorner + "Reminder/Choices/Minutes" + std::to_string(minutes))
            ->GetComponent<owie::Image>()
            ->color;
    };
    // The default comes back because no key is stored yet; choosing 0 in the loop below does store
    // a 0.
    EXPECT_EQ(owie::Prefs().GetInt("PlayReminderMinutes", -1), -1) << "off until chosen";
    for (int minutes : {30, 15, 45, 0}) {
        SCOPED_TRACE(minutes);
        Tap(kCorner + "Reminder/Choices/Minutes" + std::to_string(minutes));
        EXPECT_EQ(owie::Prefs().GetInt("PlayReminderMinutes"), minutes);
        // Compares green channels without knowing the colours themselves: after choosing 30, the
        // choices 0, 15 and 45 must each differ from it, so exactly one stands out.
        for (int other : {0, 15, 30, 45})
            EXPECT_EQ(colour(other).g == colour(minutes).g, other == minutes) << other;
    }
}

// The page of privacy, version, credits and licences: one line per label, stacked by the
// content's size, longer than the window onto it, starting at its top, and scrolled by a drag.
TEST_F(CornerTest, ThePageScrollsWhateverItsLength) {
    StartGame();
    OpenCorner();
    Frames(3);
    owie::SceneObject* lines = Find(kCorner + "Info/Viewport/Lines");
    ASSERT_TRUE(lines);
    auto* content = lines->GetComponent<owie::RectTransform>();
    auto* view = Find(kCorner + "Info/Viewport")->GetComponent<owie::RectTransform>();
    int n = lines->ChildCount();
    EXPECT_GT(n, 60) << "privacy, credits and both licences";
    // Each line adds 44, with 2 before, between and after the lines: 61 lines would give 124 +
    // 2684 = 2808. New text lines change both sides alike; another line height or spacing fails
    // here.
    EXPECT_FLOAT_EQ(content->Size().y, 2.0f * static_cast<float>(n + 1) + 44.0f * static_cast<float>(n));
    EXPECT_GT(content->Size().y, view->Size().y * 3);
    std::string all;
    // Relies on the children being named Line0 to Line(n-1), which holds while no web address is
    // set. Joining with spaces lets a phrase be found even where it breaks between two labels.
    for (int i = 0; i < n; ++i) all += Words(kCorner + "Info/Viewport/Lines/Line" + std::to_string(i)) + " ";
    for (const char* part : {"<b>Privacy</b>", "only on this", "Owie Clinic 0.1", "MIT licence",
                             "Copyright 2011 The Quicksand Project Authors", "PREAMBLE",
                             "SIL Open Font License 1.1"})
        EXPECT_NE(all.find(part), std::string::npos) << part;
    // The offset that brings the two top edges together: with the window's edge at 200 and the
    // content's at 1404, it would be -1204.
    float top = view->LocalRect().max.y - content->LocalRect().max.y;
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, top) << "the page starts at its top";
    owie::Vec2 at = ScreenOf(kCorner + "Info");
    double t = owie::Time::GameTime();
    // Scripted by hand because TapAt presses and releases at one point. The release comes 0.2
    // seconds in, well within the 30 frames at 60 a second.
    player->Script().Add({t, "press", at, true, true});
    player->Script().Add({t + 0.1, "move", at + owie::Vec2{0, 150}, true, true});
    player->Script().Add({t + 0.2, "release", at + owie::Vec2{0, 150}, true, true});
    Frames(30);
    EXPECT_GT(content->AnchoredPosition().y, top + 100) << "a drag up shows more of it";
}

TEST_F(CornerTest, TheWordsFollowTheSystemsLanguage) {
    using L = CornerTexts::Language;
    // Region and encoding do not matter, and both separators are accepted. Any other language, or
    // none, falls back to English; "french" shows that the language code must match as a whole,
    // not just by its first two letters.
    for (auto [locale, language] :
         {std::pair{"de_DE.UTF-8", L::German}, {"de", L::German}, {"fr_CA", L::French},
          {"fr-FR", L::French}, {"en_GB.UTF-8", L::English}, {"es_ES", L::English},
          {"C", L::English}, {"", L::English}, {"french", L::English}}) {
        EXPECT_EQ(CornerTexts::FromLocale(locale), language) << locale;
    }
    StartGame();
    for (auto [language, title] : {std::pair{L::German, "Für Erwachsene"},
                                   {L::French, "Pour les parents"}, {L::English, "For grown-ups"}}) {
        // Set while the corner is closed, so the title is checked on a corner opened after the
        // change.
        CornerTexts::SetLanguage(language);
        OpenCorner();
        EXPECT_EQ(Words(kCorner + "Title"), title);
        Tap(kCorner + "CloseButton");
    }
}

// A reset asks a second time; "no" changes nothing, "yes" clears the progress (whatever its
// keys) and keeps the grown-ups' settings, and the menu opens afresh.
TEST_F(CornerTest, AResetAsksTwiceAndKeepsTheSettings) {
    StartGame();
    auto& store = owie::Prefs();
    // The first two words differ from those expected after the reset, so a reset that left this
    // key alone would fail.
    store.SetString("Deca", "tavun,merkol,uci,skolu");
    store.SetInt("LevelReward", 4);
    store.SetInt("Coins", 700);
    store.SetString("Stickers", "0,3");
    store.SetInt("alreadyRated", 1);
    OpenCorner();
    // Both settings are moved off their starting values, so that a reset which put the defaults
    // back could not pass for one that kept them.
    Tap(kCorner + "Rows/Music");
    Tap(kCorner + "Reminder/Choices/Minutes30");
    Tap(kCorner + "ResetButton");
    ASSERT_TRUE(Showing(kCorner + "Confirm"));
    Tap(kCorner + "Confirm/Card/No");
    EXPECT_FALSE(Showing(kCorner + "Confirm"));
    EXPECT_EQ(store.GetInt("Coins"), 700);
    // The back key on the second question takes the question back, not the corner.
    Tap(kCorner + "ResetButton");
    Back();
    Frames(2);
    EXPECT_FALSE(Showing(kCorner + "Confirm"));
    EXPECT_TRUE(CornerUp());
    EXPECT_EQ(store.GetInt("Coins"), 700);
    Tap(kCorner + "ResetButton");
    Tap(kCorner + "Confirm/Card/Yes", 30);
    EXPECT_FALSE(CornerUp());
    EXPECT_EQ(Scene(), "MainScene");
    // These keys must be absent, not merely zero; LevelReward and Deca below must instead exist
    // again with their first values.
    for (const char* gone : {"Coins", "Stickers", "VremeQuit"})
        EXPECT_FALSE(store.HasKey(gone)) << gone;
    EXPECT_EQ(store.GetInt("LevelReward", -1), 0) << "the reward cycle as on a first start";
    EXPECT_EQ(store.GetString("Deca"), "djak,prvak,uci,skolu");
    EXPECT_EQ(store.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(store.GetInt("SoundOn", -1), 1);
    EXPECT_EQ(store.GetInt("PlayReminderMinutes"), 30);
    // Kept as well, although the corner did not set it.
    EXPECT_EQ(store.GetInt("alreadyRated"), 1);
}

TEST_F(CornerTest, ThePrivacyPageOnTheWebIsOfferedWhenItHasAnAddress) {
    StartGame();
    OpenCorner();
    Frames(3);
    const std::string web = kCorner + "Info/Viewport/Lines/WebLine";
    EXPECT_FALSE(Showing(web)) << "no address, no link";
    // The baseline count, taken without an address; the link must later add exactly one line to
    // it.
    int without = Find(kCorner + "Info/Viewport/Lines")->ChildCount();
    Tap(kCorner + "CloseButton");
    owie::Settings::SetString("privacyPolicyUrl", "https://owie.example/privacy");
    OpenCorner();
    Frames(3);
    ASSERT_TRUE(Showing(web));
    // Sibling indices start at 0, so 1 is the second line.
    EXPECT_EQ(Find(web)->SiblingIndex(), 1) << "under the privacy heading";
    EXPECT_EQ(Find(kCorner + "Info/Viewport/Lines")->ChildCount(), without + 1);
    Tap(web);
    ASSERT_TRUE(owie::ParentalGate::IsOpen()) << "the link asks again";
    AnswerGate(true);
    // Comparing the whole list also proves that the address was opened once only.
    EXPECT_EQ(opened, std::vector<std::string>{"https://owie.example/privacy"});
}

// A wrong answer's rest is not ended by closing the game: the next start's shield finds the
// gate still resting (its clock up in place of the question), and the corner opens once the
// rest is over.
TEST_F(CornerTest, AGateRestGoesOnAfterARestart) {
    StartGame();
    Tap("Canvas/PrivacyButton");
    AnswerGate(false);
    StartGame();
    // Captures from after the restart, so the message must come from the tap on the shield in this
    // second start.
    owie::LogCapture log;
    Tap("Canvas/PrivacyButton");
    // It shows its emptying clock, and no pad to answer on.
    EXPECT_TRUE(Showing("ParentalGate/Card/Rest"));
    EXPECT_FALSE(Showing("ParentalGate/Card/Keys"));
    EXPECT_TRUE(log.Contains("The parents' gate rests after a wrong answer"));
    EXPECT_GT(owie::ParentalGate::RestLeft(), 20) << "the start's few seconds are off it";
    // Thirty-one seconds at 60 frames a second. There is no Reset here, unlike in the first test,
    // because the rest has to run out by its own clock.
    Frames(31 * 60);
    OpenCorner();
}

}  // namespace
}  // namespace game
