#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "app/Host.h"
#include "app/Options.h"

namespace owie {

// The desktop program's driver of the host: a window, or no window in the headless run, which
// plays in fixed frames as fast as it can. It finds the game's data, opens the window where the
// family left it, keeps the window's frames to 60 a second, takes screenshots and writes the
// run's dump and figures at exit.
class Player {
public:
    Player();
    ~Player();

    // Everything up to the first scene; false with a message for the user on failure.
    bool Start(const Options& options, std::string* error);
    // One frame of the host, then, in the window, the wait for the next frame's turn.
    void Frame();
    // Runs frames until the run is over, then finishes. Returns the exit code.
    int Run();
    // The quit step, then the window's place, the figures and the dump.
    bool Finish(std::string* error);

    World& GetWorld() { return host_.GetWorld(); }
    Runtime& GetRuntime() { return host_.GetRuntime(); }
    ScriptedInput& Script() { return host_.Script(); }
    int FramesRun() const { return host_.FramesRun(); }
    Bot* AutoPlayer() { return host_.AutoPlayer(); }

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
    void PumpWindow();
    void Draw(const RenderList& list);
    void KeepPace(const Host::FrameTiming& frame);
    bool ScreenshotsDone() const;
    bool WriteStats(std::string* error) const;
    bool WriteDump(std::string* error) const;

    Options options_;
    std::unique_ptr<GameWindow> window_;
    std::vector<Shot> shots_;
    std::vector<std::string> shotsFailed_;
    double nextFrameAt_ = 0;
    bool finished_ = false;
    // Goes before the window: the world's sound sources play on the window's device.
    Host host_;
};

// --check: prints every problem of every scene; returns the exit code.
int RunSceneCheck(const Options& options);

}  // namespace owie
