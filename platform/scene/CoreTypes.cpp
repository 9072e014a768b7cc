/*
 * Binds the names Camera and TimedCall, and two field names for each, to the types and members
 * they stand for in the shared type registry.
 */
#include "platform/scene/CoreTypes.h"

#include "platform/core/Camera.h"
#include "platform/scene/TimedCall.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterCoreTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    r.Add<TimedCall>("TimedCall").Field("call", &TimedCall::call).Field("delay", &TimedCall::delay);
}

}  // namespace owie
