#include "platform/scene/CoreTypes.h"

#include "platform/core/Camera.h"
#include "platform/scene/TimedCall.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterCoreTypes() {
    auto& r = TypeRegistry::Get();
    // The core library lies below the registry, so its one component is registered here.
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    TimedCall::RegisterType(r);
}

}  // namespace owie
