// window.json as the window finds it: whatever it holds, the place read from it stays within
// what a screen can show, so the window's placement can add and halve it without overflowing.
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/store/PreferenceFile.h"
#include "platform/store/WindowMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const owie::PreferenceText text = owie::ReadPreferenceText(bytes);
    const auto place = owie::WindowMemory::FromValues(text.values);
    if (!place) return 0;
    using M = owie::WindowMemory;
    if (place->x < -M::kLargestPosition || place->x > M::kLargestPosition ||
        place->y < -M::kLargestPosition || place->y > M::kLargestPosition ||
        place->width < 0 || place->width > M::kLargestSize || place->height < 0 ||
        place->height > M::kLargestSize) {
        __builtin_trap();
    }
    // The placement's sums, as it makes them: a centre, a far edge.
    volatile int centre = place->x + place->width / 2 + place->y + place->height / 2;
    volatile int edge = place->x + place->width + place->y + place->height;
    (void)centre;
    (void)edge;
    return 0;
}
