#include "platform/core/EngineContext.h"

#include <cstdio>
#include <cstdlib>

namespace owie {

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    // A state's destructor may reach for another service of this context: one already gone is
    // made again and goes in its turn.
    while (!made_.empty()) {
        size_t slot = made_.back();
        made_.pop_back();
        Slot gone = slots_[slot];
        slots_[slot] = {};
        gone.destroy(gone.state);
    }
    if (current_ == this) current_ = nullptr;
}

EngineContext& EngineContext::Default() {
    static EngineContext context;
    return context;
}

size_t EngineContext::NewSlot() {
    static size_t next = 0;
    if (next == kMostServices) {
        std::fputs("EngineContext: more kinds of service state than kMostServices\n", stderr);
        std::abort();
    }
    return next++;
}

void* EngineContext::Make(size_t slot, void* state, void (*destroy)(void*)) {
    slots_[slot] = {state, destroy};
    made_.push_back(slot);
    return state;
}

}  // namespace owie
