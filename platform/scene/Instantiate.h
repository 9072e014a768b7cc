#pragma once

#include "platform/core/SceneObject.h"

namespace owie {

// Copies a template object with its children and components. Scene-set fields are copied;
// references into the copied tree point at the copies. The copy keeps the original's local
// placement under `parent` (a new root when null) and its own active flag.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// A root copy placed at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vec3 position, float rotation);

}  // namespace owie
