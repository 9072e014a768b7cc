#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/scene/Overlay.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

using owie::Rect;
using owie::SceneObject;
using owie::Vec2;

// The screens a family meets: phones upright and sideways with what their notch, status bar
// and home bar cover (in pixels), tablets both ways, desktop windows, and the narrowest and
// widest shapes the layout is made for.
struct Shape {
    const char* name;
    int width, height;
    float left = 0, top = 0, right = 0, bottom = 0;
};
const Shape kShapes[] = {
    {"phone 390x844", 390, 844, 0, 47, 0, 34},
    {"phone 390x844 sideways", 844, 390, 47, 0, 47, 21},
    {"phone 360x800", 360, 800, 0, 24, 0, 0},
    {"phone 360x800 sideways", 800, 360, 24, 0, 0, 0},
    {"tablet 768x1024", 768, 1024, 0, 24, 0, 20},
    {"tablet 1024x768", 1024, 768, 0, 24, 0, 20},
    {"window 450x800", 450, 800},
    {"window 1280x720", 1280, 720},
    {"window 1920x1080", 1920, 1080},
    {"9:21", 360, 840},
    {"21:9", 840, 360},
};

// What a finger can press: a button, a tool or a bone piece.
bool Tappable(const SceneObject& o) {
    if (o.GetComponent<owie::Button>() || o.GetComponent<ItemDragScript>()) return true;
    auto* bone = o.GetComponent<BonePartScript>();
    return bone && bone->part;
}

// An object's rectangle on screen, in pixels.
Rect ScreenRect(const SceneObject& o) {
    auto* rect = o.GetComponent<owie::RectTransform>();
    owie::Camera* cam = owie::Camera::Main();
    if (!rect || !cam) return {};
    Rect r = rect->LocalRect();
    owie::Affine2D m = o.LocalToWorld();
    const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    std::vector<Vec2> points;
    for (Vec2 c : corners) {
        owie::Vec3 s = cam->WorldToScreenPoint(m.Apply({c.x, c.y, 0}));
        points.push_back({s.x, s.y});
    }
    return owie::Bounds(points);
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

bool Meet(const Rect& a, const Rect& b) {
    return a.max.x > b.min.x && a.min.x < b.max.x && a.max.y > b.min.y && a.min.y < b.max.y;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.min.x) << ", " << std::lround(r.min.y) << ")-("
      << std::lround(r.max.x) << ", " << std::lround(r.max.y) << ")";
    return s.str();
}

// Everything shown at once, as if every popup, panel and drawer were open, and laid out.
void ShowEverything(owie::World& world, const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        all.push_back(&o);
        for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    for (SceneObject* root : roots) walk(*root);
    for (SceneObject* o : all) o->SetActive(true);
    for (SceneObject* o : all) {
        owie::Vec3 k = o->LocalScale();
        if (k.x == 0 || k.y == 0) o->SetLocalScale({1, 1, 1});
    }
    owie::UiSystem::Layout(world);
}

// The problems of every control under `roots` on today's screen, one line each. A control a
// mask hides wholly (a tray row slid away) is stowed, not shown; one in a scroll view's strip
// must be whole only while its middle is in the view, and the others scroll in; one that covers
// the whole screen has no edge to keep.
std::vector<std::string> Problems(const std::vector<SceneObject*>& roots, const std::string& where,
                                  std::vector<std::string>* sizes = nullptr) {
    constexpr float kMinimum = 120;
    // The grown-ups' corner is read and pressed by adults: 80 units is 44 pt on a 360-pt phone.
    constexpr float kGrownUpsMinimum = 80;
    Rect screen{
        {0, 0},
        {static_cast<float>(owie::Screen::Width()), static_cast<float>(owie::Screen::Height())}};
    Rect safe = owie::Screen::SafeArea();
    float unit = owie::Screen::ReferenceScale();
    std::vector<std::string> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (Tappable(o)) {
            Rect r = ScreenRect(o);
            Vec2 units = r.Size() * (1 / unit);
            std::string id = where + ": " + o.Path();
            if (sizes) {
                auto* image = o.GetComponent<owie::Image>();
                sizes->push_back("control " + where.substr(0, where.find(' ')) + " " + o.Path() +
                                 " " + std::to_string(std::lround(units.x)) + " " +
                                 std::to_string(std::lround(units.y)) + " " +
                                 (image ? image->sprite.name : std::string()));
            }
            bool grownUps = o.Path().rfind("GrownUpsCorner/", 0) == 0;
            if (std::min(units.x, units.y) < (grownUps ? kGrownUpsMinimum : kMinimum) - 0.5f) {
                out.push_back(id + " is only " +
                              std::to_string(std::lround(std::min(units.x, units.y))) +
                              " layout units across");
            }
            bool stowed = false, scrolledAway = false;
            std::optional<Rect> mask;
            for (SceneObject* up = o.Parent(); up; up = up->Parent()) {
                if (up->GetComponent<owie::RectMask>()) {
                    Rect m = ScreenRect(*up);
                    stowed = stowed || !Meet(r, m);
                    mask = mask ? owie::Intersection(*mask, m) : m;
                }
                auto* scroll = up->GetComponent<owie::ScrollView>();
                if (scroll && scroll->viewport &&
                    !ScreenRect(scroll->viewport->Object()).Contains(r.Center()))
                    scrolledAway = true;
            }
            // A backdrop that takes a tap anywhere (beside the gate's card) has no edge to keep.
            bool everywhere = Inside(screen, r);
            if (!stowed && !scrolledAway && !everywhere) {
                if (!Inside(r, screen)) {
                    out.push_back(id + " runs off the screen: " + Describe(r) + " of " +
                                  Describe(screen));
                } else if (!Inside(r, safe)) {
                    out.push_back(id + " is outside the safe area: " + Describe(r) + " of " +
                                  Describe(safe));
                } else if (mask && !Inside(r, *mask)) {
                    out.push_back(id + " is cut by its mask: " + Describe(r) + " of " +
                                  Describe(*mask));
                }
            }
        }
        for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    for (SceneObject* root : roots) walk(*root);
    return out;
}

