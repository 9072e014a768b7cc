#include "platform/physics/CircleShape.h"

#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace owie {

WorldShape CircleShape::PlacedBy(const Affine2D& m) const {
    Vec3 center = m.Apply({offset.x, offset.y, 0});
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return WorldShape::Circle(center.XY(), std::abs(radius) * scale);
}

void CircleShape::RegisterType(TypeRegistry& registry) {
    // The fields are declared on the base, so name the concrete type for the member pointers.
    registry.Add<CircleShape>("CircleShape")
        .Field<Vec2>("offset", &CircleShape::offset)
        .Field("radius", &CircleShape::radius)
        .Field<bool>("pointerTarget", &CircleShape::pointerTarget)
        .Field<bool>("pointerWhenOff", &CircleShape::pointerWhenOff);
}

}  // namespace owie
