#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlDrawer.h"
#include "platform/core/Input.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace owie {
namespace {

using test::Label;
using test::Quad;
using test::Styled;

constexpr const char* kOpaqueSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
    R"(<rect width="32" height="32" fill="#30a050"/><rect y="16" width="32" height="16" fill="#e0c020"/></svg>)";
// Opaque but for a soft edge all round, as art that fills its box at any size but its own.
constexpr const char* kSoftEdgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
    R"(<rect x="0.1" y="0.1" width="31.8" height="31.8" fill="#4060e0"/></svg>)";
constexpr const char* kRoundSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
    R"(<circle cx="16" cy="16" r="14" fill="#d02070"/></svg>)";

// The window drawn by OpenGL (Mesa's, without a display), the renderer that draws only what
// changed: SDL's software renderer redraws every changed frame whole.
class SdlDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir.Write("Opaque.svg", kOpaqueSvg);
        dir.Write("Round.svg", kRoundSvg);
        dir.Write("SoftEdge.svg", kSoftEdgeSvg);
        Sprite::SetDirectory(dir.Path());
        Input::Reset();
        SdlConfig config;
        config.windowWidth = 300;
        config.windowHeight = 400;
        config.hidden = true;
        config.vsync = false;
        config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
        std::string error;
        if (!backend.Open(config, &error)) GTEST_SKIP() << "no OpenGL without a display: " << error;
        backend.PumpEvents();
    }
    void TearDown() override {
        backend.Close();
        Sprite::SetDirectory("");
    }
    std::vector<uint8_t> Shot() {
        std::string error, path = dir / "shot.png";
        EXPECT_TRUE(backend.SaveScreenshot(path, &error)) << error;
        test::Picture p;
        EXPECT_TRUE(p.Load(path));
        return p.bytes;
    }

    test::ScratchDir dir;
    SdlBackend backend;
};

// A room with a tool that moves, words, and a popup over a shade, at places between pixels.
// (An edge right on a pixel centre is drawn to one side of it by a window and to the other by
// the frame texture: frames drawn from there may differ from frames drawn whole in such rows.)
RenderList Room(float toolX, Color shade, bool popup, const std::string& words) {
    RenderList list;
    list.background = {0.9f, 0.9f, 0.8f, 1};
    list.items.emplace_back(Quad({{0, 0}, {225, 400}}, {1, 1, 1, 1}, "Opaque"));
    list.items.emplace_back(Quad({{20, 300}, {80, 360}}, {1, 1, 1, 1}, "Round"));
    list.items.emplace_back(
        Quad({{80, 200}, {100, 220}}, {1, 1, 1, 1}, "Round"));  // under the card
    list.items.emplace_back(Quad({{toolX, 40.3f}, {toolX + 47.3f, 89.6f}}, {1, 1, 1, 1}, "Opaque"));
    list.items.emplace_back(Quad({{toolX, 100.3f}, {toolX + 20, 120.7f}}, {0.2f, 0.4f, 1, 0.7f}));
    list.items.emplace_back(
        Label({Styled(words)}, {{10, 150}, {200, 190}}, 24, {0, 0, 0, 1}, "left"));
    if (popup) {
        list.items.emplace_back(Quad({{0, 0}, {225, 400}}, shade));
        RenderQuad card = Quad({{40, 120}, {180, 260}}, {1, 1, 1, 1}, "SoftEdge");
        card.clip = Rect{{50, 100}, {170, 250}};
        // Just inside the card's soft lower edge, where what is under it still shows a little.
        list.items.emplace_back(Quad({{60, 120.4f}, {70, 122.4f}}, {0, 0, 1, 1}));
        list.items.emplace_back(card);
    }
    return list;
}

