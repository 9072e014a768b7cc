#pragma once

namespace owie {

// Registers BoxShape and CircleShape for scene data.
void RegisterPhysicsTypes();

}  // namespace owie
