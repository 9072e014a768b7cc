/*
 * Fits the 720 by 1280 shape into an output of any size and centres it, treating a side below 1 as
 * 1.
 */
#include "platform/backend/render/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace owie {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    Letterbox box;
    // Compare in integers so an exact fit stays exact.
    int64_t wide = int64_t{outputWidth} * kShapeHeight, tall = int64_t{outputHeight} * kShapeWidth;
    // For 1920 by 1080, 2457600 >= 777600, so the height stays 1080, the width is 607.5 rounded to
    // 608, and x is 656.
    if (wide >= tall) {
        box.height = outputHeight;
        box.width = static_cast<int>((tall + kShapeHeight / 2) / kShapeHeight);
    } else {
        box.width = outputWidth;
        box.height = static_cast<int>((wide + kShapeWidth / 2) / kShapeWidth);
    }
    box.width = std::clamp(box.width, 1, outputWidth);
    box.height = std::clamp(box.height, 1, outputHeight);
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

}  // namespace owie
