/*
 * Maps sound names to audio sources on one shared manager and applies the sound and music switches
 * to them. Playing, stopping and asking whether a sound plays all go through SourceFor, which
 * yields no source while a switch forbids it, so callers need no checks of their own. Each start
 * is varied, timed and logged. The switches live in static fields backed by preferences; the first
 * frame loads them, and the switch methods update them before they touch any source.
 */
#include "game/Scripts/TemplateScripts/SoundManager.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "game/Scripts/Menu/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

// What each name selects, whether stopping it fades it out, and whether it reports playing.
struct SoundEntry {
    const char* name;
    // A pointer to member rather than a source, so the constant table can be applied to whichever
    // manager is current.
    owie::Ref<owie::AudioSource> SoundManager::*source;
    bool fadesOnStop;
    bool reportsPlaying;
};

// An entry's position is also its index in LastStarts, which takes its size from this table. A new
// sound needs a row here and a higher array size. The names are what callers pass and need not
// match the member: "CremeSound" plays cremeTubeSound.
constexpr std::array<SoundEntry, 38> kSounds = {{
    {"ButtonClick", &SoundManager::buttonClick, false, true},
    {"PopupArrive", &SoundManager::popupArrive, false, true},
    {"PopupDepart", &SoundManager::popupDepart, false, true},
    {"SmallParticle", &SoundManager::smallParticle, false, true},
    {"BigParticle", &SoundManager::bigParticle, false, true},
    {"IceMelting", &SoundManager::iceMelting, true, true},
    {"LiquidSuck", &SoundManager::liquidSuck, true, true},
    {"RendgenSound", &SoundManager::rendgenSound, false, true},
    {"LaserSound", &SoundManager::laserSound, true, true},
    {"SpraySound", &SoundManager::spraySound, true, true},
    {"BandageSound", &SoundManager::bandageSound, false, true},
    {"PowderSound", &SoundManager::powderSound, true, true},
    {"GrickalicaSound", &SoundManager::grickalicaSound, false, true},
    {"PolishingSound", &SoundManager::polishingSound, true, true},
    {"FillingSound", &SoundManager::fillingSound, true, true},
    {"ZanokticaSound", &SoundManager::zanokticaSound, true, true},
    {"BoneMatchedSound", &SoundManager::boneMatchedSound, false, true},
    {"WoundStichedSound", &SoundManager::woundStichedSound, true, true},
    {"SmallClockSound", &SoundManager::smallClockSound, true, true},
    {"CharacterSelected", &SoundManager::characterSelected, true, true},
    {"CameraSound", &SoundManager::cameraSound, false, false},
    {"CremeSound", &SoundManager::cremeTubeSound, true, true},
    {"BlueDirtSound", &SoundManager::blueDirtSound, true, true},
    {"GlassSound", &SoundManager::glassSound, true, true},
    // A patient's lock springs open.
    {"unlock", &SoundManager::unlockSound, false, true},
    {"Music", &SoundManager::menuMusic, false, true},
    {"Lullaby", &SoundManager::lullaby, true, true},
    {"Yawn", &SoundManager::yawn, false, true},
    {"ToolPickUp", &SoundManager::toolPickUp, false, true},
    {"ToolDropBack", &SoundManager::toolDropBack, false, true},
    {"ToolWrongSpot", &SoundManager::toolWrongSpot, false, true},
    {"TaskDone", &SoundManager::taskDone, false, true},
    {"PhaseDone", &SoundManager::phaseDone, false, true},
    {"PatientGiggle", &SoundManager::patientGiggle, false, true},
    {"PatientOuch", &SoundManager::patientOuch, false, true},
    {"StickerEarned", &SoundManager::stickerEarned, false, true},
    {"GateWrong", &SoundManager::gateWrong, false, true},
    {"AllBetter", &SoundManager::allBetter, false, true},
}};

// Compares the member, not the name, so renaming the entry would not change which sound obeys the
// music switch.
bool IsMusic(const SoundEntry& e) {
    return e.source == &SoundManager::menuMusic;
}

// When each sound last started, in game seconds, by its place in kSounds.
std::array<double, kSounds.size()>& LastStarts() {
    static std::array<double, kSounds.size()> starts = [] {
        std::array<double, kSounds.size()> s{};
        // Minus infinity makes the time since a sound that never started come out as plus
        // infinity, so it passes any "long enough ago" test without a special case.
        s.fill(-std::numeric_limits<double>::infinity());
        return s;
    }();
    return starts;
}

