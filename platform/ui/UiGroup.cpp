/*
 * Decides whether a UI object may be used by looking for a locking group on it or above it.
 */
#include "platform/ui/UiGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

bool UiGroup::Interactable(const SceneObject& object) {
    // Starts at the object itself; one enabled, non-interactable group locks it, whatever the
    // groups nearer to it say.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* g = o->GetComponent<UiGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    }
    return true;
}

void UiGroup::RegisterType(TypeRegistry& registry) {
    registry.Add<UiGroup>("UiGroup")
        .Field("alpha", &UiGroup::alpha)
        .Field("interactable", &UiGroup::interactable)
        .Field("blocksRaycasts", &UiGroup::blocksRaycasts);
}

}  // namespace owie
