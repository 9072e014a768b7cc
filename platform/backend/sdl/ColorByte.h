#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace owie {

// A colour channel for SDL: saturated to 0..1, then 0..255.
inline uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace owie
