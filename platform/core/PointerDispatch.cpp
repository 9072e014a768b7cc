/*
 * Turns the pointer state in Input into press, drag and release calls on components. A press asks
 * the hit finders for an object, then climbs from it through its parents until a component
 * accepts. That component holds the press over later frames until release, a transfer or a new
 * press. The finders and the press live in a service of the current EngineContext. Dispatch must
 * run after the frame's input is in and before the next BeginFrame clears the edges.
 */
#include "platform/core/PointerDispatch.h"

#include <algorithm>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

namespace owie {
namespace {

struct Finder {
    int id;
    int priority;
    PointerDispatch::HitFinder find;
};

struct PointerState {
    std::vector<Finder> finders;
    Ref<Component> pressed;
    // Stays fixed for the whole press, while lastPosition advances with each pass to give the drag
    // delta.
    Vec2 pressPosition;
    Vec2 lastPosition;
    int nextId = 1;
};

PointerState& S() {
    return EngineContext::Current().Service<PointerState>();
}

}  // namespace

int PointerDispatch::AddHitFinder(HitFinder finder, int priority) {
    PointerState& s = S();
    int id = s.nextId++;
    s.finders.push_back({id, priority, std::move(finder)});
    // Lower numbers are asked first; the stable sort keeps finders of equal priority in the order
    // they were added.
    std::stable_sort(s.finders.begin(), s.finders.end(),
                     [](const Finder& a, const Finder& b) { return a.priority < b.priority; });
    return id;
}

void PointerDispatch::RemoveHitFinder(int id) {
    std::erase_if(S().finders, [id](const Finder& f) { return f.id == id; });
}

Component* PointerDispatch::PressedComponent() {
    return S().pressed.Get();
}

SceneObject* PointerDispatch::HitAt(Vec2 p) {
    for (const auto& f : S().finders) {
        if (SceneObject* hit = f.find(p)) return hit;
    }
    return nullptr;
}

void PointerDispatch::Transfer(Component* to, const PointerEvent& press) {
    // Set before the call, so the handler already sees itself as the holder. Its answer is
    // ignored, and a null `to` simply drops the press without an OnPointerUp.
    S().pressed = to;
    if (to) to->OnPointerDown(press);
}

void PointerDispatch::Dispatch() {
    PointerState& s = S();
    Vec2 p = Input::PointerPosition();
    if (Input::PointerDown()) {
        s.pressed = nullptr;
        s.pressPosition = s.lastPosition = p;
        PointerEvent e{p, p, {}};
        for (SceneObject* o = HitAt(p); o && !s.pressed; o = o->Parent()) {
            // Size and element are read afresh each step, since a handler may change the component
            // list.
            for (size_t i = 0; i < o->Components().size(); ++i) {
                Component* c = o->Components()[i].get();
                // Switched-off components get no pointer events.
                if (c->IsActiveAndEnabled() && c->OnPointerDown(e)) {
                    s.pressed = c;
                    break;
                }
            }
        }
    }
    if (!s.pressed.Get()) return;
    // On the press frame lastPosition equals p, so the delta is zero and no drag is sent. A press
    // at (10, 10) followed by (13, 10) drags by (3, 0). Movement in the release frame arrives with
    // OnPointerUp instead.
    PointerEvent e{p, s.pressPosition, p - s.lastPosition};
    s.lastPosition = p;
    if (Input::PointerHeld() && !Input::PointerUp() && (e.delta.x != 0 || e.delta.y != 0)) {
        s.pressed->OnPointerDrag(e);
    }
    // The drag may have handed the press on.
    Component* holder = s.pressed.Get();
    if (holder && Input::PointerUp()) {
        // Cleared first, so a press handed on from inside OnPointerUp is not wiped afterwards.
        s.pressed = nullptr;
        holder->OnPointerUp(e);
    }
}

}  // namespace owie
