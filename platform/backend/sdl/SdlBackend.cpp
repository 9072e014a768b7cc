#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <optional>
#include <vector>

#include "platform/backend/render/Letterbox.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/TextRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace owie {
namespace {

constexpr float kUnknownDpi = 160;
constexpr uint64_t kSweepEvery = 60;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The X input method reads the locale's whole compose table when video starts: 5,700 lines
// for a UTF-8 locale, read a character at a time, about 9 ms of a start in a process that has
// threads (each character read takes a lock). The game has nothing to type, so its input
// method gets an empty table. A compose file the family chose is left alone, and the
// environment is put back afterwards, for the programs the game starts (the link opener).
class NoComposeTable {
public:
    // NOLINTBEGIN(concurrency-mt-unsafe): no thread running by now reads the environment.
    NoComposeTable() : set_(std::getenv(kVariable) == nullptr) {
        if (set_) setenv(kVariable, "/dev/null", 0);
    }
    ~NoComposeTable() {
        if (set_) unsetenv(kVariable);
    }
    // NOLINTEND(concurrency-mt-unsafe)
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    bool set_;
};

// A quad the builder made from two triangles over an axis-aligned rectangle, with uv running
// linearly across it: such quads take the renderer's rectangle copy, which in software is many
// times faster than its triangle filler.
struct Upright {
    Rect screen;  // game pixels
    Vec2 uvTopLeft, uvBottomRight;
};

std::optional<Upright> AsUpright(const std::vector<RenderVertex>& v) {
    if (v.size() != 6) return std::nullopt;
    Vec2 lo = v[0].position, hi = lo;
    for (const auto& p : v) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    if (!(hi.x > lo.x && hi.y > lo.y)) return std::nullopt;
    // Corners by index: bit 0 set on the right, bit 1 set at the top.
    std::optional<Vec2> uv[4];
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int i = 0; i < 3; ++i) {
            const RenderVertex& p = v[static_cast<size_t>(t) * 3 + static_cast<size_t>(i)];
            bool left = p.position.x == lo.x, right = p.position.x == hi.x;
            bool bottom = p.position.y == lo.y, top = p.position.y == hi.y;
            if (!(left || right) || !(bottom || top)) return std::nullopt;
            int corner = (right ? 1 : 0) | (top ? 2 : 0);
            if (uv[corner] && !(*uv[corner] == p.uv)) return std::nullopt;
            uv[corner] = p.uv;
            seen |= 1 << corner;
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return std::nullopt;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 15));
    }
    // The two triangles cover the rectangle only when they leave out opposite corners.
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    for (auto& c : uv) {
        if (!c) return std::nullopt;
    }
    Vec2 tl = *uv[2], tr = *uv[3], bl = *uv[0], br = *uv[1];
    // Linear across the rectangle: u changes only with x, v only with y.
    if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y) return std::nullopt;
    return Upright{{lo, hi}, tl, br};
}

// The sprite's whole size on screen.
Vec2 ShownSize(const RenderQuad& quad) {
    if (quad.pixelSize.x > 0 && quad.pixelSize.y > 0) return quad.pixelSize;
    // No size given: the bounds of the triangles will do.
    Vec2 lo = quad.vertices[0].position, hi = lo;
    for (const auto& v : quad.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return hi - lo;
}

constexpr int kMinimumWidth = 90, kMinimumHeight = 160;

// Room for a title bar and frame that cannot be measured before the window is up.
constexpr int kGuessedTitleBar = 40, kGuessedFrame = 4;

struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;
    bool fit = false;  // the largest that fits: measure the frame once the window is up
};

SDL_Rect UsableArea(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(display, &r) != 0) r = {0, 0, 0, 0};
    }
    return r;
}

