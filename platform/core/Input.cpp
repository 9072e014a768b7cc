#include "platform/core/Input.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace owie {
namespace {

struct BackKeyTaker {
    Ref<Component> taker;
    int sortingOrder;
};
// In the order they are asked.
using BackKeyTakers = std::vector<BackKeyTaker>;

BackKeyTakers& Takers() {
    return EngineContext::Current().Service<BackKeyTakers>();
}

}  // namespace

float Input::Axis(std::string_view name) {
    if (name == "Mouse X") return (S().position.x - S().frameStart.x) * kAxisScale;
    if (name == "Mouse Y") return (S().position.y - S().frameStart.y) * kAxisScale;
    return 0;
}

void Input::BeginFrame() {
    auto& s = S();
    s.down = s.up = s.back = false;
    s.frameStart = s.position;
}

void Input::MovePointer(Vec2 position) {
    S().position = position;
}

void Input::PressPointer(Vec2 position) {
    auto& s = S();
    s.position = position;
    if (!s.held) s.down = true;
    s.held = true;
}

void Input::ReleasePointer(Vec2 position) {
    auto& s = S();
    s.position = position;
    if (s.held) s.up = true;
    s.held = false;
}

void Input::Reset() {
    S() = {};
}

void Input::AddBackKeyTaker(Component& taker, int sortingOrder) {
    RemoveBackKeyTaker(taker);
    auto& takers = Takers();
    // Before the first one it is not lower than: later joiners go first among equals.
    auto at = std::find_if(takers.begin(), takers.end(), [&](const BackKeyTaker& t) {
        return t.sortingOrder <= sortingOrder;
    });
    takers.insert(at, {&taker, sortingOrder});
}

void Input::RemoveBackKeyTaker(Component& taker) {
    std::erase_if(Takers(),
                  [&](const BackKeyTaker& t) { return !t.taker || t.taker.Get() == &taker; });
}

void Input::OfferBackKey() {
    if (!S().back) return;
    // A taker may leave, or bring another, while it answers: ask over a copy.
    BackKeyTakers now = Takers();
    for (const BackKeyTaker& t : now) {
        Component* c = t.taker.Get();
        if (c && c->IsActiveAndEnabled() && c->OnBackKey()) {
            S().back = false;
            return;
        }
    }
}

}  // namespace owie
