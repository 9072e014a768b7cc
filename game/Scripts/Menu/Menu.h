#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

namespace game {

// A menu or popup panel, opened and closed through its animator's "IsOpen" parameter.
class Menu : public owie::Component {
public:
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
