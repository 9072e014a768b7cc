#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace owie {

// The game's screen in a window's or a page's output pixels: all of them, counted from the top
// left there (y down) and from the bottom left in the game (y up). The layout fills whatever
// shape the output has, so there is nothing around the game to leave out.
struct ScreenMap {
    int width = 1, height = 1;

    static ScreenMap Whole(int outputWidth, int outputHeight) {
        return {std::max(outputWidth, 1), std::max(outputHeight, 1)};
    }
    Vec2 ToGame(Vec2 output) const { return {output.x, static_cast<float>(height) - output.y}; }
    Vec2 ToOutput(Vec2 game) const { return {game.x, static_cast<float>(height) - game.y}; }
    friend bool operator==(const ScreenMap&, const ScreenMap&) = default;
};

}  // namespace owie
