#include "app/Player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include <time.h>
#include <unistd.h>

#include "app/ContentStamp.h"
#include "game/GameTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/WindowMemory.h"
#include "platform/ui/UiSystem.h"

#ifndef OWIE_APP_ID
#define OWIE_APP_ID "owie-clinic"
#endif

namespace owie {

// The game's data (content, sound clips, fonts) is in share/owie-clinic beside the folder
// that holds the executable, in an installed prefix and in the build tree alike, so a copied
// or moved installation still finds it. Programs further down the build tree (tests,
// benchmarks) find it a few folders up.
std::string Player::DataDirectory() {
    // The program does not move while it runs.
    static const std::string found = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        fs::path dir = exe.parent_path().parent_path();
        for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
            fs::path data = dir / "share" / "owie-clinic";
            if (fs::is_directory(data / "content" / "scenes", ec)) return data.string();
            if (dir == dir.root_path()) break;
        }
        return std::string();
    }();
    return found;
}

std::string Player::ContentDirectory(const Options& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    std::string data = DataDirectory();
    return data.empty() ? "" : data + "/content";
}

std::string Player::SoundDirectory() {
    std::string data = DataDirectory();
    return data.empty() ? "" : data + "/sounds";
}

std::string Player::FontDirectory() {
    std::string data = DataDirectory();
    return data.empty() ? "" : data + "/fonts";
}

std::string Player::CheckStampPath() {
    std::string data = DataDirectory();
    return data.empty() ? "" : data + "/content-checked";
}

Player::Player() = default;
Player::~Player() = default;

