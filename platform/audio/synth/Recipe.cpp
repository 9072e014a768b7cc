/*
 * Turns the JSON text of a recipe into a Recipe the renderer can use as it stands: note names
 * become Hz, beats become seconds and part names become indices. ParseRecipe reads the clip-wide
 * settings first, because layers are checked and converted with the sample rate, tempo, loop flag
 * and duration; the arrangement comes next, since it sets the duration, and the top-level layers
 * last. The parse functions go through Node, which checks type and range and throws a RecipeError
 * naming the source and the field's path. Absent optional fields mostly keep the defaults of the
 * structs they fill.
 */
#include "platform/audio/synth/Recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace owie {
namespace {

using nlohmann::json;

// A JSON object being read, with its dotted path so every complaint can say where it is.
class Node {
public:
    Node(const json& value, std::string path, const std::string& source)
        : value_(value), path_(std::move(path)), source_(source) {}

    // Builds messages such as "beep.json: layers[0].envelope.attack: must be between 0 and 300,
    // got -1". Being noreturn, it lets callers go on as if the checked condition holds.
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecipeError(source_ + ": " + (path_.empty() ? "(top level)" : path_) + ": " + what);
    }

    // A key whose value is null still counts as present, so the typed readers refuse it instead of
    // using the default. On a value that is not an object this is false.
    bool Has(const char* key) const { return value_.contains(key); }
    const json& Value() const { return value_; }

    // The key must exist: at() throws the JSON library's own exception otherwise, not a
    // RecipeError. Callers test Has first or take the key from items().
    Node Child(const char* key) const { return Node(value_.at(key), Join(key), source_); }

    void RequireObject() const {
        if (!value_.is_object()) Fail("expected an object");
    }

    // Catches typos such as "atack", which would otherwise be silently ignored.
    void AllowOnly(std::initializer_list<const char*> keys) const {
        // Call RequireObject first: items() also walks arrays, with indices as keys, and Child
        // could not look those up.
        for (const auto& item : value_.items()) {
            const std::string& key = item.key();
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) Child(key.c_str()).Fail("unknown field");
        }
    }

    // The fallback is returned without a range check, so it may lie outside min and max where the
    // caller has already made sure the key is there. Both limits are themselves allowed.
    double Number(const char* key, double fallback, double min, double max) const {
        if (!Has(key)) return fallback;
        const Node field = Child(key);
        if (!field.value_.is_number()) field.Fail("expected a number");
        const double v = field.value_.get<double>();
        if (!std::isfinite(v) || v < min || v > max) {
            // Three %g numbers of at most 13 characters each and the words around them fit in 96
            // bytes.
            char range[96];
            std::snprintf(range, sizeof range, "must be between %g and %g, got %g", min, max, v);
            field.Fail(range);
        }
        return v;
    }

    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const Node field = Child(key);
        if (!field.value_.is_boolean()) field.Fail("expected true or false");
        return field.value_.get<bool>();
    }

    // Maps a word to its enum value. The names passed over are gathered on the way, so a failed
    // search can list the full set; a value that is not a string matches nothing and ends in the
    // same message.
    template <typename E>
    E Choice(const char* key, E fallback,
             std::initializer_list<std::pair<const char*, E>> choices) const {
        if (!Has(key)) return fallback;
        const Node field = Child(key);
        std::string names;
        for (const auto& [name, v] : choices) {
            if (field.value_.is_string() && field.value_.get<std::string>() == name) return v;
            names += names.empty() ? name : std::string(", ") + name;
        }
        field.Fail("expected one of: " + names);
    }

    // A frequency given in Hz or as a note name.
    double Frequency(const char* key, double fallback, double nyquist) const {
        // The fallback comes back unchecked, even if it is above this recipe's nyquist.
        if (!Has(key)) return fallback;
        const Node field = Child(key);
        if (field.value_.is_string()) {
            const auto f = NoteFrequency(field.value_.get<std::string>());
            if (!f) field.Fail("not a note name (like \"A4\" or \"C#5\")");
            // At a sample rate of 8000 the limit is 4000 Hz, so "A7" (3520 Hz) passes and "A8"
            // (7040 Hz) is refused.
            if (*f >= nyquist) field.Fail("note is above the sample rate's limit");
            return *f;
        }
        // The 1 Hz floor matters later: glide and sweep ratios divide by a frequency, and an
        // exponential Ramp needs a ratio above zero. At 44100 samples a second the highest number
        // taken is 22049.
        return Number(key, fallback, 1.0, nyquist - 1.0);
    }

    // The key may also be an indexed name: "parts.verse" joined with "layers[0]" gives
    // "parts.verse.layers[0]".
    std::string Join(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }
    const std::string& Path() const { return path_; }
    const std::string& Source() const { return source_; }

