/*
 * Sets up and checks drawing tests: it picks SDL's drivers through the environment, keeps sprite
 * files and screenshots in a temporary directory, and builds render list items by hand. A test
 * writes its art into the directory, draws quads and labels made here, then loads the saved
 * picture to compare its bytes or single pixels. The drivers must be chosen before SDL's video and
 * audio start, as SDL reads these variables then.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/render/RenderList.h"

namespace owie::test {

// No display in CI: SDL's dummy drivers with the software renderer.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "owie-sdl-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs this writable string,
        // which then holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still used it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the file can be read
        // straight after.
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct Rgb {
    int r, g, b;
};

// A PNG read back as rows of RGB.
class Picture {
public:
    bool Load(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return false;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(raw);
        if (!rgb) return false;
        width = rgb->w;
        height = rgb->h;
        bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (int y = 0; y < height; ++y) {
            // SDL may pad rows, so pitch can exceed width * 3; copying row by row keeps padding
            // out of bytes, and equal pictures compare equal.
            const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
            std::copy(row, row + width * 3, bytes.begin() + static_cast<std::ptrdiff_t>(y) * width * 3);
        }
        SDL_FreeSurface(rgb);
        return true;
    }
    Rgb At(int x, int y) const {
        // Needs 0 <= x < width and 0 <= y < height. In a picture 300 wide, (2, 1) starts at byte
        // (300 + 2) * 3 = 906.
        const uint8_t* p = &bytes[static_cast<size_t>(y * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Two triangles over the rectangle; uv for the lower-left, lower-right, upper-right and upper-left
// corners, by default as the render list builder makes them (v = 0 on top).
inline RenderQuad Quad(Rect r, Color color, std::string sprite = "",
                       std::array<Vec2, 4> uv = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}) {
    RenderQuad q;
    q.sprite = std::move(sprite);
    q.color = color;
    // One pixel per unit of the rectangle; a test wanting art at another resolution overwrites
    // this afterwards.
    q.pixelSize = r.Size();
    RenderVertex ll{r.min, uv[0]}, lr{{r.max.x, r.min.y}, uv[1]};
    RenderVertex ur{r.max, uv[2]}, ul{{r.min.x, r.max.y}, uv[3]};
    // Both triangles share the ll-ur diagonal and wind the same way.
    q.vertices = {ll, lr, ur, ll, ur, ul};
    return q;
}

inline TextRun Styled(std::string text, std::optional<Color> color = std::nullopt,
                      bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    r.bold = bold;
    return r;
}

inline RenderText Label(std::vector<TextRun> runs, Rect box, float size, Color color,
                        std::string alignment) {
    RenderText t;
    t.runs = std::move(runs);
    t.box = box;
    t.fontSize = size;
    t.color = color;
    t.alignment = std::move(alignment);
    return t;
}

}  // namespace owie::test