namespace {

// Files written at exit are checked at start, so a typo does not cost the whole run.
bool CanWriteFile(const std::string& path, const std::string& option, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (fs::is_directory(path, ec)) {
        *error = option + " " + path + ": that is a folder, not a file";
        return false;
    }
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
        *error = option + " " + path + ": cannot write into " + folder.string() +
                 " (no such folder, or not writable)";
        return false;
    }
    return true;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool Player::Start(const Options& options, std::string* error) {
    options_ = options;
    if (!options.headless) PreloadGameWindow();
    std::string content = ContentDirectory(options);
    std::string sounds = SoundDirectory();
    // Beside the rest of the start: whether the build's scene check covers this content.
    std::shared_future<bool> checked =
        std::async(std::launch::async, [content, sounds] {
            return ContentStamp::Matches(CheckStampPath(),
                                         ContentStamp::Fingerprint(content, sounds));
        }).share();
    for (const auto& [file, option] :
         {std::pair{options.dumpFile, "--dump"}, std::pair{options.statsFile, "--stats"}}) {
        if (!file.empty() && !CanWriteFile(file, option, error)) return false;
    }

    Host::Platform platform;
    // Headless, the screen is what the game lays out for: any shape a window could have.
    if (options.headless && options.windowWidth > 0)
        Screen::SetSize(options.windowWidth, options.windowHeight, Screen::Dpi());
    if (options.headless) {
        platform.openUrl = [](const std::string& url) {
            Log::Info("Would open " + url);
            return true;
        };
    } else {
        platform.clock = WallSeconds;
        platform.pumpEvents = [this] { PumpWindow(); };
        platform.draw = [this](const RenderList& list) { Draw(list); };
        platform.keepsFigures = !options.statsFile.empty();
    }
    if (!host_.Start(options, content, sounds, std::move(platform), error)) return false;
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
    auto buildListChecked = [checked] { return checked.get(); };
    if (options.headless) return host_.LoadFirstScene(buildListChecked, error);
    // The window loads the first scene as soon as it has its size, and rasterises that scene's
    // first picture while it makes its renderer.
    return OpenWindow(
        [this, buildListChecked](RenderList& first, std::string* why) {
            if (!host_.LoadFirstScene(buildListChecked, why)) return false;
            UiSystem::Layout(host_.GetWorld());
            RenderListBuilder::Build(host_.GetWorld(), first);
            return true;
        },
        error);
}

// The window's place is remembered beside the family's preferences, and not where those cannot
// be kept (their one warning has said so). Runs with a preference file of their own, screenshot
// runs and runs asking for a window size are tools and tests: they open the same window every
// time and leave the family's alone.
std::string Player::WindowMemoryPath() const {
    if (!options_.prefsPath.empty() || !options_.screenshots.empty() ||
        options_.windowWidth > 0 || !Prefs().Saves())
        return "";
    std::string prefs = PreferenceStore::DefaultPath();
    if (prefs.empty()) return "";
    return std::filesystem::path(prefs).replace_filename("window.json").string();
}

bool Player::OpenWindow(std::function<bool(RenderList&, std::string*)> firstFrame,
                        std::string* error) {
    window_ = MakeGameWindow(error);
    if (!window_) return false;
    SdlConfig config;
    config.firstFrame = std::move(firstFrame);
    config.fullScreen = options_.fullScreen;
    config.windowWidth = options_.windowWidth;
    config.windowHeight = options_.windowHeight;
    config.sizeMustFit = options_.windowWidth > 0;
    config.fontDirectory = FontDirectory();
    config.iconPath = DataDirectory() + "/../icons/hicolor/256x256/apps/" OWIE_APP_ID ".png";
    // The frame loop paces itself.
    config.vsync = false;
    if (std::string memory = WindowMemoryPath(); !memory.empty()) {
        if (auto m = WindowMemory::Load(memory))
            config.placement = WindowPlacement{m->x, m->y, m->width, m->height, m->fullScreen};
    }
    if (!window_->Open(config, error)) {
        window_.reset();
        return false;
    }
    return true;
}

void Player::RememberWindow() const {
    std::string memory = WindowMemoryPath();
    if (!window_ || memory.empty()) return;
    WindowPlacement p = window_->Placement();
    if (p.width <= 0 || p.height <= 0) return;
    WindowMemory{p.x, p.y, p.width, p.height, p.fullScreen}.Save(memory);
}

namespace {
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

void Player::PumpWindow() {
    FrameEvents events = window_->PumpEvents();
    if (events.quit) Application::Quit();
    if (events.paused) host_.Pause(true);
    if (events.resumed) host_.Pause(false);
    if (events.audioArrived) AudioDevice::Set(window_->Audio());
}

void Player::Draw(const RenderList& list) {
    window_->Draw(list);
    // The first picture is up; the sound card is looked for beside the frames, and sound
    // starts with the frame whose events say it is there. Nothing is lost by then: the first scene
    // plays nothing.
    if (host_.FramesRun() == 0) window_->StartAudio();
    for (auto& shot : shots_) {
        if (shot.taken || Time::GameTime() + 1e-9 < shot.at) continue;
        shot.taken = true;
        std::string error;
        if (window_->SaveScreenshot(shot.path, &error)) {
            Log::Info("Screenshot " + shot.path);
        } else {
            // The run goes on to its other screenshots; the exit says it failed.
            Log::Error("Screenshot " + shot.path + " failed: " + error);
            shotsFailed_.push_back(shot.path);
        }
    }
}

bool Player::ScreenshotsDone() const {
    return !shots_.empty() &&
           std::all_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.taken; });
}

void Player::Frame() {
    Host::FrameTiming frame = host_.Frame();
    if (window_) KeepPace(frame);
}

// The window's frames come 60 a second by our own clock (vsync is not to be trusted under every
// desktop). They keep to a fixed schedule, so small oversleeps do not add up; a slow frame
// starts the schedule afresh instead of rushing to catch up.
void Player::KeepPace(const Host::FrameTiming& frame) {
    double end = frame.start + frame.work;
    nextFrameAt_ =
        nextFrameAt_ <= 0 ? frame.start + Host::kFixedFrame : nextFrameAt_ + Host::kFixedFrame;
    if (nextFrameAt_ < end) nextFrameAt_ = end;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(nextFrameAt_))));
}

int Player::Run() {
    // A window also stops once the last screenshot asked for is taken.
    while (host_.Running() && !ScreenshotsDone()) Frame();
    for (const Shot& shot : shots_) {
        if (shot.taken) continue;
        std::ostringstream why;
        why << "Screenshot " << shot.path << " not taken: the game stopped at second "
            << std::fixed << std::setprecision(2) << Time::GameTime() << ", before second "
            << shot.at;
        Log::Warning(why.str());
    }
    std::string error;
    if (!Finish(&error)) {
        std::cerr << "error: " << error << "\n";
        return kExitFailure;
    }
    if (!shotsFailed_.empty()) {
        std::cerr << "error: " << shotsFailed_.size() << " screenshot"
                  << (shotsFailed_.size() == 1 ? "" : "s") << " could not be written\n";
        return kExitFailure;
    }
    if (!host_.Autoplays()) return kExitOk;
    return host_.ReportAutoplay(std::cout) ? kExitOk : kExitBotFailed;
}

