#include "app/Player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include <time.h>
#include <unistd.h>

#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/clock/Culture.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

#ifndef OWIE_CONTENT_DIR
#define OWIE_CONTENT_DIR "content"
#endif
#ifndef OWIE_GENERATED_DIR
#define OWIE_GENERATED_DIR "generated"
#endif

namespace owie {
namespace {

std::string FromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

std::string Player::ContentDirectory(const Options& options) {
    return options.contentDir.empty() ? FromEnv("OWIE_CONTENT_DIR", OWIE_CONTENT_DIR)
                                      : options.contentDir;
}

std::string Player::SoundDirectory() {
    return FromEnv("OWIE_GENERATED_DIR", OWIE_GENERATED_DIR) + std::string("/sounds");
}

Player::Player() = default;

Player::~Player() {
    AudioDevice::Set(nullptr);
    runtime_.reset();
    world_.reset();
    window_.reset();
}

bool Player::Start(const Options& options, std::string* error) {
    options_ = options;
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::string content = ContentDirectory(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(content + "/scenes", ec)) {
        *error = "No game content in " + content + " (set --content or OWIE_CONTENT_DIR)";
        return false;
    }
    Runtime::SetAssetDirectories(content, SoundDirectory());
    if (!Settings::Load(content + "/settings.json", error)) return false;

    if (!options.culture.empty()) {
        const Culture* c = Culture::Find(options.culture);
        if (!c) {
            *error = "Unknown culture '" + options.culture + "'";
            return false;
        }
        Culture::SetCurrent(*c);
    } else {
        Culture::SetCurrent(Culture::FromEnvironment());
    }
    if (options.seed) Random::Seed(*options.seed);

    std::string prefsPath =
        options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath;
    std::string prefsError;
    if (!Prefs().Open(prefsPath, &prefsError)) {
        *error = "Cannot keep preferences in " + prefsPath + ": " + prefsError;
        return false;
    }

    world_ = std::make_unique<World>();
    if (!options.now.empty()) {
        auto start = LocalClock::ParseCommandLine(options.now);
        if (!start) {
            *error = "--now needs a local time like 2026-12-24T08:30:00, got '" + options.now + "'";
            return false;
        }
        LocalClock::SetStart(*start, [] { return Time::RealTime(); });
    }
    if (!options.inputFile.empty() && !script_.LoadFile(options.inputFile, error)) return false;

    Input::Reset();
    Application::ResetQuit();
    for (const auto& shot : options.screenshots) {
        size_t at = shot.rfind('@');
        char* end = nullptr;
        double seconds = std::strtod(shot.c_str() + at + 1, &end);
        if (at == 0 || !end || *end != '\0' || seconds < 0) {
            *error = "--screenshot needs FILE@SECONDS, got '" + shot + "'";
            return false;
        }
        shots_.push_back({shot.substr(0, at), seconds});
    }
    if (!options.headless && !OpenWindow(error)) return false;
    if (options.headless) {
        Application::SetUrlOpener([](const std::string& url) {
            Log::Info("Would open " + url);
            return true;
        });
    }
    World& world = *world_;
    runtime_ = std::make_unique<Runtime>(world);
    runtime_->AddInput([this, &world] {
        if (window_) {
            FrameEvents events = window_->PumpEvents();
            if (events.quit) Application::Quit();
            if (events.paused) world.NotifyPause(true);
            if (events.resumed) world.NotifyPause(false);
        }
        script_.Apply(Time::RealTime(), world);
    });
    // After the frame's own input, so the bot's finger is the last word.
    if (options.autoplay) {
        bot_ = std::make_unique<Bot>(options.seed.value_or(1));
        runtime_->AddInput([this] { bot_->Step(); });
    }
    if (window_) runtime_->SetRenderer([this] { Draw(); });

    SceneManager& scenes = SceneManager::Get();
    if (!scenes.Configure(content + "/scenes", error)) return false;
    // A scene that cannot load would leave the game stuck on the one before it, for ever.
    auto problems = SceneChecker::CheckBuildList(content + "/scenes");
    if (!problems.empty()) {
        *error = "The game's scenes do not load:";
        for (const auto& p : problems) *error += "\n  " + p;
        return false;
    }
    std::string first = options.scene.empty() ? scenes.BuildList().front() : options.scene;
    if (options.patient && first == "Level")
        game::GlobalVariables::selectedCharacterIndex = *options.patient;
    if (!scenes.LoadNow(first, error)) {
        *error = "Can't load scene: " + *error;
        return false;
    }
    return true;
}

bool Player::OpenWindow(std::string* error) {
    window_ = std::make_unique<SdlBackend>();
    SdlConfig config;
    config.fullScreen = options_.fullScreen;
    // The frame loop paces itself.
    config.vsync = false;
    if (!window_->Open(config, error)) {
        window_.reset();
        return false;
    }
    return true;
}

namespace {
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// The process start, as the kernel counts it, in the steady clock's terms.
double ProcessStartSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    std::istringstream rest(close == std::string::npos ? std::string() : text.substr(close + 2));
    std::string field;
    // Field 22 is the start time in clock ticks since boot; the state is field 3.
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    double ticks = std::atof(field.c_str());
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
    return WallSeconds() - (sinceBoot - ticks / static_cast<double>(sysconf(_SC_CLK_TCK)));
}
}  // namespace

void Player::Draw() {
    RenderListBuilder::Build(*world_, renderList_);
    window_->Draw(renderList_);
    // The first picture is up; now the sound card may be looked for. What played before has
    // nothing to catch up on: the first scene plays nothing.
    if (framesRun_ == 0) AudioDevice::Set(window_->OpenAudio());
    const std::string& scene = SceneManager::Get().ActiveScene().name;
    if (!options_.statsFile.empty() &&
        std::none_of(firstDrawn_.begin(), firstDrawn_.end(),
                     [&](const auto& f) { return f.first == scene; })) {
        static const double processStart = ProcessStartSeconds();
        firstDrawn_.emplace_back(scene, WallSeconds() - processStart);
    }
    for (auto& shot : shots_) {
        if (shot.taken || Time::GameTime() + 1e-9 < shot.at) continue;
        shot.taken = true;
        std::string error;
        if (window_->SaveScreenshot(shot.path, &error)) {
            Log::Info("Screenshot " + shot.path);
        } else {
            Log::Error("Screenshot " + shot.path + " failed: " + error);
        }
    }
}

bool Player::ScreenshotsDone() const {
    return !shots_.empty() &&
           std::all_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.taken; });
}

