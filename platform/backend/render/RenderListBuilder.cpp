/*
 * Flattens the scene's canvases into a list of textured triangles and texts in screen pixels,
 * where later items cover earlier ones. Build sorts the canvases and sends a Walk down each tree,
 * parents before children. Visit hands the transform, alpha and clip from parent to child and
 * calls the Add methods for what each object shows. A second descent, Upcoming, lists art that may
 * be shown later; it runs only when the roots have changed, so the same RenderList should be
 * passed in each frame.
 */
#include "platform/backend/render/RenderListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ParticleEffect.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace owie {
namespace {

// Lives for one Build call, as it only refers to the camera and the list. Its methods are const
// yet still append, because `out` is a reference.
struct Walk {
    const Camera& cam;
    RenderList& out;

    Vec2 ToScreen(const Affine2D& m, Vec2 local) const {
        Vec3 s = cam.WorldToScreenPoint(m.Apply({local.x, local.y, 0}));
        return {s.x, s.y};
    }

    // Takes all four corners, since a turned rectangle can have its extremes at any of them.
    Rect ScreenBounds(const Affine2D& m, const Rect& r) const {
        const Vec2 corners[4] = {ToScreen(m, r.min), ToScreen(m, {r.max.x, r.min.y}),
                                 ToScreen(m, r.max), ToScreen(m, {r.min.x, r.max.y})};
        return Bounds(corners);
    }

    // The rectangle's own width and height on screen, turned or not: a turned picture is
    // rasterised at its own size, not at the bounds of its corners.
    Vec2 ShownSize(const Affine2D& m, const Rect& r) const {
        Vec2 origin = ToScreen(m, r.min);
        Vec2 across = ToScreen(m, {r.max.x, r.min.y}) - origin;
        Vec2 up = ToScreen(m, {r.min.x, r.max.y}) - origin;
        // Whole pixels, so tiny float differences between frames seldom change the size: 99.7 by
        // 50.2 becomes 100 by 50.
        return {std::round(across.Length()), std::round(up.Length())};
    }

    // No clip so far means unlimited, so the result is then simply b.
    static std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
        return a ? Intersection(*a, b) : b;
    }

    // uvA belongs to the upper left of the shown part and uvB to its lower right, while a and b
    // are the lower left and upper right. That is why uvA.y goes with b.y. The two triangles share
    // the diagonal from ll to ur.
    void AddQuad(RenderQuad& q, const Affine2D& m, Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB) const {
        // a is the lower-left corner, b the upper right; uv v runs downwards.
        RenderVertex ll{ToScreen(m, a), {uvA.x, uvB.y}},
            lr{ToScreen(m, {b.x, a.y}), {uvB.x, uvB.y}};
        RenderVertex ur{ToScreen(m, b), {uvB.x, uvA.y}},
            ul{ToScreen(m, {a.x, b.y}), {uvA.x, uvA.y}};
        q.vertices.insert(q.vertices.end(), {ll, lr, ur, ll, ur, ul});
    }

