#pragma once

#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// The state of every loaded object with every registered field, for tools and tests.
Json DumpObject(const SceneObject& object);
Json DumpWorld(const World& world);

}  // namespace owie
