#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace owie {

// Sends the pointer's press, drags and release to scene objects. Hit finders are asked in
// order of priority (the UI first, then world shapes); the first one that finds an object
// under the pointer decides.
class PointerDispatch {
public:
    using HitFinder = std::function<SceneObject*(Vec2 screenPoint)>;

    static int AddHitFinder(HitFinder finder, int priority);
    static void RemoveHitFinder(int id);
    // The frame's pointer pass: reads Input and delivers the events.
    static void Dispatch();
    // The component holding the current press, if any.
    static Component* PressedComponent();
    // Hands the current press to another component (a button inside a scroll view gives its
    // press to the scroll view once the finger moves). It gets OnPointerDown with the press.
    static void Transfer(Component* to, const PointerEvent& press);
    static SceneObject* HitAt(Vec2 screenPoint);
};

}  // namespace owie
