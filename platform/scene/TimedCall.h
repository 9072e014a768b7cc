#pragma once

#include "platform/core/Component.h"
#include "platform/scene/OperationBinding.h"

namespace owie {

// Scene data's way to make one call a while after the scene starts ("call LoadSpashScreen
// 0.5 s in"). It calls once per activation of its object.
class TimedCall : public Component {
public:
    OperationBinding call;
    float delay = 0;

    void OnEnable() override;

private:
    Routine CallLater();
};

}  // namespace owie
