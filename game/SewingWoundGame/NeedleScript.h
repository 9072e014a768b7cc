#pragma once
#include <string>
#include "platform/core/Component.h"

namespace game {

// On the needle: remembers the first collider it touched and stitches a thread when the same
// thread's second collider follows.
class NeedleScript : public owie::Component {
public:
    std::string lastColliderName;

    void OnFirstFrame() override;
    void OnOverlapBegin(owie::TriggerShape& other) override;
};

}  // namespace game
