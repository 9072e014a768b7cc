#pragma once

#include <algorithm>
#include <cmath>

namespace owie {

// The pixel size art is rasterised at for a shown size: steps of 4 pixels, so a slowly growing
// sprite is not drawn again every frame, and never more than `maxSide`.
inline int QuantiseArtPixels(float pixels, int maxSide) {
    if (!(pixels > 0)) return 4;
    int p = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(maxSide)) - 0.01f));
    return std::max(4, (p + 3) / 4 * 4);
}

}  // namespace owie