// Where the window opens: where it was left when that is still on a screen, at the size asked
// for, or as large as fits the first screen's usable area (never above its top: a 1366 x 768
// laptop screen gets a window it can show whole).
WindowPlace PlaceWindow(const SdlConfig& config) {
    WindowPlace place;
    if (const auto& last = config.placement) {
        SDL_Point centre{last->x + last->width / 2, last->y + last->height / 2};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect room = UsableArea(d);
            if (last->width < kMinimumWidth || last->height < kMinimumHeight ||
                !SDL_PointInRect(&centre, &room))
                continue;
            place.width = std::min(last->width, room.w);
            place.height = std::min(last->height, room.h);
            place.x = std::clamp(last->x, room.x, room.x + room.w - place.width);
            place.y = std::clamp(last->y, room.y, room.y + room.h - place.height);
            return place;
        }
    }
    if (config.windowWidth > 0 && config.windowHeight > 0) {
        place.width = config.windowWidth;
        place.height = config.windowHeight;
        return place;
    }
    SDL_Rect room = UsableArea(0);
    if (room.w <= 0) room = {0, 0, 450, 800};
    Letterbox fit = Letterbox::Fit(std::max(1, room.w - 2 * kGuessedFrame),
                                   std::max(1, room.h - kGuessedTitleBar - kGuessedFrame));
    place.width = std::max(fit.width, kMinimumWidth);
    place.height = std::max(fit.height, kMinimumHeight);
    place.x = room.x + (room.w - place.width) / 2;
    place.y = room.y + kGuessedTitleBar + (room.h - kGuessedTitleBar - place.height) / 2;
    place.fit = true;
    return place;
}

// The renderer SDL_CreateRenderer will try first: the one asked for by name, else its own first.
std::string FirstRenderDriver() {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return asked;
    SDL_RendererInfo info;
    return SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 ? info.name : "";
}

// Once the window is up its frame can be measured: the window then takes the largest size that
// fits with it. No frame to measure means no window manager, and so no title bar either.
void FitToUsableArea(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect room = UsableArea(display);
    if (room.w <= 0 || room.h <= 0) return;
    Letterbox fit =
        Letterbox::Fit(std::max(1, room.w - left - right), std::max(1, room.h - top - bottom));
    int w = std::max(fit.width, kMinimumWidth), h = std::max(fit.height, kMinimumHeight);
    SDL_SetWindowSize(window, w, h);
    SDL_SetWindowPosition(window, room.x + left + (room.w - left - right - w) / 2,
                          room.y + top + (room.h - top - bottom - h) / 2);
}

}  // namespace

struct SdlBackend::State {
    SdlConfig config;
    bool videoUp = false, ttfUp = false, imgUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Once a screenshot is wanted, frames are drawn here and then copied to the window, so a
    // screenshot reads back exactly what was shown whatever the renderer does with its buffers
    // on present. Before that they go straight to the window: a full-screen copy a frame less.
    SDL_Texture* frame = nullptr;
    int frameWidth = 0, frameHeight = 0;
    bool readBack = false;
    // The list drawn last, kept while frames go straight to the window (its vectors and
    // strings keep their room from frame to frame, so keeping it costs no allocation).
    RenderList last;
    bool drawn = false;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<SdlAudioDevice> audio;
    // Openings run on a thread of their own and hand over the device or the reason there is
    // none, and whether they took hold of the sound system to hear of devices that appear.
    struct AudioOpened {
        std::unique_ptr<SdlAudioDevice> device;
        std::string why;
        bool watching = false;
    };
    std::future<AudioOpened> audioOpening;
    AudioOpener audioOpener;
    bool audioStarted = false, audioRetry = false;
    bool audioTried = false;
    // Held while there is no sound device, so SDL reports one that appears.
    bool audioWatch = false;
    // The window's last place and size out of full screen, to be remembered.
    WindowPlacement windowed;

    int outputWidth = 0, outputHeight = 0;
    Letterbox area;
    float dpi = kUnknownDpi;
    bool paused = false;
    bool touching = false;
    SDL_FingerID finger = 0;

    uint64_t frameCount = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<SpriteCache::Wanted> spritesWanted;
    uint64_t upcomingVersion = 0;
    SDL_Rect clip{};