// The draws that vary each play; apart from the game's own, so they change no seeded run.
std::minstd_rand& VariationDraws() {
    // The fixed seed gives the same sequence of variations in every run.
    static std::minstd_rand draws(1);
    return draws;
}

void Vary(const SoundEntry& e, owie::AudioSource& s) {
    // The music pieces are heard as written; only effects vary.
    if (IsMusic(e) || e.source == &SoundManager::lullaby) return;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Twelve semitones double the pitch, so the limit of 0.4 gives factors from about 0.977 to
    // 1.023.
    const double semitones = SoundManager::kPitchVariation * unit(VariationDraws());
    // Decibels of amplitude: 0.75 dB either way gives factors from about 0.917 to 1.090.
    const double db = SoundManager::kGainVariation * unit(VariationDraws());
    s.SetPlayVariation(static_cast<float>(std::exp2(semitones / 12.0)),
                       static_cast<float>(std::pow(10.0, db / 20.0)));
}

// The match is exact and case-sensitive ("unlock" is lower case, most others are not); an unknown
// name gives null.
const SoundEntry* FindSound(const std::string& name) {
    for (const auto& e : kSounds) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

// Null when sound is off, the name is unknown, music is off and the name is the menu music, there
// is no manager, or the source is unset. `entry` stays untouched when sound is off, so callers
// start it at null and read it only after a source came back; a non-null source guarantees a
// non-null entry.
owie::AudioSource* SourceFor(const std::string& name, const SoundEntry** entry = nullptr) {
    if (SoundManager::soundOn != 1) return nullptr;
    const SoundEntry* e = FindSound(name);
    if (e && IsMusic(*e) && SoundManager::musicOn != 1) return nullptr;
    SoundManager* m = e ? SoundManager::Instance() : nullptr;
    if (entry) *entry = e;
    return m ? (m->*(e->source)).Get() : nullptr;
}

}  // namespace

SoundManager* SoundManager::Instance() {
    if (SoundManager* cached = instance.Get()) return cached;
    // Has to precede World::Current() below, as a sound may be asked for while no world exists.
    if (!owie::World::HasCurrent()) return nullptr;
    // A scene started on its own has no manager; every sound of a frame would search again.
    static uint64_t searchedAt = 0;
    owie::World& world = owie::World::Current();
    // The last search found nothing and the world's structure has not changed since, so another
    // search would find nothing either.
    if (searchedAt == world.StructureVersion()) return nullptr;
    instance = world.FindObjectOfType<SoundManager>();
    // Only a failed search is remembered. After a success the version is cleared, so that losing
    // the cached manager leads to a fresh search.
    searchedAt = instance ? 0 : world.StructureVersion();
    return instance.Get();
}

void SoundManager::PlaySound(const std::string& soundName) {
    const SoundEntry* e = nullptr;
    owie::AudioSource* s = SourceFor(soundName, &e);
    if (!s) return;
    // Set before Play so that this start already uses the new pitch and gain.
    Vary(*e, *s);
    s->Play();
    const double now = owie::Time::GameTime();
    // The entry's distance from the start of the table is its index: "PopupArrive", the second
    // row, writes slot 1.
    LastStarts()[static_cast<size_t>(e - kSounds.data())] = now;
    // Each sound in the log as it starts, with how it is heard, so a run can be listened
    // to on paper (and the mix measured against it).
    char line[160];
    // The logged gain is the product of the source's volume and this play's variation, or 0 when
    // the source is muted.
    std::snprintf(line, sizeof line, "sound: %s at %.2f s, pitch %.3f, gain %.3f", e->name, now,
                  static_cast<double>(s->Pitch()),
                  static_cast<double>(s->Volume() * s->PlayGain() * (s->Mute() ? 0.0f : 1.0f)));
    owie::Log::Info(line);
}

double SoundManager::SinceLastStart(const std::string& soundName) {
    // Looks the name up directly, not through SourceFor, so the answer does not depend on the
    // switches or on a manager being there.
    const SoundEntry* e = FindSound(soundName);
    if (!e) return std::numeric_limits<double>::infinity();
    return owie::Time::GameTime() - LastStarts()[static_cast<size_t>(e - kSounds.data())];
}

void SoundManager::StopSound(const std::string& soundName) {
    const SoundEntry* e = nullptr;
    owie::AudioSource* s = SourceFor(soundName, &e);
    // Sounds not marked as fading are left to play to their end. The fade runs as a routine of the
    // manager, whose object outlives scene changes. Instance() cannot be null here, because
    // SourceFor has just got a source from it.
    if (s && e->fadesOnStop) Instance()->StartRoutine(Instance()->FadeOut(s, kFadeStep));
}

