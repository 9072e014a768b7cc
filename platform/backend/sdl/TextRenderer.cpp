/*
 * Lays out text, renders its pieces as white SDL textures and draws them tinted with the colours
 * of the moment. Draw looks up a layout by a key made from the text, scale and wrap width; on a
 * miss, Build measures through Metrics, then rasterises each piece. Both steps get their fonts
 * from Font, which opens a face on first use from the file bytes LoadFonts read. LoadFonts
 * therefore has to succeed first: with no regular face, Draw does nothing. Layouts and fonts carry
 * the frame of their last use, which Sweep goes by.
 */
#include "platform/backend/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/backend/render/DropUnused.h"
#include "platform/backend/sdl/ColorByte.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

// An empty file counts as unreadable. When the file does not open, the vector keeps what it held.
bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRenderer::~TextRenderer() {
    // SDL destroys a renderer's textures with it, so this object has to go before its renderer.
    for (auto& [key, layout] : layouts_) Free(layout);
    for (auto& f : fonts_) TTF_CloseFont(f.font);
}

bool TextRenderer::LoadFonts(const std::string& directory, std::string* error) {
    std::string regular = directory + "/Quicksand-Regular.ttf";
    if (!ReadFile(regular, regular_)) {
        if (error) *error = "No font: cannot read " + regular;
        return false;
    }
    std::string bold = directory + "/Quicksand-Bold.ttf";
    if (!ReadFile(bold, bold_)) {
        Log::Warning("No bold font (" + bold + "): bold text uses the regular face");
        // Font takes an empty vector as the sign to use the regular bytes for bold text.
        bold_.clear();
    }
    return true;
}

// Font sizes as SDL_ttf reports them, for the shared layout.
class TextRenderer::Metrics : public TextMetrics {
public:
    Metrics(TextRenderer& owner, uint64_t frame) : owner_(owner), frame_(frame) {}
    int Width(const TextFace& face, std::string_view text) override {
        TTF_Font* font = owner_.Font(face, frame_);
        // SDL_ttf wants a terminated string, which a string_view need not be, hence the copy.
        scratch_.assign(text);
        int w = 0, h = 0;
        if (!font || scratch_.empty() || TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0)
            return 0;
        return w;
    }
    int Ascent(const TextFace& face) override {
        TTF_Font* font = owner_.Font(face, frame_);
        return font ? TTF_FontAscent(font) : 0;
    }
    int Descent(const TextFace& face) override {
        TTF_Font* font = owner_.Font(face, frame_);
        // SDL_ttf gives the descent as a negative number below the baseline; the layout gets it
        // positive, so -5 becomes 5.
        return font ? -TTF_FontDescent(font) : 0;
    }
    int LineSkip(const TextFace& face) override {
        TTF_Font* font = owner_.Font(face, frame_);
        return font ? TTF_FontLineSkip(font) : 0;
    }

private:
    TextRenderer& owner_;
    uint64_t frame_;
    std::string scratch_;
};

TTF_Font* TextRenderer::Font(TextFace key, uint64_t frame) {
    for (auto& f : fonts_) {
        if (f.key == key) {
            f.lastUsed = frame;
            return f.font;
        }
    }
    const std::vector<char>& data = key.bold && !bold_.empty() ? bold_ : regular_;
    // The stream reads these bytes in place, so regular_ and bold_ must stay unchanged while a
    // font made from them is open. The 1 in the next call hands the stream to SDL_ttf, which
    // closes it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, key.pixels) : nullptr;
    if (!font) return nullptr;
    if (key.italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    fonts_.push_back({key, font, frame});
    return font;
}

TextRenderer::Layout TextRenderer::Build(const RenderText& text, float layoutScale, int wrapWidth,
                                         uint64_t frame) {
    Metrics metrics(*this, frame);
    TextLayout laid = LayOutText(text, layoutScale, wrapWidth, metrics);
    Layout layout;
    for (const TextPiece& piece : laid.pieces) {
        TTF_Font* font = Font(piece.face, frame);
        if (!font) continue;
        // White lets the colour set in Draw come out unchanged. A piece that fails here is left
        // out and the rest still show.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.text.c_str(), {255, 255, 255, 255});
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) continue;
        ++rasterised_;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        layout.pieces.push_back({t, piece.x, piece.y, w, h, piece.run});
    }
    layout.height = laid.height;
    layout.lastUsed = frame;
    return layout;
}

void TextRenderer::Draw(const RenderText& text, Vec2 topLeft, float layoutScale, uint64_t frame) {
    if (regular_.empty() || text.runs.empty()) return;
    int wrapWidth = std::max(1, static_cast<int>(std::lround(text.box.Size().x)));
    TextLayoutKey(text, layoutScale, wrapWidth, key_);
    auto it = layouts_.find(key_);
    if (it == layouts_.end()) {
        it = layouts_.emplace(key_, Build(text, layoutScale, wrapWidth, frame)).first;
    }
    Layout& layout = it->second;
    layout.lastUsed = frame;

    float dy = TextTopOffset(text, layout.height);
    for (const Piece& p : layout.pieces) {
        // The piece stores only the index of its run, so a cached layout takes its colour from
        // this frame's text.
        Color c = RunColor(text, text.runs[static_cast<size_t>(p.run)]);
        SDL_SetTextureColorMod(p.texture, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
        SDL_SetTextureAlphaMod(p.texture, ColorByte(c.a));
        // Whole pixels keep glyphs as crisp as they were rasterised.
        SDL_Rect dst{static_cast<int>(std::lround(topLeft.x)) + p.x,
                     static_cast<int>(std::lround(topLeft.y + dy)) + p.y, p.width, p.height};
        SDL_RenderCopy(renderer_, p.texture, nullptr, &dst);
    }
}

void TextRenderer::Free(Layout& layout) {
    for (auto& p : layout.pieces) SDL_DestroyTexture(p.texture);
    layout.pieces.clear();
}

void TextRenderer::Sweep(uint64_t frame) {
    DropUnused(layouts_, frame, kKeepFrames, [](Layout& layout) { Free(layout); });
    // A cached layout never asks for its font again, so a font can go while its texts are still
    // drawn; Font reopens it from memory when needed.
    DropUnused(fonts_, frame, kKeepFrames, [](FontEntry& f) { TTF_CloseFont(f.font); });
}

}  // namespace owie