    // One quad a tile, each with the whole tile's size so all share one picture; the tiles at
    // the edges show the part of it that lies inside.
    void AddTiles(RenderQuad& q, const Image& img, const Affine2D& m, const Rect& r) const {
        Vec2 t = img.tileSize;
        q.pixelSize = ShownSize(m, {{0, 0}, t});
        // The grid is anchored at the local origin, not at the rectangle's corner. With x from
        // -150 to 150 and tiles 100 wide, x0 is -2 and x1 is 2: four columns, the first showing
        // only -150 to -100, which is u from 0.5 to 1.
        int x0 = static_cast<int>(std::floor(r.min.x / t.x)),
            x1 = static_cast<int>(std::ceil(r.max.x / t.x));
        int y0 = static_cast<int>(std::floor(r.min.y / t.y)),
            y1 = static_cast<int>(std::ceil(r.max.y / t.y));
        // An image that needs more tiles than this is left out whole, not drawn in part.
        if ((x1 - x0) * (y1 - y0) > Image::kMostTiles) return;
        for (int ty = y0; ty < y1; ++ty) {
            for (int tx = x0; tx < x1; ++tx) {
                Vec2 corner{static_cast<float>(tx) * t.x, static_cast<float>(ty) * t.y};
                Vec2 a{std::max(r.min.x, corner.x), std::max(r.min.y, corner.y)};
                Vec2 b{std::min(r.max.x, corner.x + t.x), std::min(r.max.y, corner.y + t.y)};
                // Rounding in the divisions above can give a tile that only touches the edge; it
                // has no area and is skipped.
                if (!(b.x > a.x && b.y > a.y)) continue;
                // q serves as a pattern without vertices, so each tile starts from the same
                // sprite, size, colour and clip.
                RenderQuad tile = q;
                // v is turned over because it runs downwards: a tile 100 high of which only the
                // lowest 30 show gets v from 0.7 to 1.
                AddQuad(tile, m, a, b, {(a.x - corner.x) / t.x, 1 - (b.y - corner.y) / t.y},
                        {(b.x - corner.x) / t.x, 1 - (a.y - corner.y) / t.y});
                out.items.emplace_back(std::move(tile));
            }
        }
    }

    void AddImage(const SceneObject& o, const Image& img, const RectTransform& rect,
                  const Affine2D& m, float alpha, const std::optional<Rect>& clip) const {
        Rect r = rect.LocalRect();
        Color c = img.color;
        c.a *= alpha;
        if (c.a <= 0.001f || (img.filled && img.FillAmount() <= 0)) return;
        RenderQuad q;
        q.sprite = img.sprite.name;
        q.color = c;
        q.clip = clip;
        q.objectPath = o.Path();
        // Tiling goes before filling, so a tiled image is drawn in full at any fill above 0. A
        // tile size of 0 falls through to one stretched picture, which also keeps AddTiles from
        // dividing by zero.
        if (img.tiled && img.tileSize.x > 0 && img.tileSize.y > 0) {
            AddTiles(q, img, m, r);
            return;
        }
        // Measured over the whole rectangle even when partly filled, so a growing bar keeps using
        // one picture size.
        q.pixelSize = ShownSize(m, r);
        float fill = img.filled ? img.FillAmount() : 1.0f;
        // Fills from the left, cutting shape and u alike, so the picture is cropped and not
        // squeezed: 0.25 of a rectangle 200 wide draws 50 units with u from 0 to 0.25. A full
        // image comes this way whatever its method, as it needs no fan.
        if (!img.filled || fill >= 1 || img.fillMethod == 0) {
            float x = r.min.x + (r.max.x - r.min.x) * fill;
            AddQuad(q, m, r.min, {x, r.max.y}, {0, 0}, {fill, 1});
        } else if (img.fillMethod == 1) {
            // Fills from the bottom. As v is 1 there, a fill of 0.25 shows v from 0.75 to 1.
            float y = r.min.y + (r.max.y - r.min.y) * fill;
            AddQuad(q, m, r.min, {r.max.x, y}, {0, 1 - fill}, {1, 1});
        } else {
            // Radial: a fan from the centre, clockwise from the top, over fill x 360 degrees.
            Vec2 centre = r.Center();
            Vec2 half = r.Size() * 0.5f;
            // A full turn gets 48 slices of 7.5 degrees; a fill of 0.25 gets 12 of them over its
            // 90 degrees.
            int steps = std::max(2, static_cast<int>(std::ceil(fill * 48)));
            auto at = [&](float t) {
                float ang = 3.14159265f * 0.5f - t * fill * 2 * 3.14159265f;
                // Project the direction onto the rectangle's edge so the corners are covered.
                float dx = std::cos(ang), dy = std::sin(ang);
                // Scales the larger part of the direction to 1. At 45 degrees both parts are about
                // 0.707 and k about 1.414, giving (1, 1), which half stretches to the corner of
                // any rectangle, square or not. The larger part never falls below 0.707, so the
                // division holds.
                float k = 1.0f / std::max(std::abs(dx), std::abs(dy));
                Vec2 local{centre.x + dx * k * half.x, centre.y + dy * k * half.y};
                Vec2 uv{(local.x - r.min.x) / r.Size().x, 1 - (local.y - r.min.y) / r.Size().y};
                return RenderVertex{ToScreen(m, local), uv};
            };
            RenderVertex mid{ToScreen(m, centre), {0.5f, 0.5f}};
            for (int i = 0; i < steps; ++i) {
                // These triangles run clockwise, the opposite way to AddQuad's, so drawing must
                // not depend on winding.
                q.vertices.push_back(mid);
                q.vertices.push_back(at(static_cast<float>(i) / static_cast<float>(steps)));
                q.vertices.push_back(at(static_cast<float>(i + 1) / static_cast<float>(steps)));
            }
        }
        out.items.emplace_back(std::move(q));
    }

