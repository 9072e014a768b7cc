/*
 * Checks how text turns into recipes: note names into hertz, and JSON that may hold comments into
 * a Recipe whose length, layer start and repeat spacing are in seconds while its notes stay in
 * beats. The recipes are inline strings, and the file name passed beside each one is the label
 * that error messages open with. Accepted input is judged by the fields of the returned Recipe,
 * rejected input by the text of the RecipeError thrown. Rejections form a table run through one
 * parameterised test, so covering another mistake takes one more row.
 */
#include "platform/audio/synth/Recipe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace owie {
namespace {

struct NoteCase {
    const char* name;
    // No value means the name must be refused, not that its pitch is unchecked.
    std::optional<double> hz;
};

TEST(NoteFrequency, NamesToHertz) {
    // Pitches are equal-tempered from A4 = 440: C#5 lies four semitones up, 440 * 2^(4/12) =
    // 554.365, and Db5 is the same key. Letters may be lower case and octaves negative, but a name
    // without an octave is refused, and so is C10.
    const NoteCase cases[] = {
        {"A4", 440.0},        {"C4", 261.626},     {"C#5", 554.365},      {"Db5", 554.365},
        {"Bb3", 233.082},     {"A0", 27.5},        {"c6", 1046.50},       {"B-1", 15.434},
        {"H4", std::nullopt}, {"C", std::nullopt}, {"C10", std::nullopt}, {"Cx4", std::nullopt},
        {"", std::nullopt},
    };
    for (const NoteCase& c : cases) {
        const auto f = NoteFrequency(c.name);
        // Has to be an ASSERT: it leaves the test on a mismatch, so *f below is never read from an
        // empty optional.
        ASSERT_EQ(f.has_value(), c.hz.has_value()) << c.name;
        if (c.hz) {
            EXPECT_NEAR(*f, *c.hz, 0.01) << c.name;
        }
    }
}

TEST(ParseRecipe, ReadsCommentsNotesAndBeatTimes) {
    const Recipe r = ParseRecipe(R"(
        // line comment
        { "tempo": 90, "beats": 6, "loop": true, /* block comment */ "seed": 5,
          "layers": [
            { "wave": "square", "duty": 0.25, "freq": "A3", "startBeats": 2, "gate": 0.5,
              "notes": ["C4+E4+G4:2 | r:1", "x:0.5:0.3"],
              "repeat": {"count": 2, "everyBeats": 4} }
          ] })",
                                 "ok.json");
    // Six beats at 90 a minute: 6 * 60 / 90 = 4 seconds.
    EXPECT_DOUBLE_EQ(*r.duration, 4.0);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.seed, 5u);
    ASSERT_EQ(r.layers.size(), 1u);
    const Layer& l = r.layers[0];
    EXPECT_EQ(l.wave, Waveform::Square);
    EXPECT_DOUBLE_EQ(l.start, 2 * 60.0 / 90);
    EXPECT_DOUBLE_EQ(*l.repeat.every, 4 * 60.0 / 90);
    // The strings of the array run on as one sequence: two steps from the first, one from the
    // second. The bar line "|" adds no note.
    ASSERT_EQ(l.notes.size(), 3u);
    EXPECT_EQ(l.notes[0].frequencies.size(), 3u);
    EXPECT_NEAR(l.notes[0].frequencies[2], 392.0, 0.01);
    // A rest is a note with no frequencies; it keeps its beats, so what follows it still starts on
    // time.
    EXPECT_TRUE(l.notes[1].frequencies.empty());
    EXPECT_DOUBLE_EQ(l.notes[1].beats, 1.0);
    ASSERT_EQ(l.notes[2].frequencies.size(), 1u);
    EXPECT_DOUBLE_EQ(l.notes[2].frequencies[0], 220.0);  // "x" plays the layer's own pitch
    EXPECT_DOUBLE_EQ(l.notes[2].velocity, 0.3);
}

// Notes split at any white space; a separator at the end of a step or a chord adds nothing.
TEST(ParseRecipe, NotesSplitAtAnyWhiteSpaceAndIgnoreATrailingSeparator) {
    // The doubled backslashes leave \t and \n as JSON escapes, since JSON allows no raw control
    // characters inside a string; the parser turns them into the real tab and newline that split
    // the notes.
    const Recipe r = ParseRecipe(
        "{\"layers\": [{\"wave\": \"sine\", \"notes\": \"C4:1\\tE4:0.5\\n G4+C5+:2:0.5 D4:1:\"}]}",
        "ok.json");
    const std::vector<Note>& notes = r.layers.at(0).notes;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[1].beats, 0.5);
    EXPECT_EQ(notes[2].frequencies.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[2].velocity, 0.5);
    EXPECT_DOUBLE_EQ(notes[3].beats, 1.0);
    // The last colon of "D4:1:" has nothing after it, so the velocity stays at the default of
    // Note.
    EXPECT_DOUBLE_EQ(notes[3].velocity, Note{}.velocity);
}

struct BadRecipe {
    const char* text;
    const char* field;
    const char* reason;
};

class RecipeRejects : public ::testing::TestWithParam<BadRecipe> {};