// False also while a switch silences the sound, even if its source is running muted, and for
// entries that do not report playing, such as "CameraSound".
bool SoundManager::IsSoundPlaying(const std::string& soundName) {
    const SoundEntry* e = nullptr;
    owie::AudioSource* s = SourceFor(soundName, &e);
    return s && e->reportsPlaying && s->IsPlaying();
}

void SoundManager::OnFirstFrame() {
    Object().GetWorld().MarkPersistent(&Object());
    auto& prefs = owie::Prefs();
    // Each switch stands alone: a "SoundOn" lost to a damaged file leaves "MusicOn" as it was.
    for (const char* key : {"SoundOn", "MusicOn"}) {
        if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
    }
    musicOn = prefs.GetInt("MusicOn");
    soundOn = prefs.GetInt("SoundOn");
    // Needs musicOn as just read from the store; before that the field still holds its default of
    // 1 and nothing would be muted.
    MuteMusicIfOff();
    owie::Screen::SetSleepTimeout(owie::Screen::kNeverSleep);
}

// Only ever mutes. Unmuting is left to SetMusicOn and ToggleSound, which know the state of both
// switches.
void SoundManager::MuteMusicIfOff() {
    if (musicOn == 1) return;
    for (auto* music : {menuMusic.Get(), gameplayMusic.Get()}) {
        if (music) music->SetMute(true);
    }
}

void SoundManager::SetMusicOn(bool on) {
    // The field and the preference change before the manager is looked up, so the choice holds
    // even in a scene that has none.
    musicOn = on ? 1 : 0;
    owie::Prefs().SetInt("MusicOn", musicOn);
    SoundManager* m = Instance();
    if (!m) return;
    if (!on) {
        m->MuteMusicIfOff();
        return;
    }
    for (auto* music : {m->menuMusic.Get(), m->gameplayMusic.Get()}) {
        // Music switched on while all sound is off stays muted; ToggleSound unmutes it later.
        if (music) music->SetMute(soundOn != 1);
    }
    // Does nothing while sound is off, since SourceFor then gives no source.
    PlaySound("Music");
}

void SoundManager::OnSceneLoaded(const owie::SceneInfo& scene) {
    int n = scene.buildIndex;
    if (!(n == 1 || n == 2 || (n == 3 && soundOn == 1))) return;
    // Music that already plays is left alone, so moving between these scenes does not restart it.
    // With a switch off, the check says "not playing", but PlaySound then finds no source either.
    if (!IsSoundPlaying("Music")) PlaySound("Music");
}

void SoundManager::ToggleSound() {
    SoundManager* m = Instance();
    // A stored value other than 0 or 1 is not flipped.
    if (!m || (soundOn != 0 && soundOn != 1)) return;
    bool turnOn = soundOn == 0;
    // Set before PlaySound below, which would otherwise still find sound switched off.
    soundOn = turnOn ? 1 : 0;
    owie::Prefs().SetInt("SoundOn", soundOn);
    owie::SceneObject& holder = m->Object();
    for (int i = 0; i < holder.ChildCount(); ++i) {
        if (auto* source = holder.Child(i)->GetComponent<owie::AudioSource>())
            source->SetMute(!turnOn);
    }
    // Has to follow the loop: turning sound on unmutes every child that has a source, and this
    // silences the music again if its own switch is off.
    m->MuteMusicIfOff();
    if (turnOn) {
        PlaySound("Music");
        m->ShowSoundButtonSprites(m->musicOnImageHolder, m->musicOnSprite);
    } else {
        m->ShowSoundButtonSprites(m->musicOffImageHolder, m->musicOffSprite);
    }
}

// Reaches the button through the MenuManager on "Canvas". Scenes without that menu have no button
// to redraw, and the switch has taken effect by then anyway. The second sprite goes to the
// button's first child.
void SoundManager::ShowSoundButtonSprites(const owie::Sprite& buttonSprite,
                                          const owie::Sprite& childSprite) {
    owie::SceneObject* canvas = Object().GetWorld().Find("Canvas");
    auto* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    owie::SceneObject* button = menus ? menus->soundButton.Get() : nullptr;
    if (!button) return;
    if (auto* image = button->GetComponent<owie::Image>()) image->sprite = buttonSprite;
    owie::SceneObject* child = button->Child(0);
    if (auto* image = child ? child->GetComponent<owie::Image>() : nullptr)
        image->sprite = childSprite;
}

