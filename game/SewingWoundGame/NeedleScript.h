#pragma once
#include <string>
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// On the needle: remembers the first collider it touched and stitches a thread when the same
// thread's second collider follows.
class NeedleScript : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::string lastColliderName;

    void OnFirstFrame() override;
    void OnOverlapBegin(owie::TriggerShape& other) override;
};

}  // namespace game
