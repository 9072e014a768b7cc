/*
 * Draws the game's render list on a WebGL canvas and passes the page's pointer and back events to
 * Input. Open creates the State; until then Draw and PumpEvents do nothing and Audio gives null.
 * Draw turns quads and text pieces into triangles, which State gathers into batches by texture and
 * clip and sends to the page through owie_web_draw. Sprites and text come from two caches of page
 * textures, stamped with a shared frame count and swept from time to time. Refresh keeps the
 * canvas size, the coordinate map and Screen in step before events are read and before a frame is
 * drawn.
 */
#include "platform/backend/web/WebBackend.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/backend/render/ArtSize.h"
#include "platform/backend/render/DropUnused.h"
#include "platform/backend/render/ScreenMap.h"
#include "platform/backend/render/TextLayout.h"
#include "platform/backend/web/WebAudioDevice.h"
#include "platform/backend/web/WebLibrary.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Sprite.h"

namespace owie {
namespace {

// WebGL 1 guarantees this much; phones give at least this.
constexpr int kMaxSide = 4096;
// Counted in drawn frames, about two seconds at 60 a second. As sweeps come only every kSweepEvery
// frames, a texture last used in frame 10 outlives the sweep at 120 and goes at 180.
constexpr uint64_t kKeepFrames = 120;
constexpr uint64_t kSweepEvery = 60;
// Android's baseline density: one CSS pixel per 1/160 inch.
constexpr float kCssDpi = 160;

// Art as the browser rasterises it, once per shown size, like the desktop's sprite cache. The
// SVG files are sent as they are: 84 KiB gzipped with the scenes, sharp at any pixel ratio,
// where pictures made at build time for a 3x phone would be megabytes and slower to start.
class WebSprites {
public:
    ~WebSprites() {
        for (auto& [name, art] : art_) {
            for (auto& s : art.sizes) owie_web_texture_free(s.texture);
        }
    }
    // The texture to draw now: the size asked for once decoded, until then another size of the
    // same art, or 0 for nothing yet.
    int Get(const std::string& name, Vec2 pixelSize, const std::string& objectPath,
            uint64_t frame) {
        // The first request creates the entry, and it stays even when loading fails, so missing
        // art is read and warned about once.
        Art& art = art_[name];
        if (!art.loaded) Load(name, art, objectPath);
        if (art.failed) return Checker();
        // Sizes that quantise to the same pair share one texture. Width and height are handled
        // apart because art may be stretched.
        int w = QuantiseArtPixels(pixelSize.x, kMaxSide),
            h = QuantiseArtPixels(pixelSize.y, kMaxSide);
        Sized* exact = nullptr;
        for (auto& s : art.sizes) {
            if (s.width == w && s.height == h) exact = &s;
        }
        // The decode is started once per size: the entry is kept at once, and later frames only
        // ask for its state. The pointer is taken after the push, which may move the vector's
        // elements.
        if (!exact) {
            int id =
                owie_web_texture_svg(art.bytes.data(), static_cast<int>(art.bytes.size()), w, h);
            art.sizes.push_back({w, h, id, frame});
            exact = &art.sizes.back();
        }
        exact->lastUsed = frame;
        int state = owie_web_texture_state(exact->texture);
        if (state > 0) return exact->texture;
        // A negative state is a failed decode. It condemns the art at every size, so later calls
        // go straight to the checker and the warning comes once.
        if (state < 0) {
            art.failed = true;
            Log::Warning("Art '" + name + "' cannot be decoded, shown by " + objectPath +
                         ": drawing a checker instead");
            return Checker();
        }
        // Still decoding: the nearest size that is ready stands in.
        const Sized* best = nullptr;
        // Nearness is judged by width alone, and a tie keeps the earlier entry. For a wanted width
        // of 200 with 128 and 256 ready, the distances are 72 and 56, so 256 is drawn.
        for (const auto& s : art.sizes) {
            if (owie_web_texture_state(s.texture) <= 0) continue;
            if (!best || std::abs(s.width - w) < std::abs(best->width - w)) best = &s;
        }
        return best ? best->texture : 0;
    }
    // Only the textures go. The art's entry and its SVG bytes stay, so showing it again needs a
    // new decode but no file read.
    void Sweep(uint64_t frame) {
        for (auto& [name, art] : art_) {
            DropUnused(art.sizes, frame, kKeepFrames,
                       [](const Sized& s) { owie_web_texture_free(s.texture); });
        }
    }

private:
    struct Sized {
        int width, height, texture;
        uint64_t lastUsed;
    };
    // The bytes are kept after loading because each new size is rasterised from them.
    struct Art {
        bool loaded = false, failed = false;
        std::string bytes;
        std::vector<Sized> sizes;
    };
    void Load(const std::string& name, Art& art, const std::string& objectPath) {
        // Set before anything can fail, so that a failure is not tried again each frame.
        art.loaded = true;
        std::string path = Sprite::Directory() + "/" + name + ".svg";
        std::ifstream in(path, std::ios::binary);
        // Art lies directly in the sprite folder: a name with a slash counts as missing, like an
        // empty one.
        if (name.empty() || name.find('/') != std::string::npos || !in) {
            art.failed = true;
            Log::Warning("Art '" + name + "' is missing (" + path + "), shown by " + objectPath +
                         ": drawing a checker instead");
            return;
        }
        art.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The game's art is stretched to the box it is shown in, as the desktop draws it.
        size_t svg = art.bytes.find("<svg");
        if (svg == std::string::npos) {
            art.failed = true;
            Log::Warning("Art '" + name + "' is not an SVG file (" + path + "), shown by " +
                         objectPath + ": drawing a checker instead");
            return;
        }
        // Only the opening svg tag is searched, so an aspect setting on an inner element does not
        // count. By default SVG keeps its proportions and would leave empty bands in a box of
        // another shape; the attribute is added right after the tag's name unless the file sets
        // its own.
        size_t close = art.bytes.find('>', svg);
        if (close != std::string::npos &&
            art.bytes.substr(svg, close - svg).find("preserveAspectRatio") == std::string::npos)
            art.bytes.insert(svg + 4, " preserveAspectRatio=\"none\"");
    }
    // One checker, made at the first failure, serves all failed art. It decodes like other art, so
    // this gives 0 until it is ready and the quad is left out for those frames.
    int Checker() {
        if (checker_ == 0) {
            static const std::string kChecker =
                "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                "<rect width='8' height='8' fill='#fff'/><rect width='4' height='4' fill='#f0f'/>"
                "<rect x='4' y='4' width='4' height='4' fill='#f0f'/></svg>";
            checker_ =
                owie_web_texture_svg(kChecker.data(), static_cast<int>(kChecker.size()), 8, 8);
        }
        return owie_web_texture_state(checker_) > 0 ? checker_ : 0;
    }
    std::unordered_map<std::string, Art> art_;
    int checker_ = 0;
};

// Font sizes as the page's canvas measures them, with the game's font.
class WebMetrics : public TextMetrics {
public:
    int Width(const TextFace& f, std::string_view text) override {
        return owie_web_text_width(text.data(), static_cast<int>(text.size()), f.bold, f.italic,
                                   f.pixels);
    }
    int Ascent(const TextFace& f) override { return Of(f).ascent; }
    int Descent(const TextFace& f) override { return Of(f).descent; }
    // Lines follow each other without extra leading: an ascent of 15 and a descent of 4 put
    // baselines 19 pixels apart.
    int LineSkip(const TextFace& f) override { return Of(f).ascent + Of(f).descent; }

private:
    struct Sizes {
        TextFace face;
        int ascent, descent;
    };
    // Each face is measured by the page once and kept for the life of this object. The reference
    // holds only until another face is added, so callers read their field from it at once.
    const Sizes& Of(const TextFace& f) {
        for (const auto& s : sizes_) {
            if (s.face == f) return s;
        }
        Sizes s{f, 0, 0};
        owie_web_font_metrics(f.bold, f.italic, f.pixels, &s.ascent, &s.descent);
        sizes_.push_back(s);
        return sizes_.back();
    }
    std::vector<Sizes> sizes_;
};

// Laid-out texts, each piece a white texture tinted when drawn, so fades and colour changes
// never rasterise again.
class WebText {
public:
    // Position and size are in whole pixels from the top left of the text's box. The run is an
    // index into the text's runs, looked up when drawing to find the colour.
    struct Piece {
        int texture, x, y, width, height, run;
    };
    struct Layout {
        std::vector<Piece> pieces;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    ~WebText() {
        for (auto& [key, layout] : layouts_) Free(layout);
    }
    const Layout& Get(const RenderText& text, int wrapWidth, uint64_t frame) {
        // The key has to be made with the same scale and wrap width that Build uses, or a layout
        // would be found for a text it does not fit.
        TextLayoutKey(text, 1.0f, wrapWidth, key_);
        auto it = layouts_.find(key_);
        if (it == layouts_.end()) it = layouts_.emplace(key_, Build(text, wrapWidth)).first;
        // The reference handed out stays good while other texts are added, since an unordered_map
        // does not move its elements. Only Sweep ends it.
        it->second.lastUsed = frame;
        return it->second;
    }
    void Sweep(uint64_t frame) {
        DropUnused(layouts_, frame, kKeepFrames, [](Layout& layout) { Free(layout); });
    }

private:
    Layout Build(const RenderText& text, int wrapWidth) {
        TextLayout laid = LayOutText(text, 1.0f, wrapWidth, metrics_);
        Layout layout;
        for (const TextPiece& p : laid.pieces) {
            // The texture is as tall as the face's ascent and descent together, whatever the
            // letters, with the baseline at the ascent. The page reports the width it used.
            int ascent = metrics_.Ascent(p.face), height = ascent + metrics_.Descent(p.face);
            int width = 0;
            int id =
                owie_web_text_texture(p.text.data(), static_cast<int>(p.text.size()), p.face.bold,
                                      p.face.italic, p.face.pixels, ascent, height, &width);
            layout.pieces.push_back({id, p.x, p.y, width, height, p.run});
        }
        layout.height = laid.height;
        return layout;
    }
    static void Free(Layout& layout) {
        for (auto& p : layout.pieces) owie_web_texture_free(p.texture);
        layout.pieces.clear();
    }
    WebMetrics metrics_;
    std::unordered_map<std::string, Layout> layouts_;
    std::string key_;
};

// The negative default size equals no clip that is ever drawn with, so the first vertex always
// starts a batch of its own.
struct Clip {
    int x = 0, y = 0, width = -1, height = -1;
    friend bool operator==(const Clip&, const Clip&) = default;
};

}  // namespace

// All that exists only while the page is open. The resolution handler and the audio device point
// into it, so its address must not change; WebBackend holds it by unique_ptr.
struct WebBackend::State {
    WebSprites sprites;
    WebText text;
    WebAudioDevice audio;
    ScreenMap area;
    int outputWidth = 0, outputHeight = 0;
    float ratio = 1;
    uint64_t frameCount = 0;
    // One draw call for a run of items with the same texture and clip.
    std::vector<float> batch;
    int batchTexture = 0;
    Clip batchClip;