owie::Routine SoundManager::FadeOut(owie::Ref<owie::AudioSource> source, float step) {
    // The volume comes back to full after the stop, whatever it was before the fade.
    constexpr float restore = 1.0f;
    // The reference is tested again each frame, so the fade ends quietly if the source is
    // destroyed midway.
    while (source) {
        float v = source->Volume();
        // The stop comes one frame after the volume reaches 0. From full volume at a step of 0.03
        // that takes 34 lowering frames: 33 steps leave 0.01, and the 34th gives 0.
        if (v == 0) {
            source->Stop();
            source->SetVolume(restore);
            co_return;
        }
        // The last step lands on exactly 0, which the test above relies on; plain subtraction
        // would take 0.01 to -0.02 and miss it.
        source->SetVolume(v <= step ? 0.0f : v - step);
        co_await owie::NextFrame();
    }
}

void SoundManager::ResetShared() {
    musicOn = 1;
    soundOn = 1;
    forceTurnOff = false;
    instance = nullptr;
    LastStarts().fill(-std::numeric_limits<double>::infinity());
    // The same seed as at first use, so the variations after a reset repeat those of a fresh
    // start.
    VariationDraws().seed(1);
}

void SoundSettings::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<SoundSettings>("SoundSettings");
}

void SoundManager::RegisterType(owie::TypeRegistry& registry) {
    // A source left unset in the scene stays null, and SourceFor then returns null, so playing
    // that name does nothing.
    registry.Add<SoundManager>("SoundManager")
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("popupArrive", &SoundManager::popupArrive)
        .Field("popupDepart", &SoundManager::popupDepart)
        .Field("smallParticle", &SoundManager::smallParticle)
        .Field("bigParticle", &SoundManager::bigParticle)
        .Field("iceMelting", &SoundManager::iceMelting)
        .Field("liquidSuck", &SoundManager::liquidSuck)
        .Field("rendgenSound", &SoundManager::rendgenSound)
        .Field("laserSound", &SoundManager::laserSound)
        .Field("spraySound", &SoundManager::spraySound)
        .Field("bandageSound", &SoundManager::bandageSound)
        .Field("powderSound", &SoundManager::powderSound)
        .Field("grickalicaSound", &SoundManager::grickalicaSound)
        .Field("polishingSound", &SoundManager::polishingSound)
        .Field("fillingSound", &SoundManager::fillingSound)
        .Field("zanokticaSound", &SoundManager::zanokticaSound)
        .Field("boneMatchedSound", &SoundManager::boneMatchedSound)
        .Field("woundStichedSound", &SoundManager::woundStichedSound)
        .Field("smallClockSound", &SoundManager::smallClockSound)
        .Field("characterSelected", &SoundManager::characterSelected)
        .Field("cameraSound", &SoundManager::cameraSound)
        .Field("cremeTubeSound", &SoundManager::cremeTubeSound)
        .Field("blueDirtSound", &SoundManager::blueDirtSound)
        .Field("glassSound", &SoundManager::glassSound)
        .Field("unlockSound", &SoundManager::unlockSound)
        .Field("menuMusic", &SoundManager::menuMusic)
        .Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("lullaby", &SoundManager::lullaby)
        .Field("yawn", &SoundManager::yawn)
        .Field("toolPickUp", &SoundManager::toolPickUp)
        .Field("toolDropBack", &SoundManager::toolDropBack)
        .Field("toolWrongSpot", &SoundManager::toolWrongSpot)
        .Field("taskDone", &SoundManager::taskDone)
        .Field("phaseDone", &SoundManager::phaseDone)
        .Field("patientGiggle", &SoundManager::patientGiggle)
        .Field("patientOuch", &SoundManager::patientOuch)
        .Field("stickerEarned", &SoundManager::stickerEarned)
        .Field("gateWrong", &SoundManager::gateWrong)
        .Field("allBetter", &SoundManager::allBetter)
        .Field("musicObjectsHolder", &SoundManager::musicObjectsHolder)
        .Field("fxObjectsHolder", &SoundManager::fxObjectsHolder)
        .Field("musicOffImageHolder", &SoundManager::musicOffImageHolder)
        .Field("musicOffSprite", &SoundManager::musicOffSprite)
        .Field("musicOnImageHolder", &SoundManager::musicOnImageHolder)
        .Field("musicOnSprite", &SoundManager::musicOnSprite);
}

}  // namespace game
