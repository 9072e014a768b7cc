#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <future>

#include "platform/backend/sdl/QuietSystemLibraries.h"
#include "platform/backend/sdl/SdlAudioStarter.h"
#include "platform/backend/sdl/SdlDrawer.h"
#include "platform/backend/sdl/SdlEvents.h"
#include "platform/backend/sdl/SdlOutput.h"
#include "platform/backend/sdl/WindowPlace.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace owie {

// The window's parts, in the order they are made; ~State takes them down in reverse, each
// before what it was made with.
struct SdlBackend::State {
    bool videoUp = false, ttfUp = false, imgUp = false;
    // The first frame's art, decoded on threads of its own while the window opens.
    std::unique_ptr<SpriteCache::Early> early;
    SdlOutput output;
    SdlEvents events{output};
    std::unique_ptr<SdlDrawer> drawer;
    SdlAudioStarter audio;
    // The window's last place and size out of full screen, to be remembered.
    WindowPlacement windowed;

    ~State();
    void NoteWindowed();
};

SdlBackend::State::~State() {
    Screen::SetResolutionHandler(nullptr);
    // The decoders run inside SDL: they finish before any of it goes.
    early.reset();
    audio.Close();
    drawer.reset();
    if (output.renderer) SDL_DestroyRenderer(output.renderer);
    if (output.window) SDL_DestroyWindow(output.window);
    if (ttfUp) TTF_Quit();
    if (imgUp) IMG_Quit();
    if (videoUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void SdlBackend::State::NoteWindowed() {
    SDL_Window* window = output.window;
    if (IsFullScreen(window) || (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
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
    QuietSystemLibraries();
    state_ = std::make_unique<State>();
    State& s = *state_;
    // Touches arrive as finger events; the mouse events SDL makes up from them are skipped,
    // and the mouse never turns into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto noDisplay = [&](const std::string& why) {
        return fail("No display (" + why +
                    "): set DISPLAY, or run under xvfb-run (Debian package xvfb), or use "
                    "--headless");
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    s.videoUp = true;
    // With no display SDL settles for a driver that shows nothing, and the game would play on
    // unseen for ever. Only a run that asks for such a driver by name (tests) gets one.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return noDisplay("SDL found only its '" + driver + "' driver");

    if (config.sizeMustFit) {
        std::string problem = WindowSizeProblem(config.windowWidth, config.windowHeight);
        if (!problem.empty()) return fail(problem);
    }
    WindowPlace place = PlaceWindow(config);
    // The first frame's art is rasterised while the window and its renderer are made, the
    // slowest steps of the start, for the size the window is planned to have; should it open at
    // another size, the first frame rasterises what it then needs.
    if (config.firstFrame) {
        s.output.Resize(place.width, place.height, 0);
        RenderList first;
        if (!config.firstFrame(first, error)) {
            state_.reset();
            return false;
        }
        std::vector<SpriteCache::Wanted> wanted;
        ArtWanted(first, s.output.area, wanted);
        s.early = SpriteCache::Begin(wanted);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A window made for the renderer SDL will choose is not made again, shown twice over, when
    // the renderer comes.
    if (FirstRenderDriver() == "opengl") flags |= SDL_WINDOW_OPENGL;
    SDL_Window*& window = s.output.window;
    window =
        SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
    // A display without OpenGL: the renderer will settle for another, as it would have.
    if (!window && (flags & SDL_WINDOW_OPENGL)) {
        window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width,
                                  place.height, flags & ~Uint32{SDL_WINDOW_OPENGL});
    }
    if (!window) return fail(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    if (place.fit) FitToUsableArea(window);
    s.NoteWindowed();
    if (config.fullScreen || (config.placement && config.placement->fullScreen))
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    s.output.Refresh();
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
    SDL_Renderer*& renderer = s.output.renderer;
    renderer = SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync);
    }
    if (icon.valid()) {
        Icon loaded = icon.get();
        if (loaded.surface) {
            SDL_SetWindowIcon(window, loaded.surface);
            SDL_FreeSurface(loaded.surface);
        } else {
            Log::Warning("No window icon: " + loaded.why);
        }
    }
    if (!renderer) return fail(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);

    s.imgUp = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (TTF_Init() != 0) return fail(std::string("Cannot start font rendering: ") + TTF_GetError());
    s.ttfUp = true;
    auto text = std::make_unique<TextRenderer>(renderer);
    std::string why;
    if (!text->LoadFonts(config.fontDirectory, &why)) return fail(why);
    s.drawer = std::make_unique<SdlDrawer>(s.output, std::move(text));
    s.drawer->HoldForArt(config.holdForArt);
    if (s.early) {
        s.drawer->Adopt(*s.early);
        s.early.reset();
    }
    s.output.Refresh();
    Log::Info(std::string("Window open: renderer ") + info.name + ", game area " +
              std::to_string(s.output.area.width) + "x" + std::to_string(s.output.area.height));

    // A phone takes a resolution request by scaling its picture; on the desktop the window's
    // size and full screen are the family's to choose, and the screen already follows the
    // window. It keeps reporting what is really shown.
    Screen::SetResolutionHandler([&s](int, int, bool) {
        s.output.width = 0;
        s.output.Refresh();
    });
    return true;
}

void SdlBackend::StartAudio(AudioOpener opener) {
    if (state_) state_->audio.Start(std::move(opener));
}

FrameEvents SdlBackend::PumpEvents() {
    if (!state_) return {};
    State& s = *state_;
    FrameEvents out = s.events.Pump(s.audio.AwaitingDevice());
    // Frames that change nothing are not presented: what the window lost is shown again.
    if (s.events.TakeExposed()) s.drawer->ShowAgain();
    s.NoteWindowed();
    out.audioArrived = s.audio.Collect(out.audioArrived, s.events.Paused());
    // Nobody wants music from a window in the background.
    if (s.audio.Device() && (out.paused || out.resumed)) s.audio.Device()->SetPaused(out.paused);
    return out;
}

void SdlBackend::Draw(const RenderList& list) {
    if (state_) state_->drawer->Draw(list);
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath, std::string* error) {
    if (state_) return state_->drawer->SaveScreenshot(pngPath, error);
    if (error) *error = "the window is not open";
    return false;
}

WindowPlacement SdlBackend::Placement() const {
    if (!state_) return {};
    WindowPlacement p = state_->windowed;
    p.fullScreen = IsFullScreen(state_->output.window);
    return p;
}

bool SdlBackend::FullScreen() const {
    return state_ && IsFullScreen(state_->output.window);
}

AudioDevice* SdlBackend::Audio() {
    return state_ ? state_->audio.Device() : nullptr;
}

bool SdlBackend::AudioPending() const {
    return state_ && state_->audio.Pending();
}

SdlCacheStats SdlBackend::CacheStats() const {
    return state_ ? state_->drawer->CacheStats() : SdlCacheStats{};
}

}  // namespace owie