private:
    // Both references are borrowed: the JSON document and the source string must outlive the Node
    // and the children made from it. Only the path is owned.
    const json& value_;
    std::string path_;
    const std::string& source_;
};

// Limit in seconds for single time fields and for an arranged clip as a whole.
constexpr double kMaxSeconds = 300.0;

// The pieces of `text` between `separator`s as std::getline reads them: an empty piece between
// two separators, none after the last. Plain loops, not string streams: the page's sound module
// carries no iostreams.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from < text.size()) {
        // With no separator left, find gives npos and min turns it into the end of the text, so
        // the last piece is taken and the loop ends. "C5:1" gives "C5" and "1"; "C5:" gives only
        // "C5".
        const std::size_t to = std::min(text.find(separator, from), text.size());
        pieces.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return pieces;
}

// The words of `text`, split at white space as a stream reads them.
std::vector<std::string> Words(const std::string& text) {
    // The cast is needed because isspace is undefined for negative values, which bytes above 127
    // have where char is signed.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> words;
    for (auto at = text.begin(); at != text.end();) {
        at = std::find_if_not(at, text.end(), space);
        const auto end = std::find_if(at, text.end(), space);
        // After trailing white space both iterators stand at the end; without this test an empty
        // word would be added.
        if (at != end) words.emplace_back(at, end);
        at = end;
    }
    return words;
}

