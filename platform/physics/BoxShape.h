#pragma once

#include "platform/physics/TriggerShape.h"

namespace owie {

class TypeRegistry;

// A rectangle of `size` centred on `offset`.
class BoxShape : public TriggerShape {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Vec2 size{1, 1};

    WorldShape PlacedBy(const Affine2D& localToWorld) const override;
};

}  // namespace owie
