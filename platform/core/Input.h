#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace owie {

// The player's input as the game reads it this frame: one pointer (mouse or first finger),
// the back key, and the pointer-movement axes "Mouse X" and "Mouse Y" (pixels x 0.1).
class Input {
public:
    static Vec2 PointerPosition() { return position_; }
    static bool PointerDown() { return down_; }
    static bool PointerHeld() { return held_; }
    static bool PointerUp() { return up_; }
    static bool BackKeyDown() { return back_; }
    static float Axis(std::string_view name);
    static bool MultiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

    // For backends, once per frame: edges and axes start again, then events are fed in.
    static void BeginFrame();
    static void MovePointer(Vec2 position);
    static void PressPointer(Vec2 position);
    static void ReleasePointer(Vec2 position);
    static void PressBack() { back_ = true; }
    // Something on top (a gate, an ad card) answered this frame's back key; nothing else sees it.
    static void TakeBackKey() { back_ = false; }
    static void Reset();

    static constexpr float kAxisScale = 0.1f;

private:
    static inline Vec2 position_{};
    static inline Vec2 frameStart_{};
    static inline bool down_ = false, held_ = false, up_ = false, back_ = false;
    static inline bool multiTouch_ = true;
};

}  // namespace owie
