#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Plays every sound of the game by name. Its object survives scene loads, so the menu music
// keeps playing across scenes. `soundOn` switches all sound, music included.
class SoundManager : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static inline int32_t musicOn = 1;
    static inline int32_t soundOn = 1;
    static inline bool forceTurnOff = false;
    static inline owie::Ref<SoundManager> instance;

    owie::Ref<owie::AudioSource> buttonClick, popupArrive, popupDepart, smallParticle, bigParticle,
        iceMelting, liquidSuck, rendgenSound, laserSound, spraySound, bandageSound, powderSound,
        grickalicaSound, polishingSound, fillingSound, zanokticaSound, boneMatchedSound,
        woundStichedSound, smallClockSound, characterSelected, cameraSound, cremeTubeSound,
        blueDirtSound, glassSound, unlockSound, menuMusic, gameplayMusic, lullaby, yawn;
    // A sound for every touch and every success.
    owie::Ref<owie::AudioSource> toolPickUp, toolDropBack, toolWrongSpot, taskDone, phaseDone,
        patientGiggle, patientOuch, stickerEarned, gateWrong, allBetter;
    owie::Ref<owie::SceneObject> musicObjectsHolder, fxObjectsHolder;
    owie::Sprite musicOffImageHolder, musicOffSprite, musicOnImageHolder, musicOnSprite;

    // The manager, found again when the cached one is gone; null when there is none.
    static SoundManager* Instance();
    static void PlaySound(const std::string& soundName);
    static void StopSound(const std::string& soundName);
    static bool IsSoundPlaying(const std::string& soundName);
    // Flips the sound switch: mutes or unmutes the manager's direct children, stores "SoundOn",
    // restarts the music when sound comes back and swaps the main menu's button images.
    static void ToggleSound();
    // Game seconds since the sound last started; a very large number when it never has.
    static double SinceLastStart(const std::string& soundName);
    // The music switch of the grown-ups' corner ("MusicOn"): off keeps the music silent while
    // the sounds play on; on again starts the menu music from its beginning.
    static void SetMusicOn(bool on);

    void OnFirstFrame() override;
    void OnSceneLoaded(const owie::SceneInfo& scene) override;

    static constexpr float kFadeStep = 0.03f;
    // Each play of an effect is a little different, as a real sound is: up to this much
    // higher or lower (semitones), and up to this much softer or louder (dB).
    static constexpr double kPitchVariation = 0.4;
    static constexpr double kGainVariation = 0.75;
    static void ResetShared();

private:
    // Mutes the music sources while the music switch is off (the sound switch mutes them all).
    void MuteMusicIfOff();
    void ShowSoundButtonSprites(const owie::Sprite& buttonSprite, const owie::Sprite& childSprite);
    owie::Routine FadeOut(owie::Ref<owie::AudioSource> source, float step);
};

// Marks the object that holds the sound sources; it has no behaviour.
class SoundSettings : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);
};

}  // namespace game