std::vector<SceneObject*> Roots(owie::World& world) {
    std::vector<SceneObject*> roots;
    for (const auto& root : world.Roots()) roots.push_back(root.get());
    return roots;
}

// Every control a child taps, in every scene, popup, drawer, ad card, the grown-ups' gate,
// corner and the bedtime picture lies wholly on screen and inside the safe area on every shape
// of screen, and is at least 120 layout units across (1.1 cm on a 6.5 cm-wide phone; the
// corner's, for adults, 80). Lists each one that is not.
TEST_F(ContentSceneTest, EveryTappableControlIsWholeOnScreenSafeAndAtLeast120Across) {
    std::vector<std::string> problems;
    int controls = 0;
    for (const Shape& shape : kShapes) {
        owie::Screen::SetSize(shape.width, shape.height, 320);
        owie::Screen::SetInsets(shape.left, shape.top, shape.right, shape.bottom);
        bool reference = &shape == &kShapes[0];
        for (const std::string& scene : SceneNames()) {
            // Every scene as on the first start, whatever the one before saved.
            ResetGameState();
            owie::Prefs().Open("", nullptr);
            Load(scene);
            Frames(1);
            std::vector<SceneObject*> roots = Roots(world);
            ShowEverything(world, roots);
            std::vector<std::string> sizes;
            auto found =
                Problems(roots, scene + " on a " + shape.name, reference ? &sizes : nullptr);
            problems.insert(problems.end(), found.begin(), found.end());
            // One line per control, read by tools/levelgen/control_sheet.py.
            for (const auto& line : sizes) std::cout << line << "\n";
            controls += static_cast<int>(sizes.size());
        }
        // The cards opened over any scene.
        Load("Loading");
        std::vector<SceneObject*> overlays;
        for (auto [file, name] :
             {std::pair{"Gate", "ParentalGate"}, std::pair{"Ads", "HouseAdCard"},
              std::pair{"Ads", "HouseAdBanner"}, std::pair{"Corner", "GrownUpsCorner"},
             std::pair{"Corner", "Bedtime"}}) {
            SceneObject* o = owie::OpenOverlay(file, name);
            ASSERT_NE(o, nullptr) << name;
            overlays.push_back(o);
        }
        ShowEverything(world, overlays);
        auto found = Problems(overlays, std::string("overlays on a ") + shape.name);
        problems.insert(problems.end(), found.begin(), found.end());
        for (SceneObject* o : overlays) owie::CloseOverlay(o);
    }
    owie::Screen::SetSize(720, 1280, 320);
    owie::Screen::SetInsets(0, 0, 0, 0);
    EXPECT_GT(controls, 50);
    for (const auto& p : problems) ADD_FAILURE() << p;
    std::cout << problems.size() << " controls off screen, outside the safe area or too small\n";
}

// The menu's controls on the wall and the chair (the sticker board, the coin jar, the sound
// button, the corner's shield) sit apart on every shape of screen, so a tap on one never lands
// on another. The popups' controls are over the menu, not beside it, and left out.
TEST_F(ContentSceneTest, TheMenusControlsNeverOverlapOnAnyScreen) {
    std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.push_back({"reference 720x1280", 720, 1280});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        owie::Screen::SetSize(shape.width, shape.height, 320);
        owie::Screen::SetInsets(shape.left, shape.top, shape.right, shape.bottom);
        ResetGameState();
        owie::Prefs().Open("", nullptr);
        Load("MainScene");
        Frames(1);
        std::vector<std::pair<std::string, Rect>> controls;
        SceneObject* canvas = world.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        for (int i = 0; i < canvas->ChildCount(); ++i) {
            SceneObject& o = *canvas->Child(i);
            if (o.ActiveInHierarchy() && Tappable(o))
                controls.emplace_back(o.Path(), ScreenRect(o));
        }
        ASSERT_TRUE(std::any_of(controls.begin(), controls.end(),
                                [](const auto& c) { return c.first == "Canvas/StickerBoard"; }));
        for (size_t a = 0; a < controls.size(); ++a) {
            for (size_t b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(Meet(controls[a].second, controls[b].second))
                    << controls[a].first << " " << Describe(controls[a].second) << " and "
                    << controls[b].first << " " << Describe(controls[b].second);
            }
        }
    }
    owie::Screen::SetSize(720, 1280, 320);
    owie::Screen::SetInsets(0, 0, 0, 0);
}

}  // namespace
}  // namespace game::test
