#pragma once

#include "platform/physics/TriggerShape.h"

namespace owie {

// A rectangle of `size` centred on `offset`.
class BoxShape : public TriggerShape {
public:
    Vec2 size{1, 1};

    WorldShape PlacedBy(const Affine2D& localToWorld) const override;
};

}  // namespace owie
