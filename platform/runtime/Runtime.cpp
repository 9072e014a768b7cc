#include "platform/runtime/Runtime.h"

#include <chrono>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/HouseAds.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/CoreTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace owie {

void Runtime::RegisterTypes(void (*registerGameTypes)()) {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    ads::RegisterAdsTypes();
    if (registerGameTypes) registerGameTypes();
}

void Runtime::SetAssetDirectories(const std::string& content, const std::string& sounds) {
    Sprite::SetDirectory(content + "/art");
    AnimationClip::SetDirectory(content + "/animations");
    SceneLoader::SetTemplateDirectory(content + "/templates");
    AudioClip::SetDirectory(sounds);
}

Runtime::Runtime(World& world) : world_(world), hooks_(world) {
    EngineContext::Scope use(world.Context());
    hooks_.AddSystem(FramePhase::Input, [this] {
        Input::BeginFrame();
        // A source may add or remove sources; walk by index over a stable count.
        size_t n = inputs_.size();
        for (size_t i = 0; i < n && i < inputs_.size(); ++i) inputs_[i].second();
        // What lies on top (the gate, an ad card) answers the back key before the scene.
        Input::OfferBackKey();
    });
    UiSystem::Attach(hooks_);
    Physics2D::Attach(hooks_);
    hooks_.AddSystem(FramePhase::Pointer, [] { PointerDispatch::Dispatch(); });
    AttachAnimation(hooks_);
    hooks_.AddSystem(FramePhase::Advance, [] { AudioSource::AdvanceAll(Time::DeltaTime()); });
    // The advertising SDK's results and events reach the game here, on the main thread.
    hooks_.AddSystem(FramePhase::Advance, [] { ads::AdsSdk::Frame(); });
    // Layout again for the picture, after this frame's animation moved things; headless runs
    // draw nothing and skip it.
    hooks_.AddSystem(FramePhase::Render, [this] {
        if (!draw_) return;
        UiSystem::Layout(world_);
        draw_();
    });
    // Progress reaches the file within about a second of a change, and at once on pause, so a
    // killed or backgrounded game keeps it; quitting saves too (the host's quit step).
    hooks_.AddSystem(FramePhase::AfterFrame, [] {
        Prefs().SaveIfDue(
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    });
    hooks_.AddSystem(FramePhase::AfterFrame, [] { Application::ReapOpeners(); });
    hooks_.AddPauseListener([](bool paused) {
        if (paused) Prefs().SaveIfDirty();
    });
    SceneManager::Get().Attach(hooks_);
    // Every link out passes the grown-ups' gate; a new world starts with none up, and a rest
    // begun in an earlier run goes on.
    ParentalGate::Resume();
    Application::SetGate(&ParentalGate::Ask);
    hooks_.OnRemove([] { Application::SetGate(nullptr); });
}

Runtime::~Runtime() = default;

int Runtime::AddInput(std::function<void()> source) {
    inputs_.emplace_back(nextInput_, std::move(source));
    return nextInput_++;
}

void Runtime::RemoveInput(int id) {
    std::erase_if(inputs_, [id](const auto& entry) { return entry.first == id; });
}

void Runtime::SetRenderer(std::function<void()> draw) {
    draw_ = std::move(draw);
}

}  // namespace owie
