#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace owie {

class World;

// Sends the pointer's press, drags and release to scene objects. Hit finders are asked in the
// order they were added (the UI first, then world shapes); the first one that finds an object
// under the pointer decides.
class PointerDispatch {
public:
    using HitFinder = std::function<SceneObject*(Vec2 screenPoint)>;

    static int AddHitFinder(HitFinder finder, int priority);
    static void RemoveHitFinder(int id);
    // The frame's pointer pass: reads Input and delivers the events.
    static void Dispatch();
    // The component holding the current press, if any.
    static Component* PressedComponent() { return pressed_.Get(); }
    // Ends the current press without a release event (a pause, a scene change).
    static void Cancel() { pressed_ = nullptr; }
    // Hands the current press to another component (a button inside a scroll view gives its
    // press to the scroll view once the finger moves). It gets OnPointerDown with the press.
    static void Transfer(Component* to, const PointerEvent& press);
    static SceneObject* HitAt(Vec2 screenPoint);

private:
    struct Finder {
        int id;
        int priority;
        HitFinder find;
    };
    static std::vector<Finder>& Finders();
    static inline Ref<Component> pressed_;
    static inline Vec2 pressPosition_;
    static inline Vec2 lastPosition_;
    static inline int nextId_ = 1;
};

}  // namespace owie
