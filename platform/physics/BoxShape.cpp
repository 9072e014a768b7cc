#include "platform/physics/BoxShape.h"

#include "platform/scene/TypeRegistry.h"

namespace owie {

WorldShape BoxShape::PlacedBy(const Affine2D& m) const {
    Vec3 center = m.Apply({offset.x, offset.y, 0});
    float hx = size.x / 2, hy = size.y / 2;
    // The columns of the 2x2 part carry the object's rotation, scale and any parent shear.
    return WorldShape::Box(center.XY(), {m.a * hx, m.b * hx}, {m.c * hy, m.d * hy});
}

void BoxShape::RegisterType(TypeRegistry& registry) {
    // The fields are declared on the base, so name the concrete type for the member pointers.
    registry.Add<BoxShape>("BoxShape")
        .Field<Vec2>("offset", &BoxShape::offset)
        .Field("size", &BoxShape::size)
        .Field<bool>("pointerTarget", &BoxShape::pointerTarget)
        .Field<bool>("pointerWhenOff", &BoxShape::pointerWhenOff);
}

}  // namespace owie
