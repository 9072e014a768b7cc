#pragma once

#include "platform/core/Component.h"
#include "platform/scene/OperationBinding.h"

namespace owie {

class TypeRegistry;

// Scene data's way to make one call a while after the scene starts ("call LoadSpashScreen
// 0.5 s in"). It calls once per activation of its object.
class TimedCall : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    OperationBinding call;
    float delay = 0;

    void OnEnable() override;

private:
    Routine CallLater();
};

}  // namespace owie
