/*
 * These tests turn short JSON recipes into samples and measure the sound, rather than comparing it
 * with stored audio. In nearly all of them a recipe goes through RenderText, and the resulting
 * vector is judged by its length, peak, loudness, pitch, brightness or loop seam. Case tables
 * splice text fragments into a recipe, so a fragment must bring its own commas, quotes or closing
 * brackets. Windows are given in seconds and mostly keep away from the clip's edges, where fades
 * and releases would distort a reading. The tests share no state.
 */
#include "platform/audio/synth/Loudness.h"
#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"
#include "tests/platform/synth/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace owie {
namespace {

using test::Window;
// The rate the tests expect rendered clips to have; sample counts and window times are converted
// with it, so a renderer at another rate would fail the length and pitch checks.
constexpr int kRate = 44100;

// Parses and renders in one go, so a RecipeError from either step reaches the calling test.
std::vector<float> RenderText(const std::string& json) {
    return Render(ParseRecipe(json, "test.json"));
}

TEST(Synth, SameRecipeSameSamplesAndTheSeedMatters) {
    // Both layers draw on randomness, one through its noise and the other through the jitter of
    // its repeats, so the seed has something to change.
    Recipe recipe = ParseRecipe(R"({ "seed": 3, "layers": [
        {"wave": "noise", "noise": "pink", "length": 0.2, "filter": {"type": "bandpass", "cutoff": 900}},
        {"wave": "sine", "freq": 600, "repeat": {"count": 5, "every": 0.05, "jitter": 0.02,
                                                 "pitchJitter": 3, "gainJitter": 0.5}} ]})",
                                "test.json");
    const std::vector<float> first = Render(recipe);
    // Compares every sample exactly, with no tolerance: a second render of the same recipe must
    // not carry on from random state left by the first.
    EXPECT_EQ(first, Render(recipe));
    recipe.seed = 4;
    EXPECT_NE(first, Render(recipe));
}

// A clip made to a loudness reads that loudness, whatever its gain; one too spiky to reach
// it under its peak ceiling is refused rather than clipped.
TEST(Synth, MakesAClipToTheRequestedLoudnessUnderItsCeiling) {
    // The two gains are 26 dB apart (20 * log10(1 / 0.05)), so both can read -18 only if the
    // loudness target overrides the layer's gain.
    for (const char* gain : {"0.05", "1"}) {
        const auto s = RenderText(std::string(R"({"loudness": -18, "layers": [{"wave": "triangle",
            "freq": 660, "length": 0.6, "gain": )") +
                                  gain + "}]}");
        EXPECT_NEAR(IntegratedLoudness(s, kRate), -18, 0.05) << gain;
        EXPECT_LE(test::Db(test::Peak(s)), -1.0 + 0.01);
    }
    try {
        // Two 10 ms clicks a second apart hold very little energy for their peak, so raising them
        // to -6 would push the peak past the ceiling.
        RenderText(R"({"loudness": -6, "layers": [{"wave": "sine", "freq": 440, "length": 0.01},
                                                  {"wave": "sine", "freq": 440, "start": 1, "length": 0.01}]})");
        FAIL() << "a click a second cannot be made that loud under -1 dBFS";
    } catch (const RecipeError& e) {
        // Checking the message tells this refusal from any other RecipeError, such as one for a
        // mistyped recipe.
        EXPECT_NE(std::string(e.what()).find("its peak would be"), std::string::npos) << e.what();
    }
}

// Noise stands far over its own body at its peaks; with "limit" those few peaks are rounded
// off under the ceiling so the clip still reaches its loudness.
TEST(Synth, LimitRoundsOffTheFewPeaksOverTheCeiling) {
    // This fragment closes the recipe's outer brace itself, so callers only open it. Sharing it
    // leaves "limit" as the one difference between the two renders.
    const std::string noise = R"("layers": [{"wave": "noise", "length": 0.4,
        "filter": {"type": "bandpass", "cutoff": 1500, "q": 1}}]})";
    EXPECT_THROW(RenderText(R"({"loudness": -7, )" + noise), RecipeError);
    const auto s = RenderText(R"({"loudness": -7, "limit": true, )" + noise);
    // Rounding off peaks takes away a little energy, so this tolerance is wider than the 0.05
    // allowed where gain alone does the work.
    EXPECT_NEAR(IntegratedLoudness(s, kRate), -7, 0.3);
    EXPECT_LE(test::Db(test::Peak(s)), -1.0 + 0.01);
}