    void AddText(const Text& t, const RectTransform& rect, const Affine2D& m, float alpha,
                 const std::optional<Rect>& clip) const {
        if (t.text.empty()) return;
        RenderText rt;
        rt.runs = t.Runs();
        rt.box = ScreenBounds(m, rect.LocalRect());
        // Layout units to pixels through the object's scale.
        Vec2 unit = ToScreen(m, {0, 1}) - ToScreen(m, {0, 0});
        float pixelsPerUnit = unit.Length();
        rt.fontSize = static_cast<float>(t.fontSize) * pixelsPerUnit;
        // <size=N> is in layout units too.
        for (auto& run : rt.runs) {
            if (run.size)
                run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(*run.size) *
                                                                    pixelsPerUnit)));
        }
        rt.color = t.color;
        rt.color.a *= alpha;
        rt.alignment = t.alignment;
        rt.clip = clip;
        // Text that is nearly transparent or smaller than one pixel adds no item.
        if (rt.color.a > 0.001f && rt.fontSize >= 1) out.items.emplace_back(std::move(rt));
    }

    void AddParticles(const ParticleEffect& fx, const Affine2D& m, float alpha,
                      const std::optional<Rect>& clip) const {
        for (const auto& p : fx.Particles()) {
            RenderQuad q;
            q.sprite = fx.sprite.name;
            q.color = p.color;
            q.color.a *= alpha;
            q.clip = clip;
            float h = p.size / 2;
            // World-space particles already hold world positions, so the object's transform is
            // left out; the others move, turn and scale with the object.
            Affine2D place =
                fx.worldSpace
                    ? Affine2D::FromTRS({p.position.x, p.position.y, 0}, p.rotation, {1, 1, 1})
                    : m * Affine2D::FromTRS({p.position.x, p.position.y, 0}, p.rotation, {1, 1, 1});
            q.pixelSize = ShownSize(place, {{-h, -h}, {h, h}});
            AddQuad(q, place, {-h, -h}, {h, h}, {0, 0}, {1, 1});
            out.items.emplace_back(std::move(q));
        }
    }

    // Hidden things count too: whatever is inactive, switched off, faded out or shrunk to
    // nothing now may be shown later. A scale of nothing is a popup waiting to grow, so it
    // counts at its full size.
    void Upcoming(const SceneObject& o, const Affine2D& parent) const {
        Vec3 s = o.LocalScale();
        auto rest = [](float v) { return v == 0 ? 1.0f : v; };
        Affine2D m = parent * Affine2D::FromTRS(o.LocalPosition(), o.LocalRotation(),
                                                {rest(s.x), rest(s.y), rest(s.z)});
        // Plain-colour images have no art to prepare, and sizes that round to 0 pixels are
        // dropped. A sprite used by several objects is listed once for each.
        auto add = [&](const std::string& sprite, Vec2 size) {
            if (!sprite.empty() && size.x >= 1 && size.y >= 1)
                out.upcoming.push_back({sprite, size, o.Path()});
        };
        if (auto* rect = o.GetComponent<RectTransform>()) {
            if (auto* img = o.GetComponent<Image>()) {
                // The same test as in AddImage, so the size listed is the one that will be asked
                // for when drawing.
                bool tiles = img->tiled && img->tileSize.x > 0 && img->tileSize.y > 0;
                add(img->sprite.name,
                    ShownSize(m, tiles ? Rect{{0, 0}, img->tileSize} : rect->LocalRect()));
            }
        }
        if (auto* fx = o.GetComponent<ParticleEffect>()) {
            // Particles change size between these two, so the larger one is listed.
            float h = std::max(fx->startSize, fx->endSize) / 2;
            add(fx->sprite.name, ShownSize(fx->worldSpace ? Affine2D{} : m, {{-h, -h}, {h, h}}));
        }
        for (int i = 0; i < o.ChildCount(); ++i) Upcoming(*o.Child(i), m);
    }

    // Alpha and clip come by value, so what one object changes reaches its children but not its
    // siblings.
    void Visit(const SceneObject& o, const Affine2D& parent, float alpha,
               std::optional<Rect> clip) const {
        if (!o.ActiveInHierarchy()) return;
        Affine2D m =
            parent * Affine2D::FromTRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
        // Groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group leaves alpha alone.
        if (auto* g = o.GetComponent<UiGroup>(); g && g->Enabled()) alpha *= g->alpha;
        if (alpha <= 0.001f) return;
        auto* rect = o.GetComponent<RectTransform>();
        if (rect) {
            if (auto* img = o.GetComponent<Image>(); img && img->Enabled())
                AddImage(o, *img, *rect, m, alpha, clip);
            if (auto* txt = o.GetComponent<Text>(); txt && txt->Enabled())
                AddText(*txt, *rect, m, alpha, clip);
            // Set after the object's own image and text, so the mask does not cut those, only its
            // particles and its children. Nested masks narrow the clip further.
            if (o.GetComponent<RectMask>())
                clip = Intersect(clip, ScreenBounds(m, rect->LocalRect()));
        }
        if (auto* fx = o.GetComponent<ParticleEffect>(); fx && fx->Enabled())
            AddParticles(*fx, m, alpha, clip);
        for (int i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), m, alpha, clip);
    }
};

}  // namespace

