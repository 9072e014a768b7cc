/*
 * Checks Overlap and Contains on plain WorldShape values, with no world or objects involved.
 * Shapes are built from a centre with sizes and an angle, or from half vectors, and each table row
 * names the expected answer. Overlap is asked in both orders, and touching outlines count as
 * meeting in both functions.
 */
#include <gtest/gtest.h>

#include "platform/physics/WorldShape.h"

namespace owie {
namespace {

WorldShape Square(Vec2 center, float side) {
    return WorldShape::TurnedBox(center, {side, side}, 0);
}

// A copy of `box` moved along its own length by `halfLengths`, so it stays on the same line.
WorldShape Along(const WorldShape& box, float halfLengths) {
    // Box and copy meet up to a distance of 2 half lengths: at 1 they overlap, at 3 a gap of one
    // half length remains.
    return WorldShape::Box(box.center + box.halfU * halfLengths, box.halfU, box.halfV);
}

TEST(OverlapTest, BoxesCirclesAndMixedPairs) {
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    // Height 0 makes halfV zero, so the short side gives no direction to separate along and the
    // boxes must be told apart along their length.
    const WorldShape flat = WorldShape::TurnedBox({0, 0}, {2, 0}, 30);
    // Worked from the numbers: on the diagonal the square ends at 0.71 and the diamond at (1.2,
    // 1.2) begins at 1.70 - 0.5 = 1.20. The circle at (0.7, 0.7) is 0.28 from the corner (0.5,
    // 0.5), so radius 0.3 reaches it and 0.25 does not.
    const Case cases[] = {
        {"boxes apart", Square({0, 0}, 1), Square({1.5f, 0}, 1), false},
        {"boxes overlapping", Square({0, 0}, 1), Square({0.9f, 0.3f}, 1), true},
        {"boxes touching edges", Square({0, 0}, 1), Square({1, 0}, 1), true},
        // Bounds meet, shapes do not: the diamond's tip stops short of the square's corner.
        {"diamond off a corner", Square({0, 0}, 1), WorldShape::TurnedBox({1.2f, 1.2f}, {1, 1}, 45),
         false},
        {"diamond tip inside", Square({0, 0}, 1), WorldShape::TurnedBox({1.1f, 0}, {1, 1}, 45),
         true},
        // No corner of either lies inside the other.
        {"crossed bars", WorldShape::TurnedBox({0, 0}, {4, 0.2f}, 0),
         WorldShape::TurnedBox({0, 0}, {0.2f, 4}, 0), true},
        {"parallel turned bars", WorldShape::TurnedBox({0, 0}, {4, 0.2f}, 30),
         WorldShape::TurnedBox({-0.25f, 0.433f}, {4, 0.2f}, 30), false},
        {"flat boxes on one line, apart", flat, Along(flat, 3), false},
        {"flat boxes on one line, overlapping", flat, Along(flat, 1), true},
        {"circles overlapping", WorldShape::Circle({0, 0}, 0.5f),
         WorldShape::Circle({0.9f, 0}, 0.5f), true},
        {"circles apart", WorldShape::Circle({0, 0}, 0.5f), WorldShape::Circle({1.1f, 0}, 0.5f),
         false},
        {"circles touching", WorldShape::Circle({0, 0}, 0.5f), WorldShape::Circle({0, 1}, 0.5f),
         true},
        {"circle reaching a corner", Square({0, 0}, 1), WorldShape::Circle({0.7f, 0.7f}, 0.3f),
         true},
        {"circle short of a corner", Square({0, 0}, 1), WorldShape::Circle({0.7f, 0.7f}, 0.25f),
         false},
        {"circle inside a box", Square({0, 0}, 4), WorldShape::Circle({0.5f, 0.5f}, 0.1f), true},
        {"box inside a circle", Square({0, 0}, 1), WorldShape::Circle({0, 0}, 5), true},
        {"circle beside a turned bar", WorldShape::TurnedBox({0, 0}, {2, 0.2f}, 45),
         WorldShape::Circle({0.5f, -0.5f}, 0.2f), false},
        {"circle on a turned bar", WorldShape::TurnedBox({0, 0}, {2, 0.2f}, 45),
         WorldShape::Circle({0.45f, 0.15f}, 0.2f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(OverlapTest, ContainsPointIncludesTheOutline) {
    struct Case {
        const char* name;
        WorldShape shape;
        Vec2 point;
        bool inside;
    };
    const WorldShape diamond = WorldShape::TurnedBox({0, 0}, {1, 1}, 45);
    // The diamond reaches 0.71 along x but 0.5 along the diagonal, and (0.45, 0.45) is 0.64 from
    // its centre. The box with no area contains nothing, not even its centre, although flat boxes
    // can overlap in the test above.
    const Case cases[] = {
        {"square centre", Square({2, 3}, 1), {2, 3}, true},
        {"square edge", Square({0, 0}, 1), {0.5f, 0.2f}, true},
        {"just outside the square", Square({0, 0}, 1), {0.51f, 0.2f}, false},
        {"diamond along x", diamond, {0.6f, 0}, true},
        {"diamond along the diagonal", diamond, {0.45f, 0.45f}, false},
        {"circle rim", WorldShape::Circle({0, 0}, 0.5f), {0.5f, 0}, true},
        {"outside the circle, inside its bounds",
         WorldShape::Circle({0, 0}, 0.5f),
         {0.36f, 0.36f},
         false},
        {"box with no area", WorldShape::Box({0, 0}, {1, 0}, {0, 0}), {0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shape.Contains(c.point), c.inside) << c.name;
}

}  // namespace
}  // namespace owie