Envelope ParseEnvelope(const Node& n) {
    n.RequireObject();
    n.AllowOnly({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = n.Number("attack", e.attack, 0.0, kMaxSeconds);
    e.decay = n.Number("decay", e.decay, 0.0, kMaxSeconds);
    e.sustain = n.Number("sustain", e.sustain, 0.0, 1.0);
    e.release = n.Number("release", e.release, 0.0, kMaxSeconds);
    return e;
}

// The caller sets the depth limit because the unit differs: up to 12 semitones for vibrato, up to
// 1.0 of the level for tremolo. Depth defaults to 0, which the renderer takes as off, so giving
// only a rate changes nothing.
Lfo ParseLfo(const Node& n, double maxDepth) {
    n.RequireObject();
    n.AllowOnly({"rate", "depth"});
    Lfo l;
    l.rate = n.Number("rate", 5.0, 0.0, 100.0);
    l.depth = n.Number("depth", 0.0, 0.0, maxDepth);
    return l;
}

Glide ParseGlide(const Node& n, double nyquist) {
    n.RequireObject();
    n.AllowOnly({"to", "semitones", "time", "curve"});
    Glide g;
    // The two Has results are equal both when neither key is given and when both are, so one test
    // catches either mistake. GlideRatio relies on one being set: without "to" it reads semitones
    // unasked.
    if (n.Has("to") == n.Has("semitones")) n.Fail("give exactly one of \"to\" or \"semitones\"");
    if (n.Has("to")) g.toFrequency = n.Frequency("to", 0.0, nyquist);
    // A bend of -12 semitones becomes the ratio 2^(-12/12) = 0.5, an octave down.
    if (n.Has("semitones")) g.semitones = n.Number("semitones", 0.0, -60.0, 60.0);
    g.time = n.Number("time", 0.0, 0.0, kMaxSeconds);
    g.curve = n.Choice("curve", Curve::Exponential,
                       {{"exp", Curve::Exponential}, {"linear", Curve::Linear}});
    return g;
}

Filter ParseFilter(const Node& n, double nyquist) {
    n.RequireObject();
    n.AllowOnly({"type", "cutoff", "to", "q", "curve"});
    Filter f;
    // The type has to be given because the default, None, would switch the filter off and leave
    // the other fields without effect.
    if (!n.Has("type")) n.Fail("missing \"type\"");
    f.type = n.Choice("type", FilterType::None,
                      {{"lowpass", FilterType::LowPass},
                       {"highpass", FilterType::HighPass},
                       {"bandpass", FilterType::BandPass}});
    f.cutoff = n.Frequency("cutoff", f.cutoff, nyquist);
    if (n.Has("to")) f.cutoffTo = n.Frequency("to", 0.0, nyquist);
    // Must stay above zero, as Biquad::Set divides by twice this value.
    f.q = n.Number("q", f.q, 0.1, 30.0);
    f.curve = n.Choice("curve", Curve::Exponential,
                       {{"exp", Curve::Exponential}, {"linear", Curve::Linear}});
    return f;
}

// "C5:1 E5:0.5:0.7 r:1 C4+E4+G4:2 | x:1": pitch (note, chord, "r" rest or "x" unpitched),
// beats, optional velocity. Bar lines are only for the reader.
std::vector<Note> ParseNotes(const Node& n, double unpitched, double nyquist) {
    std::string text;
    if (n.Value().is_string()) {
        text = n.Value().get<std::string>();
    } else if (n.Value().is_array()) {
        for (const auto& line : n.Value()) {
            if (!line.is_string()) n.Fail("expected a string or a list of strings");
            // The added space keeps the last token of one line apart from the first of the next.
            text += line.get<std::string>() + " ";
        }
    } else {
        n.Fail("expected a string or a list of strings");
    }
    std::vector<Note> notes;
    for (const std::string& token : Words(text)) {
        // A bar line counts only as a word of its own: in "C5:1|" it sticks to the beats, which
        // are then refused.
        if (token == "|") continue;
        const auto bad = [&](const std::string& why) { n.Fail("\"" + token + "\": " + why); };
        const std::vector<std::string> fields = Split(token, ':');
        if (fields.size() < 2 || fields.size() > 3)
            bad("expected pitch:beats or pitch:beats:velocity");
        Note note;
        if (fields[0] == "x") {
            // Takes the layer's own frequency, so ParseLayer has to read "freq" before "notes".
            note.frequencies.push_back(unpitched);
        } else if (fields[0] != "r" && fields[0] != "-") {
            // A chord such as "C4+E4+G4" becomes three frequencies in one Note. An empty name, as
            // in "C4++E4", is not a note and fails.
            for (const std::string& name : Split(fields[0], '+')) {
                const auto f = NoteFrequency(name);
                if (!f) bad("\"" + name + "\" is not a note name");
                if (*f >= nyquist) bad("note is above the sample rate's limit");
                note.frequencies.push_back(*f);
            }
        }
        try {
            std::size_t used = 0;
            note.beats = std::stod(fields[1], &used);
            // stod stops at the first character it cannot use, so comparing the count with the
            // length refuses "1.5x". Writing the test as !(beats > 0) also refuses NaN, which stod
            // accepts as text.
            if (used != fields[1].size() || !(note.beats > 0.0) || note.beats > 1000.0)
                bad("bad beats");
            if (fields.size() == 3) {
                note.velocity = std::stod(fields[2], &used);
                if (used != fields[2].size() || !(note.velocity >= 0.0) || note.velocity > 4.0) {
                    bad("bad velocity");
                }
            }
        } catch (const std::logic_error&) {
            // stod reports text that is no number, or one out of range, with exceptions derived
            // from logic_error. RecipeError derives from runtime_error, so the more exact messages
            // thrown inside the try pass this handler untouched.
            bad("beats and velocity must be numbers");
        }
        notes.push_back(note);
    }
    // Reached by blank text or bar lines alone. Rests do count as notes here.
    if (notes.empty()) n.Fail("no notes");
    return notes;
}

Repeat ParseRepeat(const Node& n, double secondsPerBeat) {
    n.RequireObject();
    n.AllowOnly({"count", "every", "everyBeats", "jitter", "pitchJitter", "gainJitter"});
    Repeat r;
    // The cast drops any fraction: 2.7 repeats become 2.
    r.count = static_cast<int>(n.Number("count", 1, 1, 1000));
    if (n.Has("every") && n.Has("everyBeats")) n.Fail("give \"every\" or \"everyBeats\", not both");
    // Left unset when neither key is given; Voices then spaces the repeats by the length of the
    // sequence, or by held time plus release for a single voice.
    if (n.Has("every")) r.every = n.Number("every", 0.0, 0.0, kMaxSeconds);
    // At 120 beats a minute a beat lasts 0.5 s, so 4 beats become 2 s.
    if (n.Has("everyBeats")) r.every = n.Number("everyBeats", 0.0, 0.0, 1000.0) * secondsPerBeat;
    r.jitter = n.Number("jitter", 0.0, 0.0, 10.0);
    r.pitchJitter = n.Number("pitchJitter", 0.0, 0.0, 24.0);
    r.gainJitter = n.Number("gainJitter", 0.0, 0.0, 1.0);
    return r;
}

// Reads the fields first and checks how they fit together at the end. The recipe passed in must
// already hold its sample rate, tempo and loop flag, and its duration if it has one, because these
// set limits, convert beats and decide which drones are allowed.
Layer ParseLayer(const Node& n, const Recipe& recipe, bool inPart) {
    n.RequireObject();
    n.AllowOnly({"name", "wave", "duty", "noise", "freq", "glide", "envelope", "vibrato", "tremolo",
                 "filter", "gain", "start", "startBeats", "length", "notes", "gate", "repeat",
                 "drone"});
    const double nyquist = recipe.sampleRate / 2.0;
    Layer l;
    if (!n.Has("wave")) n.Fail("missing \"wave\"");
    l.wave = n.Choice("wave", Waveform::Sine,
                      {{"sine", Waveform::Sine},
                       {"triangle", Waveform::Triangle},
                       {"square", Waveform::Square},
                       {"saw", Waveform::Saw},
                       {"noise", Waveform::Noise}});
    l.duty = n.Number("duty", l.duty, 0.01, 0.99);
    l.noise = n.Choice("noise", NoiseColor::White,
                       {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}});
    l.frequency = n.Frequency("freq", l.frequency, nyquist);
    if (n.Has("glide")) l.glide = ParseGlide(n.Child("glide"), nyquist);
    if (n.Has("envelope")) l.envelope = ParseEnvelope(n.Child("envelope"));
    if (n.Has("vibrato")) l.vibrato = ParseLfo(n.Child("vibrato"), 12.0);
    if (n.Has("tremolo")) l.tremolo = ParseLfo(n.Child("tremolo"), 1.0);
    if (n.Has("filter")) l.filter = ParseFilter(n.Child("filter"), nyquist);
    l.gain = n.Number("gain", l.gain, 0.0, 10.0);
    if (n.Has("start") && n.Has("startBeats")) n.Fail("give \"start\" or \"startBeats\", not both");
    l.start = n.Number("start", 0.0, 0.0, kMaxSeconds);
    if (n.Has("startBeats")) {
        l.start = n.Number("startBeats", 0.0, 0.0, 1000.0) * recipe.SecondsPerBeat();
    }
    // Kept optional so that an absent length differs from 0: Voices then holds the voice for
    // attack plus decay.
    if (n.Has("length")) l.length = n.Number("length", 0.0, 0.0, kMaxSeconds);
    if (n.Has("notes")) l.notes = ParseNotes(n.Child("notes"), l.frequency, nyquist);
    l.gate = n.Number("gate", l.gate, 0.05, 1.0);
    if (n.Has("repeat")) l.repeat = ParseRepeat(n.Child("repeat"), recipe.SecondsPerBeat());
    l.drone = n.Bool("drone", false);

    if (!l.notes.empty() && l.length)
        n.Fail("\"length\" is for single voices; notes carry their own");
    // GlideRatio divides the target by the layer's frequency, not by that of each note. With
    // "freq" 440 and "to" 880 each note would rise an octave instead of reaching 880 Hz, whereas a
    // bend in semitones fits any note.
    if (l.glide && l.glide->toFrequency && !l.notes.empty()) {
        n.Child("glide").Fail("use \"semitones\" with notes; \"to\" is for a single voice");
    }
    if (l.drone) {
        if (inPart) n.Fail("a drone plays the whole clip, not one part of it");
        // Start and repeat are tested by presence, since their parsed values cannot tell an absent
        // field from one set to its default. Even "start": 0 is refused.
        if (!l.notes.empty() || n.Has("repeat") || l.length || n.Has("start") ||
            n.Has("startBeats")) {
            n.Fail("a drone plays the whole clip: no notes, repeat, start or length");
        }
        // Voices reads the duration of a drone outside a loop without testing it. For a loop,
        // ParseRecipe makes the same demand itself.
        if (!recipe.loop && !recipe.duration) n.Fail("a drone needs the clip's \"duration\"");
        if (recipe.loop && (l.glide || l.filter.cutoffTo)) {
            n.Fail("a looping drone cannot glide or sweep its filter (it would jump at the seam)");
        }
    }
    return l;
}

Echo ParseEcho(const Node& n, double secondsPerBeat) {
    n.RequireObject();
    n.AllowOnly({"delay", "delayBeats", "feedback", "mix", "tone"});
    Echo e;
    if (n.Has("delay") && n.Has("delayBeats")) n.Fail("give \"delay\" or \"delayBeats\", not both");
    e.delay = n.Number("delay", e.delay, 0.001, 5.0);
    // Replaces the delay just read: 0.75 beats at 120 beats a minute become 0.375 s.
    if (n.Has("delayBeats")) e.delay = n.Number("delayBeats", 1.0, 0.01, 16.0) * secondsPerBeat;
    // Staying below 1 makes each repeat quieter than the last, so the echo dies away, and EchoTail
    // can divide by the logarithm of this value.
    e.feedback = n.Number("feedback", e.feedback, 0.0, 0.9);
    e.mix = n.Number("mix", e.mix, 0.0, 1.0);
    e.tone = n.Number("tone", e.tone, 0.0, 20000.0);
    return e;
}

std::vector<Layer> ParseLayers(const Node& n, const Recipe& recipe, bool inPart) {
    if (!n.Value().is_array() || n.Value().empty()) n.Fail("expected a non-empty list of layers");
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < n.Value().size(); ++i) {
        // The index goes into the path by hand because Child only looks up object keys.
        const Node layer(n.Value()[i], n.Join("layers[" + std::to_string(i) + "]"), n.Source());
        layers.push_back(ParseLayer(layer, recipe, inPart));
    }
    return layers;
}