void Player::Frame() {
    if (!window_) {
        world_->Step(kHeadlessFrame);
        ++framesRun_;
        return;
    }
    // Real time, paced to 60 frames a second by our own clock (vsync is not to be trusted
    // under every desktop), and never a step so long that the game skips through things.
    double start = WallSeconds();
    double dt =
        lastFrameClock_ < 0 ? kHeadlessFrame : std::min(start - lastFrameClock_, kLongestFrame);
    lastFrameClock_ = start;
    world_->Step(dt);
    ++framesRun_;
    double end = WallSeconds();
    if (!options_.statsFile.empty())
        frameTimes_.push_back({SceneManager::Get().ActiveScene().name, start, end - start});
    // Frames keep to a fixed schedule, so small oversleeps do not add up; a slow frame starts
    // the schedule afresh instead of rushing to catch up.
    nextFrameAt_ = nextFrameAt_ <= 0 ? start + kHeadlessFrame : nextFrameAt_ + kHeadlessFrame;
    if (nextFrameAt_ < end) nextFrameAt_ = end;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(nextFrameAt_))));
}

int Player::Run() {
    // Headless runs have an end; the window runs until it is closed, or until the last
    // screenshot asked for is taken.
    int limit = options_.frames >= 0 ? options_.frames : (window_ ? -1 : kHeadlessDefaultFrames);
    if (bot_ && options_.frames < 0) limit = kAutoplayFrameLimit;
    while ((limit < 0 || framesRun_ < limit) && !Application::QuitRequested() &&
           !ScreenshotsDone() && !(bot_ && bot_->Finished()))
        Frame();
    std::string error;
    if (!Finish(&error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    if (bot_) {
        bot_->PrintReport(std::cout);
        return bot_->Succeeded() ? 0 : 3;
    }
    return 0;
}

bool Player::Finish(std::string* error) {
    if (finished_) return true;
    finished_ = true;
    world_->NotifyQuit();
    bool ok = Prefs().SaveIfDirty();
    if (!ok && error) *error = "The preferences could not be saved to " + Prefs().Path();
    if (!options_.statsFile.empty() && !WriteStats(error)) return false;
    if (!options_.dumpFile.empty()) {
        Json dump = {{"scene", SceneManager::Get().ActiveScene().name},
                     {"frame", Time::FrameCount()},
                     {"time", Time::GameTime()},
                     {"objects", DumpWorld(*world_)}};
        std::ofstream out(options_.dumpFile);
        out << dump.dump(2) << "\n";
        if (!out) {
            if (error) *error = "Cannot write the dump to " + options_.dumpFile;
            return false;
        }
    }
    return ok;
}

bool Player::WriteStats(std::string* error) const {
    Json first = Json::object();
    for (const auto& [scene, seconds] : firstDrawn_) first[scene] = seconds * 1000;
    Json frames = Json::object();
    for (const auto& f : frameTimes_) {
        if (!frames.contains(f.scene))
            frames[f.scene] = {{"startMs", Json::array()}, {"workMs", Json::array()}};
        frames[f.scene]["startMs"].push_back(f.start * 1000);
        frames[f.scene]["workMs"].push_back(f.work * 1000);
    }
    long rssKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    }
    Json stats = {{"firstFrameMs", first}, {"frames", frames}, {"peakResidentKb", rssKb}};
    std::ofstream out(options_.statsFile);
    out << stats.dump(1) << "\n";
    if (!out && error) *error = "Cannot write the figures to " + options_.statsFile;
    return static_cast<bool>(out);
}

int RunSceneCheck(const Options& options) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::string content = Player::ContentDirectory(options);
    Runtime::SetAssetDirectories(content, Player::SoundDirectory());
    std::string dir =
        options.checkDirectory->empty() ? content + "/scenes" : *options.checkDirectory;
    auto problems = SceneChecker::CheckDirectory(dir);
    auto settings = SceneChecker::CheckSettings(content + "/settings.json");
    problems.insert(problems.end(), settings.begin(), settings.end());
    for (const auto& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in "
                  << dir << "\n";
        return 1;
    }
    std::cout << "All scenes in " << dir << " load without problems\n";
    return 0;
}

}  // namespace owie