void RenderListBuilder::Build(const World& world, RenderList& out) {
    // Only the items are made anew each frame; the upcoming art stays from earlier calls.
    out.items.clear();
    Camera* cam = Camera::Main();
    if (!cam) return;
    out.background = cam->backgroundColor;
    std::vector<const Canvas*> canvases;
    for (const auto& root : world.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        // Only canvases on root objects start a walk; anything below them is drawn as part of the
        // root's tree.
        if (auto* c = root->GetComponent<Canvas>(); c && c->Enabled()) canvases.push_back(c);
    }
    // Higher orders come later and so on top; the stable sort keeps canvases of equal order in the
    // order of the roots.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Walk walk{*cam, out};
    for (const Canvas* c : canvases) walk.Visit(c->Object(), Affine2D{}, 1.0f, std::nullopt);

    const auto& roots = world.Roots();
    ObjectId first = roots.empty() ? ObjectId{} : roots.front()->Id();
    ObjectId last = roots.empty() ? ObjectId{} : roots.back()->Id();
    // A fresh list and a world without roots already match, so nothing is made and the version
    // stays 0.
    if (roots.size() == out.upcomingRoots && first == out.upcomingFirst && last == out.upcomingLast)
        return;
    out.upcomingRoots = roots.size();
    out.upcomingFirst = first;
    out.upcomingLast = last;
    ++out.upcomingVersion;
    out.upcoming.clear();
    for (const auto& root : roots) {
        // Inactive roots and disabled canvases count here, unlike in the drawing pass above, as
        // they may be switched on later.
        if (root->GetComponent<Canvas>()) walk.Upcoming(*root, Affine2D{});
    }
}

}  // namespace owie
