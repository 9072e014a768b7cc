/*
 * Runs SdlBackend against SDL's dummy drivers and judges it by what comes out: pixels read back
 * from screenshots, cache counters, captured log lines, pointer state and frame events. The
 * drawing tests build a RenderList, pass it to Draw, save a picture and probe single pixels in
 * game coordinates, where y points up. Cache tests compare counters before and after a change, and
 * draw long runs of frames so that unused entries have time to go. Input tests push hand-made SDL
 * events and pump them one frame at a time, with state carried from step to step. Sound is opened
 * beside the frames, so those tests pump until nothing is pending. Sprite's directory, Input,
 * Screen and the SDL driver variables are shared by the whole process, so set-up and tear-down
 * have to put them right for the next test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace owie {
namespace {

using test::Label;
using test::Near;
using test::Quad;
using test::Rgb;
using test::Styled;

// Green on top, orange below: shows whether art comes out the right way up.
constexpr const char* kTwoToneSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="0" y="0" width="16" height="8" fill="#00ff00"/>)"
    R"(<rect x="0" y="8" width="16" height="8" fill="#ff8000"/></svg>)";

// The same colour twice, as floats and as bytes: 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204.
// Change one and the other has to follow.
constexpr Color kBackground{0.2f, 0.4f, 0.8f, 1};
constexpr Rgb kBackgroundRgb{51, 102, 204};

// A 500 x 800 window, all of it the game's screen.
class SdlBackendTest : public ::testing::Test {
protected:
    // The order counts: the driver variables must be set before SDL starts, and the sprite
    // directory and its files must be there before the backend opens. Input is static, so a button
    // held at the end of one test would otherwise still be held in the next.
    void SetUp() override {
        test::UseDummyDrivers();
        dir.Write("TwoTone.svg", kTwoToneSvg);
        dir.Write("Broken.svg", "this is not a picture");
        Sprite::SetDirectory(dir.Path());
        Input::Reset();
        SdlConfig config;
        // At() and the pointer tests have this height of 800 written into their arithmetic, so the
        // window size can't change alone.
        config.windowWidth = 500;
        config.windowHeight = 800;
        config.hidden = true;
        // Some tests draw hundreds of frames in a row; waiting for a display refresh on each would
        // make them slow.
        config.vsync = false;
        config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
        std::string error;
        ASSERT_TRUE(backend.Open(config, &error)) << error;
        backend.PumpEvents();  // whatever the window sent on opening
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so Close also has to cope with
    // a backend that never opened.
    void TearDown() override {
        backend.Close();
        Sprite::SetDirectory("");
    }

    // The picture goes through a PNG file in the scratch directory, and each call overwrites the
    // last one. A failed save or load is reported but doesn't stop the test, so later pixel checks
    // may then fail as well.
    test::Picture Shot() {
        std::string error, path = dir / "shot.png";
        EXPECT_TRUE(backend.SaveScreenshot(path, &error)) << error;
        test::Picture p;
        EXPECT_TRUE(p.Load(path)) << IMG_GetError();
        return p;
    }
    // Game pixels (y up) to the screenshot's pixels (y down).
    static Rgb At(const test::Picture& p, float x, float y) {
        // The extra 1 is there because rows count from 0: game row 0 is picture row 799 and game
        // row 799 is picture row 0. A y of 800 would give row -1, outside the picture.
        return p.At(static_cast<int>(x), 800 - static_cast<int>(y) - 1);
    }
    // The dark pixels inside a game-pixel rectangle, as a bounding box in game pixels.
    static std::optional<Rect> Ink(const test::Picture& p, Rect box) {
        // Stays empty when no dark pixel is found, which callers check before using the box. Both
        // corners are pixels that hold ink, so the size is one less than the number of pixels
        // covered: a single dark pixel gives a box of size 0.
        std::optional<Rect> ink;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
                Rgb c = At(p, static_cast<float>(x), static_cast<float>(y));
                // Dark means that the three channels add up to at most 384. Black text on white
                // passes, and the paler half of its smoothed edge is left out.
                if (c.r + c.g + c.b > 3 * 128) continue;
                Vec2 v{static_cast<float>(x), static_cast<float>(y)};
                // The first dark pixel starts the box as a single point. Starting from a zero
                // rectangle instead would pull the lower corner to the origin.
                if (!ink) ink = Rect{v, v};
                ink->min = {std::min(ink->min.x, v.x), std::min(ink->min.y, v.y)};
                ink->max = {std::max(ink->max.x, v.x), std::max(ink->max.y, v.y)};
            }
        }
        return ink;
    }

    // Declared before the backend, so it is destroyed after it: the files outlive whatever still
    // reads them.
    test::ScratchDir dir;
    SdlBackend backend;
};

// Everything goes into one list and one frame, with the quads set apart so that each probe sees
// one of them. This also shows that the state of one item, such as a clip or a colour, doesn't
// leak into the next.
TEST_F(SdlBackendTest, DrawsColourArtAndClipsOverTheWholeWindow) {
    RenderList list;
    list.background = kBackground;
    list.items.emplace_back(Quad({{10, 10}, {60, 60}}, {1.5f, 0, 0, 1}));    // saturates
    // Half white over the background is the mean of the two: (51 + 255) / 2 = 153, (102 + 255) / 2
    // = 178.5 and (204 + 255) / 2 = 229.5, hence the expected 153, 179, 230.
    list.items.emplace_back(Quad({{10, 100}, {60, 150}}, {1, 1, 1, 0.5f}));  // blends
    list.items.emplace_back(Quad({{100, 100}, {164, 164}}, {1, 1, 1, 1}, "TwoTone"));
    // The clip cuts the quad at x = 250, so the probe at x = 225 finds magenta and the one at x =
    // 275, still within the quad's corners, finds the background.
    RenderQuad clipped = Quad({{200, 200}, {300, 300}}, {1, 0, 1, 1});
    clipped.clip = Rect{{200, 200}, {250, 300}};
    list.items.emplace_back(clipped);
    list.items.emplace_back(Quad({{-20, 400}, {20, 440}}, {0, 1, 1, 1}));  // half off the left edge
    // Upside down: a flipped copy. A quarter turn: triangles.
    list.items.emplace_back(Quad({{200, 400}, {264, 464}}, {1, 1, 1, 1}, "TwoTone",
                                 {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}));
    // With the texture's axes swapped, top and bottom become left and right. The quad's middle is
    // x = 332, and the probes at 316 and 348 sit on either side of it.
    list.items.emplace_back(Quad({{300, 100}, {364, 164}}, {1, 1, 1, 1}, "TwoTone",
                                 {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}));
    // The slanted side runs along x + y = 260. The probe at (20, 210) adds up to 230 and is
    // inside; (50, 240) adds up to 290 and is outside, though within the triangle's bounding box,
    // so a filled rectangle would be caught.
    RenderQuad triangle;
    triangle.color = {0, 1.5f, 0, 1};
    triangle.vertices = {{{10, 200}, {0, 0}}, {{60, 200}, {0, 0}}, {{10, 250}, {0, 0}}};
    list.items.emplace_back(triangle);
    backend.Draw(list);
    test::Picture p = Shot();
    // The probes below index the picture by these sizes, so a picture of another size has to end
    // the test here.
    ASSERT_EQ(p.width, 500);
    ASSERT_EQ(p.height, 800);

    struct Case {
        const char* what;
        Vec2 at;
        Rgb expected;
    };
    // The last two probes lie near opposite corners of the window: bars left beside the game's
    // picture would show there instead of the background. The tolerance of 3 per channel leaves
    // room for rounding in blending and scaling.
    for (Case c : {
             Case{"background", {300, 700}, kBackgroundRgb},
             Case{"red quad", {35, 35}, {255, 0, 0}},
             Case{"half white over background", {35, 125}, {153, 179, 230}},
             Case{"art, upper half", {132, 150}, {0, 255, 0}},
             Case{"art, lower half", {132, 112}, {255, 128, 0}},
             Case{"flipped art, upper half", {232, 450}, {255, 128, 0}},
             Case{"flipped art, lower half", {232, 414}, {0, 255, 0}},
             Case{"turned art, left half", {316, 132}, {0, 255, 0}},
             Case{"turned art, right half", {348, 132}, {255, 128, 0}},
             Case{"inside the triangle", {20, 210}, {0, 255, 0}},
             Case{"beside the triangle", {50, 240}, kBackgroundRgb},
             Case{"inside the clip", {225, 250}, {255, 0, 255}},
             Case{"outside the clip", {275, 250}, kBackgroundRgb},
             Case{"quad on screen up to the edge", {1, 420}, {0, 255, 255}},
             Case{"the left edge's corner", {1, 10}, kBackgroundRgb},
             Case{"the right edge's corner", {498, 790}, kBackgroundRgb},
         }) {
        Rgb got = At(p, c.at.x, c.at.y);
        EXPECT_TRUE(Near(got, c.expected, 3))
            << c.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

// Glyph shapes depend on the font, so nothing here compares exact pixels. The checks use where the
// ink lies, how far it reaches and how much of each colour there is.
TEST_F(SdlBackendTest, TextIsPlacedByAlignmentWrapsInItsBoxAndKeepsRunColours) {
    Rect box{{20, 300}, {440, 540}};  // 420 x 240
    struct Case {
        const char* alignment;
        int column, row;  // thirds of the box the ink is centred in; row 0 is the top
    };
    // The two middle and four corner positions tell both axes apart: a swapped or flipped axis
    // would send upperRight or lowerLeft to the wrong corner.
    for (Case c : {Case{"upperLeft", 0, 0}, Case{"middleCenter", 1, 1}, Case{"lowerRight", 2, 2},
                   Case{"upperRight", 2, 0}, Case{"lowerLeft", 0, 2}}) {
        RenderList list;
        list.background = {1, 1, 1, 1};
        list.items.emplace_back(Label({Styled("Hi")}, box, 40, {0, 0, 0, 1}, c.alignment));
        backend.Draw(list);
        auto ink = Ink(Shot(), box);
        ASSERT_TRUE(ink) << c.alignment << ": no text drawn";
        // Measured from the box's lower left corner, so that dividing by a third of the box, 140
        // across and 80 up, gives a cell from 0 to 2.
        Vec2 centre = ink->Center() - box.min;
        EXPECT_EQ(static_cast<int>(centre.x / 140), c.column) << c.alignment;
        // Rows are numbered from the top while y grows upwards. Ink centred 200 above the box's
        // bottom gives 200 / 80 = 2, and 2 - 2 is row 0, the top.
        EXPECT_EQ(2 - static_cast<int>(centre.y / 80), c.row) << c.alignment;
    }

    RenderList list;
    list.background = {1, 1, 1, 1};
    Rect narrow{{20, 100}, {180, 540}};
    list.items.emplace_back(
        Label({Styled("one two three four five six")}, narrow, 40, {0, 0, 0, 1}, "upperLeft"));
    backend.Draw(list);
    // Looks over the whole window rather than the narrow box; ink that ran out of the box would
    // otherwise be missed.
    auto ink = Ink(Shot(), {{0, 0}, {500, 800}});
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->max.x, narrow.max.x) << "a line ran out of its box";
    // One line of this text is about 40 pixels high, so ink reaching over more than 120 pixels
    // must come from several lines.
    EXPECT_GT(ink->Size().y, 3 * 40) << "six words in 160 pixels take more than three lines";

    // The label's own colour is black, so red and blue can come only from the runs. The list keeps
    // its white background from above.
    list.items = {Label({Styled("Red", Color{1, 0, 0, 1}), Styled(" Blue", Color{0, 0, 1, 1})}, box,
                        60, {0, 0, 0, 1}, "middleCenter")};
    backend.Draw(list);
    test::Picture p = Shot();
    int red = 0, blue = 0;
    for (int y = 300; y < 540; ++y) {
        for (int x = 20; x < 440; ++x) {
            Rgb c = At(p, static_cast<float>(x), static_cast<float>(y));
            // Each comparison adds 0 or 1. The narrow limits leave out edge pixels blended with
            // the white background, where the other channels are high.
            red += c.r > 200 && c.g < 60 && c.b < 60;
            blue += c.b > 200 && c.r < 60 && c.g < 60;
        }
    }
    // Fifty pixels is far below what a word of this size covers; it asks only that the colour is
    // there.
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
}

TEST_F(SdlBackendTest, ArtThatCannotBeShownIsACheckerWithOneWarningPerSprite) {
    for (const char* sprite : {"NoSuchArt", "Broken"}) {
        // A new capture for each sprite, so the count of 1 is per sprite and not for both
        // together.
        LogCapture log;
        RenderList list;
        RenderQuad q = Quad({{100, 100}, {164, 164}}, {1, 1, 1, 1}, sprite);
        q.objectPath = "Canvas/Lost";
        list.items.emplace_back(q);
        // Drawn three times because a warning given on every frame would count 3.
        for (int frame = 0; frame < 3; ++frame) backend.Draw(list);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << sprite << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(sprite)) << log.Dump();
        EXPECT_TRUE(log.Contains("Canvas/Lost")) << log.Dump();
        // 4 x 4 cells of 16 pixels, magenta in the top-left corner.
        test::Picture p = Shot();
        // The 64-pixel quad has its top-left cell at x 100 to 116 and y 148 to 164, with its
        // centre at (108, 156). One cell to the right is white, and one down from there is magenta
        // again.
        EXPECT_TRUE(Near(At(p, 108, 156), {255, 0, 255}, 3)) << sprite;
        EXPECT_TRUE(Near(At(p, 124, 156), {255, 255, 255}, 3)) << sprite;
        EXPECT_TRUE(Near(At(p, 124, 140), {255, 0, 255}, 3)) << sprite;
    }
}

TEST_F(SdlBackendTest, ArtIsRasterisedOncePerScaleStepAndItsLargestKeptWhileUnusedTextGoes) {
    RenderList list;
    list.items.emplace_back(Quad({{0, 0}, {64, 64}}, {1, 1, 1, 1}, "TwoTone"));
    list.items.emplace_back(Label({Styled("Score "), Styled("12", std::nullopt, true)},
                                  {{0, 100}, {400, 200}}, 40, {0, 0, 0, 1}, "middleCenter"));
    backend.Draw(list);
    // These are running counts, so this first frame is checked against totals and the steps below
    // against differences.
    SdlCacheStats first = backend.CacheStats();
    EXPECT_EQ(first.spritesRasterised, 1);
    EXPECT_EQ(first.textLayouts, 1);
    EXPECT_GE(first.textsRasterised, 2) << "a regular and a bold piece";

    // Both references point into the list's own storage. The steps change the items in place;
    // adding or removing one could leave the references dangling.
    auto& quad = std::get<RenderQuad>(list.items[0]);
    auto& label = std::get<RenderText>(list.items[1]);
    // Gives back a function that sets the size when it is called, so that the table can hold
    // changes to be made later. Only pixelSize changes, not the quad's corners.
    auto size = [&](float w, float h) { return [&quad, w, h] { quad.pixelSize = {w, h}; }; };
    // The steps build on each other: each starts from the cache and the list as the step before
    // left them, so their order is part of what is tested.
    struct Step {
        const char* change;
        std::function<void()> apply;
        int newSprites, newTexts;
    };
    // The art is 16 x 16, so 64 pixels is 4 times its size.
    std::vector<Step> steps = {
        {"nothing", [] {}, 0, 0},
        {"fade and tint",
         [&] {
             // Colour has to stay out of what identifies a cached picture or text. A fade changes
             // it on every frame and would otherwise rasterise on every frame.
             label.color = {0.5f, 0, 0, 0.3f};
             quad.color.a = 0.5f;
         },
         0, 0},
        {"a little smaller", size(63.5f, 62), 0, 0},
        {"half as large: the larger texture shrinks", size(32, 32), 0, 0},
        {"stretched within the texture", size(64, 20), 0, 0},
        {"a little larger", size(65, 64), 1, 0},
        {"back to the first size", size(64, 64), 0, 0},
        {"a quarter: the largest shrinks", size(16, 16), 0, 0},
        {"different words", [&] { label.runs[1].text = "13"; }, 0, 2},
    };
    for (const Step& s : steps) {
        SdlCacheStats before = backend.CacheStats();
        s.apply();
        // Three frames per step: work repeated on each frame would show as three times the
        // expected number.
        for (int frame = 0; frame < 3; ++frame) backend.Draw(list);
        SdlCacheStats after = backend.CacheStats();
        EXPECT_EQ(after.spritesRasterised - before.spritesRasterised, s.newSprites) << s.change;
        EXPECT_EQ(after.textsRasterised - before.textsRasterised, s.newTexts) << s.change;
    }

    RenderList empty;
    // Long enough without use for the cache to let go of the text layout and the 64-pixel texture;
    // the one made for 65 pixels stays.
    for (int frame = 0; frame < 200; ++frame) backend.Draw(empty);
    SdlCacheStats idle = backend.CacheStats();
    EXPECT_EQ(idle.spriteTextures, 1) << "the largest texture stays, the smaller one goes";
    EXPECT_EQ(idle.textLayouts, 0);
    // Each of these sizes is at most 65, so the kept texture can serve them all by shrinking, and
    // the count must not move.
    for (float side : {8.0f, 32.0f, 64.0f, 65.0f}) {
        size(side, side)();
        backend.Draw(list);
    }
    EXPECT_EQ(backend.CacheStats().spritesRasterised, idle.spritesRasterised);
}

// A scene's first frame: many pieces of art new at once are decoded side by side.
// The first frame's art is rasterised while the window opens: the first frame draws it, right
// way up, without rasterising it again, and missing art still warns once.
TEST_F(SdlBackendTest, TheFirstFramesArtIsReadyWhenTheWindowOpens) {
    // The fixture has already opened the backend without a first frame, so it is closed here and
    // opened again with one.
    backend.Close();
    LogCapture log;
    RenderList list;
    list.items.emplace_back(Quad({{100, 100}, {164, 164}}, {1, 1, 1, 1}, "TwoTone"));
    list.items.emplace_back(Quad({{200, 100}, {264, 164}}, {1, 1, 1, 1}, "NoSuchArt"));
    SdlConfig config;
    config.windowWidth = 500;
    config.windowHeight = 800;
    config.hidden = true;
    config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
    int asked = 0;
    // Called while the window opens. It hands over a copy of the list and counts its calls, so
    // that asking for the first scene twice would be noticed.
    config.firstFrame = [&](RenderList& first, std::string*) {
        ++asked;
        first = list;
        return true;
    };
    std::string error;
    ASSERT_TRUE(backend.Open(config, &error)) << error;
    EXPECT_EQ(asked, 1);
    // Read before anything is drawn, so the one picture must come from the opening itself. The
    // missing art counts as none.
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 1);
    // The scene's plan lists the same art as it rests: the early picture must already do.
    list.upcoming = {{"TwoTone", {64, 64}, "Canvas/Card"}};
    list.upcomingVersion = 1;
    // The pauses give any work done beside the frames time to finish, so that a second copy of the
    // card, made late, would still be counted.
    for (int frame = 0; frame < 50; ++frame) {
        backend.Draw(list);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 1) << "drawn from the early picture";
    // The missing sprite is met during the opening and again on fifty frames, all under this one
    // capture, and may warn only once in total.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    test::Picture p = Shot();
    // The card spans y 100 to 164 with its middle at 132, so 156 lies in the green half and 108 in
    // the orange one.
    EXPECT_TRUE(Near(At(p, 132, 156), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(p, 132, 108), {255, 128, 0}, 3));
    EXPECT_TRUE(Near(At(p, 204, 156), {255, 0, 255}, 3)) << "the checker";

    // A first scene that cannot load stops the opening with its reason.
    backend.Close();
    // Failure is a false return with the reason written through the pointer; that text has to
    // reach the caller of Open unchanged.
    config.firstFrame = [](RenderList&, std::string* why) {
        *why = "Unknown scene 'Hospital'";
        return false;
    };
    EXPECT_FALSE(backend.Open(config, &error));
    // A failed opening must not leave a half-open backend behind.
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_EQ(error, "Unknown scene 'Hospital'");
}

// Several pictures are new in the same frame here, so results could be mixed up between sprites or
// sizes. Colours, proportions and sizes differ to make such a mix-up show.
TEST_F(SdlBackendTest, ArtNewInOneFrameIsAllDrawnRightAndBrokenArtStillWarnsOnce) {
    dir.Write(
        "Blue.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
        R"(<rect width="10" height="20" fill="#0000ff"/></svg>)");
    LogCapture log;
    RenderList list;
    list.background = {1, 1, 1, 1};
    list.items.emplace_back(Quad({{0, 0}, {64, 64}}, {1, 1, 1, 1}, "TwoTone"));
    // The same sprite as above at a quarter of its size, small enough to need a texture of its
    // own.
    list.items.emplace_back(Quad({{100, 0}, {116, 16}}, {1, 1, 1, 1}, "TwoTone"));
    list.items.emplace_back(Quad({{200, 0}, {230, 60}}, {1, 1, 1, 1}, "Blue"));
    list.items.emplace_back(Quad({{300, 0}, {364, 64}}, {1, 1, 1, 1}, "Broken"));
    list.items.emplace_back(Quad({{300, 100}, {364, 164}}, {1, 1, 1, 1}, "NoSuchArt"));
    for (int frame = 0; frame < 3; ++frame) backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 3) << "two sizes of one, one of the other";
    // One warning for the broken file and one for the missing one; the three frames add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.Dump();
    test::Picture p = Shot();
    struct Case {
        const char* what;
        Vec2 at;
        Rgb expected;
    };
    // Each checker is probed in the middle of its top-left cell: for the quad from (300, 0) to
    // (364, 64) that cell spans x 300 to 316 and y 48 to 64, with its centre at (308, 56).
    for (Case c : {Case{"large two-tone, top", {32, 50}, {0, 255, 0}},
                   Case{"large two-tone, bottom", {32, 14}, {255, 128, 0}},
                   Case{"small two-tone, top", {108, 13}, {0, 255, 0}},
                   Case{"small two-tone, bottom", {108, 3}, {255, 128, 0}},
                   Case{"blue", {215, 30}, {0, 0, 255}},
                   Case{"broken art's checker", {308, 56}, {255, 0, 255}},
                   Case{"missing art's checker", {308, 156}, {255, 0, 255}}}) {
        Rgb got = At(p, c.at.x, c.at.y);
        EXPECT_TRUE(Near(got, c.expected, 3))
            << c.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

// A loading cover waiting above the screen, or a picture its mask hides: nothing to rasterise
// or keep until it comes into view.
TEST_F(SdlBackendTest, ArtOutOfViewIsNotMadeUntilItComesIn) {
    RenderList list;
    list.background = {1, 1, 1, 1};
    // The window's top row is 799, so a quad that starts at y = 800 just misses it.
    list.items.emplace_back(Quad({{100, 800}, {164, 864}}, {1, 1, 1, 1}, "TwoTone"));
    RenderQuad masked = Quad({{200, 100}, {264, 164}}, {1, 1, 1, 1}, "TwoTone");
    // The clip starts at x = 300 and the quad ends at 264. They share no pixel, though both lie on
    // the screen.
    masked.clip = Rect{{300, 100}, {400, 200}};
    list.items.emplace_back(masked);
    for (int frame = 0; frame < 3; ++frame) backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 0);
    EXPECT_EQ(backend.CacheStats().spriteTextures, 0);

    // In by one pixel row: made and drawn.
    list.items[0] = Quad({{100, 799}, {164, 863}}, {1, 1, 1, 1}, "TwoTone");
    backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 1);
    // Further down but at the same size, so the texture made for the single visible row has to be
    // the whole picture and serve again.
    list.items[0] = Quad({{100, 700}, {164, 764}}, {1, 1, 1, 1}, "TwoTone");
    backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 1);
    test::Picture p = Shot();
    EXPECT_TRUE(Near(At(p, 132, 756), {0, 255, 0}, 3));
    // Its clip still hides it, so the white background shows where the quad lies.
    EXPECT_TRUE(Near(At(p, 232, 132), {255, 255, 255}, 3)) << "the masked picture";
}

// A popup opening: its art grows from nothing to full size over some frames.
TEST_F(SdlBackendTest, GrowingArtIsRasterisedOnlyAtItsScaleStepsAndShowsSharpAtTheEnd) {
    // Sizes run 1, 4, 7 and so on to 400, which is 134 frames. Rasterising on each would be far
    // above the limit checked below.
    auto grow = [&] {
        for (int side = 1; side <= 400; side += 3) {
            RenderList list;
            float s = static_cast<float>(side);
            list.items.emplace_back(Quad({{0, 0}, {s, s}}, {1, 1, 1, 1}, "TwoTone"));
            backend.Draw(list);
        }
    };
    grow();
    // The fixture's backend has drawn nothing before this, so the total is the cost of the first
    // opening alone.
    int firstTime = backend.CacheStats().spritesRasterised;
    // Steps of a quarter of an octave from 4 to 400 pixels: about 27, where 4-pixel steps made
    // 100.
    EXPECT_GE(firstTime, 20);
    // From 4 to 400 pixels is a factor of 100, or about 6.6 octaves; at four steps each that makes
    // about 27, inside the range of 20 to 30.
    EXPECT_LE(firstTime, 30);
    grow();
    EXPECT_EQ(backend.CacheStats().spritesRasterised, firstTime) << "the second opening is free";
    // The last frame of grow() is exactly 400 pixels, as 1 + 3 x 133 = 400, so this shows the art
    // at its full size with the colours meeting at y = 200.
    test::Picture p = Shot();
    EXPECT_TRUE(Near(At(p, 200, 390), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(p, 200, 10), {255, 128, 0}, 3));
    // The edge between the halves stays within a few pixels: not a blurry small texture.
    int blended = 0;
    // Counts the rows around the middle that are neither clearly green nor clearly orange. The art
    // stretched from its natural 16 pixels would spread each of its pixels over 25 rows and smear
    // the edge far past 3.
    for (int y = 180; y < 220; ++y) {
        Rgb c = At(p, 200, static_cast<float>(y));
        if (!Near(c, {0, 255, 0}, 8) && !Near(c, {255, 128, 0}, 8)) ++blended;
    }
    EXPECT_LE(blended, 3);
}

// One colour all over and not square, so it stands for art that can be kept at its natural size,
// 10 x 20, whatever size it is shown at.
constexpr const char* kBlueSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
    R"(<rect width="10" height="20" fill="#0000ff"/></svg>)";

// Art the scene can show, listed as a popup's card, a side piece and a small copy.
RenderList Upcoming(uint64_t version, std::vector<UpcomingArt> art) {
    // The list has a plan but no items: drawing it shows only the background, and whatever gets
    // rasterised comes from the plan.
    RenderList list;
    list.background = {1, 1, 1, 1};
    list.upcoming = std::move(art);
    list.upcomingVersion = version;
    return list;
}

// Frames go on until the cache has made `pictures`; false when it never does.
bool DrawUntilMade(SdlBackend& backend, RenderList& list, int pictures) {
    // Bounded so that a plan that never finishes fails the test instead of hanging it: 1000 frames
    // with 2 milliseconds between them is at least two seconds.
    for (int frame = 0; frame < 1000; ++frame) {
        // Looks before drawing, so a count already reached costs no frame. The count covers all
        // art the cache has rasterised, not just this list's.
        if (backend.CacheStats().spritesRasterised >= pictures) return true;
        backend.Draw(list);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A popup's art is made while the popup is still hidden, at the size it rests at, so the frame
// that opens it, and its overshoot past full size, rasterise nothing.
TEST_F(SdlBackendTest, PlannedArtIsMadeAheadSoItsFirstFramesOnScreenRasteriseNothing) {
    dir.Write("Blue.svg", kBlueSvg);
    RenderList list = Upcoming(1, {{"TwoTone", {64, 64}, "Canvas/PopUp/Card"},
                                   {"Blue", {30, 60}, "Canvas/PopUp/Side"},
                                   {"TwoTone", {16, 16}, "Canvas/Small"}});
    // Everything after this relies on the three pictures being there, so an unfinished plan ends
    // the test.
    ASSERT_TRUE(DrawUntilMade(backend, list, 3)) << "the plan never finished";
    SdlCacheStats ahead = backend.CacheStats();
    int made = ahead.spritesRasterised;
    EXPECT_EQ(made, 3) << "two sizes of one, one of the other";
    // Not shown yet: the card's two sizes are kept packed, in far fewer bytes than their
    // pixels; the one-colour side piece has its one small texture.
    EXPECT_EQ(ahead.spriteTextures, 1);
    EXPECT_EQ(ahead.spritePacks, 2);
    EXPECT_GT(ahead.spritePackedBytes, 0);
    // The two sizes hold 64 x 64 + 16 x 16 = 4352 pixels of 4 bytes. The limit is a quarter of
    // that, 4352 bytes.
    EXPECT_LT(ahead.spritePackedBytes, (64 * 64 + 16 * 16) * 4 / 4);

    // Plays the popup's opening: the card grows to 64 and overshoots to 69 while the small copy
    // and the side piece stand still. It is used twice, and both times no frame may rasterise
    // anything.
    auto open = [&] {
        for (float side : {4.0f, 20.0f, 40.0f, 64.0f, 69.0f}) {
            list.items.clear();
            list.items.emplace_back(Quad({{0, 0}, {side, side}}, {1, 1, 1, 1}, "TwoTone"));
            list.items.emplace_back(Quad({{100, 0}, {116, 16}}, {1, 1, 1, 1}, "TwoTone"));
            list.items.emplace_back(Quad({{200, 0}, {230, 60}}, {1, 1, 1, 1}, "Blue"));
            backend.Draw(list);
            EXPECT_EQ(backend.CacheStats().spritesRasterised, made) << "shown at " << side;
        }
    };
    open();
    EXPECT_EQ(backend.CacheStats().spriteTextures, 3);
    // At the sizes they rest at, the overshoot to 69 stretching the card's 64.
    EXPECT_EQ(backend.CacheStats().spriteTextureBytes, (64 * 64 + 16 * 16 + 10 * 20) * 4);
    // Closed for a while, the card's textures go and its packs stay; opening again unpacks
    // them.
    RenderList closed = Upcoming(1, list.upcoming);
    // The closed list has the same plan and the same version number, so to the cache the scene
    // goes on and only the popup is out of use.
    for (int frame = 0; frame < 200; ++frame) backend.Draw(closed);
    // The one texture left is the side piece's, which has no pack to come back from.
    EXPECT_EQ(backend.CacheStats().spriteTextures, 1);
    EXPECT_EQ(backend.CacheStats().spritePacks, 2);
    open();
    test::Picture p = Shot();
    struct Case {
        const char* what;
        Vec2 at;
        Rgb expected;
    };
    // The frame in view is the last of open(), with the card at 69 pixels. Its halves meet near y
    // = 34, between the probes at 60 and 8.
    for (Case c :
         {Case{"card, top", {34, 60}, {0, 255, 0}}, Case{"card, bottom", {34, 8}, {255, 128, 0}},
          Case{"small copy, top", {108, 13}, {0, 255, 0}},
          Case{"small copy, bottom", {108, 3}, {255, 128, 0}},
          Case{"side piece", {215, 30}, {0, 0, 255}}}) {
        Rgb got = At(p, c.at.x, c.at.y);
        EXPECT_TRUE(Near(got, c.expected, 3))
            << c.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

// A scene's first frame shows much of what was just planned: what the planners have begun
// is taken over or waited for, never made twice, and broken art still warns once.
TEST_F(SdlBackendTest, ArtWantedWhileItIsPlannedIsMadeOnceAndDrawnRight) {
    LogCapture log;
    std::vector<UpcomingArt> art;
    RenderList shown;
    // Eight files with the same picture under different names: they count as eight pieces of art,
    // so no piece can borrow another's texture.
    for (int i = 0; i < 8; ++i) {
        std::string name = "Piece" + std::to_string(i);
        dir.Write(name + ".svg", kTwoToneSvg);
        float x = static_cast<float>(i) * 50;
        art.push_back({name, {40, 40}, "Canvas/" + name});
        shown.items.emplace_back(Quad({{x, 0}, {x + 40, 40}}, {1, 1, 1, 1}, name));
    }
    // Planned but not among the items shown, so its one warning has to come from the planning.
    art.push_back({"Broken", {40, 40}, "Canvas/Broken"});
    RenderList list = Upcoming(1, art);
    list.items = shown.items;
    // One call brings both the plan and the quads that need it, so the art is wanted on screen at
    // the moment its planning begins. All eight pieces must be right in this very frame.
    backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 8);
    test::Picture p = Shot();
    for (int i = 0; i < 8; ++i) {
        // The middle column of the piece. Its halves meet at y = 20, and the probes at 34 and 6
        // lie well inside each.
        float x = static_cast<float>(i) * 50 + 20;
        EXPECT_TRUE(Near(At(p, x, 34), {0, 255, 0}, 3)) << "piece " << i << ", top";
        EXPECT_TRUE(Near(At(p, x, 6), {255, 128, 0}, 3)) << "piece " << i << ", bottom";
    }
    // A planner that finished late with a copy already made would raise the count during these
    // frames.
    for (int frame = 0; frame < 50; ++frame) backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spritesRasterised, 8) << "nothing made again later";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
}

// A new scene plans anew: the last scene's art goes once unused, but never art still shown,
// planned or not.
TEST_F(SdlBackendTest, ArtOfASceneThatIsGoneGoesButArtInUseStays) {
    // Art is kept for one of two reasons, being in the plan or being in use. The steps take these
    // away one at a time, and a texture or pack may go only when neither is left.
    dir.Write("Blue.svg", kBlueSvg);
    RenderList list =
        Upcoming(1, {{"TwoTone", {64, 64}, "Canvas/Card"}, {"Blue", {30, 60}, "Canvas/Side"}});
    ASSERT_TRUE(DrawUntilMade(backend, list, 2));
    list.items.emplace_back(Quad({{0, 0}, {64, 64}}, {1, 1, 1, 1}, "TwoTone"));
    list.items.emplace_back(Quad({{200, 0}, {230, 60}}, {1, 1, 1, 1}, "Blue"));
    // Both pieces are shown once, so both have been in use before the side piece is dropped.
    backend.Draw(list);

    struct Step {
        const char* change;
        std::vector<UpcomingArt> plan;
        int textures, packs;
    };
    // Only the card stays on screen from here on.
    list.items.pop_back();
    // The expected single texture and single pack are the card's in both steps. In the second step
    // the card is in no plan and is held only by being drawn.
    for (const Step& s : {Step{"the card planned again, the side piece not",
                               {{"TwoTone", {64, 64}, "Canvas/Card"}},
                               1,
                               1},
                          Step{"nothing planned, the card still shown", {}, 1, 1}}) {
        list.upcoming = s.plan;
        // The new number is what marks the plan as a new scene's.
        ++list.upcomingVersion;
        int made = backend.CacheStats().spritesRasterised;
        for (int frame = 0; frame < 200; ++frame) backend.Draw(list);
        EXPECT_EQ(backend.CacheStats().spriteTextures, s.textures) << s.change;
        EXPECT_EQ(backend.CacheStats().spritePacks, s.packs) << s.change;
        // Dropping the card and making it again would leave the same number of textures; this
        // count tells the two apart.
        EXPECT_EQ(backend.CacheStats().spritesRasterised, made) << s.change;
    }
    test::Picture p = Shot();
    EXPECT_TRUE(Near(At(p, 32, 50), {0, 255, 0}, 3));
    EXPECT_TRUE(Near(At(p, 215, 30), {255, 255, 255}, 3)) << "the side piece is gone";
    // Hidden, its texture goes but its pack stays while the scene that showed it lasts; the
    // next scene, which neither plans nor shows it, lets go of both.
    list.items.clear();
    // The version stays as it was, so the scene hasn't changed and the card is only hidden.
    for (int frame = 0; frame < 200; ++frame) backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spriteTextures, 0);
    EXPECT_EQ(backend.CacheStats().spritePacks, 1);
    // The plan was empty already and still is; only the version changes, which starts a new scene
    // and lets the pack go.
    ++list.upcomingVersion;
    for (int frame = 0; frame < 200; ++frame) backend.Draw(list);
    EXPECT_EQ(backend.CacheStats().spriteTextures, 0);
    EXPECT_EQ(backend.CacheStats().spritePacks, 0);
}

// Art of one colour all over fills any size from its one small texture; art with any shape
// in it does not.
TEST_F(SdlBackendTest, OneColourArtFillsAnySizeFromItsNaturalSize) {
    // The two pictures differ only in the rounded corners. Those corners are see-through, so the
    // second one isn't the same all over and can't be stretched from a small texture.
    dir.Write("Plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                           R"(<rect width="16" height="16" fill="#ff0000"/></svg>)");
    dir.Write("Rounded.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                             R"(<rect width="16" height="16" rx="4" fill="#ff0000"/></svg>)");
    struct Case {
        const char* sprite;
        bool flat;
    };
    for (Case c : {Case{"Plain", true}, Case{"Rounded", false}}) {
        // Both cases run on one backend, so the bytes of the first have to be taken off the
        // second.
        SdlCacheStats before = backend.CacheStats();
        RenderList list;
        list.background = {1, 1, 1, 1};
        list.items.emplace_back(Quad({{50, 50}, {350, 650}}, {1, 1, 1, 1}, c.sprite));
        backend.Draw(list);
        int64_t bytes = backend.CacheStats().spriteTextureBytes - before.spriteTextureBytes;
        if (c.flat) {
            EXPECT_EQ(bytes, 16 * 16 * 4) << c.sprite;
        } else {
            // At least the quad's 300 x 600 pixels at 4 bytes, 720000 in all, against 1024 for the
            // plain one. It is a lower limit because sizes go in steps and the texture may be
            // larger.
            EXPECT_GE(bytes, 300 * 600 * 4) << c.sprite;
        }
        test::Picture p = Shot();
        // The centre and three points two pixels inside the edges, to show that the colour reaches
        // the quad's sides without fading.
        for (Vec2 at : {Vec2{200, 350}, Vec2{200, 52}, Vec2{52, 350}, Vec2{348, 350}}) {
            Rgb got = At(p, at.x, at.y);
            EXPECT_TRUE(Near(got, {255, 0, 0}, 3)) << c.sprite << " at " << at.x << "," << at.y;
        }
        // The rounding takes 4 of the 16 units, which is 75 pixels across the 300-pixel quad, so
        // the corner pixel lies well outside the shape and shows the white background.
        Rgb corner = At(p, 50, 50);
        EXPECT_EQ(c.flat, Near(corner, {255, 0, 0}, 3)) << c.sprite << ": a round corner shows";
    }
}

// SDL_Event is a union, so only the part that belongs to the event's type may be filled in. The
// value in which tells a real mouse, 0 here, from the mouse events SDL makes out of touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        // The fields in SDL's order: type, time, window, which, buttons, x, y and the two relative
        // movements.
        e.motion = {type, 0, 0, which, 0, x, y, 0, 0};
    } else {
        e.button.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y pointing down. All
// fingers share one touch device here, so the finger's id alone tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The event's window id stays 0, so these tests count on the backend acting on it without matching
// the id to its own window.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Only the scancode is set; the key symbol and the modifiers stay 0. A test that needs Alt has to
// add it to the result.
SDL_Event Key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

// One frame as the game sees it. BeginFrame has to come first, so that presses and releases of the
// last frame are cleared before the new ones arrive. Pointer and back key end up in Input, while
// quit, pause, resume and sound arrivals are returned.
FrameEvents Frame(SdlBackend& backend, std::vector<SDL_Event> events) {
    Input::BeginFrame();
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    return backend.PumpEvents();
}

// The steps form one sequence: a press stays held until the matching release, and the finger with
// id 7 owns the pointer from its touch until it lifts.
TEST_F(SdlBackendTest, MouseAndFirstFingerAreOnePointerInGamePixelsWithYUp) {
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        Vec2 position;
        bool down, held, up;
    };
    // Window (x, y) is game (x, 800 - y); fingers are fractions of the 500 x 800 window.
    std::vector<Step> steps = {
        {"move", {Mouse(SDL_MOUSEMOTION, 225, 400)}, {225, 400}, false, false, false},
        {"press", {Mouse(SDL_MOUSEBUTTONDOWN, 0, 800)}, {0, 0}, true, true, false},
        {"drag out of the window",
         {Mouse(SDL_MOUSEMOTION, -20, 700)},
         {-20, 100},
         false,
         true,
         false},
        {"release", {Mouse(SDL_MOUSEBUTTONUP, 500, 0)}, {500, 800}, false, false, true},
        {"finger down", {Finger(SDL_FINGERDOWN, 7, 0.45f, 0.25f)}, {225, 600}, true, true, false},
        {"touch-made mouse events are ignored",
         {Mouse(SDL_MOUSEMOTION, 0, 0, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID)},
         {225, 600},
         false,
         true,
         false},
        {"second finger is ignored",
         {Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f),
          Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)},
         {225, 600},
         false,
         true,
         false},
        {"first finger moves",
         {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)},
         {250, 400},
         false,
         true,
         false},
        {"first finger lifts",
         {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         {250, 400},
         false,
         false,
         true},
    };
    // For the first finger, (0.45, 0.25) of 500 x 800 is window point (225, 200), which is game
    // point (225, 600). Unlike At(), this flip takes no extra 1 off, because it turns over a
    // position and not a pixel row: window y 800 is game y 0.
    for (Step& s : steps) {
        Frame(backend, s.events);
        EXPECT_EQ(Input::PointerPosition(), s.position)
            << s.what << ": at " << Input::PointerPosition().x << "," << Input::PointerPosition().y;
        EXPECT_EQ(Input::PointerDown(), s.down) << s.what;
        EXPECT_EQ(Input::PointerHeld(), s.held) << s.what;
        EXPECT_EQ(Input::PointerUp(), s.up) << s.what;
    }
}

TEST_F(SdlBackendTest, BackKeysQuitAndPauseEachComeOnce) {
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        bool back, quit, paused, resumed;
    };
    std::vector<Step> steps = {
        {"escape", {Key(SDL_SCANCODE_ESCAPE)}, true, false, false, false},
        {"android back", {Key(SDL_SCANCODE_AC_BACK)}, true, false, false, false},
        {"held escape repeating", {Key(SDL_SCANCODE_ESCAPE, true)}, false, false, false, false},
        {"another key", {Key(SDL_SCANCODE_SPACE)}, false, false, false, false},
        {"focus lost and minimised",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)},
         false,
         false,
         true,
         false},
        {"still away", {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false, false, false},
        {"restored and focused",
         {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         false,
         false,
         false,
         true},
        {"focused again", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, false, false, false, false},
        {"away and back in one frame",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         false,
         false,
         false,
         false},
        {"window closed", {Window(SDL_WINDOWEVENT_CLOSE)}, false, true, false, false},
        {"quit", {SDL_Event{SDL_QUIT}}, false, true, false, false},
    };
    // Pause and resume tell of a change between frames, not of single events. Losing focus and
    // being minimised together make one pause, more of the same makes none, and leaving and
    // returning within one frame ends where it began and reports neither.
    for (Step& s : steps) {
        FrameEvents got = Frame(backend, s.events);
        EXPECT_EQ(Input::BackKeyDown(), s.back) << s.what;
        EXPECT_EQ(got.quit, s.quit) << s.what;
        EXPECT_EQ(got.paused, s.paused) << s.what;
        EXPECT_EQ(got.resumed, s.resumed) << s.what;
    }
}

// Finds the backend's window through SDL, which numbers windows from 1 upwards and returns null
// for a number not in use. Gives null when none of the first 63 numbers has a window.
SDL_Window* TheWindow() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
}

TEST_F(SdlBackendTest, ResolutionRequestsLeaveTheFamilysWindowAlone) {
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    for (bool full : {true, false}) {
        Screen::SetResolution(720, 1280, full);
        // Pumps a frame after the request, so that a change put off until then would also be seen.
        backend.PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, 500);
        EXPECT_EQ(h, 800);
        EXPECT_EQ(Screen::Width(), 500) << "the screen is still the window shown";
        EXPECT_EQ(Screen::Height(), 800);
        EXPECT_FALSE(backend.FullScreen());
    }
}

TEST_F(SdlBackendTest, F11AndAltEnterSwitchFullScreenAndThePlaceOutsideIsKept) {
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    // SDL reports the modifier inside the key event, so this is Enter with the left Alt key held.
    SDL_Event altEnter = Key(SDL_SCANCODE_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    struct Step {
        const char* what;
        SDL_Event key;
        bool full;
    };
    // The state carries over: the repeating F11 and the plain Enter both come while full screen is
    // on and have to leave it on.
    for (const Step& s :
         {Step{"F11", Key(SDL_SCANCODE_F11), true}, Step{"F11 again", Key(SDL_SCANCODE_F11), false},
          Step{"Alt+Enter", altEnter, true},
          Step{"held F11 repeating", Key(SDL_SCANCODE_F11, true), true},
          Step{"Enter alone", Key(SDL_SCANCODE_RETURN), true},
          Step{"Alt+Enter again", altEnter, false}}) {
        Frame(backend, {s.key});
        EXPECT_EQ(backend.FullScreen(), s.full) << s.what;
        // Asks SDL as well as the backend, so the backend's own record can't drift from the
        // window. SDL's desktop full screen mode contains this bit too, so either mode passes.
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0, s.full) << s.what;
        WindowPlacement p = backend.Placement();
        EXPECT_EQ(p.fullScreen, s.full) << s.what;
        EXPECT_EQ(p.width, 500) << s.what << ": the size out of full screen";
        EXPECT_EQ(p.height, 800) << s.what;
    }
}

// Pumps frames, first with these events, until no sound device is being opened; true when one
// of them reported a device.
bool SettleAudio(SdlBackend& backend, std::vector<SDL_Event> events = {}) {
    // The events go in with the first frame only; the later frames just wait for the opening to
    // finish.
    bool arrived = Frame(backend, std::move(events)).audioArrived;
    for (int i = 0; i < 2000 && backend.AudioPending(); ++i) {
        SDL_Delay(1);
        // Frame has to stand to the left of the "or": with the two swapped, no more frames would
        // be pumped once a device had arrived.
        arrived = Frame(backend, {}).audioArrived || arrived;
    }
    EXPECT_FALSE(backend.AudioPending());
    return arrived;
}

TEST_F(SdlBackendTest, SoundMissingAtStartIsTriedAgainWhenADeviceAppears) {
    SDL_Event added{};
    added.type = SDL_AUDIODEVICEADDED;
    added.adevice.type = SDL_AUDIODEVICEADDED;
    {
        LogCapture log;
        // SDL picks its sound driver by this variable when sound starts. No driver has this name,
        // so the opening must fail; the last argument replaces the value set by the fixture.
        setenv("SDL_AUDIODRIVER", "no-such-sound", 1);
        backend.StartAudio();
        EXPECT_FALSE(SettleAudio(backend));
        EXPECT_EQ(backend.Audio(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        // Still nothing there: no second warning, nothing arrives.
        EXPECT_FALSE(SettleAudio(backend, {added}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    }
    // From here on a device can be opened, but nothing happens until an event says that one was
    // added.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Event microphone = added;
    // SDL sends the same event for recording devices and marks them with this field.
    microphone.adevice.iscapture = 1;
    EXPECT_FALSE(SettleAudio(backend, {microphone})) << "a microphone plays nothing";
    EXPECT_EQ(backend.Audio(), nullptr);
    EXPECT_TRUE(SettleAudio(backend, {added}));
    EXPECT_NE(backend.Audio(), nullptr);
    EXPECT_FALSE(SettleAudio(backend, {added})) << "one device is enough";
}

// The dummy display is 1024 x 768: a laptop-sized screen.
TEST(SdlBackendWindowTest, OpensAsLargeAsFitsOrWhereItWasLeft) {
    test::UseDummyDrivers();
    SDL_Rect usable{};
    // Video is started just to read the usable area and stopped again, so that each backend below
    // starts it for itself.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    struct Case {
        const char* what;
        std::optional<WindowPlacement> placement;
        int width, height;  // 0: the largest that fits
        bool full;
    };
    const Case cases[] = {
        {"first start", std::nullopt, 0, 0, false},
        {"left small", WindowPlacement{40, 30, 300, 500, false}, 300, 500, false},
        {"left full screen", WindowPlacement{40, 30, 300, 500, true}, 300, 500, true},
        {"left on a screen that is gone", WindowPlacement{5000, 5000, 300, 500, false}, 0, 0,
         false},
        {"left too small to see", WindowPlacement{40, 30, 10, 10, false}, 0, 0, false},
    };
    // A new backend for each case, so no window or placement carries over.
    for (const Case& c : cases) {
        SdlConfig config;
        config.hidden = true;
        config.vsync = false;
        config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
        config.placement = c.placement;
        SdlBackend backend;
        std::string error;
        ASSERT_TRUE(backend.Open(config, &error)) << c.what << ": " << error;
        WindowPlacement p = backend.Placement();
        // Width 0 stands for a placement that is missing or has to be refused; then the window is
        // checked by its limits and its shape.
        if (c.width == 0) {
            EXPECT_LE(p.height, usable.h) << c.what;
            EXPECT_GT(p.height, usable.h * 9 / 10) << c.what << ": as large as fits";
            // Scales the size to a height of 1280, where the width should be 720. At a height of
            // 760, one pixel of width counts for 1280 / 760, about 1.7, so a tolerance of 2 allows
            // for rounding to whole pixels.
            EXPECT_NEAR(p.width * 1280.0 / p.height, 720, 2) << c.what << ": the game's shape";
            EXPECT_GE(p.y, usable.y) << c.what << ": not above the top";
        } else {
            // For the full screen case this is still the size outside full screen. The placement
            // may be read here because the one case without it has width 0.
            EXPECT_EQ(p.width, c.width) << c.what;
            EXPECT_EQ(p.height, c.height) << c.what;
            EXPECT_EQ(p.x, c.placement->x) << c.what;
            EXPECT_EQ(p.y, c.placement->y) << c.what;
        }
        EXPECT_EQ(backend.FullScreen(), c.full) << c.what;
    }
}

// Giving up on a sound card took a tenth of a second inside a frame.
TEST_F(SdlBackendTest, TheSoundDeviceIsOpenedBesideTheFramesAndNoDeviceWarnsOnce) {
    LogCapture log;
    std::promise<void> release;
    // A shared future can be copied, so the opener can hold its own copy of the gate wherever it
    // is kept and run.
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> waitedOut{false};
    // Stands in for a slow sound card: it can't finish until the test lets it. It writes to
    // waitedOut by reference, so the test has to wait for it before returning, which SettleAudio
    // does below.
    backend.StartAudio([gate, &waitedOut](std::string* why) -> std::unique_ptr<SdlAudioDevice> {
        // A synchronous opening would hold the test here until the wait runs out.
        waitedOut = gate.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
        *why = "the card is busy";
        return nullptr;
    });
    backend.StartAudio();  // a second call does not open another
    for (int frame = 0; frame < 3; ++frame) {
        backend.Draw(RenderList{});
        // The opening is still held at the gate, so frames have to go on without a device.
        EXPECT_EQ(backend.Audio(), nullptr);
    }
    release.set_value();
    SettleAudio(backend);
    // If StartAudio had run the opener itself, the gate could not have been released in time and
    // the wait would have ended by timeout.
    EXPECT_FALSE(waitedOut) << "StartAudio waited for the opening";
    EXPECT_EQ(backend.Audio(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("the card is busy")) << log.Dump();

    // SDL's dummy sound driver is a device that opens.
    SdlConfig config;
    config.hidden = true;
    config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
    std::string error;
    // The fixture's backend is opened a second time here, with no Close in between, before sound
    // is tried again with the default opener.
    ASSERT_TRUE(backend.Open(config, &error)) << error;
    backend.StartAudio();
    EXPECT_TRUE(SettleAudio(backend)) << "the device is reported when it is open";
    AudioDevice* device = backend.Audio();
    EXPECT_NE(device, nullptr);
    // Still the one warning from the failed opening: the successful one must add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
}

TEST(SdlBackendNoDisplayTest, OpenFailsWithAHint) {
    test::UseDummyDrivers();
    // Has to come after UseDummyDrivers, so that this value is the one in force when the backend
    // opens.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    SdlBackend backend;
    std::string error;
    SdlConfig config;
    config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
    // These checks don't stop the test, so the drivers are put back below even when one fails.
    EXPECT_FALSE(backend.Open(config, &error));
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    // Environment variables last as long as the process; without this, a test that runs later
    // could find no display.
    test::UseDummyDrivers();
}

}  // namespace
}  // namespace owie
