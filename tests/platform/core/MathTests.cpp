#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Math.h"

namespace owie {
namespace {

struct Corner {
    Vec2 at;
    int tag;
};

// Bounds start from the first point, not the origin: a shape away from (0, 0) on either side
// keeps its own extent.
TEST(MathTest, BoundsHoldEveryPointWhereverTheyLie) {
    const std::vector<Corner> away = {{{30, 40}, 0}, {{12, 90}, 1}, {{25, 41}, 2}};
    Rect b = Bounds(away, &Corner::at);
    EXPECT_EQ(b.min, (Vec2{12, 40}));
    EXPECT_EQ(b.max, (Vec2{30, 90}));

    const Vec2 below[] = {{-5, -7}, {-2, -9}};
    Rect c = Bounds(below);
    EXPECT_EQ(c.min, (Vec2{-5, -9}));
    EXPECT_EQ(c.max, (Vec2{-2, -7}));

    Rect none = Bounds(std::vector<Vec2>{});
    EXPECT_EQ(none.Size(), (Vec2{0, 0}));
}

TEST(MathTest, IntersectionIsWhatBothShareAndEmptyWhenApart) {
    Rect a{{0, 0}, {10, 10}}, b{{4, -3}, {20, 6}};
    Rect both = Intersection(a, b);
    EXPECT_EQ(both.min, (Vec2{4, 0}));
    EXPECT_EQ(both.max, (Vec2{10, 6}));
    Rect apart = Intersection(a, Rect{{11, 0}, {12, 1}});
    EXPECT_LT(apart.max.x, apart.min.x);
}

}  // namespace
}  // namespace owie
