/*
 * Exercises PreferenceStore through its public calls, mostly against real files in a temporary
 * folder. The usual round trip sets values in one store, saves, and opens the same path in a
 * second store, so that the file alone carries the result. Three kinds of outcome on opening are
 * kept apart: a silent load, a load with a warning, and a refusal with an error text. The fixture
 * holds the folder and the default file path, and log capture shows which outcome occurred. Later
 * tests bring in symlinks, permissions, forked processes and changed environment variables, and
 * put back what would outlast them.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "platform/core/Log.h"
#include "tests/platform/store/TempFolder.h"

namespace owie {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Gives the raw bit pattern, so a comparison tells -0.0f from 0.0f, which == treats as equal.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable is changed, because the pointer
    // from getenv may no longer be valid after setenv or unsetenv. Passing nullopt removes the
    // variable, while an empty string sets it to empty; DefaultPath is tested with both.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores exactly what was there: a variable that was empty becomes empty again, and one that
    // was not set is removed rather than left empty.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope, so copying is
    // ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Holds nullopt when the variable was not set at construction.
    std::optional<std::string> old_;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The setting is static and so outlives the test. TearDown turns it back on for tests outside
    // this fixture, and gtest runs TearDown even after a fatal assertion.
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    // Opens `path` in a fresh store and expects it to load without any log line.
    void Reopen(PreferenceStore& store, const std::string& path) {
        // The capture has to exist before Open runs, or a line logged during the load would be
        // missed. A failed ASSERT leaves only this helper, not the test that called it.
        LogCapture cap;
        std::string error;
        ASSERT_TRUE(store.Open(path, &error)) << error;
        EXPECT_TRUE(cap.Lines().empty()) << cap.Dump();
    }

    // Must stay declared before file_, whose initializer uses it; members are initialized in
    // declaration order.
    TempFolder dir_;
    // Only a path: no file exists there until a test writes or saves one.
    std::string file_ = dir_ / "preferences.json";
};

// Reads with a fallback must not store it. After the reads of "sound" and "countdown" the key is
// still absent and the store still clean.
TEST_F(PreferenceStoreTest, MissingKeysReadTheFallback) {
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("sound"), 0);
    EXPECT_EQ(store.GetFloat("countdown"), 0.0f);
    EXPECT_EQ(store.GetString("name"), "");
    // These fallbacks differ from the built-in 0, 0.0f and empty string, so they show that the
    // argument itself is returned.
    EXPECT_EQ(store.GetInt("sound", 7), 7);
    EXPECT_EQ(store.GetFloat("countdown", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("name", "nurse"), "nurse");
    EXPECT_FALSE(store.HasKey("sound"));
    EXPECT_FALSE(store.Dirty());
}

// Runs all nine ordered pairs of setters on one key, including a type followed by itself. Only the
// last set may show: after the int 42 and then the string "42", GetInt gives the fallback -1,
// since text is never converted to a number.
TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheFallbackAndSettingReplacesTheType) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> set;
        // The three want fields hold what each getter returns after this setter ran last: the
        // stored value for the matching type, and the fallback for the two others.
        int32_t wantInt;
        float wantFloat;
        std::string wantString;
    };
    const Case cases[] = {
        {"int", [](PreferenceStore& s) { s.SetInt("k", 42); }, 42, -1.0f, "fb"},
        {"float", [](PreferenceStore& s) { s.SetFloat("k", 4.5f); }, -1, 4.5f, "fb"},
        {"string", [](PreferenceStore& s) { s.SetString("k", "42"); }, -1, -1.0f, "42"},
    };
    for (const Case& first : cases) {
        for (const Case& second : cases) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            // A fresh store per pair, so no type left by an earlier pair can affect this one.
            PreferenceStore store;
            first.set(store);
            second.set(store);
            EXPECT_TRUE(store.HasKey("k"));
            EXPECT_EQ(store.GetInt("k", -1), second.wantInt);
            EXPECT_EQ(store.GetFloat("k", -1.0f), second.wantFloat);
            EXPECT_EQ(store.GetString("k", "fb"), second.wantString);
        }
    }
}

// Keys are compared byte for byte. Case and a trailing space both make a different key, and
// deleting one spelling leaves the others alone.
TEST_F(PreferenceStoreTest, KeysAreExactAndDeletable) {
    PreferenceStore store;
    store.SetInt("Sound", 1);
    store.SetInt("sound", 2);
    store.SetInt("sound ", 3);
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetInt("sound"), 2);
    EXPECT_EQ(store.GetInt("sound "), 3);
    EXPECT_FALSE(store.HasKey("SOUND"));

    store.DeleteKey("sound");
    EXPECT_FALSE(store.HasKey("sound"));
    EXPECT_EQ(store.GetInt("sound", 9), 9);
    EXPECT_TRUE(store.HasKey("Sound"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Sound"));
    EXPECT_FALSE(store.HasKey("sound "));
}

// A set counts as a change when the type or the bits differ. Storing 1.0f over the int 1 makes the
// store dirty, and so does -0.0f over 0.0f, although the two compare equal as floats.
TEST_F(PreferenceStoreTest, OnlyRealChangesMakeTheStoreDirty) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> change;
        bool dirty;
    };
    // Every case starts from a saved store holding i=1, f=0.0, s="a".
    const Case cases[] = {
        {"new key", [](PreferenceStore& s) { s.SetInt("j", 1); }, true},
        {"same int", [](PreferenceStore& s) { s.SetInt("i", 1); }, false},
        {"other int", [](PreferenceStore& s) { s.SetInt("i", 2); }, true},
        {"same value other type", [](PreferenceStore& s) { s.SetFloat("i", 1.0f); }, true},
        {"same float", [](PreferenceStore& s) { s.SetFloat("f", 0.0f); }, false},
        {"negative zero", [](PreferenceStore& s) { s.SetFloat("f", -0.0f); }, true},
        {"same string", [](PreferenceStore& s) { s.SetString("s", "a"); }, false},
        {"other string", [](PreferenceStore& s) { s.SetString("s", "A"); }, true},
        {"delete missing", [](PreferenceStore& s) { s.DeleteKey("nope"); }, false},
        {"delete present", [](PreferenceStore& s) { s.DeleteKey("s"); }, true},
        {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, true},
        {"delete all twice",
         [](PreferenceStore& s) {
             // The save in between clears the dirty flag raised by the first DeleteAll, so the
             // result shows only what the second one does to a store that is already empty.
             s.DeleteAll();
             s.Save();
             s.DeleteAll();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This store was never opened and has no file. Save still returns true and clears the
        // dirty flag, which gives each case a clean starting point without touching the disk.
        PreferenceStore store;
        store.SetInt("i", 1);
        store.SetFloat("f", 0.0f);
        store.SetString("s", "a");
        ASSERT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
        ASSERT_FALSE(store.Dirty());
        c.change(store);
        EXPECT_EQ(store.Dirty(), c.dirty);
    }
}

TEST_F(PreferenceStoreTest, ValuesRoundTripThroughTheFileExactly) {
    // Both ends of the int32_t range are included, so a detour through a narrower type or a float
    // would show.
    const std::pair<const char*, int32_t> ints[] = {
        {"zero", 0}, {"minus one", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"starts", 12345}};
    // Picks floats that are easily damaged by decimal text. 16777217 is 2^24 + 1 and has no float
    // of its own, so the literal already becomes 16777216 here and that is the value expected
    // back; 1e-45f becomes the smallest subnormal.
    const std::pair<const char*, float> floats[] = {
        {"tenth", 0.1f},          {"countdown", 7199.5f},  {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f}, {"smallest", 1e-45f},    {"normal min", FLT_MIN},
        {"largest", FLT_MAX},     {"lowest", -FLT_MAX},    {"big", 16777217.0f},
        {"negative", -273.15f},   {"epsilon", FLT_EPSILON}};
    // The string with a NUL inside needs its explicit length of 3, as construction from a bare
    // literal would stop after the "a". The quotes, backslash and control characters all have to
    // be escaped in JSON and restored on reading.
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"quotes", "say \"ah\" and \\ 'ok'"},
        {"unicode", "Sch\u00fcrfwunde \u2764 \U0001F9F8 \u533b\u751f"},
        {"newlines", "line one\nline two\r\n\ttabbed"},
        {"nul inside", std::string("a\0b", 3)},
        {"control", "\x01\x1f"}};

    {
        // The inner scope destroys this store before the file is read back, so the checks below
        // can draw on nothing but the file.
        PreferenceStore store;
        Reopen(store, file_);
        for (const auto& [k, v] : ints) store.SetInt(std::string("int ") + k, v);
        for (const auto& [k, v] : floats) store.SetFloat(std::string("float ") + k, v);
        for (const auto& [k, v] : strings) store.SetString(std::string("string ") + k, v);
        store.SetInt("", 5);  // an empty key is still a key
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    Reopen(store, file_);
    // Loading values must not count as changing them, or every start would lead to a needless
    // write.
    EXPECT_FALSE(store.Dirty());
    // The fallback 99 is not among the stored values, so a lost key cannot pass for a correct one.
    for (const auto& [k, v] : ints) EXPECT_EQ(store.GetInt(std::string("int ") + k, 99), v) << k;
    for (const auto& [k, v] : floats) {
        // Compared by bits, because == would accept 0.0f where -0.0f was stored.
        EXPECT_EQ(Bits(store.GetFloat(std::string("float ") + k, 99.0f)), Bits(v)) << k;
    }
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(store.GetString(std::string("string ") + k, "?"), v) << k;
    }
    EXPECT_EQ(store.GetInt("", 99), 5);
}

TEST_F(PreferenceStoreTest, RandomFloatsRoundTripBitForBit) {
    // The fixed seed gives the same sequence on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<uint32_t> bits;
    std::vector<float> values;
    // Uniform bit patterns reach every exponent and the subnormals about evenly, which uniform
    // values would not. Patterns that form NaN or infinity are skipped, since SetFloat refuses
    // those, and drawing goes on until 5000 finite values are collected.
    while (values.size() < 5000) {
        float f = std::bit_cast<float>(bits(rng));
        if (std::isfinite(f)) values.push_back(f);
    }
    {
        PreferenceStore store;
        Reopen(store, file_);
        for (size_t i = 0; i < values.size(); ++i) store.SetFloat(std::to_string(i), values[i]);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    Reopen(store, file_);
    int mismatches = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // A NaN fallback has different bits from every finite value, so a missing key is counted
        // as a mismatch.
        float got = store.GetFloat(std::to_string(i), NAN);
        if (Bits(got) != Bits(values[i])) {
            // Prints the first five mismatches only, to keep a general failure readable; the total
            // is still checked after the loop.
            if (++mismatches <= 5) ADD_FAILURE() << values[i] << " came back as " << got;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PreferenceStoreTest, FileIsSortedPrettyTypedJson) {
    PreferenceStore store;
    Reopen(store, file_);
    store.SetString("zebra", "\u00e9t\u00e9");
    store.SetFloat("countdown", 0.1f);
    store.SetInt("Apple", -3);
    store.SetInt("apple", 3);
    ASSERT_TRUE(store.Save());

    const std::string text = ReadBytes(file_);
    const nlohmann::json doc = nlohmann::json::parse(text);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 4u);
    // JSON object equality ignores member order but not extra members, so this also proves that an
    // entry holds "type" and "value" and nothing else.
    EXPECT_EQ(doc["Apple"], (nlohmann::json{{"type", "int"}, {"value", -3}}));
    EXPECT_EQ(doc["apple"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(doc["zebra"], (nlohmann::json{{"type", "string"}, {"value", "\u00e9t\u00e9"}}));
    ASSERT_EQ(doc["countdown"].size(), 2u);
    EXPECT_EQ(doc["countdown"]["type"], "float");
    ASSERT_TRUE(doc["countdown"]["value"].is_number_float());
    // Written as the short decimal people expect, not the float's long binary expansion.
    EXPECT_EQ(doc["countdown"]["value"].get<double>(), 0.1);

    // Sorted by bytes in the text itself, pretty-printed, UTF-8 rather than \u escapes.
    const size_t upper = text.find("\"Apple\"");
    const size_t count = text.find("\"countdown\"");
    const size_t lower = text.find("\"apple\"");
    const size_t zebra = text.find("\"zebra\"");
    // npos is the largest size_t. With "zebra" known to be found, the strict chain below also
    // fails if one of the other three keys is absent.
    ASSERT_NE(zebra, std::string::npos);
    // Order is checked in the raw text, because the parsed document sorts its keys itself and
    // would hide a wrong order. Uppercase letters come before lowercase ones in byte order, hence
    // Apple, apple, countdown, zebra.
    EXPECT_LT(upper, lower);
    EXPECT_LT(lower, count);
    EXPECT_LT(count, zebra);
    // Pins the layout: each key starts its own line, indented by two spaces, with the opening
    // brace ending that line.
    EXPECT_NE(text.find("\n  \"Apple\": {\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\u00e9t\u00e9"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(PreferenceStoreTest, HandWrittenFileLoads) {
    // Unsorted, compact, a float written as a whole number, an extra member nobody uses.
    WriteBytes(file_, R"({"starts":{"value":3,"type":"int"},"volume":{"type":"float","value":1},)"
                      R"("name":{"type":"string","value":"Dr. \u00c4","note":"kept out"}})");
    // Reopen also demands silence, so neither the unknown "note" member nor the whole number 1 for
    // a float may cause a warning.
    PreferenceStore store;
    Reopen(store, file_);
    EXPECT_EQ(store.GetInt("starts"), 3);
    EXPECT_EQ(store.GetFloat("volume"), 1.0f);
    EXPECT_EQ(store.GetString("name"), "Dr. \u00c4");
    EXPECT_FALSE(store.Dirty());
}

TEST_F(PreferenceStoreTest, OpenDropsThePreviousState) {
    const std::string other = dir_ / "other.json";
    PreferenceStore store;
    Reopen(store, file_);
    store.SetInt("only here", 1);
    ASSERT_TRUE(store.Save());
    // The second path does not exist yet. A missing file is a normal first start, so Open succeeds
    // silently and leaves an empty store.
    Reopen(store, other);
    EXPECT_FALSE(store.HasKey("only here"));
    EXPECT_EQ(store.Path(), other);
    EXPECT_FALSE(Exists(other));  // nothing was written by opening
}

// Here no entry can be recovered, so Open moves the whole file to a new name, warns once and still
// returns true. A file with at least one good key is treated differently, as the next tests show.
TEST_F(PreferenceStoreTest, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    // The text is 75 bytes long, so its first third is 25 bytes and ends inside the word "value"
    // of key "a". No entry is complete at that point, which leaves nothing to load.
    const std::string good =
        R"({"a": {"type": "int", "value": 1}, "b": {"type": "string", "value": "xyz"}})";
    // The garbage case gives its length of 11 because it begins with a NUL byte. The last case
    // puts kMaxFileBytes characters inside otherwise valid JSON, so only its size is wrong.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut before its first key ends", good.substr(0, good.size() / 3)},
        {"garbage bytes", std::string("\x00\xff\xfe\x13garbage", 11)},
        {"top level array", R"([{"type": "int", "value": 1}])"},
        {"top level number", "17"},
        {"invalid utf-8", "{\"a\": {\"type\": \"string\", \"value\": \"\xc3\x28\"}}"},
        {"number beyond double range", R"({"a": {"type": "float", "value": 1e400}})"},
        {"larger than any store", "{\"a\": {\"type\": \"string\", \"value\": \"" +
                                      std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A folder per case, so that counting its names below sees only what this case left
        // behind.
        TempFolder dir;
        const std::string file = dir / "preferences.json";
        WriteBytes(file, bytes);

        PreferenceStore store;
        LogCapture cap;
        std::string error;
        ASSERT_TRUE(store.Open(file, &error)) << error;
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.Dirty());

        ASSERT_EQ(cap.Lines().size(), 1u) << cap.Dump();
        EXPECT_EQ(cap.Lines()[0].level, LogLevel::Warning);
        std::set<std::string> names = dir.Names();
        // One name left means that the file was moved, not copied: the original path is free again
        // for the next save.
        ASSERT_EQ(names.size(), 1u);
        const std::string aside = dir / *names.begin();
        // rfind with position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(aside.rfind(file + ".unreadable-", 0), 0u) << aside;
        // The space matters: the new path begins with the old one, so a search for the bare path
        // would be satisfied by the new path alone.
        EXPECT_TRUE(cap.Contains(file + " ")) << cap.Dump();
        EXPECT_TRUE(cap.Contains(aside)) << cap.Dump();
        EXPECT_EQ(ReadBytes(aside), bytes);

        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
        PreferenceStore again;
        Reopen(again, file);
        EXPECT_EQ(again.GetInt("a"), 2);
        // Saving under the original name must leave the set-aside file untouched, as it is the
        // only copy of the old content.
        EXPECT_EQ(ReadBytes(aside), bytes);
    }
}

// A child's progress sits in a handful of keys; one odd entry must not cost the others.
TEST_F(PreferenceStoreTest, OneBadEntryIsDroppedAndEveryOtherKeyLoads) {
    // The expected values differ from the fallbacks used below. SoundOn is stored as 0 and read
    // with fallback 1, so a dropped key cannot look like a loaded one.
    const std::string good = R"("LevelReward": {"type": "int", "value": 3},
                                "SoundOn": {"type": "int", "value": 0},
                                "VremeBrojaca": {"type": "float", "value": 12.5})";
    // The numbers sit just past a limit. 2147483648 and -2147483649 are one beyond the int32_t
    // range, and 18446744073709551615 would turn into -1 if cut to 32 bits. 1e39 fits a double but
    // exceeds the largest float, about 3.4e38, while 1e400 exceeds even a double.
    const std::pair<const char*, std::string> cases[] = {
        {"entry not object", R"("Deca": 1)"},
        {"no type", R"("Deca": {"value": 1})"},
        {"type not a string", R"("Deca": {"type": 3, "value": 1})"},
        {"unknown type", R"("Deca": {"type": "bool", "value": true})"},
        {"no value", R"("Deca": {"type": "int"})"},
        {"int as text", R"("Deca": {"type": "int", "value": "1"})"},
        {"int with fraction", R"("Deca": {"type": "int", "value": 1.5})"},
        {"int too big", R"("Deca": {"type": "int", "value": 2147483648})"},
        {"int too small", R"("Deca": {"type": "int", "value": -2147483649})"},
        {"int far too big", R"("Deca": {"type": "int", "value": 18446744073709551615})"},
        {"float as text", R"("Deca": {"type": "float", "value": "0.5"})"},
        {"float null", R"("Deca": {"type": "float", "value": null})"},
        {"float beyond float range", R"("Deca": {"type": "float", "value": 1e39})"},
        {"string as number", R"("Deca": {"type": "string", "value": 5})"},
        // Values JSON itself cannot hold, read past to the keys after them.
        {"NaN", R"("Deca": {"type": "float", "value": NaN})"},
        {"Infinity", R"("Deca": {"type": "float", "value": -Infinity})"},
        {"beyond double range", R"("Deca": {"type": "float", "value": 1e400})"},
        {"string not UTF-8", "\"Deca\": {\"type\": \"string\", \"value\": \"caf\xe9\"}"},
        {"unknown escape", R"("Deca": {"type": "string", "value": "a\qb"})"},
        {"half a surrogate pair", R"("Deca": {"type": "string", "value": "\ud83d!"})"},
        {"control character", "\"Deca\": {\"type\": \"string\", \"value\": \"a\tb\"}"},
        {"a bare word", R"("Deca": {"type": "string", "value": yes})"},
        {"nested far too deep",
         "\"Deca\": {\"type\": \"string\", \"value\": " + std::string(10000, '[') +
             std::string(10000, ']') + "}"},
    };
    for (const auto& [name, entry] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string file = dir / "preferences.json";
        // The bad entry comes first, so the good keys load only if reading gets past the fault and
        // finds where the next entry begins.
        const std::string bytes = std::string("{") + entry + ", " + good + "}";
        WriteBytes(file, bytes);

        PreferenceStore store;
        LogCapture cap;
        std::string error;
        ASSERT_TRUE(store.Open(file, &error)) << error;
        EXPECT_FALSE(store.HasKey("Deca"));
        EXPECT_EQ(store.GetInt("LevelReward"), 3);
        EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
        EXPECT_EQ(store.GetFloat("VremeBrojaca"), 12.5f);

        ASSERT_EQ(cap.Lines().size(), 1u) << cap.Dump();
        EXPECT_EQ(cap.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(cap.Contains("dropping key \"Deca\"")) << cap.Dump();
        // The file itself stays until the next save; beside it, a copy of what it held.
        std::set<std::string> names = dir.Names();
        // Two names, where an unreadable file leaves one: this file still has usable keys, so it
        // stays in place and a copy is made beside it.
        ASSERT_EQ(names.size(), 2u);
        names.erase("preferences.json");
        const std::string aside = dir / *names.begin();
        EXPECT_EQ(aside.rfind(file + ".bad-keys-", 0), 0u) << aside;
        EXPECT_TRUE(cap.Contains(aside)) << cap.Dump();
        EXPECT_EQ(ReadBytes(aside), bytes);

        // Memory no longer matches the file once a key is dropped, so the store starts dirty.
        // SaveIfDirty then writes a file without the bad entry, and the reopening below is silent.
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.SaveIfDirty());
        PreferenceStore again;
        Reopen(again, file);
        EXPECT_EQ(again.GetInt("LevelReward"), 3);
        EXPECT_EQ(dir.Names().size(), 2u) << "a clean file makes no second copy";
        EXPECT_EQ(ReadBytes(aside), bytes);
    }
}

// Only a regular file is read: a FIFO would hang the start, /dev/zero would eat all memory.
TEST_F(PreferenceStoreTest, OnlyARegularFileIsRead) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    {
        PreferenceStore store;
        LogCapture cap;
        // A pipe at the path is not an error. Open returns true with a warning and the store
        // starts empty.
        ASSERT_TRUE(store.Open(file_, nullptr));
        EXPECT_TRUE(cap.Contains("not a regular file")) << cap.Dump();
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        // The struct keyword is needed, because a function named stat hides the type of the same
        // name.
        struct stat st {};
        ASSERT_EQ(::lstat(file_.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
    }

    // Through a link, the link is set aside and what it points at (a pipe here, /dev/zero in
    // the wild) stays where it is.
    const std::string pipe = dir_ / "pipe";
    const std::string linked = dir_ / "linked.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(pipe.c_str(), linked.c_str()), 0);
    PreferenceStore store;
    LogCapture cap;
    std::string error;
    ASSERT_TRUE(store.Open(linked, &error)) << error;
    EXPECT_TRUE(cap.Contains("not a regular file")) << cap.Dump();
    EXPECT_FALSE(Exists(linked));
    // Saving makes a plain file where the link was and never writes to what it pointed at.
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // lstat does not follow links, so a regular file here proves that the link itself was replaced
    // and not merely pointed elsewhere.
    ASSERT_EQ(::lstat(linked.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(PreferenceStoreTest, SavingThroughASymlinkReplacesItsTarget) {
    const std::string real = dir_ / "real.json";
    const std::string link = dir_ / "preferences.json";
    WriteBytes(real, R"({"a": {"type": "int", "value": 1}})");
    // A relative target is resolved from the folder that holds the link, so this reaches real.json
    // whatever the working directory is.
    ASSERT_EQ(::symlink("real.json", link.c_str()), 0);

    PreferenceStore store;
    Reopen(store, link);
    EXPECT_EQ(store.GetInt("a"), 1);
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    // The link must survive the save. Putting a new file at the link's own path would replace the
    // link and leave real.json with the old value.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    PreferenceStore direct;
    Reopen(direct, real);
    EXPECT_EQ(direct.GetInt("a"), 2);

    // A dangling link names the file to create.
    ::unlink(real.c_str());
    PreferenceStore fresh;
    // Reopen demands silence, so a link to a file that does not exist is treated like a missing
    // file and not as a fault.
    Reopen(fresh, link);
    fresh.SetInt("b", 3);
    ASSERT_TRUE(fresh.Save());
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    Reopen(direct, real);
    EXPECT_EQ(direct.GetInt("b"), 3);
}

// Time is passed in as a number, so the test never waits. The clock starts at the first SaveIfDue
// that sees a change, and later changes do not restart it.
TEST_F(PreferenceStoreTest, ChangesReachTheFileAboutHalfASecondAfterTheFirstOfThem) {
    PreferenceStore store;
    Reopen(store, file_);
    const double delay = PreferenceStore::kSaveDelay;
    // Called while clean, this must not start the clock as well as not write.
    store.SaveIfDue(10.0);
    EXPECT_FALSE(Exists(file_)) << "nothing changed";

    store.SetInt("SoundOn", 0);
    store.SaveIfDue(10.0);  // the first frame that sees the change starts the clock
    // If this second change restarted the clock at the next call, the save would come due only 1.9
    // delays after the start. The write expected at exactly one delay shows that it does not.
    store.SetInt("appStartedNumber", 4);
    store.SaveIfDue(10.0 + delay * 0.9);
    EXPECT_FALSE(Exists(file_)) << "too early: changes are coalesced";
    // The limit is inclusive: a save is due once exactly the delay has passed.
    store.SaveIfDue(10.0 + delay);
    ASSERT_TRUE(Exists(file_));
    EXPECT_FALSE(store.Dirty());
    PreferenceStore again;
    Reopen(again, file_);
    EXPECT_EQ(again.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(again.GetInt("appStartedNumber"), 4);

    // A later change gets a clock of its own.
    store.SetInt("SoundOn", 1);
    store.SaveIfDue(20.0);
    store.SaveIfDue(20.0 + delay * 0.5);
    // Still the old value. Had the clock kept its first start of 10.0, the call at 20.0 would have
    // written the change at once.
    Reopen(again, file_);
    EXPECT_EQ(again.GetInt("SoundOn"), 0);
    store.SaveIfDue(20.0 + delay);
    Reopen(again, file_);
    EXPECT_EQ(again.GetInt("SoundOn"), 1);
}

TEST_F(PreferenceStoreTest, SetAsideNeverReplacesAnEarlierOne) {
    // Back to back, so both land in the same second and need distinct names.
    const std::string bytes[] = {"first bad", "second bad", "third bad"};
    for (const std::string& b : bytes) {
        // The previous round moved its file away, so the path is free and each round starts with a
        // new bad file.
        WriteBytes(file_, b);
        PreferenceStore store;
        LogCapture cap;
        ASSERT_TRUE(store.Open(file_, nullptr));
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
    }
    std::multiset<std::string> kept;
    // By now only set-aside files remain. Comparing their contents as a multiset avoids relying on
    // their names, and a replaced file would show up as a missing entry.
    for (const std::string& name : dir_.Names()) kept.insert(ReadBytes(dir_ / name));
    EXPECT_EQ(kept, (std::multiset<std::string>(std::begin(bytes), std::end(bytes))));
}

TEST_F(PreferenceStoreTest, UnusableFolderIsAnError) {
    WriteBytes(dir_ / "plain-file", "x");
    ::mkdir((dir_ / "a-folder").c_str(), 0700);
    const struct {
        const char* name;
        std::string path;
        std::string mentions;
    } cases[] = {
        {"folder missing", dir_ / "missing/preferences.json", "does not exist"},
        {"folder is a file", dir_ / "plain-file/preferences.json", "is not a folder"},
        {"file is a folder", dir_ / "a-folder", "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store;
        // Seeded before the failing Open, to show that a refusal also drops the earlier state.
        store.SetInt("left over", 1);
        LogCapture cap;
        std::string error;
        EXPECT_FALSE(store.Open(c.path, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // A refusal is reported through the error text alone; logging it is left to the caller.
        EXPECT_TRUE(cap.Lines().empty()) << cap.Dump();
        // Left usable in memory, writing nowhere.
        EXPECT_EQ(store.Path(), "");
        EXPECT_FALSE(store.HasKey("left over"));
        store.SetInt("k", 1);
        // With no path, Save has nowhere to write and still returns true, as in a store that was
        // never opened.
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Open(c.path, nullptr));  // a null error pointer is allowed
    }
    // Names exactly the two entries made by the test, so neither the refused opens nor the saves
    // created anything.
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"plain-file", "a-folder"}));
}

// Follows links and keeps the permission bits along with setuid, setgid and sticky. A path that
// cannot be examined gives 0, so a file missing both before and after compares as unchanged.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder or file the family cannot (or chose not to) write: the game plays on with what was
// there, says once that progress is not kept, and leaves everything as it found it.
TEST_F(PreferenceStoreTest, ReadOnlyPlacesAreReadAndLeftAsTheyAre) {
    const std::string saved = R"({"LevelReward": {"type": "int", "value": 4}})";
    const struct {
        const char* name;
        std::function<std::string(const TempFolder&)> prepare;  // gives the path to open
        bool hasFile;
        const char* says;
    } cases[] = {
        {"read-only file",
         [&](const TempFolder& d) {
             WriteBytes(d / "preferences.json", saved);
             ::chmod((d / "preferences.json").c_str(), 0444);
             return d / "preferences.json";
         },
         true, "read-only"},
        {"read-only folder",
         [&](const TempFolder& d) {
             ::mkdir((d / "locked").c_str(), 0700);
             WriteBytes(d / "locked/preferences.json", saved);
             ::chmod((d / "locked").c_str(), 0555);
             return d / "locked/preferences.json";
         },
         true, "not writable"},
        {"data folder that cannot be made",
         [&](const TempFolder& d) {
             // A plain file takes the place of the data folder, so no folder can be created below
             // it. DefaultPath must be called after the variable is set, since it reads the
             // environment.
             WriteBytes(d / "share", "a file where the data folder should be");
             ::setenv("XDG_DATA_HOME", (d / "share").c_str(), 1);
             return PreferenceStore::DefaultPath();
         },
         false, "cannot create the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Besides clearing the variable, this guard undoes the setenv that one of the prepare
        // functions performs, so the change does not reach later cases.
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        TempFolder dir;
        const std::string path = c.prepare(dir);
        // Taken after prepare has set the content and permissions, so the comparisons at the end
        // measure only what the store did.
        const std::string bytesBefore = ReadBytes(path);
        const mode_t modeBefore = ModeOf(path);

        PreferenceStore store;
        LogCapture cap;
        std::string error;
        ASSERT_TRUE(store.Open(path, &error)) << error;
        ASSERT_EQ(cap.Count(LogLevel::Warning), 1) << cap.Dump();
        EXPECT_TRUE(cap.Contains(c.says)) << cap.Dump();
        // Saves() tells a caller that progress lasts only for this session, which the return value
        // of Open does not, as it is true here.
        EXPECT_FALSE(store.Saves());
        EXPECT_EQ(store.GetInt("LevelReward"), c.hasFile ? 4 : 0);

        store.SetInt("LevelReward", 5);
        // Both calls report success and the store becomes clean although nothing is written.
        // Callers therefore do not keep retrying, and the single warning from Open stays the only
        // one.
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.SaveIfDirty());
        EXPECT_FALSE(store.Dirty());
        EXPECT_EQ(store.GetInt("LevelReward"), 5) << "the session keeps its progress";
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1) << cap.Dump();
        EXPECT_EQ(cap.Count(LogLevel::Error), 0) << cap.Dump();
        EXPECT_EQ(ReadBytes(path), bytesBefore);
        EXPECT_EQ(ModeOf(path), modeBefore);
        ::chmod((dir / "locked").c_str(), 0700);
    }
}

TEST_F(PreferenceStoreTest, SavesKeepTheFilesMode) {
    // A save that puts a new file in place of the old one has to carry the mode over, or the file
    // would fall back to the mode given at creation. The test sets the mode with chmod because the
    // umask does not reduce it.
    for (mode_t mode : {0600u, 0640u, 0664u}) {
        WriteBytes(file_, R"({"a": {"type": "int", "value": 1}})");
        ::chmod(file_.c_str(), mode);
        PreferenceStore store;
        Reopen(store, file_);
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ModeOf(file_), mode);
    }
}

// Parts of a file that hold no readable key cost nothing else: keys before a cut, around a
// duplicate or before trailing bytes all load, and each fault is named once.
TEST_F(PreferenceStoreTest, PartsOfAFileThatCannotBeReadCostOnlyThemselves) {
    const std::string a = R"("a": {"type": "int", "value": 1})";
    const std::string b = R"("b": {"type": "string", "value": "xyz"})";
    const struct {
        const char* name;
        std::string bytes;
        std::map<std::string, int32_t> ints;  // int keys expected, besides "b" when noted
        bool hasB;
        // A fragment of the warning that has to name this particular fault.
        const char* says;
    } cases[] = {
        {"duplicate key: the last counts", "{" + a + ", " + b + R"(, "a": {"type": "int", "value": 7}})",
         {{"a", 7}}, true, "\"a\" is given more than once"},
        {"duplicate key whose last is bad: the first stays",
         "{" + a + ", " + b + R"(, "a": {"type": "int", "value": NaN}})", {{"a", 1}}, true,
         "\"a\" is given more than once"},
        {"cut short after a key", "{" + a + ", " + b + R"(, "c": {"type": "in)", {{"a", 1}},
         true, "the rest of the file"},
        {"bytes after the end", "{" + a + ", " + b + "}}", {{"a", 1}}, true,
         "follows the end of the file"},
        {"a key that is not UTF-8", "{" + a + ", " + b + ", \"\xff\": {\"type\": \"int\", \"value\": 2}}",
         {{"a", 1}}, true, "a key that is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string file = dir / "preferences.json";
        WriteBytes(file, c.bytes);
        PreferenceStore store;
        LogCapture cap;
        ASSERT_TRUE(store.Open(file, nullptr));
        // The fallback -1 is not an expected value in any case, so a key that failed to load is
        // noticed.
        for (const auto& [key, value] : c.ints) EXPECT_EQ(store.GetInt(key, -1), value) << key;
        EXPECT_EQ(store.HasKey("b"), c.hasB);
        EXPECT_EQ(store.GetString("b"), "xyz");
        EXPECT_TRUE(cap.Contains(c.says)) << cap.Dump();
        // The bound leaves room for a case with two faults, such as a duplicate key whose last
        // value is also bad.
        EXPECT_LE(cap.Count(LogLevel::Warning), 2) << cap.Dump();
        EXPECT_EQ(ReadBytes(file), c.bytes) << "the file is only replaced by the next save";
    }
}

// Two windows on one file: each save writes only its own changes over what the other saved.
TEST_F(PreferenceStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    WriteBytes(file_, R"({"appStartedNumber": {"type": "int", "value": 3},
                          "SoundOn": {"type": "int", "value": 1},
                          "Deca": {"type": "string", "value": "djak,prvak,uci,skolu"}})");
    // Both stores load the same content before either one saves, so each holds an outdated view
    // once the other has written.
    PreferenceStore first, second;
    Reopen(first, file_);
    Reopen(second, file_);

    first.SetInt("appStartedNumber", 4);
    // A deletion has to be kept as a change of its own. The second store still holds "Deca" from
    // its load and would otherwise bring the key back with its save.
    first.DeleteKey("Deca");
    second.SetInt("SoundOn", 0);
    second.SetString("VremeQuit", "03/14/2026 20:00:00");
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(second.Save());
    // The second save took in the first's changes; the first sees the second's once it reads.
    EXPECT_EQ(second.GetInt("appStartedNumber"), 4);
    EXPECT_FALSE(second.HasKey("Deca"));
    // A save by another store is not pushed into this one; the new key appears only after Refresh
    // or a save reads the file again.
    EXPECT_FALSE(first.HasKey("VremeQuit"));
    // Left unsaved on purpose, so that Refresh has to lay this change over the content it reads
    // from the file.
    first.SetInt("LevelReward", 2);
    first.Refresh();
    EXPECT_EQ(first.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(first.GetString("VremeQuit"), "03/14/2026 20:00:00");
    EXPECT_EQ(first.GetInt("LevelReward"), 2) << "an unsaved change survives a refresh";
    ASSERT_TRUE(first.Save());

    PreferenceStore after;
    Reopen(after, file_);
    EXPECT_EQ(after.GetInt("appStartedNumber"), 4);
    EXPECT_EQ(after.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(after.GetInt("LevelReward"), 2);
    EXPECT_EQ(after.GetString("VremeQuit"), "03/14/2026 20:00:00");
    EXPECT_FALSE(after.HasKey("Deca"));
}

// Updates from several processes at once take turns: a counter raised 4 x 60 times by four
// processes ends at 240, which it does not when two read the same value.
TEST_F(PreferenceStoreTest, UpdatesFromSeveralProcessesAtOnceAreNeverLost) {
    constexpr int kProcesses = 4, kEach = 60;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Each child opens its own store after the fork, so the processes share nothing but the
        // file.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore store;
            // The child leaves through _exit, which skips destructors and exit handlers that
            // belong to the parent's test run. The codes separate failures: 2 means Open failed
            // and 3 means Update failed, seen on Linux as 512 and 768 in the raw status printed
            // below.
            if (!store.Open(file_, nullptr)) ::_exit(2);
            for (int i = 0; i < kEach; ++i) {
                // The read and the write both belong inside the callback. A value read before
                // Update takes its turn could already be outdated, and one increment would be
                // lost.
                bool ok = store.Update(
                    [&] { store.SetInt("counter", store.GetInt("counter") + 1); });
                if (!ok) ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    // All children must have ended before the total is read, and a child that failed is reported
    // here instead of only as a low count.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    PreferenceStore store;
    Reopen(store, file_);
    EXPECT_EQ(store.GetInt("counter"), kProcesses * kEach);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileAndStaysDirty) {
    // Must match the name that the store gives its temporary file, the target path followed by
    // ".tmp-" and the process id. Otherwise the folder made in the first case would block nothing.
    const std::string temp = file_ + ".tmp-" + std::to_string(::getpid());
    const struct {
        const char* name;
        bool fileBefore;                 // a saved file exists before the failing save
        std::function<void()> breakIt;   // makes the next save fail
        std::function<void()> repairIt;  // lets it succeed again
        const char* reason;              // strerror text expected in the log line
    } cases[] = {
        {"temp name taken by a folder", true, [&] { ::mkdir(temp.c_str(), 0700); },
         [&] { ::rmdir(temp.c_str()); }, "Is a directory"},
        {"target became a folder", false,
         [&] {
             ::mkdir(file_.c_str(), 0700);
             // With a file inside, a plain rmdir can no longer remove the folder, which is why the
             // repair uses remove_all.
             WriteBytes(file_ + "/inside", "x");
         },
         [&] { std::filesystem::remove_all(file_); }, "directory"},
        {"folder removed", false, [&] { std::filesystem::remove_all(dir_.Path()); },
         [&] { ::mkdir(dir_.Path().c_str(), 0700); }, "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file saved at the end of the previous case, so each case starts from a
        // missing file.
        std::filesystem::remove_all(file_);
        PreferenceStore store;
        Reopen(store, file_);
        store.SetInt("v", 1);
        if (c.fileBefore) {
            ASSERT_TRUE(store.Save());
        }
        const std::string before = ReadBytes(file_);
        store.SetInt("v", 2);

        c.breakIt();
        LogCapture cap;
        // Taken before the failing saves. The counter must stand still through both of them and
        // rise by one after the successful save.
        const uint64_t writes = store.Writes();
        EXPECT_FALSE(store.Save());
        // The failed save left the store dirty, so SaveIfDirty tries again and fails as well. That
        // makes two attempts and the two error lines counted below.
        EXPECT_FALSE(store.SaveIfDirty());
        EXPECT_TRUE(store.Dirty());
        // Nothing was written, so there is nothing to copy to lasting storage.
        EXPECT_EQ(store.Writes(), writes);
        ASSERT_EQ(cap.Count(LogLevel::Error), 2) << cap.Dump();
        EXPECT_TRUE(cap.Contains(file_)) << cap.Dump();
        EXPECT_TRUE(cap.Contains(c.reason)) << cap.Dump();
        if (c.fileBefore) {
            EXPECT_EQ(ReadBytes(file_), before);
        }
        c.repairIt();
        // Checked after the repair, because in the first case the blocking folder itself occupies
        // this name until then.
        EXPECT_FALSE(Exists(temp)) << "temp file left behind";

        ASSERT_TRUE(store.SaveIfDirty());
        EXPECT_FALSE(store.Dirty());
        EXPECT_EQ(store.Writes(), writes + 1);
        PreferenceStore again;
        Reopen(again, file_);
        EXPECT_EQ(again.GetInt("v"), 2);
        EXPECT_EQ(dir_.Names(), std::set<std::string>{"preferences.json"});
    }
}

TEST_F(PreferenceStoreTest, SaveIfDirtyWritesOnlyChanges) {
    PreferenceStore store;
    Reopen(store, file_);
    // Nothing to write counts as success, so a caller can treat false as a real failure.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(Exists(file_)) << "nothing changed, nothing to write";
    EXPECT_EQ(store.Writes(), 0u);

    store.SetInt("starts", 1);
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(store.Dirty());
    ASSERT_TRUE(Exists(file_));

    // Removing the file behind the store's back shows whether a clean store writes again.
    ::unlink(file_.c_str());
    // Sets the value already held, which leaves the store clean, so the next call must not bring
    // the file back.
    store.SetInt("starts", 1);
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(Exists(file_));

    store.SetInt("starts", 2);
    EXPECT_TRUE(store.SaveIfDirty());
    PreferenceStore again;
    Reopen(again, file_);
    EXPECT_EQ(again.GetInt("starts"), 2);

    // Two writes so far, for the values 1 and 2. The calls that found nothing to save are not
    // counted.
    EXPECT_EQ(store.Writes(), 2u);

    // An explicit save writes even when clean.
    ::unlink(file_.c_str());
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(Exists(file_));
    EXPECT_EQ(store.Writes(), 3u);
}

TEST_F(PreferenceStoreTest, OpenIgnoresLeftoverTempFilesAndClearsThoseOfDeadWriters) {
    // This child exists only to supply a process id that is certain to have been in use and is
    // free again after waitpid.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // now a pid nobody has

    {
        PreferenceStore store;
        Reopen(store, file_);
        store.SetInt("real", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string dead = "preferences.json.tmp-" + std::to_string(child);
    // Carries the id of this running process. No save is in progress while the store opens, so
    // such a file can only be a leftover and is cleared like a dead writer's.
    const std::string mine = "preferences.json.tmp-" + std::to_string(::getpid());
    // Process 1 exists as long as the system runs, so this file may belong to a live writer and
    // has to stay.
    const std::string alive = "preferences.json.tmp-1";
    // The trailing letter means the suffix is not a process id, so the store must not claim the
    // file as one of its own.
    const std::string notOurs = "preferences.json.tmp-1x";
    for (const std::string& name : {dead, mine, alive, notOurs}) WriteBytes(dir_ / name, "{\"half");

    PreferenceStore store;
    // Reopen demands silence, so the clearing of leftovers happens without a log line.
    Reopen(store, file_);
    EXPECT_EQ(store.GetInt("real"), 1);
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"preferences.json", alive, notOurs}));
}

TEST_F(PreferenceStoreTest, DefaultPathFollowsTheDataFolderConventions) {
    using Env = std::optional<std::string>;
    // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty or relative, it gives
    // way to .local/share under HOME, and without HOME as well the result is an empty path.
    const struct {
        const char* name;
        Env xdg;
        Env home;
        std::string want;
    } cases[] = {
        {"xdg set", "/data/x", "/home/kid", "/data/x/owie-clinic/preferences.json"},
        {"xdg empty", "", "/home/kid", "/home/kid/.local/share/owie-clinic/preferences.json"},
        {"xdg relative", "rel/x", "/home/kid",
         "/home/kid/.local/share/owie-clinic/preferences.json"},
        {"xdg unset", std::nullopt, "/home/kid",
         "/home/kid/.local/share/owie-clinic/preferences.json"},
        {"nothing known", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultPath(), c.want);
    }
}

TEST_F(PreferenceStoreTest, OpeningTheDefaultPathCreatesAPrivateFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", dir_ / "deep/share");
    const std::string path = PreferenceStore::DefaultPath();
    {
        PreferenceStore store;
        // Neither "deep" nor the folders below it exist yet. Opening the default path creates
        // them, and does so without a log line.
        Reopen(store, path);
        store.SetInt("starts", 1);
        ASSERT_TRUE(store.Save());
    }
    // Checks the topmost and the innermost of the created folders, so the private mode must apply
    // to a created parent too and not just to the last folder.
    for (const std::string& folder : {dir_ / "deep", dir_ / "deep/share/owie-clinic"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    PreferenceStore store;
    Reopen(store, path);
    EXPECT_EQ(store.GetInt("starts"), 1);

    // Any other path in a missing folder is still an error, not created.
    EXPECT_FALSE(store.Open(dir_ / "elsewhere/preferences.json", nullptr));
    EXPECT_FALSE(Exists(dir_ / "elsewhere"));
}

TEST_F(PreferenceStoreTest, ValuesJsonCannotHoldAreHandledOnTheWayIn) {
    PreferenceStore store;
    Reopen(store, file_);
    store.SetFloat("f", 1.5f);
    ASSERT_TRUE(store.Save());
    // A refused float leaves things as they were: "f" keeps 1.5, "new" is not created and the
    // store stays clean. Each of the two calls gives its own warning.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        LogCapture cap;
        store.SetFloat("f", bad);
        store.SetFloat("new", bad);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 2) << cap.Dump();
    }
    EXPECT_EQ(store.GetFloat("f"), 1.5f);
    EXPECT_FALSE(store.HasKey("new"));
    EXPECT_FALSE(store.Dirty());

    {
        LogCapture cap;
        // A value with a bad byte is repaired and kept, the byte becoming U+FFFD, while a key with
        // one is refused outright. Both give a warning.
        store.SetString("name", "caf\xe9 ok");  // Latin-1, not UTF-8
        store.SetInt("bad\xff key", 1);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 2) << cap.Dump();
    }
    EXPECT_EQ(store.GetString("name"), "caf\uFFFD ok");
    EXPECT_FALSE(store.HasKey("bad\xff key"));
    ASSERT_TRUE(store.Save());
    PreferenceStore again;
    Reopen(again, file_);
    // The replacement happened on the way in, so the file holds valid UTF-8 and loads silently
    // with the same text.
    EXPECT_EQ(again.GetString("name"), "caf\uFFFD ok");
}

// The address comparison shows that each call returns the same object, so values set through one
// call are visible through the next.
TEST_F(PreferenceStoreTest, GameWideStoreIsOneInstance) {
    EXPECT_EQ(&Prefs(), &Prefs());
    Prefs().SetInt("owie.test.key", 3);
    EXPECT_EQ(Prefs().GetInt("owie.test.key"), 3);
    // The instance outlives this test, so the key is removed to keep it from other tests in the
    // same process.
    Prefs().DeleteKey("owie.test.key");
}

}  // namespace
}  // namespace owie
