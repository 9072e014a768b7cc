#include "platform/audio/synth/Loudness.h"
#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"
#include "platform/audio/wav/WavFile.h"
#include "tests/platform/synth/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace owie {
namespace {

using test::Db;
using test::Window;

enum class Kind { OneShot, ToolLoop, MusicLoop };

struct Clip {
    const char* name;
    Kind kind;
    double minSeconds, maxSeconds;
};

// What each sound is for decides how long it may be. Tool loops repeat while a tool is held.
// clang-format off
const Clip kClips[] = {
    {"ButtonClick", Kind::OneShot, 0.03, 0.15},
    {"PopupArrive", Kind::OneShot, 0.2, 0.8},
    {"PopupDepart", Kind::OneShot, 0.2, 0.8},
    {"SmallParticle", Kind::OneShot, 0.1, 0.6},
    {"BigParticle", Kind::OneShot, 1.0, 1.5},
    {"IceMelting", Kind::ToolLoop, 1.0, 2.0},
    {"LiquidSuck", Kind::OneShot, 0.3, 1.0},
    {"RendgenSound", Kind::OneShot, 0.5, 1.5},
    {"LaserSound", Kind::ToolLoop, 1.0, 3.0},
    {"SpraySound", Kind::OneShot, 0.3, 1.5},
    {"BandageSound", Kind::OneShot, 0.2, 1.0},
    {"PowderSound", Kind::OneShot, 0.2, 0.8},
    {"GrickalicaSound", Kind::OneShot, 0.03, 0.3},
    {"PolishingSound", Kind::ToolLoop, 1.0, 3.0},
    {"FillingSound", Kind::OneShot, 0.5, 1.5},
    {"ZanokticaSound", Kind::OneShot, 0.03, 0.3},
    {"BoneMatchedSound", Kind::OneShot, 0.2, 1.0},
    {"WoundStichedSound", Kind::OneShot, 0.2, 1.0},
    {"SmallClockSound", Kind::ToolLoop, 1.0, 4.0},
    {"CharacterSelected", Kind::OneShot, 0.5, 1.5},
    {"CameraSound", Kind::OneShot, 0.08, 0.4},
    {"CremeSound", Kind::OneShot, 0.2, 0.8},
    {"BlueDirtSound", Kind::OneShot, 0.5, 1.5},
    {"GlassSound", Kind::OneShot, 0.1, 0.5},
    {"ToolPickUp", Kind::OneShot, 0.08, 0.3},
    {"ToolDropBack", Kind::OneShot, 0.1, 0.35},
    {"ToolWrongSpot", Kind::OneShot, 0.25, 0.6},
    {"TaskDone", Kind::OneShot, 0.4, 1.0},
    {"PhaseDone", Kind::OneShot, 1.2, 2.8},
    {"PatientGiggle", Kind::OneShot, 0.4, 1.0},
    {"PatientOuch", Kind::OneShot, 0.3, 0.7},
    {"StickerEarned", Kind::OneShot, 0.5, 1.0},
    {"GateWrong", Kind::OneShot, 0.4, 0.9},
    {"Unlock", Kind::OneShot, 0.4, 1.5},
    {"AllBetter", Kind::OneShot, 2.0, 5.0},
    // Long enough that a session does not hear the same music over and over.
    {"Music", Kind::MusicLoop, 120.0, 180.0},
    {"GameplayMusic", Kind::MusicLoop, 20.0, 40.0},
    {"Lullaby", Kind::MusicLoop, 20.0, 45.0},
    {"Yawn", Kind::OneShot, 0.6, 1.6},
};
// Effects are made to stand about 5 dB over the music.
constexpr double kEffectLufs = -14;
constexpr double kMusicLufs = -19;
// The tool sounds a phone's small speaker lost most of, below its 400 Hz cut.
const char* const kPhoneBandClips[] = {"LaserSound", "RendgenSound", "LiquidSuck", "CameraSound",
                                       "PowderSound"};
// clang-format on

constexpr int kRate = 44100;
const std::string kRecipes = std::string(OWIE_CONTENT_DIR) + "/sounds/";

void PrintTo(const Clip& c, std::ostream* os) {
    *os << c.name;
}

// The music is made at half the effects' rate (it has nothing above 11 kHz).
int RateOf(const Clip& clip) {
    return clip.kind == Kind::MusicLoop && std::string(clip.name) == "Music" ? kRate / 2 : kRate;
}

// The clips as the build made them; each is loaded once for all the checks below.
const std::vector<float>& Built(const Clip& clip) {
    static std::map<std::string, std::vector<float>> cache;
    auto it = cache.find(clip.name);
    if (it == cache.end()) {
        std::string error;
        const auto wav = WavFile::Load(
            std::string(OWIE_GENERATED_DIR) + "/sounds/" + clip.name + ".wav", &error);
        EXPECT_TRUE(wav) << error;
        std::vector<float> samples;
        if (wav) {
            EXPECT_EQ(wav->SampleRate(), RateOf(clip));
            EXPECT_EQ(wav->Channels(), 1);
            samples = wav->Samples();
        }
        it = cache.emplace(clip.name, std::move(samples)).first;
    }
    return it->second;
}

TEST(SoundContent, RecipesAreExactlyTheListedClips) {
    std::set<std::string> onDisk, listed;
    for (const auto& entry : std::filesystem::directory_iterator(kRecipes)) {
        if (entry.path().extension() == ".json") onDisk.insert(entry.path().stem().string());
    }
    for (const Clip& c : kClips) listed.insert(c.name);
    EXPECT_EQ(onDisk, listed);
}

class ShippedSound : public ::testing::TestWithParam<Clip> {};

TEST_P(ShippedSound, LastsAsLongAsItsUse) {
    const Clip& c = GetParam();
    const double seconds = static_cast<double>(Built(c).size()) / RateOf(c);
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
}

TEST_P(ShippedSound, IsAsLoudAsItsKindAndClean) {
    const Clip& c = GetParam();
    const std::vector<float>& s = Built(c);
    ASSERT_FALSE(s.empty());
    // Headroom: the mixer's limiter rounds off what several sounds together add up to.
    EXPECT_LE(Db(test::Peak(s)), -1.0 + 0.05);
    // Every effect as loud as the others, none lost under the music or over it by far.
    const double lufs = IntegratedLoudness(s, RateOf(c));
    EXPECT_NEAR(lufs, c.kind == Kind::MusicLoop ? kMusicLufs : kEffectLufs, 0.5);
    const double rmsDb = Db(test::Rms(s));
    EXPECT_LE(rmsDb, -9.0) << "too loud for long";
    EXPECT_GE(rmsDb, -35.0) << "mostly silence";
    EXPECT_LT(std::abs(test::Mean(s)), 0.002) << "DC offset";
    // Unfiltered white noise or a buzzy square would measure well above this.
    EXPECT_LT(test::Brightness(s), 0.9) << "harsh";
}

TEST_P(ShippedSound, HasNoClickAtItsEdges) {
    const Clip& c = GetParam();
    const std::vector<float>& s = Built(c);
    ASSERT_GT(s.size(), 2u * kRate / 100);
    if (c.kind == Kind::OneShot) {
        EXPECT_LT(std::abs(s.front()), 0.001);
        EXPECT_LT(std::abs(s.back()), 0.001);
        return;
    }
    const test::Seam seam = test::MeasureSeam(s, RateOf(c));
    EXPECT_LE(seam.jump, seam.localJump) << "the loop jumps where it wraps";
    EXPECT_LE(seam.bend, seam.localBend) << "the loop kinks where it wraps";
    if (c.kind == Kind::MusicLoop) {
        // Music must play straight through the seam, not fade out and back in.
        const int rate = RateOf(c);
        const double total = static_cast<double>(s.size()) / rate;
        const double around = std::max(test::Rms(Window(s, rate, total - 0.25, total)),
                                       test::Rms(Window(s, rate, 0.0, 0.25)));
        EXPECT_GT(around, 0.3 * test::Rms(s));
    }
}

// Guards the build step too: the file on disk is what the recipe renders today.
TEST_P(ShippedSound, RecipeRendersTheBuiltClip) {
    const Clip& c = GetParam();
    const std::vector<float> rendered = Render(LoadRecipe(kRecipes + c.name + ".json"));
    for (const float x : rendered) ASSERT_TRUE(std::isfinite(x));
    const std::vector<float>& built = Built(c);
    ASSERT_EQ(built.size(), rendered.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        ASSERT_NEAR(built[i], rendered[i], 1.0 / 32768) << "sample " << i;
    }
}

// A dropped or extra beat in one layer would put it out of time with the others at the seam
// (of the loop, or of the part's section).
TEST(SoundContent, MusicLayersFillTheWholeLoop) {
    const auto check = [](const std::vector<Layer>& layers, double seconds, double secondsPerBeat,
                          const std::string& where) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Layer& layer = layers[i];
            if (layer.notes.empty()) continue;
            double beats = 0;
            for (const Note& note : layer.notes) beats += note.beats;
            EXPECT_NEAR(layer.start + beats * secondsPerBeat * layer.repeat.count, seconds, 1e-9)
                << where << " layers[" << i << "]";
        }
    };
    for (const Clip& c : kClips) {
        if (c.kind != Kind::MusicLoop) continue;
        const Recipe recipe = LoadRecipe(kRecipes + c.name + ".json");
        check(recipe.layers, *recipe.duration, recipe.SecondsPerBeat(), c.name);
        for (const Part& part : recipe.parts) {
            check(part.layers, part.beats * recipe.SecondsPerBeat(), recipe.SecondsPerBeat(),
                  std::string(c.name) + " " + part.name);
        }
    }
}

// Played through a phone's small speaker, which drops what lies under about 400 Hz, the tool
// sounds keep most of what they have: it lies where such a speaker plays best.
TEST(SoundContent, ToolSoundsLieWhereAPhoneSpeakerPlays) {
    for (const char* name : kPhoneBandClips) {
        const Clip* clip = nullptr;
        for (const Clip& c : kClips) {
            if (std::string(c.name) == name) clip = &c;
        }
        ASSERT_TRUE(clip) << name;
        const test::Bands b = test::EnergyIn(Built(*clip), kRate, 500, 3000, 400);
        EXPECT_GE(b.inside, 0.6) << name << ": share of its energy in 0.5-3 kHz";
        EXPECT_LE(b.under, 0.05) << name << ": share of its energy under 400 Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ShippedSound, ::testing::ValuesIn(kClips),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace owie
