#pragma once

#include "platform/physics/TriggerShape.h"

namespace owie {

class TypeRegistry;

// A circle of `radius` centred on `offset`. A circle stays round: under a non-uniform scale its
// radius follows the larger of the two axis scales, so it covers the stretched outline.
class CircleShape : public TriggerShape {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    float radius = 0.5f;

    WorldShape PlacedBy(const Affine2D& localToWorld) const override;
};

}  // namespace owie
