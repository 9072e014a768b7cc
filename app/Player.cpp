#include "app/Player.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "game/GameTypes.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/clock/Culture.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/CoreTypes.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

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
    return options.contentDir.empty() ? FromEnv("OWIE_CONTENT_DIR", OWIE_CONTENT_DIR) : options.contentDir;
}

std::string Player::GeneratedDirectory() { return FromEnv("OWIE_GENERATED_DIR", OWIE_GENERATED_DIR); }

void Player::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    game::RegisterGameTypes();
}

void Player::SetAssetDirectories(const std::string& content) {
    Sprite::SetDirectory(content + "/art");
    AnimationClip::SetDirectory(content + "/animations");
    SceneLoader::SetTemplateDirectory(content + "/templates");
    AudioClip::SetDirectory(GeneratedDirectory() + "/sounds");
}

Player::Player() = default;

Player::~Player() {
    SceneManager::Get().Detach();
    UiSystem::Detach();
    Physics2D::Detach();
    world_.reset();
}

bool Player::Start(const Options& options, std::string* error) {
    options_ = options;
    RegisterTypes();
    std::string content = ContentDirectory(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(content + "/scenes", ec)) {
        *error = "No game content in " + content + " (set --content or OWIE_CONTENT_DIR)";
        return false;
    }
    SetAssetDirectories(content);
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

    std::string prefsPath = options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath;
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
        LocalClock::SetStart(*start, [] { return Time::GameTime(); });
    }
    if (!options.inputFile.empty() && !script_.LoadFile(options.inputFile, error)) return false;

    Input::Reset();
    Application::ResetQuit();
    if (options.headless) {
        Application::SetUrlOpener([](const std::string& url) {
            Log::Info("Would open " + url);
            return true;
        });
    }
    World& world = *world_;
    world.AddSystem(FramePhase::Input, [this, &world] {
        Input::BeginFrame();
        script_.Apply(Time::GameTime(), world);
    });
    Physics2D::Attach(world);
    UiSystem::Attach(world);
    world.AddSystem(FramePhase::Pointer, [] { PointerDispatch::Dispatch(); });
    AttachAnimation(world);
    world.AddSystem(FramePhase::Advance, [] { AudioSource::AdvanceAll(Time::DeltaTime()); });

    SceneManager& scenes = SceneManager::Get();
    if (!scenes.Configure(content + "/scenes", error)) return false;
    scenes.Attach(world);
    std::string first = options.scene.empty() ? scenes.BuildList().front() : options.scene;
    if (!scenes.LoadNow(first, error)) {
        *error = "Can't load scene " + first + ": " + *error;
        return false;
    }
    return true;
}

void Player::Frame() {
    world_->Step(kHeadlessFrame);
    ++framesRun_;
}

int Player::Run() {
    int limit = options_.frames >= 0 ? options_.frames : kHeadlessDefaultFrames;
    while (framesRun_ < limit && !Application::QuitRequested()) Frame();
    std::string error;
    if (!Finish(&error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    return 0;
}

bool Player::Finish(std::string* error) {
    if (finished_) return true;
    finished_ = true;
    world_->NotifyQuit();
    bool ok = Prefs().SaveIfDirty();
    if (!ok && error) *error = "The preferences could not be saved to " + Prefs().Path();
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

int RunSceneCheck(const Options& options) {
    Player::RegisterTypes();
    std::string content = Player::ContentDirectory(options);
    Player::SetAssetDirectories(content);
    std::string dir = options.checkDirectory->empty() ? content + "/scenes" : *options.checkDirectory;
    auto problems = SceneChecker::CheckDirectory(dir);
    for (const auto& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in " << dir << "\n";
        return 1;
    }
    std::cout << "All scenes in " << dir << " load without problems\n";
    return 0;
}

}  // namespace owie