// "parts": {"verse": {"beats": 32, "layers": [...]}, ...},
// "arrangement": [["verse"], ["verse", "tune"], ...]: the clip is its sections end to end,
// so it takes its length from them.
void ParseArrangement(const Node& root, Recipe& r) {
    // Needs the sample rate, tempo and loop flag already in the recipe. It fills parts,
    // arrangement and duration together, so a length given as well could contradict the sections.
    if (root.Has("duration") || root.Has("beats"))
        root.Fail("an arranged clip is as long as its sections: no \"duration\" or \"beats\"");
    const Node parts = root.Child("parts");
    if (!parts.Value().is_object() || parts.Value().empty()) parts.Fail("expected parts by name");
    // The JSON library keeps object keys sorted, so parts are stored by name and not in the order
    // written. The arrangement's indices refer to this stored order.
    for (const auto& item : parts.Value().items()) {
        const Node part = parts.Child(item.key().c_str());
        part.RequireObject();
        part.AllowOnly({"beats", "layers"});
        if (!part.Has("beats") || !part.Has("layers"))
            part.Fail("a part needs \"beats\" and \"layers\"");
        Part p;
        p.name = item.key();
        p.beats = part.Number("beats", 0.0, 0.25, 1000.0);
        // Carries the path of the part, not of its "layers" field, because ParseLayers adds
        // "layers[i]" itself; Child would give "parts.verse.layers.layers[0]".
        Node layers(part.Value().at("layers"), part.Path(), root.Source());
        p.layers = ParseLayers(layers, r, true);
        r.parts.push_back(std::move(p));
    }
    const Node arrangement = root.Child("arrangement");
    if (!arrangement.Value().is_array() || arrangement.Value().empty())
        arrangement.Fail("expected a list of sections");
    double beats = 0;
    for (std::size_t s = 0; s < arrangement.Value().size(); ++s) {
        const Node section(arrangement.Value()[s], "arrangement[" + std::to_string(s) + "]",
                           root.Source());
        if (!section.Value().is_array() || section.Value().empty())
            section.Fail("expected the names of the parts played together");
        std::vector<std::size_t> played;
        // Names are resolved to indices only now that the parts are complete. A name listed twice
        // in a section is stored twice but sounds once, as RenderArrangement only asks whether a
        // part is in the section.
        for (const auto& name : section.Value()) {
            if (!name.is_string()) section.Fail("expected part names");
            const auto it = std::find_if(r.parts.begin(), r.parts.end(), [&](const Part& p) {
                return p.name == name.get<std::string>();
            });
            if (it == r.parts.end()) section.Fail("no part \"" + name.get<std::string>() + "\"");
            // Both lengths come straight from the JSON, so they can be compared exactly. Equal
            // lengths let the first part stand for the section, here and when RenderArrangement
            // works out the starts.
            if (!played.empty() && it->beats != r.parts[played.front()].beats)
                section.Fail("its parts must be equally long");
            played.push_back(static_cast<std::size_t>(it - r.parts.begin()));
        }
        beats += r.parts[played.front()].beats;
        r.arrangement.push_back(std::move(played));
    }
    // Three sections of 32 beats at 120 beats a minute make 96 * 0.5 = 48 s. This has to be set
    // before the top-level layers are read, as a drone there may depend on it.
    r.duration = beats * r.SecondsPerBeat();
    if (*r.duration > kMaxSeconds) arrangement.Fail("makes the clip longer than 300 s");
}

}  // namespace

