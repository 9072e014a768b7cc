#pragma once

#include "platform/core/Component.h"

namespace owie {

class SceneObject;
class TypeRegistry;

// Fades, locks or lets input through a whole UI subtree.
class UiGroup final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every group from the object up to the root lets it be used.
    static bool Interactable(const SceneObject& object);
};

}  // namespace owie
