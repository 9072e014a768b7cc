/*
 * Passes the type registry to each concrete shape class, which adds its own name and scene-set
 * fields.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/CircleShape.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    BoxShape::RegisterType(r);
    CircleShape::RegisterType(r);
}

}  // namespace owie
