#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace owie {

// Thrown for any recipe that cannot be read; the message names the file and the field.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class NoiseColor { White, Pink };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class Curve { Linear, Exponential };

struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.05;
};

// Vibrato depth is in semitones, tremolo depth a fraction of the level (0..1).
struct Lfo {
    double rate = 0.0;
    double depth = 0.0;
};

struct Glide {
    // Exactly one of these is set: a target frequency, or a bend relative to the start.
    std::optional<double> toFrequency;
    std::optional<double> semitones;
    double time = 0.0;  // 0: over the whole held portion of the voice
    Curve curve = Curve::Exponential;
};

struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 1000.0;
    std::optional<double> cutoffTo;  // swept over the voice
    double q = 0.707;
    Curve curve = Curve::Exponential;
};

// One step of a sequence: no frequencies means a rest; several make a chord.
struct Note {
    std::vector<double> frequencies;
    double beats = 1.0;
    double velocity = 1.0;
};

struct Repeat {
    int count = 1;
    std::optional<double> every;  // seconds; default: the layer's own length
    double jitter = 0.0;          // random start shift, seconds
    double pitchJitter = 0.0;     // random detune, semitones
    double gainJitter = 0.0;      // random level cut, 0..1
};

struct Layer {
    Waveform wave = Waveform::Sine;
    double duty = 0.5;
    NoiseColor noise = NoiseColor::White;
    double frequency = 440.0;
    std::optional<Glide> glide;
    Envelope envelope;
    Lfo vibrato;
    Lfo tremolo;
    Filter filter;
    double gain = 1.0;
    double start = 0.0;
    std::optional<double> length;  // held portion of a single voice, seconds
    std::vector<Note> notes;
    double gate = 0.9;  // fraction of each note that is held before release
    Repeat repeat;
    bool drone = false;  // plays the whole clip; in a loop it wraps seamlessly
};

struct Echo {
    double delay = 0.25;
    double feedback = 0.3;
    double mix = 0.3;
    double tone = 0.0;  // low-pass on the repeats, Hz; 0 = off
};

// A stretch of music played in one or more sections of the clip, rendered once however often
// it is heard. Its layers' starts are from the section's start.
struct Part {
    std::string name;
    double beats = 0;
    std::vector<Layer> layers;
};

struct Recipe {
    std::string source;  // file name, for messages
    int sampleRate = 44100;
    double tempo = 120.0;
    std::optional<double> duration;  // seconds; default: until the last voice ends
    bool loop = false;
    double peakDb = -3.0;
    // When set, the clip is made this loud (LUFS) instead of normalised to its peak, and
    // peakDb is the highest its peak may then be.
    std::optional<double> loudness;
    // With a loudness: the few peaks that would stand over the ceiling are rounded off
    // under it instead (noise, whose peaks stand far over its body, needs this).
    bool limit = false;
    double fade = 0.005;
    std::uint32_t seed = 1;
    std::optional<Echo> echo;
    std::vector<Layer> layers;
    std::vector<Part> parts;
    // The clip's sections in order, each the parts played together (indices into parts).
    std::vector<std::vector<std::size_t>> arrangement;

    double SecondsPerBeat() const { return 60.0 / tempo; }
};

// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; nullopt if it is not one.
std::optional<double> NoteFrequency(std::string_view name);

Recipe ParseRecipe(std::string_view text, const std::string& source);
Recipe LoadRecipe(const std::string& path);

}  // namespace owie
