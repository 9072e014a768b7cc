#include "platform/physics/BoxShape.h"

namespace owie {

WorldShape BoxShape::PlacedBy(const Affine2D& m) const {
    Vec3 center = m.Apply({offset.x, offset.y, 0});
    float hx = size.x / 2, hy = size.y / 2;
    // The columns of the 2x2 part carry the object's rotation, scale and any parent shear.
    return WorldShape::Box(center.XY(), {m.a * hx, m.b * hx}, {m.c * hy, m.d * hy});
}

}  // namespace owie
