#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace owie {

// Where the game's portrait area sits in the window's output pixels (y down, as windows and pages
// count), and how window pixels map onto the game's screen pixels (origin bottom left, y up).
struct Letterbox {
    int x = 0, y = 0;  // top-left corner of the game area
    int width = 0, height = 0;

    static constexpr int kShapeWidth = 720;
    static constexpr int kShapeHeight = 1280;
    // The bars around the game area: a dark warm brown, softer than black.
    static constexpr uint8_t kBarRed = 38, kBarGreen = 28, kBarBlue = 24;

    // The largest area of the game's shape that fits the output, centred.
    static Letterbox Fit(int outputWidth, int outputHeight);

    Vec2 ToGame(Vec2 output) const {
        return {output.x - static_cast<float>(x), static_cast<float>(y + height) - output.y};
    }
    Vec2 ToOutput(Vec2 game) const {
        return {static_cast<float>(x) + game.x, static_cast<float>(y + height) - game.y};
    }
    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

}  // namespace owie
