#pragma once

#include "platform/physics/TriggerShape.h"

namespace owie {

// A circle of `radius` centred on `offset`. A circle stays round: under a non-uniform scale its
// radius follows the larger of the two axis scales, so it covers the stretched outline.
class CircleShape : public TriggerShape {
public:
    float radius = 0.5f;

    WorldShape PlacedBy(const Affine2D& localToWorld) const override;
};

}  // namespace owie
