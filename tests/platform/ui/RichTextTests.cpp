/*
 * Checks how markup is split into styled runs, and that tags the parser cannot use stay visible as
 * plain text.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace owie {
namespace {

TEST(RichTextTest, TagsStyleRunsAndNest) {
    auto runs = ParseRichText("Hi <b>big <color=red>red</color></b> <size=20><i>end</i></size>");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "big ");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].color);
    EXPECT_EQ(runs[2].text, "red");
    EXPECT_TRUE(runs[2].bold);
    ASSERT_TRUE(runs[2].color);
    EXPECT_EQ(runs[2].color->r, 1);
    // The colour closes before this space while bold is still open, so the space becomes a run of
    // its own.
    EXPECT_EQ(runs[3].text, " ");
    EXPECT_EQ(runs[4].text, "end");
    EXPECT_TRUE(runs[4].italic);
    EXPECT_EQ(runs[4].size, 20);
}

TEST(RichTextTest, BrokenTagsShowAsText) {
    struct Case {
        const char* in;
        const char* shown;
    };
    for (Case c :
         {Case{"a </b> b", "a </b> b"}, Case{"<color=nope>x</color>", "<color=nope>x</color>"},
          Case{"<size=big>x", "<size=big>x"}, Case{"1 < 2", "1 < 2"}, Case{"<u>x</u>", "<u>x</u>"},
          Case{"<color=#00ff00>g</color>", "g"}}) {
        // Comparing joined text ignores how it is split into runs; only the last case has a valid
        // tag, so only there does markup vanish.
        std::string joined;
        for (const auto& r : ParseRichText(c.in)) joined += r.text;
        EXPECT_EQ(joined, c.shown) << c.in;
    }
    EXPECT_TRUE(ParseRichText("").empty());
}

}  // namespace
}  // namespace owie
