#include "platform/physics/TriggerShape.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics2D.h"

namespace owie {

TriggerShape::~TriggerShape() {
    Physics2D::Unregister(*this);
}

// Registered from creation rather than construction: from then on the shape has an object.
void TriggerShape::OnCreate() {
    Physics2D::Register(*this);
}

void TriggerShape::OnDestroy() {
    Physics2D::ShapeDestroyed(*this);
}

WorldShape TriggerShape::Placed() const {
    return PlacedBy(Object().LocalToWorld());
}

bool TriggerShape::Overlaps(const TriggerShape& other) const {
    return Overlap(Placed(), other.Placed());
}

bool TriggerShape::ContainsPoint(Vec2 worldPoint) const {
    return Placed().Contains(worldPoint);
}

}  // namespace owie
