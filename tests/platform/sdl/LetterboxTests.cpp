/*
 * Checks the arithmetic that fits a 9:16 picture into an output and converts points between output
 * pixels, with y down, and game pixels, with y up.
 */
#include <gtest/gtest.h>

#include "platform/backend/render/Letterbox.h"

namespace owie {
namespace {

TEST(LetterboxTest, FitsThePortraitShapeCentredWithBars) {
    struct Case {
        int outW, outH;
        Letterbox expected;
    };
    // For 1920 x 1080 the height is the limit: 1080 * 9 / 16 is 607.5, rounded to 608, and (1920 -
    // 608) / 2 leaves 656 on the left.
    for (Case c : {
             Case{720, 1280, {0, 0, 720, 1280}}, Case{450, 800, {0, 0, 450, 800}},
             Case{500, 800, {25, 0, 450, 800}},      // wider: bars left and right
             Case{1920, 1080, {656, 0, 608, 1080}},  // landscape desktop
             Case{450, 1000, {0, 100, 450, 800}},    // taller: bars top and bottom
             Case{451, 800, {0, 0, 450, 800}},       // an odd spare column goes right
         }) {
        EXPECT_EQ(Letterbox::Fit(c.outW, c.outH), c.expected) << c.outW << "x" << c.outH;
    }
    // An output of no size still gives a box of at least one pixel.
    Letterbox tiny = Letterbox::Fit(0, 0);
    EXPECT_GE(tiny.width, 1);
    EXPECT_GE(tiny.height, 1);
}

TEST(LetterboxTest, OutputPixelsMapToGamePixelsWithYUpAndBack) {
    Letterbox box{25, 100, 450, 800};  // output 500 x 1000
    struct Case {
        Vec2 output, game;
    };
    // The box's bottom is at 100 + 800 = 900, so output (125, 850) is game (125 - 25, 900 - 850) =
    // (100, 50).
    for (Case c : {Case{{25, 900}, {0, 0}}, Case{{475, 100}, {450, 800}},
                   Case{{125, 850}, {100, 50}}, Case{{0, 0}, {-25, 900}}}) {
        EXPECT_EQ(box.ToGame(c.output), c.game) << c.output.x << "," << c.output.y;
        EXPECT_EQ(box.ToOutput(c.game), c.output) << c.game.x << "," << c.game.y;
    }
}

}  // namespace
}  // namespace owie