    ~State();
    void Refresh();
    // The game area for `w` x `h` output pixels on `display`, told to Screen.
    void Resize(int w, int h, int display);
    bool IsFullScreen() const;
    void NoteWindowed();
    void BeginAudio(bool retry);
    // True when an opening has just handed over a device.
    bool CollectAudio();
    Vec2 WindowToGame(float windowX, float windowY) const;
    bool EnsureFrame();
    // The art a list shows, into spritesWanted.
    void CollectWanted(const RenderList& list);
    bool SetClip(const std::optional<Rect>& wanted);
    bool InView(const RenderQuad& quad) const;
    void Render(const RenderList& list, bool toFrame);
    void DrawQuad(const RenderQuad& quad);
    void DrawText(const RenderText& text);
};

SdlBackend::State::~State() {
    Screen::SetResolutionHandler(nullptr);
    // A device still being opened is waited for and closed with the rest.
    if (audioOpening.valid()) {
        AudioOpened opened = audioOpening.get();
        audioWatch = audioWatch || opened.watching;
        opened.device.reset();
    }
    audio.reset();
    if (audioWatch) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    text.reset();
    sprites.reset();
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttfUp) TTF_Quit();
    if (imgUp) IMG_Quit();
    if (videoUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void SdlBackend::State::Refresh() {
    int w = 0, h = 0;
    // Before the renderer, the window's pixels: what it will draw to.
    if (!renderer) {
        SDL_GetWindowSizeInPixels(window, &w, &h);
    } else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        return;
    }
    if (w <= 0 || h <= 0) return;
    if (w == outputWidth && h == outputHeight) return;
    Resize(w, h, SDL_GetWindowDisplayIndex(window));
}

void SdlBackend::State::Resize(int w, int h, int display) {
    outputWidth = w;
    outputHeight = h;
    area = Letterbox::Fit(w, h);
    float ddpi = 0;
    dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0
              ? ddpi
              : kUnknownDpi;
    Screen::SetSize(area.width, area.height, dpi);
}

