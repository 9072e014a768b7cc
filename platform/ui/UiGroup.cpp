#include "platform/ui/UiGroup.h"

#include "platform/core/SceneObject.h"

namespace owie {

bool UiGroup::Interactable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* g = o->GetComponent<UiGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    }
    return true;
}

}  // namespace owie
