#pragma once

#include "platform/core/Component.h"

namespace owie {

class SceneObject;

// Fades, locks or lets input through a whole UI subtree.
class UiGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every group from the object up to the root lets it be used.
    static bool Interactable(const SceneObject& object);
};

}  // namespace owie
