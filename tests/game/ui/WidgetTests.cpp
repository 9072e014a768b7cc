/*
 * Tests small interface helpers one by one: the list that sizes itself, the frame rate label, the
 * rich text wrappers and the sound switch. Apart from the text wrappers, they run as components in
 * small scenes of the shared fixture, and the checks read the resulting rectangles, labels,
 * sprites and audio sources. The sound tests also follow the switch into the preference store,
 * since the manager's static value, the stored key and the muted sources have to agree.
 */
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/DynamicContentSize.h"
#include "game/Scripts/TemplateScripts/FPS_Counter.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/TemplateScripts/StringLoggingExtensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game::test {
namespace {

using owie::RectTransform;
using owie::Vec2;

class ContentSizeTest : public GameSceneTest {
protected:
    // Builds a list with one child for each size. Every child starts at scale 2, so a scale of 1
    // afterwards shows that the layout reset it.
    RectTransform* Content(bool vertical, std::vector<Vec2> childSizes) {
        std::string children;
        for (size_t i = 0; i < childSizes.size(); ++i) {
            children +=
                std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                R"(", "scale": [2, 2, 1], "components": [{"type": "RectTransform", "sizeDelta": [)" +
                std::to_string(childSizes[i].x) + "," + std::to_string(childSizes[i].y) + "]}]}";
        }
        Scenes({{"List",
                 std::string(
                     R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [300, 500]},
                 {"type": "DynamicContentSize", "itemSpacing": 10, "isVertical": )") +
                     (vertical ? "true" : "false") + "}], \"children\": [" + children + "]}]}]}"}});
        auto* content = world.Find("Content")->GetComponent<RectTransform>();
        // The layout is requested by hand, and a frame runs before the content is returned for
        // checking.
        content->Object().GetComponent<DynamicContentSize>()->SetSizeAndChildern();
        Frames(1);
        return content;
    }
    float ChildY(int i) { return world.Find("Content")->Child(i)->LocalPosition().y; }
    float ChildX(int i) { return world.Find("Content")->Child(i)->LocalPosition().x; }
};

TEST_F(ContentSizeTest, VerticalListTakesTheFirstChildsHeight) {
    // The first child's height of 100 is used for all three, and with a spacing of 10 the step is
    // 110. The content is 3 x 110 plus one more spacing, 340. Positions run down from the top
    // around the middle: 110, 0, -110. The width comes from the content, 300, whatever the child
    // had.
    auto* content = Content(true, {{80, 100}, {50, 30}, {10, 200}});
    EXPECT_NEAR(content->Size().y, 340, 1e-3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ChildY(i), 110.0f - 110.0f * static_cast<float>(i), 1e-3);
        auto* r = world.Find("Content")->Child(i)->GetComponent<RectTransform>();
        EXPECT_NEAR(r->Size().x, 300, 1e-3);
        EXPECT_NEAR(r->Size().y, 100, 1e-3);
        EXPECT_EQ(world.Find("Content")->Child(i)->LocalScale().x, 1);
    }
}

TEST_F(ContentSizeTest, OneChildSitsInTheMiddle) {
    auto* single = Content(true, {{80, 100}});
    // One step of 110 plus the extra spacing of 10.
    EXPECT_NEAR(single->Size().y, 120, 1e-3);
    EXPECT_NEAR(ChildY(0), 0, 1e-3);
}

TEST_F(ContentSizeTest, HorizontalRowRunsFromTheRight) {
    // The first child's width of 50 plus 10 gives a step of 60, so the row is 2 x 60 + 10 = 130
    // wide. The first child sits at +30 and the second at -30, from right to left.
    auto* content = Content(false, {{50, 70}, {90, 70}});
    EXPECT_NEAR(content->Size().x, 130, 1e-3);
    EXPECT_NEAR(ChildX(0), 30, 1e-3);
    EXPECT_NEAR(ChildX(1), -30, 1e-3);
}

TEST_F(ContentSizeTest, NoChildrenChangesNothing) {
    auto* content = Content(true, {});
    // 500 is the height written in the scene, so an empty list keeps its size instead of shrinking
    // to the spacing.
    EXPECT_NEAR(content->Size().y, 500, 1e-3);
}

class FpsTest : public GameSceneTest {};

TEST_F(FpsTest, AveragesSingleFrameRatesAndColoursByThreshold) {
    Scenes({{"Fps", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Res", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Fps", "components": [{"type": "RectTransform"}, {"type": "Text"},
             {"type": "FPS_Counter", "screenresolution": "Canvas/Res"}]}]}]})"}});
    // Changed after the scene is loaded but before its first frame, which is when the resolution
    // label is checked.
    owie::Screen::SetSize(1080, 1920, 320);
    Frames(1);
    auto* res = world.Find("Res")->GetComponent<owie::Text>();
    EXPECT_EQ(res->text, "1080      1920");
    auto* label = world.Find("Fps")->GetComponent<owie::Text>();
    // 31 frames are a little over half a second, long enough for the label to have been refreshed
    // at least once.
    Frames(31);
    EXPECT_EQ(label->text, "60.00 FPS");
    EXPECT_EQ(label->color, (owie::Color{0, 1, 0, 1}));
    struct Case {
        double frameTime;
        owie::Color colour;
    };
    // Frame times exact in binary, so the rates are exact too; two seconds each flush the mix.
    for (Case c : {Case{1.0 / 32, {0, 1, 0, 1}}, Case{1.0 / 16, {1, 235.0f / 255, 4.0f / 255, 1}},
                   Case{1.0 / 8, {1, 0, 0, 1}}}) {
        // Runs 64, 32 and 16 steps for the three cases, at 32, 16 and 8 frames a second. Those
        // rates land in the green, yellow and red bands.
        for (double t = 0; t < 2; t += c.frameTime) world.Step(c.frameTime);
        EXPECT_EQ(label->color, c.colour) << label->text;
    }
    EXPECT_EQ(label->text, "8.00 FPS");
}

