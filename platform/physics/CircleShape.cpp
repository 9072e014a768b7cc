/*
 * Moves the centre through the matrix and scales the radius by the longer of its two columns.
 */
#include "platform/physics/CircleShape.h"

#include <algorithm>
#include <cmath>

namespace owie {

WorldShape CircleShape::PlacedBy(const Affine2D& m) const {
    Vec3 center = m.Apply({offset.x, offset.y, 0});
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return WorldShape::Circle(center.XY(), std::abs(radius) * scale);
}

}  // namespace owie