bool Player::Finish(std::string* error) {
    if (finished_) return true;
    finished_ = true;
    bool ok = host_.Finish(error);
    RememberWindow();
    if (!options_.statsFile.empty() && !WriteStats(error)) return false;
    if (!options_.dumpFile.empty() && !WriteDump(error)) return false;
    return ok;
}

bool Player::WriteDump(std::string* error) const {
    Json dump = {{"scene", SceneManager::Get().ActiveScene().name},
                 {"frame", Time::FrameCount()},
                 {"time", Time::GameTime()},
                 {"objects", DumpWorld(host_.GetWorld())}};
    std::ofstream out(options_.dumpFile);
    out << dump.dump(2) << "\n";
    if (!out && error) *error = "Cannot write the dump to " + options_.dumpFile;
    return static_cast<bool>(out);
}

bool Player::WriteStats(std::string* error) const {
    double start = ProcessStartSeconds();
    Json first = Json::object();
    for (const auto& f : host_.FirstShown()) {
        first[f.scene] = {{"sinceStartMs", (f.at - start) * 1000}, {"monotonicMs", f.at * 1000}};
    }
    Json frames = Json::object();
    for (const auto& f : host_.Figures()) {
        if (!frames.contains(f.scene))
            frames[f.scene] = {{"startMs", Json::array()}, {"workMs", Json::array()}};
        frames[f.scene]["startMs"].push_back(f.timing.start * 1000);
        frames[f.scene]["workMs"].push_back(f.timing.work * 1000);
    }
    long rssKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    }
    Json stats = {{"firstFrame", first},
                  {"startClock", "kernel process start, in 10 ms ticks"},
                  {"frames", frames},
                  {"framesRun", host_.FramesRun()},
                  {"gameSeconds", Time::GameTime()},
                  {"peakResidentKb", rssKb}};
    if (window_) {
        SdlCacheStats cache = window_->CacheStats();
        stats["art"] = {{"rasterised", cache.spritesRasterised},
                        {"textures", cache.spriteTextures},
                        {"rasterMs", cache.spriteRasterSeconds * 1000},
                        {"textureMiB", static_cast<double>(cache.spriteTextureBytes) / (1 << 20)},
                        {"packs", cache.spritePacks},
                        {"packedMiB", static_cast<double>(cache.spritePackedBytes) / (1 << 20)}};
    }
    std::ofstream out(options_.statsFile);
    out << stats.dump(1) << "\n";
    if (!out && error) *error = "Cannot write the figures to " + options_.statsFile;
    return static_cast<bool>(out);
}

int RunSceneCheck(const Options& options) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::string content = Player::ContentDirectory(options);
    if (content.empty() && options.checkDirectory->empty()) {
        std::cerr << "owie-clinic: the game's data is missing (give --content DIR)\n";
        return kExitBadStart;
    }
    Runtime::SetAssetDirectories(content, Player::SoundDirectory());
    std::string dir =
        options.checkDirectory->empty() ? content + "/scenes" : *options.checkDirectory;
    // Taken before the check, so content that changes under it is not noted as passed.
    std::string fingerprint = options.checkStamp.empty()
                                  ? ""
                                  : ContentStamp::Fingerprint(content, Player::SoundDirectory());
    auto problems = SceneChecker::CheckDirectory(dir);
    auto settings = SceneChecker::CheckSettings(content + "/settings.json");
    problems.insert(problems.end(), settings.begin(), settings.end());
    for (const auto& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in "
                  << dir << "\n";
        return kExitFailure;
    }
    std::cout << "All scenes in " << dir << " load without problems\n";
    if (!options.checkStamp.empty()) {
        std::string error;
        if (fingerprint.empty()) {
            std::cerr << "owie-clinic: --check-stamp: this program or its data cannot be "
                         "fingerprinted\n";
            return kExitFailure;
        }
        if (!ContentStamp::Write(options.checkStamp, fingerprint, &error)) {
            std::cerr << "owie-clinic: " << error << "\n";
            return kExitFailure;
        }
    }
    return kExitOk;
}

}  // namespace owie
