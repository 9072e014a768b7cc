#pragma once
#include <cstdint>
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// One choice in a tool's picker popup: picking it puts its picture on the tool's spot, finishes
// the tool's work (at once or after a wait) and closes the popup.
class PopupItem : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<owie::SceneObject> itemForThisPopup;
    owie::Sprite popupItemSprite;
    bool needsWaitTime = false;
    float timeWait = 0;
    bool locked = false;
    int32_t lockIndex = 0;
    owie::Ref<owie::SceneObject> popup;

    void OnCreate() override;
    void PopupItemClicked();
    // Bound beside PopupItemClicked: while the choice is locked, a tap opens `notice` (the gift
    // calendar that says when it comes) through the menu manager; a choice won since does not.
    void ShowWhileLocked(owie::SceneObject* notice);
};

}  // namespace game
