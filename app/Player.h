#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/GameWindow.h"
#include "app/Options.h"
#include "platform/backend/headless/ScriptedInput.h"
#include "platform/backend/render/RenderList.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "app/bot/Bot.h"
#include "app/bot/Journey.h"

namespace owie {

// The game's runtime: content paths, preferences, clock, scenes and the frame loop.
class Player {
public:
    Player();
    ~Player();

    // Everything up to the first scene; false with a message for the user on failure.
    bool Start(const Options& options, std::string* error);
    // One frame: of the fixed headless length, or of the time the last frame took (at most
    // 0.1 s) in the window.
    void Frame();
    // Runs frames until the frame limit or a quit request, then finishes. Returns the exit code.
    int Run();
    // Quit callbacks, pending preferences written, the dump.
    bool Finish(std::string* error);

    World& GetWorld() { return *world_; }
    Runtime& GetRuntime() { return *runtime_; }
    ScriptedInput& Script() { return script_; }
    int FramesRun() const { return framesRun_; }
    // The bot of --autoplay, if it plays.
    Bot* AutoPlayer() { return bot_.get(); }
    // The bot's whole journey, when --autoplay starts anywhere but the treatment.
    Journey* Journeyer() { return journey_.get(); }

    static constexpr double kHeadlessFrame = 1.0 / 60;
    static constexpr double kLongestFrame = 0.1;
    static constexpr int kHeadlessDefaultFrames = 600;
    // A bot that has not finished by then has lost its way.
    static constexpr int kAutoplayFrameLimit = 60 * 600;

    // The game's data folder (share/owie-clinic of the prefix or the build tree); "" when
    // there is none.
    static std::string DataDirectory();
    static std::string ContentDirectory(const Options& options);
    // Where the sound clips made at build time are.
    static std::string SoundDirectory();
    // The font shipped with the game.
    static std::string FontDirectory();
    // Where the build notes the content that passed the scene check; "" without a data folder.
    static std::string CheckStampPath();

    // The window, when there is one.
    GameWindow* Window() { return window_.get(); }

private:
    struct Shot {
        std::string path;
        double at;
        bool taken = false;
    };
    // `firstFrame` loads the first scene and tells what its first frame shows.
    bool OpenWindow(std::function<bool(RenderList&, std::string*)> firstFrame, std::string* error);
    std::string WindowMemoryPath() const;
    void RememberWindow() const;
    void Draw();
    bool ScreenshotsDone() const;
    bool WriteStats(std::string* error) const;

    Options options_;
    std::unique_ptr<GameWindow> window_;
    RenderList renderList_;
    std::vector<Shot> shots_;
    double lastFrameClock_ = -1;
    double nextFrameAt_ = 0;
    // For --stats: when each scene first showed, and each frame's work (update and drawing,
    // without the wait for the next frame's turn), by scene.
    struct FirstDrawn {
        std::string scene;
        double at;  // steady clock, seconds
    };
    std::vector<FirstDrawn> firstDrawn_;
    struct FrameTiming {
        std::string scene;
        double start, work;
    };
    std::vector<FrameTiming> frameTimes_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Runtime> runtime_;
    ScriptedInput script_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<Journey> journey_;
    int framesRun_ = 0;
    bool finished_ = false;
};

// --check: prints every problem of every scene; returns the exit code.
int RunSceneCheck(const Options& options);

}  // namespace owie