// Sections made of parts sound exactly as the same notes written out along the clip, and a
// part heard twice is the same samples both times.
TEST(Synth, AnArrangementPlaysItsPartsInTheirSections) {
    const auto arranged = RenderText(R"({"tempo": 120, "loop": true,
        "parts": {"tune": {"beats": 2, "layers": [{"wave": "triangle", "notes": "C5:1 E5:1"}]},
                  "bass": {"beats": 2, "layers": [{"wave": "sine", "notes": "C3:2"}]}},
        "arrangement": [["tune"], ["tune", "bass"], ["bass"]]})");
    // Each section lasts 2 beats. The tune is in sections one and two, so it starts at beats 0 and
    // 2; the bass is in two and three, so it starts at beats 2 and 4.
    const auto written = RenderText(R"({"tempo": 120, "beats": 6, "loop": true, "layers": [
        {"wave": "triangle", "notes": "C5:1 E5:1", "repeat": {"count": 2, "everyBeats": 2}},
        {"wave": "sine", "notes": "C3:2", "startBeats": 2, "repeat": {"count": 2, "everyBeats": 2}}]})");
    ASSERT_EQ(arranged.size(), written.size());
    // Six beats at 120 per minute are 3 s, or 132300 samples. The size checks are ASSERTs because
    // the loop below indexes both vectors.
    ASSERT_EQ(arranged.size(), 3u * kRate);
    for (std::size_t i = 0; i < arranged.size(); ++i)
        ASSERT_NEAR(arranged[i], written[i], 1e-5) << i;
}

TEST(Synth, NormalisesToTheRequestedPeak) {
    // A gain of 0.05 is about -26 dB, so each of these targets needs the clip raised, by a
    // different amount.
    for (const double peakDb : {-3.0, -6.0, -12.0}) {
        const auto s =
            RenderText(R"({"peak": )" + std::to_string(peakDb) +
                       R"(, "layers": [{"wave": "triangle", "gain": 0.05, "length": 0.2}]})");
        EXPECT_NEAR(test::Db(test::Peak(s)), peakDb, 0.01);
    }
}

struct LengthCase {
    const char* name;
    const char* recipe;
    double seconds;
};

TEST(Synth, ClipLength) {
    // Cases that give no release still expect 0.05 s of it: the later start is 0.4 + 0.1 + 0.05 =
    // 0.55. In the notes case a beat is 0.5 s, so the last note starts at beat 3, or 1.5 s, and
    // its gate holds it for 0.25 s. A fixed duration or a loop's beats cut longer layers: 6 beats
    // at 90 per minute make 4 s, though the layer asks for 9.
    const LengthCase cases[] = {
        {"held plus release",
         R"({"layers": [{"wave": "sine", "length": 0.2, "envelope": {"release": 0.1}}]})", 0.3},
        {"attack and decay when no length",
         R"({"layers": [{"wave": "sine", "envelope": {"attack": 0.01, "decay": 0.09, "sustain": 0, "release": 0.02}}]})",
         0.12},
        {"notes at the tempo, last one gated",
         R"({"tempo": 120, "layers": [{"wave": "sine", "gate": 0.5, "notes": "C5:1 r:2 C5:1"}]})",
         1.5 + 0.25 + 0.05},
        {"repeats",
         R"({"layers": [{"wave": "sine", "length": 0.1, "repeat": {"count": 3, "every": 0.25}}]})",
         0.5 + 0.1 + 0.05},
        {"later start", R"({"layers": [{"wave": "sine", "length": 0.1, "start": 0.4}]})", 0.55},
        {"echo adds its tail",
         R"({"echo": {"delay": 0.1, "feedback": 0, "mix": 0.5}, "layers": [{"wave": "sine", "length": 0.1}]})",
         0.25},
        {"fixed duration", R"({"duration": 0.7, "layers": [{"wave": "sine", "length": 2}]})", 0.7},
        {"loop in beats",
         R"({"tempo": 90, "beats": 6, "loop": true, "layers": [{"wave": "sine", "length": 9}]})",
         4.0},
    };
    for (const LengthCase& c : cases) {
        const auto s = RenderText(c.recipe);
        // Allows one and a half samples, enough for rounding a time to whole samples but not for a
        // misplaced release.
        EXPECT_NEAR(static_cast<double>(s.size()) / kRate, c.seconds, 1.5 / kRate) << c.name;
    }
}

