#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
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
    R"(<rect width="32" height="16" fill="#30a050"/><rect y="16" width="32" height="16" fill="#e0c020"/></svg>)";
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

RenderList Room(float toolX, Color shade, bool popup, const std::string& words) {
    RenderList list;
    list.background = {0.9f, 0.9f, 0.8f, 1};
    list.items.emplace_back(Quad({{0, 0}, {225, 400}}, {1, 1, 1, 1}, "Opaque"));
    list.items.emplace_back(Quad({{20, 300}, {80, 360}}, {1, 1, 1, 1}, "Round"));
    list.items.emplace_back(Quad({{toolX, 40.5f}, {toolX + 47.3f, 90}}, {1, 1, 1, 1}, "Opaque"));
    list.items.emplace_back(
        Label({Styled(words)}, {{10, 150}, {200, 190}}, 24, {0, 0, 0, 1}, "left"));
    if (popup) {
        list.items.emplace_back(Quad({{0, 0}, {225, 400}}, shade));
        RenderQuad card = Quad({{40, 120}, {180, 260}}, {1, 1, 1, 1}, "Opaque");
        card.clip = Rect{{50, 100}, {170, 250}};
        list.items.emplace_back(card);
    }
    return list;
}

TEST_F(SdlDrawingTest, FramesDrawnInPartsMatchTheSameFramesDrawnWhole) {
    const std::vector<RenderList> frames = {
        Room(100, {0, 0, 0, 0.3f}, false, "Hello"),
        Room(103.25f, {0, 0, 0, 0.3f}, false, "Hello"),        // the tool moves
        Room(103.25f, {0, 0, 0, 0.3f}, false, "Hello there"),  // the words change
        Room(103.25f, {0, 0, 0, 0.3f}, true, "Hello there"),   // a popup and its shade come
        Room(140, {0, 0, 0, 0.5f}, true, "Hello there"),       // the shade darkens
        Room(140, {0, 0, 0, 0.5f}, false, "Hello there"),      // the popup goes
        Room(140, {0, 0, 0, 0.5f}, false, "Hello there"),      // nothing changes
    };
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

}  // namespace
}  // namespace owie
