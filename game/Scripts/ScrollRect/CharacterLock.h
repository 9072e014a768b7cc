#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The lock on a patient card. While `lockType` is not 0 the carousel will not pick the
// patient: 1 ignores taps, 2 records the tapped card in `GlobalVariables::unlockingCharacter`.
// A card whose unlock slot is already open shows its lock open from the start.
class CharacterLock : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    int32_t lockType = 0;
    int32_t lockIndex = 0;
    owie::Ref<owie::SceneObject> timerHolder;
    owie::Ref<owie::Text> timerText;

    void OnFirstFrame() override;
    void CharacterClicked();
    void UnlockCharacter();
};

}  // namespace game
