#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/bot/Bot.h"
#include "app/bot/Journey.h"
#include "platform/backend/headless/ScriptedInput.h"
#include "platform/backend/render/RenderList.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"

namespace owie {

// The application around the world's frame, the same for every driver: the desktop window,
// the headless run and the browser page each start a host, call Frame() when their turn comes,
// and pass on what their device reports. One frame of the application:
//   1. Its length: the time since the last frame on the driver's clock, at most kLongestFrame
//      so that a stall never makes the game skip through things; kFirstFrame for the first
//      frame and after a resume; always kFixedFrame without a clock (headless).
//   2. The world's frame, as the runtime wires it: the input state cleared, then the device's
//      events, the scripted events and the bot's finger, in that order; then physics, pointer,
//      components, routines, animation, sound, ads, layout and drawing, saves due, scene loads.
//   3. A quit request ends the run (Running() turns false and the driver calls Finish, which
//      runs the quit step); a driver that stays open (a page cannot close itself) runs the
//      quit step at once and plays on.
//   4. Preferences written in the frame reach the driver's lasting storage (Platform::stored).
//
// Saving is one policy for every driver: the runtime writes a change about half a second after
// it and at once when the game pauses; the quit step writes what is left. A hidden page is a
// paused game, and a window or page that is hidden may never come back, so the pause is the
// last safe moment; a process killed without warning loses at most the last half second.
class Host {
public:
    // What a driver gives the host; every part may be left out.
    struct Platform {
        // Seconds on a steady clock. Without one, every frame is kFixedFrame long.
        std::function<double()> clock;
        // The device's input of the frame, the first of the frame's input sources.
        std::function<void()> pumpEvents;
        // Shows the frame's picture. Without it nothing is drawn (headless).
        std::function<void(const RenderList&)> draw;
        // Opens a link once the grown-ups' gate has let it through; without one, the
        // platform's own opener.
        Application::UrlOpener openUrl;
        // A page cannot close itself: a quit request runs the quit step and play goes on.
        bool staysOpen = false;
        // The preferences' file has been written; a page copies it to the browser's storage.
        std::function<void()> stored;
        // The bot has finished, with its report.
        std::function<void(const std::string& report)> autoplayDone;
        // Keep each frame's timing and when each scene was first drawn (needs a clock).
        bool keepsFigures = false;
    };

    // When a frame started on the driver's clock, and how long its work (update and drawing)
    // took; both zero without a clock.
    struct FrameTiming {
        double start = 0;
        double work = 0;
    };
    struct FrameFigure {
        std::string scene;
        FrameTiming timing;
    };
    struct SceneShown {
        std::string scene;
        double at;
    };

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Everything up to the first scene: the game's start-up (PrepareGame), the world and its
    // runtime, the input sources, and the bot of --autoplay (the treatment's bot when started
    // in "Level", else the whole journey). False with a message for the user on failure.
    bool Start(const Options& options, const std::string& contentDirectory,
               const std::string& soundDirectory, Platform platform, std::string* error);
    // The first scene (see LoadFirstScene in GameStart.h).
    bool LoadFirstScene(const std::function<bool()>& buildListChecked, std::string* error);

    FrameTiming Frame();
    // The device paused the game (a window minimised, a page hidden) or resumed it.
    void Pause(bool paused);
    // False once the run is over: its frame limit reached, a quit asked for, the bot done.
    bool Running() const;
    // The quit step, once: components hear it and the preferences are written. False with a
    // message when they could not be.
    bool Finish(std::string* error);

    World& GetWorld() { return *world_; }
    const World& GetWorld() const { return *world_; }
    Runtime& GetRuntime() { return *runtime_; }
    ScriptedInput& Script() { return script_; }
    int FramesRun() const { return framesRun_; }
    // The bot of --autoplay in the treatment; null when it does not play there.
    Bot* AutoPlayer() { return bot_.get(); }
    bool Autoplays() const { return bot_ || journey_; }
    // Writes the bot's report; true when everything it played finished.
    bool ReportAutoplay(std::ostream& out) const;

    const std::vector<FrameFigure>& Figures() const { return figures_; }
    const std::vector<SceneShown>& FirstShown() const { return firstShown_; }

    static constexpr double kFixedFrame = 1.0 / 60;
    static constexpr double kFirstFrame = kFixedFrame;
    static constexpr double kLongestFrame = 0.1;
    static constexpr int kHeadlessDefaultFrames = 600;
    // A bot that has not finished by then has lost its way.
    static constexpr int kAutoplayFrameLimit = 60 * 600;

private:
    void Draw();
    bool QuitStep(std::string* error);
    void AfterStorageWrites();
    bool AutoplayFinished() const;

    Options options_;
    std::string content_;
    Platform platform_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Runtime> runtime_;
    ScriptedInput script_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<Journey> journey_;
    RenderList renderList_;
    std::vector<FrameFigure> figures_;
    std::vector<SceneShown> firstShown_;
    double lastFrameStart_ = -1;
    uint64_t writesStored_ = 0;
    int framesRun_ = 0;
    bool autoplayReported_ = false;
    bool finished_ = false;
};

}  // namespace owie
