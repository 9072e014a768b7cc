#pragma once

#include <string_view>

#include "platform/core/EngineContext.h"
#include "platform/core/Math.h"

namespace owie {

class Component;

// The player's input as the game reads it this frame: one pointer (mouse or first finger; the
// backends report no other), the back key, and the pointer-movement axes "Mouse X" and
// "Mouse Y" (pixels x 0.1).
class Input {
public:
    static Vec2 PointerPosition() { return S().position; }
    static bool PointerDown() { return S().down; }
    static bool PointerHeld() { return S().held; }
    static bool PointerUp() { return S().up; }
    static bool BackKeyDown() { return S().back; }
    static float Axis(std::string_view name);

    // For backends, once per frame: edges and axes start again, then events are fed in.
    static void BeginFrame();
    static void MovePointer(Vec2 position);
    static void PressPointer(Vec2 position);
    static void ReleasePointer(Vec2 position);
    static void PressBack() { S().back = true; }
    static void Reset();

    // What lies over the scene (the grown-ups' gate, an ad card) answers the back key before
    // the scene does. Such a component joins the takers while it is up, at its canvas's sorting
    // order, and is asked through its OnBackKey: the highest first and, among equals, the last
    // to join. The first that takes the key ends it there: nothing else sees it this frame.
    static void AddBackKeyTaker(Component& taker, int sortingOrder);
    static void RemoveBackKeyTaker(Component& taker);
    // Once a frame, after the frame's input is in.
    static void OfferBackKey();

    static constexpr float kAxisScale = 0.1f;

private:
    static EngineContext::InputState& S() { return EngineContext::Current().input; }
};

}  // namespace owie
