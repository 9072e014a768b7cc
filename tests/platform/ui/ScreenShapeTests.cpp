#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace owie {
namespace {

// The reference area drawn as a picture, a corner control anchored to the safe area and one to
// the canvas, a wall tiled over the whole canvas.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wall", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image", "sprite": "Stripes", "tiled": true, "tileSize": [400, 300]}]},
    {"name": "Area", "components": [{"type": "RectTransform", "sizeDelta": [720, 1280]}]},
    {"name": "Home", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                     "anchoredPosition": [20, -20], "sizeDelta": [150, 150], "safeArea": true}]},
    {"name": "Edge", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                     "anchoredPosition": [20, -20], "sizeDelta": [150, 150]}]},
    {"name": "Safe", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                                     "safeArea": true}]}
  ]}]})";

class ScreenShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::RegisterTypes(nullptr);
        Input::Reset();
        runtime = std::make_unique<Runtime>(world);
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(kScene, "Shape.json", problems);
        ASSERT_TRUE(doc);
        auto built = SceneLoader::Build(*doc, "Shape.json", world, problems);
        ASSERT_TRUE(built) << ::testing::PrintToString(problems);
        SceneLoader::Activate(*built);
    }
    void TearDown() override {
        runtime.reset();
        Screen::SetSize(720, 1280, 320);
        Screen::SetInsets(0, 0, 0, 0);
    }
    void On(int width, int height, float left = 0, float top = 0, float right = 0,
            float bottom = 0) {
        Screen::SetSize(width, height, 320);
        Screen::SetInsets(left, top, right, bottom);
        world.Step(1.0 / 60);
    }
    // An object's rectangle in screen pixels.
    Rect OnScreen(const std::string& path) {
        SceneObject* o = world.Find(path);
        Rect r = o->GetComponent<RectTransform>()->LocalRect();
        Camera* cam = Camera::Main();
        Vec3 a = cam->WorldToScreenPoint(o->LocalToWorld().Apply({r.min.x, r.min.y, 0}));
        Vec3 b = cam->WorldToScreenPoint(o->LocalToWorld().Apply({r.max.x, r.max.y, 0}));
        return {{a.x, a.y}, {b.x, b.y}};
    }

    World world;
    std::unique_ptr<Runtime> runtime;
};

void ExpectNear(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.05f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.05f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 0.05f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 0.05f) << what;
}

// Any screen shows the 720 x 1280 reference area whole, centred and as large as it fits, and
// extends the layout to its own shape; a point of an input file lands where the reference area
// has it, and points beyond reach the extended edges.
TEST_F(ScreenShapeTest, EveryShapeShowsTheReferenceAreaWholeAndCentredAndExtendsTheRest) {
    struct Case {
        int width, height;
        Vec2 canvas;  // layout units
        Rect area;    // screen pixels
    };
    for (Case c : {
             Case{720, 1280, {720, 1280}, {{0, 0}, {720, 1280}}},
             Case{390, 844, {720, 1558.15f}, {{0, 75.333f}, {390, 768.667f}}},
             Case{768, 1024, {960, 1280}, {{96, 0}, {672, 1024}}},
             Case{1280, 720, {2275.56f, 1280}, {{437.5f, 0}, {842.5f, 720}}},
             Case{360, 840, {720, 1680}, {{0, 100}, {360, 740}}},
             Case{840, 360, {2986.67f, 1280}, {{318.75f, 0}, {521.25f, 360}}},
         }) {
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        On(c.width, c.height);
        Rect canvas = world.Find("Canvas")->GetComponent<Canvas>()->LocalRect();
        EXPECT_NEAR(canvas.Size().x, c.canvas.x, 0.05f) << what;
        EXPECT_NEAR(canvas.Size().y, c.canvas.y, 0.05f) << what;
        ExpectNear(OnScreen("Canvas/Area"), c.area, what + ": the reference area");
        ExpectNear(OnScreen("Canvas/Wall"),
                   {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}},
                   what + ": a stretched picture covers the screen");
        ExpectNear({Screen::FromReference({0, 0}), Screen::FromReference({720, 1280})}, c.area,
                   what + ": the input file's corners");
        Vec2 beyond = Screen::FromReference(Screen::ToReference({0, 0}));
        EXPECT_NEAR(beyond.x, 0, 1e-3) << what << ": the screen's corner is reached and back";
        EXPECT_NEAR(beyond.y, 0, 1e-3) << what;
    }
}

