#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/render/TextLayout.h"

namespace owie {
namespace {

// Every character is half the face's pixels wide (bold ones a pixel more); ascent is 80% of the
// size and descent 20%, so lines of one size are exactly `pixels` apart.
class FixedMetrics : public TextMetrics {
public:
    int Width(const TextFace& f, std::string_view text) override {
        ++calls;
        return static_cast<int>(text.size()) * (f.pixels / 2 + (f.bold ? 1 : 0));
    }
    int Ascent(const TextFace& f) override { return f.pixels * 8 / 10; }
    int Descent(const TextFace& f) override { return f.pixels * 2 / 10; }
    int LineSkip(const TextFace& f) override { return f.pixels; }
    int calls = 0;
};

TextRun Words(std::string text) {
    TextRun run;
    run.text = std::move(text);
    return run;
}

RenderText Text(std::vector<TextRun> runs, float boxWidth, std::string alignment = "upperLeft") {
    RenderText t{};
    t.runs = std::move(runs);
    t.box = {{0, 0}, {boxWidth, 100}};
    t.fontSize = 20;
    t.color = {1, 1, 1, 1};
    t.alignment = std::move(alignment);
    return t;
}

struct Placed {
    std::string text;
    int x, y;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::vector<Placed> Pieces(const TextLayout& layout) {
    std::vector<Placed> out;
    for (const auto& p : layout.pieces) out.push_back({p.text, p.x, p.y});
    return out;
}

TEST(TextLayout, WrapsWordsBreaksOverlongOnesAndDropsSpacesAtTheWrap) {
    FixedMetrics m;
    // 10 pixels a character at size 20; the box holds 8 characters.
    struct Case {
        const char* text;
        std::vector<Placed> pieces;
        int height;
    } cases[] = {
        {"one two", {{"one two", 0, 0}}, 20},
        {"one two three", {{"one two", 0, 0}, {"three", 0, 20}}, 40},
        // The spaces where the line wrapped start no line of their own.
        {"abcdefg   hi", {{"abcdefg", 0, 0}, {"hi", 0, 20}}, 40},
        {"abcdefghijkl", {{"abcdefgh", 0, 0}, {"ijkl", 0, 20}}, 40},
        {"a\n\nb", {{"a", 0, 0}, {"b", 0, 40}}, 60},
    };
    for (const auto& c : cases) {
        TextLayout layout = LayOutText(Text({Words(c.text)}, 80), 1.0f, 80, m);
        EXPECT_EQ(Pieces(layout), c.pieces) << c.text;
        EXPECT_EQ(layout.height, c.height) << c.text;
    }
}

TEST(TextLayout, AlignsEachLineAndSitsMixedSizesOnOneBaseline) {
    FixedMetrics m;
    TextLayout centred = LayOutText(Text({Words("ab cd ef")}, 60, "middleCenter"), 1.0f, 60, m);
    // "ab cd" is 50 wide in 60, "ef" 20.
    EXPECT_EQ(Pieces(centred), (std::vector<Placed>{{"ab cd", 5, 0}, {"ef", 20, 20}}));
    TextLayout right = LayOutText(Text({Words("ab")}, 60, "upperRight"), 1.0f, 60, m);
    EXPECT_EQ(Pieces(right), (std::vector<Placed>{{"ab", 40, 0}}));

    // <size=40> in layout units at a scale of 0.5 is 20 pixels; the big run's taller ascent
    // pushes the small one down so both share the baseline.
    TextRun small = Words("a "), big = Words("B");
    big.size = 80;
    big.bold = true;
    TextLayout mixed = LayOutText(Text({small, big}, 200), 0.5f, 200, m);
    ASSERT_EQ(mixed.pieces.size(), 2u);
    EXPECT_EQ(mixed.pieces[0].y, 32 - 16);
    EXPECT_EQ(mixed.pieces[1].y, 0);
    EXPECT_EQ(mixed.pieces[1].face, (TextFace{true, false, 40}));
    EXPECT_EQ(mixed.pieces[1].x, 20);
    EXPECT_EQ(mixed.height, 40);
}

TEST(TextLayout, KeyChangesWithEverythingThatMovesTheText) {
    std::string base, other;
    RenderText t = Text({Words("hello")}, 80);
    TextLayoutKey(t, 1.0f, 80, base);
    TextLayoutKey(t, 1.0f, 81, other);
    EXPECT_NE(base, other);
    RenderText bold = t;
    bold.runs[0].bold = true;
    TextLayoutKey(bold, 1.0f, 80, other);
    EXPECT_NE(base, other);
    // Colour is applied when drawing: the same layout serves every colour.
    RenderText red = t;
    red.color = {1, 0, 0, 0.5f};
    TextLayoutKey(red, 1.0f, 80, other);
    EXPECT_EQ(base, other);
}

}  // namespace
}  // namespace owie