// Every complaint starts with the file, then says which field and what is wrong.
TEST_P(RecipeRejects, NamingFileAndField) {
    try {
        // Only a RecipeError counts as a proper refusal; an exception of another type passes the
        // catch below and GoogleTest reports it as a failure.
        ParseRecipe(GetParam().text, "bad.json");
        FAIL() << "accepted";
    } catch (const RecipeError& e) {
        const std::string m = e.what();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(m.rfind("bad.json: ", 0), 0u) << m;
        // Field and reason are matched as fragments, which leaves the rest of the wording free to
        // change.
        EXPECT_NE(m.find(GetParam().field), std::string::npos) << m;
        EXPECT_NE(m.find(GetParam().reason), std::string::npos) << m;
    }
}

// Fields are given as paths with indexes from zero: the misspelt "atack" in the second layer is
// layers[1].envelope.atack, and a layer inside part "a" is parts.a.layers[0]. Mistakes that
// concern the recipe as a whole are reported at "(top level)". Separators are forgiven only at the
// end: "C5::1" and "C4++E4:1" leave a gap in the middle and are refused. Parts stacked in one
// section must match in length, so 4 beats beside 2 fails, as does a recipe of 8 beats whose one
// section lasts 4.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RecipeRejects,
    ::testing::Values(
        BadRecipe{"{ \"layers\": [ }", "", "not valid JSON"},
        BadRecipe{"[]", "(top level)", "expected an object"},
        BadRecipe{"{}", "(top level)", "missing \"layers\""},
        BadRecipe{R"({"layers": []})", "layers", "non-empty"},
        BadRecipe{R"({"tempo": "fast", "layers": [{"wave": "sine"}]})", "tempo", "a number"},
        BadRecipe{R"({"layers": [{"freq": 440}]})", "layers[0]", "missing \"wave\""},
        BadRecipe{R"({"layers": [{"wave": "sin"}]})", "layers[0].wave", "one of: sine"},
        BadRecipe{R"({"layers": [{"wave": "sine"}, {"wave": "sine", "envelope": {"atack": 1}}]})",
                  "layers[1].envelope.atack", "unknown field"},
        BadRecipe{R"({"layers": [{"wave": "sine", "envelope": {"sustain": 2}}]})",
                  "layers[0].envelope.sustain", "between 0 and 1"},
        BadRecipe{R"({"layers": [{"wave": "sine", "freq": "H4"}]})", "layers[0].freq",
                  "not a note name"},
        BadRecipe{R"({"layers": [{"wave": "sine", "freq": 30000}]})", "layers[0].freq", "between"},
        BadRecipe{R"({"layers": [{"wave": "sine", "notes": "C5:1 D5"}]})", "layers[0].notes",
                  "\"D5\""},
        BadRecipe{R"({"layers": [{"wave": "sine", "notes": "C5:0"}]})", "layers[0].notes",
                  "bad beats"},
        BadRecipe{R"({"layers": [{"wave": "sine", "notes": "C5::1"}]})", "layers[0].notes",
                  "must be numbers"},
        BadRecipe{R"({"layers": [{"wave": "sine", "notes": "C4++E4:1"}]})", "layers[0].notes",
                  "\"\" is not a note name"},
        BadRecipe{R"({"layers": [{"wave": "sine", "glide": {"to": 300, "semitones": 2}}]})",
                  "layers[0].glide", "exactly one"},
        BadRecipe{R"({"layers": [{"wave": "noise", "filter": {"cutoff": 300}}]})",
                  "layers[0].filter", "missing \"type\""},
        BadRecipe{R"({"loop": true, "layers": [{"wave": "sine"}]})", "(top level)", "loop needs"},
        BadRecipe{
            R"({"duration": 1, "layers": [{"wave": "sine", "drone": true, "notes": "C4:1"}]})",
            "layers[0]", "drone"},
        BadRecipe{R"({"loop": true, "duration": 1,
                      "layers": [{"wave": "sine", "drone": true, "glide": {"to": 200}}]})",
                  "layers[0]", "seam"},
        BadRecipe{R"({"parts": {"a": {"beats": 4, "layers": [{"wave": "sine"}]}}})", "(top level)",
                  "go together"},
        BadRecipe{R"({"parts": {"a": {"beats": 4, "layers": [{"wave": "sine"}]}},
                      "arrangement": [["a"], ["b"]]})",
                  "arrangement[1]", "no part \"b\""},
        BadRecipe{R"({"parts": {"a": {"beats": 4, "layers": [{"wave": "sine"}]},
                                "b": {"beats": 2, "layers": [{"wave": "sine"}]}},
                      "arrangement": [["a", "b"]]})",
                  "arrangement[0]", "equally long"},
        BadRecipe{R"({"beats": 8, "parts": {"a": {"beats": 4, "layers": [{"wave": "sine"}]}},
                      "arrangement": [["a"]]})",
                  "(top level)", "as long as its sections"},
        BadRecipe{R"({"parts": {"a": {"beats": 4, "layers": [{"wave": "sine", "drone": true}]}},
                      "arrangement": [["a"]]})",
                  "parts.a.layers[0]", "not one part"},
        BadRecipe{R"({"loudness": 0, "layers": [{"wave": "sine"}]})", "loudness", "between"},
        BadRecipe{R"({"limit": true, "layers": [{"wave": "sine"}]})", "limit", "loudness"}));

}  // namespace
}  // namespace owie
