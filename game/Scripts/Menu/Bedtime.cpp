/*
 * Runs the play-time reminder: it measures game time against a stored number of minutes, plays a
 * yawn when that runs out, and later opens an overlay that holds the game. Frame and SceneOpened
 * both ask Due, but only SceneOpened brings the picture up. The start of the count and the yawn
 * flag are static, so they outlast any one picture, and Up holds the picture now showing. GoOn
 * closes the circle by restarting the count before it closes the overlay.
 */
#include "game/Scripts/Menu/Bedtime.h"

#include <algorithm>

#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Overlay.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ParentalGate.h"

namespace game {
namespace {

// The picture on screen, or empty. IsUp reads it, OnCreate fills it, and GoOn, OnDestroy and
// ResetShared clear it.
owie::Ref<Bedtime>& Up() {
    static owie::Ref<Bedtime> up;
    return up;
}

// A missing animator counts as having no such state, so callers need no null test of their own.
bool HasState(const owie::Animator* a, const std::string& state) {
    return a && std::any_of(a->states.begin(), a->states.end(),
                            [&](const owie::AnimatorState& s) { return s.name == state; });
}

constexpr double kLullabyFadeSeconds = 3;

}  // namespace

// The lullaby comes up slowly from silence, as the picture does.
owie::Routine Bedtime::FadeIn(owie::Ref<owie::AudioSource> source, float to) {
    // The volume follows elapsed game time rather than frame count: 1.5 s in, t is 0.5 and the
    // source plays at half of `to`. The source is tested again on each pass because it may go away
    // between frames.
    double start = owie::Time::GameTime();
    double t = 0;
    while (source && t < 1) {
        t = std::min(1.0, (owie::Time::GameTime() - start) / kLullabyFadeSeconds);
        source->SetVolume(to * static_cast<float>(t));
        co_await owie::NextFrame();
    }
}

int32_t Bedtime::Minutes() {
    // A negative stored value reads as 0, which Due treats as off.
    return std::max(0, owie::Prefs().GetInt(kMinutesKey));
}

void Bedtime::SetMinutes(int32_t minutes) {
    owie::Prefs().SetInt(kMinutesKey, std::max(0, minutes));
    // Any call restarts the count, even with an unchanged setting, and clearing the flag lets the
    // patient yawn again.
    countFrom_ = owie::Time::GameTime();
    yawned_ = false;
}

double Bedtime::PlayedSeconds() {
    return owie::Time::GameTime() - countFrom_;
}

bool Bedtime::Due() {
    int32_t minutes = Minutes();
    // For 15 minutes this turns true at 900 s; the tiny margin absorbs rounding in the
    // subtraction.
    return minutes > 0 && PlayedSeconds() + 1e-6 >= minutes * 60.0;
}

bool Bedtime::IsUp() {
    return static_cast<bool>(Up());
}

void Bedtime::Frame() {
    if (yawned_ || !Due()) return;
    // Set before the patient is looked for, so the log line comes once per count, and a scene
    // whose patient has no "Yawn" state uses up the turn too.
    yawned_ = true;
    owie::Log::Info("Play time is up: bedtime at the next scene change");
    LevelManager* level = LevelManager::levelManager.Get();
    owie::Animator* face = level ? level->characterAnimator.Get() : nullptr;
    if (!HasState(face, "Yawn")) return;
    face->Play("Yawn", 0, 0);
    SoundManager::PlaySound("Yawn");
}

void Bedtime::SceneOpened() {
    if (!Due() || IsUp()) return;
    owie::SceneObject* picture = owie::OpenOverlay("Corner", "Bedtime");
    if (!picture || !picture->GetComponent<Bedtime>()) {
        // An overlay without the component would never fill Up and would have no handler to close
        // it, so it is taken down again.
        if (picture) owie::CloseOverlay(picture);
        owie::Log::Error("The bedtime picture could not be shown");
    }
}

void Bedtime::OnCreate() {
    // Done ahead of the sound work, which may return early, so that IsUp holds even with no sound
    // manager.
    Up() = this;
    owie::Log::Info("Bedtime");
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    for (auto* music : {sound->menuMusic.Get(), sound->gameplayMusic.Get()}) {
        if (music) music->Stop();
    }
    if (owie::AudioSource* lullaby = sound->lullaby.Get()) {
        // The scene's volume, read before the first fade changes it.
        static const float volume = lullaby->Volume();
        SoundManager::PlaySound("Lullaby");
        StartRoutine(FadeIn(lullaby, volume));
    }
}

void Bedtime::OnDestroy() {
    // Clears only its own entry, so a picture destroyed late cannot wipe out a newer one.
    if (Up().Get() == this) Up() = nullptr;
}

void Bedtime::OnEnable() {
    auto* canvas = Object().GetComponent<owie::Canvas>();
    owie::Input::AddBackKeyTaker(*this, canvas ? canvas->sortingOrder : 0);
}

void Bedtime::OnDisable() {
    owie::Input::RemoveBackKeyTaker(*this);
}

void Bedtime::GrownUpTapped() {
    SoundManager::PlaySound("ButtonClick");
    // The answer may come after the picture is gone, so the callback holds a Ref and tests it
    // instead of keeping a bare pointer.
    owie::Ref<Bedtime> self = this;
    owie::ParentalGate::Ask("bedtime",
                            [self] {
                                if (self) self->GoOn();
                            },
                            {});
}

void Bedtime::PictureTapped() {
    owie::SceneObject* sleeper = Object().Find("Night/Sleeper");
    auto* anim = sleeper ? sleeper->GetComponent<owie::Animator>() : nullptr;
    // A tap during a snore waits for it to end, so the "z z" is not cut short.
    if (anim && (!anim->IsInState("Snore") || anim->NormalizedTime(0) >= 1))
        anim->Play("Snore", 0, 0);
}

// A grown-up said the game may go on: the count starts again, the menu music comes back.
void Bedtime::GoOn() {
    // Writes back the same minutes for the side effect: the count starts from now, so Due turns
    // false and the next scene does not bring the picture straight back.
    SetMinutes(Minutes());
    if (SoundManager* sound = SoundManager::Instance()) {
        if (owie::AudioSource* lullaby = sound->lullaby.Get()) lullaby->Stop();
    }
    SoundManager::PlaySound("Music");
    // Cleared here so that IsUp is already false, whenever OnDestroy comes to run.
    if (Up().Get() == this) Up() = nullptr;
    owie::CloseOverlay(&Object());
}

void Bedtime::ResetShared() {
    countFrom_ = 0;
    yawned_ = false;
    Up() = nullptr;
}

void Bedtime::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<Bedtime>("Bedtime")
        .Operation("GrownUpTapped", &Bedtime::GrownUpTapped)
        .Operation("PictureTapped", &Bedtime::PictureTapped);
}

}  // namespace game
