/*
 * Owns one run of the game and drives it frame by frame through callbacks supplied by the driver.
 * Start must succeed before the rest is used: it creates the world and runtime and registers the
 * input sources in the order they act. Frame then steps the world, during which the runtime calls
 * back into Draw, and afterwards handles quit requests, stored preferences and the bot's report.
 * Running tells the driver when to stop, and Finish runs the quit step a single time.
 */
#include "app/Host.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/GameStart.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace owie {

Host::Host() = default;

Host::~Host() {
    // The driver's sound device goes with the driver.
    AudioDevice::Set(nullptr);
    // The runtime was built on a reference to the world, so it has to go first.
    runtime_.reset();
    world_.reset();
}

bool Host::Start(const Options& options, const std::string& content, const std::string& sounds,
                 Platform platform, std::string* error) {
    options_ = options;
    content_ = content;
    platform_ = std::move(platform);
    if (!PrepareGame(options, content, sounds, error)) return false;
    world_ = std::make_unique<World>();
    if (!options.inputFile.empty() && !script_.LoadFile(options.inputFile, error)) return false;
    // Input and the quit request are static state, so leftovers from an earlier host in the same
    // process are cleared before this one runs.
    Input::Reset();
    Application::ResetQuit();
    if (platform_.openUrl) Application::SetUrlOpener(platform_.openUrl);

    runtime_ = std::make_unique<Runtime>(*world_);
    runtime_->AddInput([this] {
        if (platform_.pumpEvents) platform_.pumpEvents();
        script_.Apply(Time::RealTime(), *world_);
    });
    // After the frame's own input, so the bot's finger is the last word.
    if (options.autoplay && options.scene == "Level") {
        // Without --seed the bot uses seed 1, which keeps its own choices repeatable.
        bot_ = std::make_unique<Bot>(options.seed.value_or(1));
        runtime_->AddInput([this] { bot_->Step(); });
    } else if (options.autoplay) {
        journey_ = std::make_unique<Journey>(options.seed.value_or(1));
        runtime_->AddInput([this] { journey_->Step(); });
    }
    if (platform_.draw) runtime_->SetRenderer([this] { Draw(); });
    return true;
}

bool Host::LoadFirstScene(const std::function<bool()>& buildListChecked, std::string* error) {
    return owie::LoadFirstScene(options_, content_, buildListChecked, error);
}

Host::FrameTiming Host::Frame() {
    FrameTiming timing;
    double length = kFixedFrame;
    if (platform_.clock) {
        timing.start = platform_.clock();
        // A negative last start means there is no earlier frame to measure from. Otherwise a gap
        // of 0.02 s is used as it is, while a stall of 3 s is cut to 0.1 s.
        if (lastFrameStart_ >= 0)
            length = std::min(timing.start - lastFrameStart_, kLongestFrame);
        else
            length = kFirstFrame;
        lastFrameStart_ = timing.start;
    }
    world_->Step(length);
    ++framesRun_;
    if (platform_.clock) {
        timing.work = platform_.clock() - timing.start;
        if (platform_.keepsFigures)
            figures_.push_back({SceneManager::Get().ActiveScene().name, timing});
    }
    if (platform_.staysOpen && Application::QuitRequested()) {
        // The request is cleared after the quit step; left set, it would run that step again on
        // the next frame.
        QuitStep(nullptr);
        Application::ResetQuit();
    }
    AfterStorageWrites();
    // The bot stays finished on later frames, so the flag limits the report to one call.
    if (platform_.autoplayDone && !autoplayReported_ && AutoplayFinished()) {
        autoplayReported_ = true;
        std::ostringstream report;
        ReportAutoplay(report);
        platform_.autoplayDone(report.str());
    }
    return timing;
}

void Host::Draw() {
    RenderListBuilder::Build(*world_, renderList_);
    platform_.draw(renderList_);
    if (!platform_.keepsFigures || !platform_.clock) return;
    const std::string& scene = SceneManager::Get().ActiveScene().name;
    // Only a scene's first drawing is recorded; returning to it later finds its name and adds
    // nothing.
    if (std::none_of(firstShown_.begin(), firstShown_.end(),
                     [&](const SceneShown& s) { return s.scene == scene; })) {
        firstShown_.push_back({scene, platform_.clock()});
    }
}

void Host::Pause(bool paused) {
    world_->NotifyPause(paused);
    // Time spent away is not a frame: the next one starts the clock afresh.
    if (!paused) lastFrameStart_ = -1;
    AfterStorageWrites();
}

void Host::AfterStorageWrites() {
    // Comparing write counts lets several writes since the last look lead to one stored call, and
    // none when nothing was written.
    if (Prefs().Writes() == writesStored_) return;
    writesStored_ = Prefs().Writes();
    if (platform_.stored) platform_.stored();
}

bool Host::AutoplayFinished() const {
    return (bot_ && bot_->Finished()) || (journey_ && journey_->Finished());
}

bool Host::Running() const {
    // Headless runs have an end; a window runs until it is closed.
    int limit = options_.frames >= 0 ? options_.frames
                : Autoplays()        ? kAutoplayFrameLimit
                : platform_.draw     ? -1
                                     : kHeadlessDefaultFrames;
    bool quit = Application::QuitRequested() && !platform_.staysOpen;
    return (limit < 0 || framesRun_ < limit) && !quit && !AutoplayFinished();
}

bool Host::QuitStep(std::string* error) {
    // Components hear of the quit first, so preferences they change in response are still included
    // in the save below.
    world_->NotifyQuit();
    bool saved = Prefs().SaveIfDirty();
    if (!saved && error) *error = "The preferences could not be saved to " + Prefs().Path();
    AfterStorageWrites();
    return saved;
}

bool Host::Finish(std::string* error) {
    // A repeated call returns true without saving again, whatever the first one returned, so the
    // first result is the one to keep.
    if (finished_) return true;
    finished_ = true;
    return QuitStep(error);
}

// At most one of the two bots exists, as Start creates one or the other. A run without a bot
// prints nothing and counts as a success.
bool Host::ReportAutoplay(std::ostream& out) const {
    if (bot_) {
        bot_->PrintReport(out);
        return bot_->Succeeded();
    }
    if (journey_) {
        journey_->PrintReport(out);
        return journey_->Succeeded();
    }
    return true;
}

}  // namespace owie
