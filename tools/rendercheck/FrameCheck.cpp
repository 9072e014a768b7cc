/*
 * Measures a PNG and judges the result. AnalyseFrame counts the pixels of each colour and fills a
 * FrameReport; FrameProblem turns those numbers into a complaint or an empty string.
 */
#include "tools/rendercheck/FrameCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>

namespace owie {

bool AnalyseFrame(const std::string& pngPath, FrameReport& report, std::string* error) {
    SDL_Surface* loaded = IMG_Load(pngPath.c_str());
    if (!loaded) {
        if (error) *error = "cannot read " + pngPath + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot convert " + pngPath;
        return false;
    }
    report.width = rgba->w;
    report.height = rgba->h;
    std::unordered_map<uint32_t, int> counts;
    long magenta = 0;
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may be larger than width times 4.
        const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            // Alpha is left out, so colours that differ only in transparency count as one.
            uint32_t key =
                static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            ++counts[key];
            if (p[0] == 255 && p[1] == 0 && p[2] == 255) ++magenta;
        }
    }
    SDL_FreeSurface(rgba);
    double total = static_cast<double>(report.width) * report.height;
    int top = 0;
    for (const auto& [colour, n] : counts) top = std::max(top, n);
    report.dominantShare = total > 0 ? top / total : 1;
    report.placeholderShare = total > 0 ? static_cast<double>(magenta) / total : 0;
    report.distinctColours = static_cast<int>(counts.size());
    return true;
}

std::string FrameProblem(const FrameReport& r) {
    if (r.width == 0 || r.height == 0) return "the frame is empty";
    // Either sign is enough: one colour on more than 90% of the pixels, or fewer than 16 colours.
    if (r.dominantShare > 0.9 || r.distinctColours < 16) return "the frame is (nearly) blank";
    // At 720 x 1280 the limit is 460.8 pixels, so 461 magenta ones fail.
    if (r.placeholderShare > 0.0005) return "the frame shows placeholders for missing art";
    return "";
}

}  // namespace owie