bool SdlBackend::State::IsFullScreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::State::NoteWindowed() {
    if (IsFullScreen() || (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
}

void SdlBackend::State::BeginAudio(bool retry) {
    audioRetry = retry;
    bool watched = audioWatch;
    audioOpening = std::async(std::launch::async, [opener = audioOpener, watched] {
        AudioOpened opened;
        // Taken first, so that a failed opening does not shut the sound system down, which
        // waits for its hot-plug thread.
        if (!watched) opened.watching = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened.device = opener(&opened.why);
        // SDL keeps its error text per thread; threads it did not make must give it back.
        SDL_TLSCleanup();
        return opened;
    });
}

bool SdlBackend::State::CollectAudio() {
    if (!audioOpening.valid() ||
        audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    AudioOpened opened = audioOpening.get();
    audioTried = true;
    audioWatch = audioWatch || opened.watching;
    audio = std::move(opened.device);
    if (!audio) {
        if (!audioRetry)
            Log::Warning("No sound device: " + opened.why + "; playing silently until one appears");
        return false;
    }
    if (audioRetry) Log::Info("Sound device found: playing sound");
    // A device that comes while the window is away stays quiet until it is back.
    if (paused) audio->SetPaused(true);
    return true;
}

Vec2 SdlBackend::State::WindowToGame(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(outputWidth) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(outputHeight) / static_cast<float>(wh) : 1.0f;
    return area.ToGame({windowX * sx, windowY * sy});
}

void SdlBackend::State::CollectWanted(const RenderList& list) {
    spritesWanted.clear();
    for (const auto& item : list.items) {
        const auto* q = std::get_if<RenderQuad>(&item);
        if (q && !q->sprite.empty() && q->color.a > 0 && q->vertices.size() >= 3 && InView(*q))
            spritesWanted.push_back({&q->sprite, ShownSize(*q), &q->objectPath});
    }
}

bool SdlBackend::State::EnsureFrame() {
    Refresh();
    if (frame && frameWidth == outputWidth && frameHeight == outputHeight) return true;
    if (frame) SDL_DestroyTexture(frame);
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              std::max(outputWidth, 1), std::max(outputHeight, 1));
    if (!frame) return false;
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    frameWidth = outputWidth;
    frameHeight = outputHeight;
    return true;
}

bool SdlBackend::State::SetClip(const std::optional<Rect>& wanted) {
    SDL_Rect r{area.x, area.y, area.width, area.height};
    if (wanted) {
        Vec2 tl = area.ToOutput({wanted->min.x, wanted->max.y});
        Vec2 br = area.ToOutput({wanted->max.x, wanted->min.y});
        int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
        int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
        SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect both;
        if (c.w <= 0 || c.h <= 0 || !SDL_IntersectRect(&r, &c, &both)) return false;
        r = both;
    }
    if (!SDL_RectEquals(&r, &clip)) {
        clip = r;
        SDL_RenderSetClipRect(renderer, &clip);
    }
    return true;
}

// Art waiting outside the game area (a loading cover above it, a panel slid away) needs no
// texture until it comes in.
bool SdlBackend::State::InView(const RenderQuad& quad) const {
    Rect view{{0, 0}, {static_cast<float>(area.width), static_cast<float>(area.height)}};
    if (quad.clip) {
        view.min = {std::max(view.min.x, quad.clip->min.x), std::max(view.min.y, quad.clip->min.y)};
        view.max = {std::min(view.max.x, quad.clip->max.x), std::min(view.max.y, quad.clip->max.y)};
    }
    Vec2 lo = quad.vertices[0].position, hi = lo;
    for (const auto& v : quad.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return hi.x > view.min.x && lo.x < view.max.x && hi.y > view.min.y && lo.y < view.max.y;
}

void SdlBackend::State::DrawQuad(const RenderQuad& quad) {
    size_t count = quad.vertices.size() / 3 * 3;
    if (count == 0 || quad.color.a <= 0 || !InView(quad)) return;
    if (!SetClip(quad.clip)) return;
    SDL_Texture* texture = sprites->White();
    if (!quad.sprite.empty()) texture = sprites->Get(quad.sprite, ShownSize(quad), quad.objectPath);
    SDL_Color c{Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b), Byte(quad.color.a)};
    if (auto up = AsUpright(quad.vertices)) {
        Vec2 tl = area.ToOutput({up->screen.min.x, up->screen.max.y});
        SDL_FRect dst{tl.x, tl.y, up->screen.Size().x, up->screen.Size().y};
        if (quad.sprite.empty()) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Vec2 a = up->uvTopLeft, b = up->uvBottomRight;
        int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y > b.y ? SDL_FLIP_VERTICAL : 0);
        float u0 = std::min(a.x, b.x), u1 = std::max(a.x, b.x);
        float v0 = std::min(a.y, b.y), v1 = std::max(a.y, b.y);
        int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
        int y0 = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
        SDL_Rect src{x0, y0, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - x0,
                     static_cast<int>(std::lround(v1 * static_cast<float>(th))) - y0};
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (flip == 0) {
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // Triangles take their tint from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    vertices.clear();
    for (size_t i = 0; i < count; ++i) {
        const RenderVertex& v = quad.vertices[i];
        Vec2 p = area.ToOutput(v.position);
        vertices.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(count), nullptr, 0);
}

void SdlBackend::State::DrawText(const RenderText& t) {
    if (t.color.a <= 0 || !SetClip(t.clip)) return;
    Vec2 topLeft = area.ToOutput({t.box.min.x, t.box.max.y});
    // Run sizes arrive in pixels, like the font size.
    text->Draw(t, topLeft, 1.0f, frameCount);
}

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() {
    Close();
}

bool SdlBackend::IsOpen() const {
    return state_ != nullptr;
}

void SdlBackend::Close() {
    state_.reset();
}

bool SdlBackend::Open(const SdlConfig& config, std::string* error) {
    Close();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        state_.reset();
        return false;
    };
    SpriteCache::TuneHeap();
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.config = config;
    // Touches arrive as finger events; the mouse events SDL makes up from them are skipped,
    // and the mouse never turns into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto noDisplay = [&](const std::string& why) {
        return fail("No display (" + why +
                    "): set DISPLAY, or run under xvfb-run (Debian package xvfb), or use "
                    "--headless");
    };
    {
        NoComposeTable noCompose;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return noDisplay(SDL_GetError());
    }
    s.videoUp = true;
    // With no display SDL settles for a driver that shows nothing, and the game would play on
    // unseen for ever. Only a run that asks for such a driver by name (tests) gets one.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return noDisplay("SDL found only its '" + driver + "' driver");

    WindowPlace place = PlaceWindow(config);
    // The first frame's art is rasterised while the window and its renderer are made, the
    // slowest steps of the start, for the size the window is planned to have; should it open at
    // another size, the first frame rasterises what it then needs.
    std::unique_ptr<SpriteCache::Early> early;
    if (config.firstFrame) {
        s.Resize(place.width, place.height, 0);
        RenderList first;
        if (!config.firstFrame(first, error)) {
            state_.reset();
            return false;
        }
        s.CollectWanted(first);
        early = SpriteCache::Begin(s.spritesWanted);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A window made for the renderer SDL will choose is not made again, shown twice over, when
    // the renderer comes.
    if (FirstRenderDriver() == "opengl") flags |= SDL_WINDOW_OPENGL;
    s.window =
        SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
    // A display without OpenGL: the renderer will settle for another, as it would have.
    if (!s.window && (flags & SDL_WINDOW_OPENGL)) {
        s.window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width,
                                    place.height, flags & ~Uint32{SDL_WINDOW_OPENGL});
    }
    if (!s.window) return fail(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(s.window, kMinimumWidth, kMinimumHeight);
    if (place.fit) FitToUsableArea(s.window);
    s.NoteWindowed();
    if (config.fullScreen || (config.placement && config.placement->fullScreen))
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.Refresh();
    // Decoded while the renderer is made.
    struct Icon {
        SDL_Surface* surface = nullptr;
        std::string why;
    };
    std::future<Icon> icon;
    if (!config.iconPath.empty()) {
        icon = std::async(std::launch::async, [path = config.iconPath] {
            Icon loaded{IMG_Load(path.c_str()), ""};
            if (!loaded.surface) loaded.why = IMG_GetError();
            // SDL keeps its error text per thread; threads it did not make must give it back.
            SDL_TLSCleanup();
            return loaded;
        });
    }

    Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    s.renderer = SDL_CreateRenderer(s.window, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!s.renderer) {
        s.renderer = SDL_CreateRenderer(s.window, -1,
                                        SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync);
    }
    if (icon.valid()) {
        Icon loaded = icon.get();
        if (loaded.surface) {
            SDL_SetWindowIcon(s.window, loaded.surface);
            SDL_FreeSurface(loaded.surface);
        } else {
            Log::Warning("No window icon: " + loaded.why);
        }
    }
    if (!s.renderer) return fail(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(s.renderer, &info);

    s.imgUp = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (TTF_Init() != 0) return fail(std::string("Cannot start font rendering: ") + TTF_GetError());
    s.ttfUp = true;
    s.text = std::make_unique<TextRenderer>(s.renderer);
    std::string why;
    if (!s.text->LoadFonts(config.fontDirectory, &why)) return fail(why);
    s.sprites = std::make_unique<SpriteCache>(s.renderer);
    if (early) s.sprites->Adopt(*early);
    s.Refresh();
    Log::Info(std::string("Window open: renderer ") + info.name + ", game area " +
              std::to_string(s.area.width) + "x" + std::to_string(s.area.height));

    // A phone takes a resolution request by scaling its picture; on the desktop the window's
    // size and full screen are the family's to choose, and the game area already follows the
    // window. The screen keeps reporting what is really shown.
    Screen::SetResolutionHandler([&s](int, int, bool) {
        s.outputWidth = 0;
        s.Refresh();
    });
    return true;
}

void SdlBackend::StartAudio(AudioOpener opener) {
    if (!state_ || state_->audioStarted) return;
    state_->audioStarted = true;
    state_->audioOpener =
        opener ? std::move(opener) : [](std::string* error) { return SdlAudioDevice::Open(error); };
    state_->BeginAudio(false);
}

FrameEvents SdlBackend::PumpEvents() {
    FrameEvents out = PumpWindowEvents();
    if (!state_) return out;
    State& s = *state_;
    // A device appeared after there was none: try again, beside the frames like the first time.
    if (out.audioArrived && !s.audioOpening.valid()) s.BeginAudio(true);
    out.audioArrived = s.CollectAudio();
    // Nobody wants music from a window in the background.
    if (s.audio && (out.paused || out.resumed)) s.audio->SetPaused(out.paused);
    return out;
}

FrameEvents SdlBackend::PumpWindowEvents() {
    FrameEvents out;
    if (!state_) return out;
    State& s = *state_;
    bool wasPaused = s.paused;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        out.quit = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        s.paused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        s.paused = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                SDL_Scancode key = e.key.keysym.scancode;
                bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
                if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) {
                    Input::PressBack();
                } else if (key == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                    SDL_SetWindowFullscreen(s.window,
                                            s.IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            }
            case SDL_AUDIODEVICEADDED:
                if (!e.adevice.iscapture && !s.audio && s.audioTried) out.audioArrived = true;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::MovePointer(s.WindowToGame(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = s.WindowToGame(static_cast<float>(e.button.x),
                                            static_cast<float>(e.button.y));
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        Input::PressPointer(p);
                    } else {
                        Input::ReleasePointer(p);
                    }
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down is the pointer, until it lifts.
                if (e.type == SDL_FINGERDOWN && !s.touching) {
                    s.touching = true;
                    s.finger = e.tfinger.fingerId;
                } else if (!s.touching || e.tfinger.fingerId != s.finger) {
                    break;
                }
                int ww = 0, wh = 0;
                SDL_GetWindowSize(s.window, &ww, &wh);
                Vec2 p = s.WindowToGame(e.tfinger.x * static_cast<float>(ww),
                                        e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    Input::PressPointer(p);
                } else if (e.type == SDL_FINGERMOTION) {
                    Input::MovePointer(p);
                } else {
                    Input::ReleasePointer(p);
                    s.touching = false;
                }
                break;
            }
            default:
                break;
        }
    }
    // Sizes are polled rather than taken from events: not every driver sends them.
    s.Refresh();
    s.NoteWindowed();
    out.paused = s.paused && !wasPaused;
    out.resumed = !s.paused && wasPaused;
    return out;
}

void SdlBackend::Draw(const RenderList& list) {
    if (!state_) return;
    State& s = *state_;
    ++s.frameCount;
    s.CollectWanted(list);
    if (list.upcomingVersion != s.upcomingVersion) {
        s.upcomingVersion = list.upcomingVersion;
        std::vector<SpriteCache::Wanted> upcoming;
        upcoming.reserve(list.upcoming.size());
        for (const auto& u : list.upcoming)
            upcoming.push_back({&u.sprite, u.pixelSize, &u.objectPath});
        s.sprites->Plan(upcoming);
    }
    s.sprites->Prepare(s.spritesWanted, s.frameCount);
    bool toFrame = s.readBack && s.EnsureFrame();
    s.Render(list, toFrame);
    if (toFrame) {
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_RenderCopy(s.renderer, s.frame, nullptr, nullptr);
    }
    SDL_RenderPresent(s.renderer);
    if (!s.readBack) {
        s.last.background = list.background;
        s.last.items = list.items;
        s.drawn = true;
    }
    if (s.frameCount % kSweepEvery == 0) {
        s.sprites->Sweep(s.frameCount);
        s.text->Sweep(s.frameCount);
    }
}

void SdlBackend::State::Render(const RenderList& list, bool toFrame) {
    SDL_SetRenderTarget(renderer, toFrame ? frame : nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Letterbox::kBarRed, Letterbox::kBarGreen, Letterbox::kBarBlue,
                           255);
    SDL_RenderClear(renderer);
    const Color& bg = list.background;
    SDL_Rect whole{area.x, area.y, area.width, area.height};
    // The background is the white texture tinted, drawn the way art is: llvmpipe makes its
    // drawing code for each kind of drawing the first time it meets one (about 2.5 ms in that
    // frame), and the first frame, mostly art on the background, then needs only one kind.
    SDL_Texture* white = sprites->White();
    SDL_SetTextureColorMod(white, Byte(bg.r), Byte(bg.g), Byte(bg.b));
    SDL_SetTextureAlphaMod(white, 255);
    SDL_RenderCopy(renderer, white, nullptr, &whole);
    // Everything is kept inside the game area; the bars stay clean.
    clip = whole;
    SDL_RenderSetClipRect(renderer, &clip);
    for (const auto& item : list.items) {
        if (const auto* q = std::get_if<RenderQuad>(&item)) {
            DrawQuad(*q);
        } else {
            DrawText(std::get<RenderText>(item));
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!state_) return fail("the window is not open");
    State& s = *state_;
    // Frames go straight to the window until a screenshot is wanted: the one shown last is
    // drawn again where it can be read, and from then on every frame is drawn there first.
    if (!s.readBack) {
        s.readBack = true;
        if (s.drawn && s.EnsureFrame()) {
            s.Render(s.last, true);
            SDL_SetRenderTarget(s.renderer, nullptr);
        }
        s.last = {};
    }
    int w = s.frame ? s.frameWidth : s.outputWidth, h = s.frame ? s.frameHeight : s.outputHeight;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return fail(std::string("Cannot make a screenshot: ") + SDL_GetError());
    if (s.frame) SDL_SetRenderTarget(s.renderer, s.frame);
    int read =
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (s.frame) SDL_SetRenderTarget(s.renderer, nullptr);
    std::string why = read != 0 ? SDL_GetError() : "";
    if (read == 0 && IMG_SavePNG(shot, pngPath.c_str()) != 0) why = IMG_GetError();
    SDL_FreeSurface(shot);
    if (!why.empty()) return fail("Cannot save a screenshot to " + pngPath + ": " + why);
    return true;
}

WindowPlacement SdlBackend::Placement() const {
    if (!state_) return {};
    WindowPlacement p = state_->windowed;
    p.fullScreen = state_->IsFullScreen();
    return p;
}

bool SdlBackend::FullScreen() const {
    return state_ && state_->IsFullScreen();
}

void SdlBackend::SetFullScreen(bool on) {
    if (!state_) return;
    SDL_SetWindowFullscreen(state_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    state_->Refresh();
}

AudioDevice* SdlBackend::Audio() {
    return state_ ? state_->audio.get() : nullptr;
}

bool SdlBackend::AudioPending() const {
    return state_ && state_->audioOpening.valid();
}

SdlCacheStats SdlBackend::CacheStats() const {
    SdlCacheStats stats;
    if (!state_) return stats;
    stats.spritesRasterised = state_->sprites->Rasterised();
    stats.spriteTextures = state_->sprites->Live();
    stats.spriteRasterSeconds = state_->sprites->RasterSeconds();
    stats.spriteTextureBytes = state_->sprites->TextureBytes();
    stats.spritePacks = state_->sprites->Packs();
    stats.spritePackedBytes = state_->sprites->PackedBytes();
    stats.textsRasterised = state_->text->Rasterised();
    stats.textLayouts = state_->text->Live();
    return stats;
}

}  // namespace owie
