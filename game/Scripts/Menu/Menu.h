#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// A menu or popup panel, opened and closed through its animator's "IsOpen" parameter.
class Menu : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    bool IsOpen() const;
    void SetIsOpen(bool open);

    void OnCreate() override;
    // Bound in scene data.
    void ResetObject();
    void DisableObject(std::string gameObjectName);

private:
    owie::Ref<owie::Animator> _animtor;
};

}  // namespace game