struct PitchCase {
    const char* wave;
    // Pasted into the JSON as it stands, so note names carry their own quotes and plain numbers
    // have none.
    const char* freq;
    double hz;
};

TEST(Synth, EveryWaveformPlaysItsPitch) {
    const PitchCase cases[] = {
        {"sine", "440", 440}, {"triangle", "\"A5\"", 880}, {"square", "\"C4\"", 261.63},
        {"saw", "330", 330},  {"sine", "\"G#6\"", 1661.2},
    };
    for (const PitchCase& c : cases) {
        const auto s = RenderText(std::string(R"({"layers": [{"wave": ")") + c.wave +
                                  R"(", "freq": )" + c.freq + R"(, "length": 0.5}]})");
        // Half a percent is far less than a semitone, which is about 6%, so a note name read one
        // step off fails.
        EXPECT_NEAR(test::ZeroCrossingHz(Window(s, kRate, 0.1, 0.4), kRate), c.hz, c.hz * 0.005)
            << c.wave << " " << c.freq;
    }
}

TEST(Synth, GlideMovesFromStartToTarget) {
    const auto s = RenderText(R"({"layers": [{"wave": "sine", "freq": 400, "length": 1,
                                   "glide": {"to": 800, "time": 0.5}}]})");
    EXPECT_NEAR(test::ZeroCrossingHz(Window(s, kRate, 0.0, 0.03), kRate), 412, 12);
    // Halfway through the glide the pitch is 400 * sqrt(2) = 566, so it moves by equal ratios; a
    // glide by equal steps in Hz would give 600 and miss the band.
    EXPECT_NEAR(test::ZeroCrossingHz(Window(s, kRate, 0.24, 0.26), kRate), 566, 15);
    EXPECT_NEAR(test::ZeroCrossingHz(Window(s, kRate, 0.6, 0.95), kRate), 800, 4);
}

TEST(Synth, EnvelopeShapesTheLevel) {
    const auto s = RenderText(R"({"layers": [{"wave": "sine", "freq": 1000, "length": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    // The 3 ms window holds three cycles of the 1000 Hz tone, so it catches a full crest yet is
    // short enough for the envelope to barely move.
    const auto level = [&](double t) {
        return test::Peak(Window(s, kRate, t - 0.0015, t + 0.0015));
    };
    // Levels are taken relative to the end of the attack, which cancels the gain from peak
    // normalising.
    const double top = level(0.1);
    EXPECT_NEAR(level(0.05) / top, 0.5, 0.05);   // halfway up the attack
    EXPECT_NEAR(level(0.35) / top, 0.5, 0.02);   // sustaining
    // Release runs from 0.5 to 0.7 s. A straight line would leave half of the 0.5 sustain here, or
    // 0.25; the expected 0.125 is a quarter of it, so the fade is curved.
    EXPECT_NEAR(level(0.6) / top, 0.125, 0.02);  // half way through the release
    EXPECT_LT(level(0.698) / top, 0.01);
}

struct FilterCase {
    const char* filter;
    double minBrightness, maxBrightness;
};

TEST(Synth, FiltersColourNoise) {
    // Unfiltered white noise measures about 1.41.
    const FilterCase cases[] = {
        {"", 1.3, 1.5},
        {R"(, "filter": {"type": "lowpass", "cutoff": 800})", 0.0, 0.2},
        {R"(, "filter": {"type": "bandpass", "cutoff": 3000, "q": 8})", 0.38, 0.52},
        {R"(, "filter": {"type": "highpass", "cutoff": 10000})", 1.6, 2.0},
    };
    for (const FilterCase& c : cases) {
        // Each filter text starts with its own comma, so the empty one still leaves a valid layer.
        const auto s = RenderText(std::string(R"({"layers": [{"wave": "noise", "length": 1)") +
                                  c.filter + "}]}");
        const double b = test::Brightness(Window(s, kRate, 0.1, 0.9));
        EXPECT_GE(b, c.minBrightness) << c.filter;
        EXPECT_LE(b, c.maxBrightness) << c.filter;
    }
}

TEST(Synth, FilterSweepOpensOverTheVoice) {
    const auto s = RenderText(R"({"layers": [{"wave": "noise", "length": 1,
        "filter": {"type": "lowpass", "cutoff": 300, "to": 8000}}]})");
    EXPECT_LT(test::Brightness(Window(s, kRate, 0.05, 0.2)), 0.1);
    EXPECT_GT(test::Brightness(Window(s, kRate, 0.85, 1.0)), 0.5);
}

