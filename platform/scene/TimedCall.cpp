#include "platform/scene/TimedCall.h"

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

}  // namespace owie
