#pragma once

#include "platform/core/Component.h"

namespace owie {

class TypeRegistry;

// Clips its children to its own rectangle: they are drawn and hit only inside it (a scroll
// view's viewport).
class RectMask final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);
};

}  // namespace owie
