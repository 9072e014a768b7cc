/*
 * Registers the mask under its type name, with no fields.
 */
#include "platform/ui/RectMask.h"

#include "platform/scene/TypeRegistry.h"

namespace owie {

void RectMask::RegisterType(TypeRegistry& registry) {
    registry.Add<RectMask>("RectMask");
}

}  // namespace owie
