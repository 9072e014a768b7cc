#include "platform/scene/TimedCall.h"

#include "platform/scene/TypeRegistry.h"

namespace owie {

void TimedCall::OnEnable() {
    StartRoutine(CallLater());
}

Routine TimedCall::CallLater() {
    // Even with no delay the call waits one frame, so that every object of the scene has had
    // its on-creation call first.
    if (delay > 0) {
        co_await Wait(delay);
    } else {
        co_await NextFrame();
    }
    call.Invoke();
}

void TimedCall::RegisterType(TypeRegistry& registry) {
    registry.Add<TimedCall>("TimedCall")
        .Field("call", &TimedCall::call)
        .Field("delay", &TimedCall::delay);
}

}  // namespace owie