// Frames in an order that takes every path: drawn whole, damage drawn again in the kept
// picture, a popup over kept layers, a change under the popup, nothing new.
std::vector<RenderList> Frames() {
    const Color light{0, 0, 0, 0.3f}, dark{0, 0, 0, 0.5f};
    return {
        Room(100, light, false, "Hello"),
        Room(103.25f, light, false, "Hello"),        // the tool moves
        Room(103.25f, light, false, "Hello there"),  // the words change
        Room(103.25f, light, true, "Hello there"),   // a popup and its shade come
        Room(103.25f, dark, true, "Hello there"),    // the shade darkens
        Room(103.25f, dark, false, "Hello there"),   // the popup goes
        Room(103.25f, dark, true, "Hello there"),    // and comes again
        Room(140, dark, true, "Hello there"),        // the tool moves under it
        Room(140, dark, false, "Hello there"),       // the popup goes
        Room(140, dark, false, "Hello there"),       // nothing changes
        Room(150.6f, light, true, "Hello there"),    // the popup comes as the tool moves
    };
}

TEST_F(SdlDrawingTest, ScreenshotsOfFramesDrawnInPartsMatchTheSameFramesDrawnWhole) {
    const std::vector<RenderList> frames = Frames();
    std::vector<std::vector<uint8_t>> parts;
    for (const RenderList& list : frames) {
        backend.Draw(list);
        parts.push_back(Shot());
    }
    SdlCacheStats stats = backend.CacheStats();
    EXPECT_EQ(stats.framesUnchanged, 1);
    // What stayed was not drawn again, and the background under the room never.
    EXPECT_LT(stats.overdraw, stats.wholeOverdraw * 0.8);

    RenderList blank;
    blank.background = {0, 0, 1, 1};
    for (size_t i = 0; i < frames.size(); ++i) {
        backend.Draw(blank);
        backend.Draw(frames[i]);
        EXPECT_TRUE(Shot() == parts[i]) << "frame " << i << " drawn in parts differs";
    }
}

// The drawer on a window of its own, read back as shown: whatever a frame keeps or leaves out,
// the window must show what drawing every picture of the whole frame straight to it shows.
class SdlDrawerTest : public SdlDrawingTest {
protected:
    void SetUp() override {
        SdlDrawingTest::SetUp();
        if (IsSkipped()) return;
        backend.Close();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        output.window =
            SDL_CreateWindow("drawer", 0, 0, 300, 400, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_TRUE(output.window) << SDL_GetError();
        output.renderer = SDL_CreateRenderer(output.window, -1, SDL_RENDERER_TARGETTEXTURE);
        ASSERT_TRUE(output.renderer) << SDL_GetError();
        output.Refresh();
        for (bool leaveOut : {true, false}) {
            auto text = std::make_unique<TextRenderer>(output.renderer);
            std::string error;
            ASSERT_TRUE(text->LoadFonts(OWIE_GENERATED_DIR "/fonts", &error)) << error;
            (leaveOut ? drawer : everything) =
                std::make_unique<SdlDrawer>(output, std::move(text), leaveOut);
        }
    }
    void TearDown() override {
        drawer.reset();
        everything.reset();
        if (output.renderer) SDL_DestroyRenderer(output.renderer);
        if (output.window) SDL_DestroyWindow(output.window);
        if (TTF_WasInit()) TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SdlDrawingTest::TearDown();
    }
    // The window's pixels: an offscreen window keeps them after it is presented.
    std::vector<uint8_t> Shown() {
        std::vector<uint8_t> pixels(size_t{300} * 400 * 3);
        EXPECT_EQ(SDL_RenderReadPixels(output.renderer, nullptr, SDL_PIXELFORMAT_RGB24,
                                       pixels.data(), 300 * 3),
                  0);
        return pixels;
    }

    SdlOutput output;
    // The drawer under test, and one that draws every picture of every frame whole.
    std::unique_ptr<SdlDrawer> drawer, everything;
};

TEST_F(SdlDrawerTest, TheWindowShowsWhatDrawingEveryPictureOfTheFrameStraightToItShows) {
    const std::vector<RenderList> frames = Frames();
    std::vector<std::vector<uint8_t>> shown;
    for (const RenderList& list : frames) {
        drawer->Draw(list);
        shown.push_back(Shown());
    }
    RenderList blank;
    blank.background = {0, 0, 1, 1};
    for (size_t i = 0; i < frames.size(); ++i) {
        everything->Draw(blank);
        everything->Draw(frames[i]);
        EXPECT_TRUE(Shown() == shown[i]) << "frame " << i << " differs from the frame drawn whole";
    }
}

}  // namespace
}  // namespace owie
