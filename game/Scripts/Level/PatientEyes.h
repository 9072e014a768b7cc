#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The patient's eyes follow the tool in the child's hand, and come back to the middle when
// it is let go. On the object that holds the two eyes as children.
class PatientEyes : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    // How far an eye moves from its middle, in layout units, and how fast it gets there.
    float reach = 5;
    float speed = 10;

    void OnCreate() override;
    void OnFrame() override;

private:
    owie::Vec3 homes_[2];
};

}  // namespace game
