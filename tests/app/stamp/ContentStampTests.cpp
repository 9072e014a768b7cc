/*
 * Checks the fingerprint taken over the content and sound folders, and the stamp file that records
 * it. The fixture builds a tiny content tree under the temporary folder; the tests alter it on
 * disk and take the fingerprint again. One test shows that a range of edits changes the result and
 * that restoring the tree brings it back, the other that an incomplete tree or an absent stamp
 * never counts as a match.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ContentStamp.h"

namespace owie::test {
namespace {

namespace fs = std::filesystem;

class ContentStampTest : public ::testing::Test {
protected:
    // Also called by hand between cases, so it has to rebuild the tree from nothing: without
    // remove_all, a renamed or added file would survive into the next case.
    void SetUp() override {
        root = fs::temp_directory_path() / ("owie-stamp-" + std::to_string(::getpid()));
        fs::remove_all(root);
        content = root / "content";
        sounds = root / "sounds";
        Write("content/scenes/First.json", R"({"objects": []})");
        Write("content/scenes/build.json", R"({"scenes": ["First"]})");
        Write("content/templates/Buttons.json", R"({"templates": {}})");
        Write("content/animations/Pulse.json", R"({"length": 1})");
        Write("content/art/Logo.svg", "<svg width=\"4\" height=\"4\"/>");
        Write("content/settings.json", R"({"adFillRate": 1})");
        Write("sounds/Click.wav", "RIFF....");
    }
    void TearDown() override { fs::remove_all(root); }

    // Takes a path relative to root, makes its folders and replaces an existing file. The stream
    // closes within the statement, so a fingerprint taken next sees the full text.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    std::string Fingerprint() const {
        return ContentStamp::Fingerprint(content.string(), sounds.string());
    }

    fs::path root, content, sounds;
};

TEST_F(ContentStampTest, EveryChangeTheSceneCheckCouldSeeChangesTheFingerprint) {
    const std::string original = Fingerprint();
    // An empty fingerprint means unreadable content, so comparing against one would prove nothing.
    ASSERT_FALSE(original.empty());
    // The same tree must give the same result twice, or the differences below could be mere noise.
    EXPECT_EQ(Fingerprint(), original);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The first case adds one space inside an empty list: the JSON means the same, yet the
    // fingerprint must change, since it goes by the scene's bytes.
    const Case cases[] = {
        {"a scene's bytes", [&] { Write("content/scenes/First.json", R"({"objects": [ ]})"); }},
        {"the build list", [&] { Write("content/scenes/build.json", R"({"scenes": []})"); }},
        {"a new scene", [&] { Write("content/scenes/Second.json", "{}"); }},
        {"a template",
         [&] { Write("content/templates/Buttons.json", R"({"templates": {"A": {}}})"); }},
        {"an animation", [&] { Write("content/animations/Pulse.json", R"({"length": 2})"); }},
        {"the settings", [&] { Write("content/settings.json", R"({"adFillRate": 0})"); }},
        {"art renamed", [&] { fs::rename(content / "art/Logo.svg", content / "art/Logo2.svg"); }},
        {"art of another size",
         [&] { Write("content/art/Logo.svg", "<svg width=\"40\" height=\"4\"/>"); }},
        {"a sound clip gone", [&] { fs::remove(sounds / "Click.wav"); }},
    };
    for (const Case& c : cases) {
        // Starts from the original tree, so the difference is due to this change alone.
        SetUp();
        c.change();
        EXPECT_NE(Fingerprint(), original) << c.what;
    }
    // The files have been rewritten many times by now, so equality here also shows that their
    // modification times do not count.
    SetUp();
    EXPECT_EQ(Fingerprint(), original);
}

TEST_F(ContentStampTest, UnreadableContentMatchesNoStamp) {
    // Lies beside the two fingerprinted folders, not in them, so writing the stamp does not alter
    // what it records.
    const std::string stamp = (root / "checked").string();
    std::string error;
    ASSERT_TRUE(ContentStamp::Write(stamp, Fingerprint(), &error)) << error;
    EXPECT_TRUE(ContentStamp::Matches(stamp, Fingerprint()));

    fs::remove_all(content / "animations");
    // A missing folder gives an empty result, not the fingerprint of a smaller tree.
    EXPECT_EQ(Fingerprint(), "");
    EXPECT_FALSE(ContentStamp::Matches(stamp, Fingerprint()));
    EXPECT_FALSE(ContentStamp::Matches((root / "no-such-stamp").string(), "x"));
    // The stamp's parent folders do not exist and are not created, so writing reports failure.
    EXPECT_FALSE(ContentStamp::Write((root / "no/such/folder").string(), "x", &error));
}

}  // namespace
}  // namespace owie::test