// Reads a letter in either case, an optional "#" or lower-case "b", and an octave of one digit
// with an optional minus. It counts semitones to a MIDI number and takes the frequency from A4 =
// 440 Hz.
std::optional<double> NoteFrequency(std::string_view name) {
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be the accidental, so "bb3" is B flat 3 while "b3" is B3.
    // Going below C is fine: "Cb4" counts as -1 and lands on B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    std::string_view octaveText = name.substr(i);
    bool negative = false;
    if (!octaveText.empty() && octaveText[0] == '-') {
        negative = true;
        octaveText.remove_prefix(1);
    }
    // Refuses a missing octave, as in "A#", and anything left over, as in "A10".
    if (octaveText.size() != 1 || !std::isdigit(static_cast<unsigned char>(octaveText[0]))) {
        return std::nullopt;
    }
    const int octave = (negative ? -1 : 1) * (octaveText[0] - '0');
    // "A4" gives 12 * 5 + 9 = 69 and so exactly 440 Hz; "C#5" gives 12 * 6 + 1 = 73, four
    // semitones higher, about 554.4 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Recipe ParseRecipe(std::string_view text, const std::string& source) {
    json doc;
    try {
        // The last two arguments make the parser throw on bad input and skip comments in the JSON.
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        throw RecipeError(source + ": not valid JSON: " + e.what());
    }
    const Node root(doc, "", source);
    root.RequireObject();
    root.AllowOnly({"description", "sampleRate", "tempo", "duration", "beats", "loop", "peak",
                    "loudness", "limit", "fade", "seed", "echo", "layers", "parts", "arrangement"});
    Recipe r;
    r.source = source;
    // Only checked for its type; the text is not kept in the Recipe.
    if (root.Has("description") && !doc.at("description").is_string()) {
        root.Child("description").Fail("expected text");
    }
    r.sampleRate = static_cast<int>(root.Number("sampleRate", r.sampleRate, 8000, 192000));
    // Has to come before anything given in beats, since SecondsPerBeat divides 60 by it. The lower
    // limit keeps that division from meeting zero.
    r.tempo = root.Number("tempo", r.tempo, 20.0, 1000.0);
    if (root.Has("duration") && root.Has("beats"))
        root.Fail("give \"duration\" or \"beats\", not both");
    if (root.Has("duration")) r.duration = root.Number("duration", 0.0, 0.001, kMaxSeconds);
    if (root.Has("beats"))
        r.duration = root.Number("beats", 0.0, 0.01, 1000.0) * r.SecondsPerBeat();
    r.loop = root.Bool("loop", false);
    if (root.Has("loudness")) {
        r.loudness = root.Number("loudness", 0.0, -60.0, -3.0);
        // With a loudness the default ceiling rises from -3 to -1 dB. This must happen before
        // "peak" is read, so that a given value still wins.
        r.peakDb = -1.0;
    }
    r.peakDb = root.Number("peak", r.peakDb, -40.0, 0.0);
    r.limit = root.Bool("limit", false);
    if (r.limit && !r.loudness)
        root.Child("limit").Fail("limits peaks only of a clip made to a \"loudness\"");
    r.fade = root.Number("fade", r.fade, 0.0, 1.0);
    // The upper limit is 2^32 - 1, the largest value the cast can hold.
    r.seed = static_cast<std::uint32_t>(root.Number("seed", r.seed, 0, 4294967295.0));
    if (root.Has("echo")) r.echo = ParseEcho(root.Child("echo"), r.SecondsPerBeat());
    if (root.Has("parts") != root.Has("arrangement"))
        root.Fail("\"parts\" and \"arrangement\" go together");
    if (root.Has("parts")) ParseArrangement(root, r);
    // Tested only after ParseArrangement, because an arranged loop gets its duration there.
    if (r.loop && !r.duration) root.Fail("a loop needs \"duration\" or \"beats\"");
    if (!root.Has("layers") && r.parts.empty()) root.Fail("missing \"layers\"");
    // Top-level layers may stand beside an arrangement; their starts then count from the start of
    // the clip, and unlike those in a part they may be drones.
    if (root.Has("layers")) {
        const Node layers = root.Child("layers");
        if (!doc.at("layers").is_array() || doc.at("layers").empty()) {
            layers.Fail("expected a non-empty list of layers");
        }
        for (std::size_t i = 0; i < doc.at("layers").size(); ++i) {
            const Node layer(doc.at("layers")[i], "layers[" + std::to_string(i) + "]", source);
            r.layers.push_back(ParseLayer(layer, r, false));
        }
    }
    return r;
}

Recipe LoadRecipe(const std::string& path) {
    // Opened as binary so the parser gets the bytes as stored, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path + ": cannot open");
    // The braces keep this from being read as a function declaration.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseRecipe(text, path);
}

}  // namespace owie