// A control anchored to the safe area keeps clear of a notch and a home bar; one anchored to
// the canvas follows the bare edge.
TEST_F(ScreenShapeTest, SafeAreaControlsKeepClearOfWhatTheScreenCovers) {
    // 390 x 844 pixels, 0.5417 pixels a unit: the Home button's 20 units are 10.8 pixels.
    On(390, 844, 0, 47, 0, 34);
    ExpectNear(OnScreen("Canvas/Safe"), {{0, 34}, {390, 797}}, "the safe area");
    Rect home = OnScreen("Canvas/Home"), edge = OnScreen("Canvas/Edge");
    EXPECT_NEAR(home.max.y, 797 - 10.83f, 0.05f);
    EXPECT_NEAR(home.min.x, 10.83f, 0.05f);
    EXPECT_NEAR(edge.max.y, 844 - 10.83f, 0.05f);
    // Sideways: the notch is on the left.
    On(844, 390, 47, 0, 47, 21);
    ExpectNear(OnScreen("Canvas/Safe"), {{47, 21}, {797, 390}}, "the safe area sideways");
    EXPECT_NEAR(OnScreen("Canvas/Home").min.x, 47 + 20 * 390.0f / 1280, 0.05f);
    // Insets larger than the screen leave the safe area inside it.
    On(390, 844, 500, 0, 500, 0);
    Rect squeezed = OnScreen("Canvas/Safe");
    EXPECT_GE(squeezed.min.x, -0.05f);
    EXPECT_LE(squeezed.max.x, 390.05f);
}

// A tiled picture is its tile again and again from its pivot outwards, each tile one quad of
// the tile's own size, the ones at the edges showing the part of the tile inside.
TEST_F(ScreenShapeTest, ATiledPictureRepeatsItsTileToEveryEdgeAtOneSize) {
    On(1280, 720);  // the canvas is 2275.6 x 1280: 6 x 6 tiles of 400 x 300 around the middle
    RenderList list;
    RenderListBuilder::Build(world, list);
    std::vector<const RenderQuad*> tiles;
    for (const auto& item : list.items) {
        const auto* q = std::get_if<RenderQuad>(&item);
        if (q && q->sprite == "Stripes") tiles.push_back(q);
    }
    ASSERT_EQ(tiles.size(), 36u);
    float unit = Screen::ReferenceScale();
    Rect covered{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    int whole = 0;
    for (const RenderQuad* q : tiles) {
        EXPECT_NEAR(q->pixelSize.x, 400 * unit, 0.6f) << "every tile is rasterised at one size";
        EXPECT_NEAR(q->pixelSize.y, 300 * unit, 0.6f);
        Rect b = Bounds(q->vertices, &RenderVertex::position);
        Rect uv = Bounds(q->vertices, &RenderVertex::uv);
        // The part of the tile shown is as large as the part of the picture.
        EXPECT_NEAR(b.Size().x, uv.Size().x * 400 * unit, 0.05f);
        EXPECT_NEAR(b.Size().y, uv.Size().y * 300 * unit, 0.05f);
        if (uv.Size().x > 0.999f && uv.Size().y > 0.999f) ++whole;
        covered = {{std::min(covered.min.x, b.min.x), std::min(covered.min.y, b.min.y)},
                   {std::max(covered.max.x, b.max.x), std::max(covered.max.y, b.max.y)}};
    }
    ExpectNear(covered, {{0, 0}, {1280, 720}}, "the tiles cover the screen and stop at its edges");
    EXPECT_EQ(whole, 16) << "4 x 4 whole tiles in the middle";
    // A tile's corner is on the pivot, the middle of the screen.
    bool cornerInTheMiddle = false;
    for (const RenderQuad* q : tiles) {
        Rect b = Bounds(q->vertices, &RenderVertex::position);
        cornerInTheMiddle = cornerInTheMiddle ||
                            (std::abs(b.min.x - 640) < 0.05f && std::abs(b.min.y - 360) < 0.05f);
    }
    EXPECT_TRUE(cornerInTheMiddle);
    // Listed ahead at its tile's size, not the wall's.
    bool listed = false;
    for (const auto& u : list.upcoming)
        listed = listed || (u.sprite == "Stripes" && std::abs(u.pixelSize.x - 400 * unit) < 1);
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace owie
