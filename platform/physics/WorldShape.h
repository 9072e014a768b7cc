#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace owie {

// An axis-aligned rectangle in world units, for the broad phase.
struct Bounds2D {
    Vec2 min, max;
    // Touching edges count: the shapes that own the bounds may touch too.
    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// A trigger shape as placed in the world. A box is kept as a centre and two half-edge vectors,
// so any rotation, scale or parent shear makes a parallelogram and the tests below stay exact.
struct WorldShape {
    enum class Kind : uint8_t { Box, Circle };

    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfU, halfV;  // box only: centre to the middle of two adjacent edges
    float radius = 0;   // circle only

    static WorldShape Box(Vec2 center, Vec2 halfU, Vec2 halfV) {
        return {Kind::Box, center, halfU, halfV, 0};
    }
    // A w x h box turned by `degrees` about its centre.
    static WorldShape TurnedBox(Vec2 center, Vec2 size, float degrees);
    static WorldShape Circle(Vec2 center, float radius) {
        return {Kind::Circle, center, {}, {}, radius};
    }

    Bounds2D Bounds() const;
    bool AxisAligned() const {
        return kind == Kind::Box &&
               ((halfU.y == 0 && halfV.x == 0) || (halfU.x == 0 && halfV.y == 0));
    }
    // Points on the outline count as inside; a box with no area contains nothing.
    bool Contains(Vec2 point) const;
};

// True when the two shapes share at least one point (touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);

}  // namespace owie
