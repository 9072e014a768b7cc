#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/CircleShape.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    // The fields are declared on the base, so name the concrete type for the member pointers.
    r.Add<BoxShape>("BoxShape")
        .Field<Vec2>("offset", &BoxShape::offset)
        .Field("size", &BoxShape::size)
        .Field<bool>("pointerTarget", &BoxShape::pointerTarget)
        .Field<bool>("pointerWhenOff", &BoxShape::pointerWhenOff);
    r.Add<CircleShape>("CircleShape")
        .Field<Vec2>("offset", &CircleShape::offset)
        .Field("radius", &CircleShape::radius)
        .Field<bool>("pointerTarget", &CircleShape::pointerTarget)
        .Field<bool>("pointerWhenOff", &CircleShape::pointerWhenOff);
}

}  // namespace owie
