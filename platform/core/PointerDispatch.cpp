/*
 * Turns the frame's pointer state into events for one component at a time. A press asks the
 * finders for an object, then climbs its parents until a component accepts; that holder gets the
 * drags and the release unless the press is transferred or cancelled. Input must be up to date
 * before Dispatch runs.
 */
#include "platform/core/PointerDispatch.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

namespace owie {

std::vector<PointerDispatch::Finder>& PointerDispatch::Finders() {
    static std::vector<Finder> finders;
    return finders;
}

int PointerDispatch::AddHitFinder(HitFinder finder, int priority) {
    auto& f = Finders();
    int id = nextId_++;
    f.push_back({id, priority, std::move(finder)});
    // Lower priorities are asked first; the stable sort keeps equal ones in the order they were
    // added.
    std::stable_sort(f.begin(), f.end(),
                     [](const Finder& a, const Finder& b) { return a.priority < b.priority; });
    return id;
}

void PointerDispatch::RemoveHitFinder(int id) {
    std::erase_if(Finders(), [id](const Finder& f) { return f.id == id; });
}

SceneObject* PointerDispatch::HitAt(Vec2 p) {
    for (const auto& f : Finders()) {
        if (SceneObject* hit = f.find(p)) return hit;
    }
    return nullptr;
}

void PointerDispatch::Transfer(Component* to, const PointerEvent& press) {
    // The press moves whatever OnPointerDown returns; null just ends it.
    pressed_ = to;
    if (to) to->OnPointerDown(press);
}

void PointerDispatch::Dispatch() {
    Vec2 p = Input::PointerPosition();
    if (Input::PointerDown()) {
        pressed_ = nullptr;
        pressPosition_ = lastPosition_ = p;
        PointerEvent e{p, p, {}};
        for (SceneObject* o = HitAt(p); o && !pressed_; o = o->Parent()) {
            for (size_t i = 0; i < o->Components().size(); ++i) {
                Component* c = o->Components()[i].get();
                // Switched-off components get no pointer events.
                if (c->IsActiveAndEnabled() && c->OnPointerDown(e)) {
                    pressed_ = c;
                    break;
                }
            }
        }
    }
    // Also ends here when the holder was destroyed since the press.
    if (!pressed_.Get()) return;
    PointerEvent e{p, pressPosition_, p - lastPosition_};
    lastPosition_ = p;
    if (Input::PointerHeld() && !Input::PointerUp() && (e.delta.x != 0 || e.delta.y != 0)) {
        pressed_->OnPointerDrag(e);
    }
    // The drag may have handed the press on.
    Component* holder = pressed_.Get();
    if (holder && Input::PointerUp()) {
        // Cleared before the callback, so a Transfer made inside OnPointerUp is not wiped
        // afterwards.
        pressed_ = nullptr;
        holder->OnPointerUp(e);
    }
}

}  // namespace owie