TEST(StringLoggingTest, WrapsWithoutEscapingAndNests) {
    using S = StringLoggingExtensions;
    // A colour can be given as an enum value or as free text, and either is placed in the tag as
    // it stands.
    EXPECT_EQ(S::Colored("hi", Colors::red), "<color=red>hi</color>");
    EXPECT_EQ(S::Colored("hi", "#ff0000"), "<color=#ff0000>hi</color>");
    // Empty text still gets its pair of tags.
    EXPECT_EQ(S::Sized("", 20), "<size=20></size>");
    EXPECT_EQ(S::Bold(S::Colored("a<b>", Colors::lightblue)),
              "<b><color=lightblue>a<b></color></b>");
    EXPECT_EQ(S::Italics("x"), "<i>x</i>");
    // ColorName gives a C string, so the text is compared and not the pointer.
    EXPECT_STREQ(ColorName(Colors::aqua), "aqua");
    EXPECT_STREQ(ColorName(Colors::yellow), "yellow");
}

// The main menu's sound button: two images, and a manager with a music source, a click and a
// source one level deeper.
const char* kMenuWithSound = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "menuMusic": "./Music", "buttonClick": "./Click",
      "musicOnImageHolder": null, "musicOffImageHolder": null}],
   "children": [
     {"name": "Music", "components": [{"type": "AudioSource", "clip": "Music", "loop": true}]},
     {"name": "Click", "components": [{"type": "AudioSource", "clip": "ButtonClick"}],
      "children": [{"name": "Deep", "components": [{"type": "AudioSource", "clip": "GlassSound"}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager", "soundButton": "Canvas/SoundButton"}],
   "children": [{"name": "SoundButton", "components": [{"type": "RectTransform"}, {"type": "Image"}],
                 "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})";

class ToggleSoundTest : public GameSceneTest {};

TEST_F(ToggleSoundTest, MutesDirectChildrenStoresTheSwitchSwapsImagesAndRestartsMusic) {
    Scenes({{"Menu", kMenuWithSound}});
    Frames(1);
    auto* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The scene leaves the image holders empty, so distinct sprite names are set here to tell from
    // a name which state the button shows.
    manager->musicOnImageHolder = {"SoundOnButton"};
    manager->musicOnSprite = {"SoundOnIcon"};
    manager->musicOffImageHolder = {"SoundOffButton"};
    manager->musicOffSprite = {"SoundOffIcon"};
    auto* music = world.Find("Music")->GetComponent<owie::AudioSource>();
    auto* deep = world.Find("Deep")->GetComponent<owie::AudioSource>();
    SoundManager::PlaySound("Music");
    Seconds(2);
    // The music must be well past its start, or the restart checked further down could not be told
    // from playing on.
    ASSERT_GT(music->PlaybackTime(), 1.5);

    SoundManager::ToggleSound();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(owie::Prefs().GetInt("SoundOn"), 0);
    EXPECT_TRUE(music->Mute());
    EXPECT_TRUE(music->IsPlaying());  // silent, not stopped
    // Deep is a child of Click and not of the manager, so the switch leaves it alone.
    EXPECT_FALSE(deep->Mute());
    EXPECT_EQ(world.Find("SoundButton")->GetComponent<owie::Image>()->sprite.name,
              "SoundOffButton");
    EXPECT_EQ(world.Find("Icon")->GetComponent<owie::Image>()->sprite.name, "SoundOffIcon");
    // With sound off, PlaySound does not start the source at all, whereas music that was already
    // playing runs on muted.
    SoundManager::PlaySound("ButtonClick");
    EXPECT_FALSE(world.Find("Click")->GetComponent<owie::AudioSource>()->IsPlaying());

    SoundManager::ToggleSound();
    EXPECT_EQ(owie::Prefs().GetInt("SoundOn"), 1);
    EXPECT_FALSE(music->Mute());
    EXPECT_LT(music->PlaybackTime(), 0.1);  // from its beginning
    EXPECT_EQ(world.Find("Icon")->GetComponent<owie::Image>()->sprite.name, "SoundOnIcon");
    // MusicOn may be missing or 1; the sound switch must not have stored another value there.
    EXPECT_FALSE(owie::Prefs().HasKey("MusicOn") && owie::Prefs().GetInt("MusicOn") != 1);
}

TEST_F(ToggleSoundTest, AnOddStoredSwitchMakesTheToggleDoNothing) {
    // Stored before the scene loads, so the manager picks it up when it starts. The toggle acts on
    // 0 and 1; with 7 it leaves both the value and the sources as they are.
    owie::Prefs().SetInt("SoundOn", 7);
    Scenes({{"Menu", kMenuWithSound}});
    Frames(1);
    SoundManager::ToggleSound();
    EXPECT_EQ(SoundManager::soundOn, 7);
    EXPECT_FALSE(world.Find("Music")->GetComponent<owie::AudioSource>()->Mute());
}

}  // namespace
}  // namespace game::test
