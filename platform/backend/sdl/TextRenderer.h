#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/render/RenderList.h"
#include "platform/backend/render/TextLayout.h"

namespace owie {

// Lays out and draws RenderText with the Quicksand family. Each laid-out text keeps its pieces
// as white textures, tinted when drawn, so fades and colour changes never rasterise again;
// only a change of words, size, style or box width does.
class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Reads Quicksand-Regular.ttf (required) and Quicksand-Bold.ttf from the folder.
    bool LoadFonts(const std::string& directory, std::string* error);

    // A piece of laid-out text where it is drawn: its white texture, tinted.
    struct Placed {
        SDL_Texture* texture;
        SDL_Rect dst;
        SDL_Color color;
    };
    // The pieces of `text`, appended to `out`. `topLeft` is the box's upper-left corner in
    // output pixels (y down). `layoutScale` turns the <size=N> of runs (layout units) into
    // pixels.
    void Place(const RenderText& text, Vec2 topLeft, float layoutScale, uint64_t frame,
               std::vector<Placed>& out);
    void Sweep(uint64_t frame);

    int Rasterised() const { return rasterised_; }
    int Live() const { return static_cast<int>(layouts_.size()); }

    static constexpr uint64_t kKeepFrames = 120;

private:
    struct Piece {
        SDL_Texture* texture;
        int x, y, width, height;
        int run;
    };
    struct Layout {
        std::vector<Piece> pieces;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    struct FontEntry {
        TextFace key;
        TTF_Font* font;
        uint64_t lastUsed;
    };

    class Metrics;
    TTF_Font* Font(TextFace face, uint64_t frame);
    Layout Build(const RenderText& text, float layoutScale, int wrapWidth, uint64_t frame);
    static void Free(Layout& layout);

    SDL_Renderer* renderer_;
    std::vector<char> regular_, bold_;
    std::vector<FontEntry> fonts_;
    std::unordered_map<std::string, Layout> layouts_;
    std::string key_;  // reused so a cache hit allocates nothing
    int rasterised_ = 0;
};

}  // namespace owie