    void Refresh(bool force = false) {
        int w = 0, h = 0;
        float pixelRatio = 1;
        owie_web_canvas_size(&w, &h, &pixelRatio);
        // Called at least once a frame, so an unchanged canvas ends here. Force repeats the work
        // at the same size, for a resolution request from the game.
        if (w == outputWidth && h == outputHeight && !force) return;
        outputWidth = w;
        outputHeight = h;
        ratio = pixelRatio;
        area = ScreenMap::Whole(w, h);
        // The density follows the pixel ratio: a ratio of 3 gives 480 dots per inch.
        Screen::SetSize(area.width, area.height, kCssDpi * pixelRatio);
        // The insets come in CSS pixels; a rotation changes them with the size.
        float left = 0, top = 0, right = 0, bottom = 0;
        owie_web_safe_insets(&left, &top, &right, &bottom);
        // Screen takes output pixels, so an inset of 40 CSS pixels at a ratio of 3 becomes 120.
        Screen::SetInsets(left * ratio, top * ratio, right * ratio, bottom * ratio);
    }
    Vec2 ToGame(float x, float y) const { return area.ToGame({x, y}); }
    // The clip in output pixels, always on the canvas; nullopt when nothing is left.
    std::optional<Clip> ClipOf(const std::optional<Rect>& wanted) const {
        int x0 = 0, y0 = 0, x1 = area.width, y1 = area.height;
        if (wanted) {
            // The game's y points up and the output's down, so the rectangle's largest y becomes
            // the top edge. Corners at (-10.4, 20.6) and (100.5, 50.2) in output pixels round to
            // -10, 21, 101 and 50, and the left edge is then held at 0: a clip at 0, 21 of 101 x
            // 29.
            Vec2 tl = area.ToOutput({wanted->min.x, wanted->max.y});
            Vec2 br = area.ToOutput({wanted->max.x, wanted->min.y});
            x0 = std::max(x0, static_cast<int>(std::lround(tl.x)));
            y0 = std::max(y0, static_cast<int>(std::lround(tl.y)));
            x1 = std::min(x1, static_cast<int>(std::lround(br.x)));
            y1 = std::min(y1, static_cast<int>(std::lround(br.y)));
        }
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        return Clip{x0, y0, x1 - x0, y1 - y0};
    }
    // A vertex is 8 floats, so the 48 of one rectangle are sent as 6 vertices. Texture and clip
    // are remembered, and vertices that match them carry on in an empty batch.
    void Flush() {
        if (!batch.empty()) {
            owie_web_draw(batchTexture, batch.data(), static_cast<int>(batch.size() / 8),
                          batchClip.x, batchClip.y, batchClip.width, batchClip.height);
        }
        batch.clear();
    }
    void Add(int texture, const Clip& clip, Vec2 output, Vec2 uv, const Color& c) {
        // Only neighbours in drawing order are joined, so what is drawn later still lies on top.
        // Callers pass whole triangles with one texture and clip, so a batch is never cut inside a
        // triangle.
        if (texture != batchTexture || !(clip == batchClip)) {
            Flush();
            batchTexture = texture;
            batchClip = clip;
        }
        batch.insert(batch.end(), {output.x, output.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    void DrawQuad(const RenderQuad& quad) {
        // Three vertices make a triangle and a remainder is dropped: 8 vertices draw as 6.
        size_t count = quad.vertices.size() / 3 * 3;
        // This exit and the clip test come before the sprite is asked for, so art that is
        // transparent or clipped away is neither loaded nor kept from ageing.
        if (count == 0 || quad.color.a <= 0) return;
        auto clip = ClipOf(quad.clip);
        if (!clip) return;
        int texture = kWebWhiteTexture;
        if (!quad.sprite.empty()) {
            Vec2 size = quad.pixelSize;
            // Written as a negation so that a size that is not a number also falls back to the
            // extent of the vertices.
            if (!(size.x > 0 && size.y > 0))
                size = Bounds(quad.vertices, &RenderVertex::position).Size();
            texture = sprites.Get(quad.sprite, size, quad.objectPath, frameCount);
            // Nothing of this art is decoded yet, so the quad is skipped for this frame and tried
            // again in the next.
            if (texture == 0) return;
        }
        Color c = quad.color;
        c.r = std::clamp(c.r, 0.0f, 1.0f);
        c.g = std::clamp(c.g, 0.0f, 1.0f);
        c.b = std::clamp(c.b, 0.0f, 1.0f);
        c.a = std::clamp(c.a, 0.0f, 1.0f);
        for (size_t i = 0; i < count; ++i) {
            const RenderVertex& v = quad.vertices[i];
            Add(texture, *clip, area.ToOutput(v.position), v.uv, c);
        }
    }
    void DrawText(const RenderText& t) {
        if (t.color.a <= 0 || t.runs.empty()) return;
        auto clip = ClipOf(t.clip);
        if (!clip) return;
        // At least 1, so that a box with no width still gives the layout a positive wrap width.
        int wrapWidth = std::max(1, static_cast<int>(std::lround(t.box.Size().x)));
        const WebText::Layout& layout = text.Get(t, wrapWidth, frameCount);
        Vec2 topLeft = area.ToOutput({t.box.min.x, t.box.max.y});
        float dy = TextTopOffset(t, layout.height);
        for (const auto& p : layout.pieces) {
            Color c = RunColor(t, t.runs[static_cast<size_t>(p.run)]);
            // Whole pixels keep glyphs as crisp as they were rasterised.
            float x0 = std::round(topLeft.x) + static_cast<float>(p.x);
            // The corner is rounded before the piece's whole offset is added, so all pieces shift
            // together and keep their spacing. With a top of 10.3 and an offset of 4.4, a piece at
            // 20 starts at 35.
            float y0 = std::round(topLeft.y + dy) + static_cast<float>(p.y);
            float x1 = x0 + static_cast<float>(p.width), y1 = y0 + static_cast<float>(p.height);
            // Two triangles that share the diagonal from upper right to lower left, each corner
            // paired with its place in the texture.
            const Vec2 corners[6][2] = {{{x0, y0}, {0, 0}}, {{x1, y0}, {1, 0}}, {{x0, y1}, {0, 1}},
                                        {{x1, y0}, {1, 0}}, {{x1, y1}, {1, 1}}, {{x0, y1}, {0, 1}}};
            for (const auto& corner : corners) Add(p.texture, *clip, corner[0], corner[1], c);
        }
    }
};

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() {
    // The current device and the resolution handler both lead into state_, which is destroyed
    // after this body, so they are cleared while it still exists.
    if (AudioDevice::Current() == Audio()) AudioDevice::Set(nullptr);
    if (state_) Screen::SetResolutionHandler(nullptr);
}

bool WebBackend::Open(std::string* error) {
    if (!owie_web_open()) {
        if (error) *error = "This browser cannot draw the game (no canvas with WebGL)";
        return false;
    }
    // Made only once the canvas is open, so a set state_ tells the other methods that the page can
    // be drawn on.
    state_ = std::make_unique<State>();
    state_->Refresh();
    // A page cannot change the phone's screen: the game keeps the canvas it has.
    Screen::SetResolutionHandler([s = state_.get()](int, int, bool) { s->Refresh(true); });
    Log::Info("Page open: WebGL, game area " + std::to_string(state_->area.width) + "x" +
              std::to_string(state_->area.height));
    return true;
}

void WebBackend::PumpEvents() {
    if (!state_) return;
    State& s = *state_;
    // Before the events, so that their positions are mapped with the canvas size of now.
    s.Refresh();
    int type = 0;
    float x = 0, y = 0;
    while (owie_web_next_event(&type, &x, &y)) {
        Vec2 p = s.ToGame(x, y);
        switch (type) {
            case kWebPress:
                Input::PressPointer(p);
                break;
            case kWebMove:
                Input::MovePointer(p);
                break;
            case kWebRelease:
                Input::ReleasePointer(p);
                break;
            case kWebBack:
                // A back event has no position, so the mapped point goes unused.
                Input::PressBack();
                break;
            default:
                break;
        }
    }
}

void WebBackend::Draw(const RenderList& list) {
    if (!state_) return;
    State& s = *state_;
    ++s.frameCount;
    s.Refresh();
    const Color& bg = list.background;
    owie_web_begin(bg.r, bg.g, bg.b);
    // The screen's own background, as one plain quad.
    Clip whole{0, 0, s.area.width, s.area.height};
    // The background's own alpha is ignored, so the canvas is covered in full.
    Color opaque{bg.r, bg.g, bg.b, 1};
    float x0 = 0, y0 = 0;
    float x1 = static_cast<float>(s.area.width), y1 = static_cast<float>(s.area.height);
    for (Vec2 p :
         {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
        s.Add(kWebWhiteTexture, whole, p, {0, 0}, opaque);
    // Items are drawn in list order, later ones over earlier ones.
    for (const auto& item : list.items) {
        if (const auto* q = std::get_if<RenderQuad>(&item)) {
            s.DrawQuad(*q);
        } else {
            s.DrawText(std::get<RenderText>(item));
        }
    }
    s.Flush();
    if (s.frameCount % kSweepEvery == 0) {
        s.sprites.Sweep(s.frameCount);
        s.text.Sweep(s.frameCount);
    }
}

Vec2 WebBackend::ToPage(Vec2 screen) const {
    if (!state_) return screen;
    Vec2 out = state_->area.ToOutput(screen);
    // Output pixels become CSS pixels: 300 at a ratio of 3 is 100 on the page. Before Open there
    // is no map, and the point comes back unchanged.
    return {out.x / state_->ratio, out.y / state_->ratio};
}

// The device is part of the state, so the pointer is good only as long as this backend lives.
AudioDevice* WebBackend::Audio() {
    return state_ ? &state_->audio : nullptr;
}

}  // namespace owie