TEST(Synth, EchoRepeatsAtTheDelayAndFades) {
    const auto s = RenderText(R"({"echo": {"delay": 0.2, "feedback": 0.5, "mix": 0.5},
        "layers": [{"wave": "sine", "freq": 1000,
                    "envelope": {"attack": 0.01, "decay": 0.03, "sustain": 0}}]})");
    // The blip peaks after the clip's fade-in, so its own level is the reference.
    const double first = test::Peak(Window(s, kRate, 0.0, 0.05));
    // The first echo is the blip times the mix, 0.5; the second has also been through the feedback
    // once, 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(test::Peak(Window(s, kRate, 0.2, 0.25)) / first, 0.5, 0.03);
    EXPECT_NEAR(test::Peak(Window(s, kRate, 0.4, 0.45)) / first, 0.25, 0.03);
    // Attack and decay are over by 0.04 s and the first echo comes at 0.2 s, so this gap must be
    // silent.
    EXPECT_LT(test::Peak(Window(s, kRate, 0.1, 0.19)) / first, 0.01);
}

TEST(Synth, OneShotsStartAndEndInSilence) {
    // Square at full level from the first sample: only the edge fades keep it from clicking.
    const auto s = RenderText(R"({"duration": 0.3, "layers": [{"wave": "square", "drone": true,
        "envelope": {"attack": 0, "release": 0}}]})");
    EXPECT_LT(std::abs(s.front()), 1e-3);
    EXPECT_LT(std::abs(s.back()), 1e-3);
    EXPECT_LT(test::Peak(Window(s, kRate, 0, 0.0005)), 0.05);
    // The recipe names no peak, so the middle of the clip shows the default of -3 dB, about 0.708.
    EXPECT_NEAR(test::Peak(Window(s, kRate, 0.1, 0.2)), std::pow(10.0, -3.0 / 20), 0.01);
}

TEST(Synth, LoopTailsWrapToTheStart) {
    const std::string note =
        R"("layers": [{"wave": "sine", "freq": 500, "start": 0.9, "length": 0.05,
                                            "envelope": {"release": 0.3}}])";
    // The note is held until 0.95 s and released over 0.3 s, so it runs to 1.25 s: the last
    // quarter second must be added at the loop's start.
    const auto loop = RenderText(R"({"loop": true, "duration": 1, )" + note + "}");
    const auto once = RenderText(R"({"duration": 1, )" + note + "}");
    EXPECT_GT(test::Peak(Window(loop, kRate, 0.0, 0.1)), 0.1);
    EXPECT_LT(test::Peak(Window(once, kRate, 0.0, 0.1)), 1e-6);
    const test::Seam seam = test::MeasureSeam(loop, kRate);
    // The step across the seam may be no larger than the steps measured near it, so the limit
    // adapts to how fast the signal moves.
    EXPECT_LE(seam.jump, seam.localJump);
    EXPECT_LE(seam.bend, seam.localBend);
}

TEST(Synth, LoopDronesAndEchoesMeetAtTheSeam) {
    // Odd rates on purpose: none fits a whole number of cycles into the loop by itself.
    const auto s = RenderText(R"({"loop": true, "duration": 0.5,
        "echo": {"delay": 0.17, "feedback": 0.4, "mix": 0.3},
        "layers": [
          {"wave": "sine", "freq": 437.7, "drone": true, "vibrato": {"rate": 5.3, "depth": 0.5},
           "tremolo": {"rate": 3.1, "depth": 0.5}},
          {"wave": "noise", "noise": "pink", "drone": true, "gain": 0.3,
           "filter": {"type": "bandpass", "cutoff": 700, "q": 2}},
          {"wave": "triangle", "freq": 900, "start": 0.45, "length": 0.1}]})");
    // In 0.5 s the sine makes 218.85 cycles, the vibrato 2.65 and the tremolo 1.55, so each would
    // break at the seam if left alone. The triangle and the echo run past the end and must wrap as
    // well.
    const test::Seam seam = test::MeasureSeam(s, kRate);
    EXPECT_LE(seam.jump, seam.localJump);
    EXPECT_LE(seam.bend, seam.localBend);
}

TEST(Synth, SilenceIsAnError) {
    // Silence has no peak that could be scaled up to a target, so it is refused instead of giving
    // an empty-sounding clip.
    EXPECT_THROW(RenderText(R"({"layers": [{"wave": "sine", "gain": 0}]})"), RecipeError);
}

}  // namespace
}  // namespace owie
