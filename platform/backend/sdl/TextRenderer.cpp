#include "platform/backend/sdl/TextRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/Log.h"

namespace owie {
namespace {

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

int Width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Bytes taken by the first `count` UTF-8 characters of `text`.
size_t Utf8Bytes(std::string_view text, int count) {
    size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
    }
    return i;
}

bool AllSpace(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

void AppendInt(std::string& s, int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
    s += '|';
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRenderer::~TextRenderer() {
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
        bold_.clear();
    }
    return true;
}

TTF_Font* TextRenderer::Font(FontKey key, uint64_t frame) {
    for (auto& f : fonts_) {
        if (f.key == key) {
            f.lastUsed = frame;
            return f.font;
        }
    }
    const std::vector<char>& data = key.bold && !bold_.empty() ? bold_ : regular_;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, key.pixels) : nullptr;
    if (!font) return nullptr;
    if (key.italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    fonts_.push_back({key, font, frame});
    return font;
}

int TextRenderer::RunPixels(const RenderText& text, const TextRun& run, float layoutScale) const {
    float px = run.size ? static_cast<float>(*run.size) * layoutScale : text.fontSize;
    return std::clamp(static_cast<int>(std::lround(px)), 1, 1000);
}

void TextRenderer::Key(const RenderText& text, float layoutScale, int wrapWidth) {
    key_.clear();
    AppendInt(key_, wrapWidth);
    key_ += text.alignment;
    key_ += '|';
    for (const auto& run : text.runs) {
        AppendInt(key_, RunPixels(text, run, layoutScale));
        key_ += run.bold ? 'b' : '-';
        key_ += run.italic ? 'i' : '-';
        key_ += run.text;
        key_ += '\x1f';
    }
}

TextRenderer::Layout TextRenderer::Build(const RenderText& text, float layoutScale, int wrapWidth,
                                         uint64_t frame) {
    struct Item {
        int run;
        TTF_Font* font;
        std::string text;
        int x, width;
    };
    struct Line {
        std::vector<Item> items;
        int width = 0;
    };
    std::vector<Line> lines(1);
    std::vector<Item> pendingSpaces;  // placed only if a word follows on the same line
    int x = 0;
    bool wrapped = false;  // spaces right after an automatic break are dropped

    // Pieces of one run that follow each other on a line share a texture.
    auto add = [](std::vector<Item>& to, Item item) {
        if (!to.empty() && to.back().run == item.run) {
            to.back().text += item.text;
            to.back().width += item.width;
        } else {
            to.push_back(std::move(item));
        }
    };
    auto newLine = [&](bool automatic) {
        pendingSpaces.clear();
        lines.emplace_back();
        x = 0;
        wrapped = automatic;
    };
    auto placeWord = [&](int run, TTF_Font* font, std::string word, int w) {
        Line& line = lines.back();
        for (auto& s : pendingSpaces) add(line.items, std::move(s));
        pendingSpaces.clear();
        add(line.items, {run, font, std::move(word), x, w});
        x += w;
        line.width = x;
        wrapped = false;
    };

    for (int r = 0; r < static_cast<int>(text.runs.size()); ++r) {
        const TextRun& run = text.runs[static_cast<size_t>(r)];
        TTF_Font* font = Font({run.bold, run.italic, RunPixels(text, run, layoutScale)}, frame);
        if (!font) continue;
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest[0] == '\n') {
                newLine(false);
                rest.remove_prefix(1);
                continue;
            }
            bool space = rest[0] == ' ' || rest[0] == '\t';
            size_t n = space ? rest.find_first_not_of(" \t") : rest.find_first_of(" \t\n");
            n = std::min(n, rest.size());
            std::string token(rest.substr(0, n));
            rest.remove_prefix(n);
            int w = Width(font, token);
            if (space) {
                if (!(wrapped && lines.back().items.empty())) {
                    add(pendingSpaces, {r, font, token, x, w});
                    x += w;
                }
                continue;
            }
            if (x + w > wrapWidth && !lines.back().items.empty()) {
                newLine(true);
            }
            // A word wider than the box is broken where it stops fitting.
            while (w > wrapWidth - x && token.size() > 1) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(font, token.c_str(), std::max(wrapWidth - x, 0), &extent, &count);
                size_t bytes = Utf8Bytes(token, std::max(count, 1));
                if (bytes >= token.size()) break;
                std::string head = token.substr(0, bytes);
                int headWidth = Width(font, head);
                placeWord(r, font, std::move(head), headWidth);
                token.erase(0, bytes);
                w = Width(font, token);
                newLine(true);
            }
            placeWord(r, font, std::move(token), w);
        }
    }

    Layout layout;
    TTF_Font* base = Font({false, false, RunPixels(text, TextRun{}, layoutScale)}, frame);
    std::string_view align = text.alignment;
    int top = 0;
    for (const Line& line : lines) {
        int ascent = 0, descent = 0, skip = 0;
        for (const Item& it : line.items) {
            ascent = std::max(ascent, TTF_FontAscent(it.font));
            descent = std::max(descent, -TTF_FontDescent(it.font));
            skip = std::max(skip, TTF_FontLineSkip(it.font));
        }
        if (line.items.empty() && base) {
            ascent = TTF_FontAscent(base);
            descent = -TTF_FontDescent(base);
            skip = TTF_FontLineSkip(base);
        }
        int offset = 0;
        if (align.ends_with("Center")) offset = (wrapWidth - line.width) / 2;
        if (align.ends_with("Right")) offset = wrapWidth - line.width;
        for (const Item& it : line.items) {
            if (AllSpace(it.text)) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(it.font, it.text.c_str(), {255, 255, 255, 255});
            if (!s) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
            int w = s->w, h = s->h;
            SDL_FreeSurface(s);
            if (!t) continue;
            ++rasterised_;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            layout.pieces.push_back(
                {t, offset + it.x, top + ascent - TTF_FontAscent(it.font), w, h, it.run});
        }
        top += std::max(skip, ascent + descent);
    }
    layout.height = top;
    layout.lastUsed = frame;
    return layout;
}

void TextRenderer::Draw(const RenderText& text, Vec2 topLeft, float layoutScale, uint64_t frame) {
    if (regular_.empty() || text.runs.empty()) return;
    int wrapWidth = std::max(1, static_cast<int>(std::lround(text.box.Size().x)));
    Key(text, layoutScale, wrapWidth);
    auto it = layouts_.find(key_);
    if (it == layouts_.end()) {
        it = layouts_.emplace(key_, Build(text, layoutScale, wrapWidth, frame)).first;
    }
    Layout& layout = it->second;
    layout.lastUsed = frame;

    float boxHeight = text.box.Size().y;
    float dy = 0;
    if (text.alignment.starts_with("middle"))
        dy = (boxHeight - static_cast<float>(layout.height)) / 2;
    if (text.alignment.starts_with("lower")) dy = boxHeight - static_cast<float>(layout.height);
    for (const Piece& p : layout.pieces) {
        const TextRun& run = text.runs[static_cast<size_t>(p.run)];
        Color c = run.color ? *run.color : text.color;
        if (run.color) c.a *= text.color.a;
        SDL_SetTextureColorMod(p.texture, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(p.texture, Byte(c.a));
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
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        Free(it->second);
        it = layouts_.erase(it);
    }
    std::erase_if(fonts_, [&](const FontEntry& f) {
        if (frame - f.lastUsed <= kKeepFrames) return false;
        TTF_CloseFont(f.font);
        return true;
    });
}

}  // namespace owie
