/*
 * Breaks styled runs of text into positioned pieces for a backend to draw, measuring through the
 * TextMetrics it is handed. Layout takes two passes: the first cuts the runs into words and spaces
 * and fills lines from left to right, the second gives each line its height, baseline and
 * alignment offset. Faces come from FaceOf in both the layout and its key, so the two agree on
 * rounded sizes. Vertical placement in the box and colour stay out of the layout; TextTopOffset
 * and RunColor work them out separately.
 */
#include "platform/backend/render/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace owie {
namespace {

// Bytes taken by the first `count` UTF-8 characters of `text`.
size_t Utf8Bytes(std::string_view text, int count) {
    // Continuation bytes look like 10xxxxxx, so each step takes a lead byte and the continuations
    // after it: for "éa" a count of 1 gives 2 bytes. A count past the end gives the whole size.
    size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
    }
    return i;
}

// How many whole characters of `text` fit in `room` pixels.
int CharactersThatFit(TextMetrics& metrics, const TextFace& face, std::string_view text, int room) {
    int fit = 0;
    for (int count = 1;; ++count) {
        size_t bytes = Utf8Bytes(text, count);
        if (metrics.Width(face, text.substr(0, bytes)) > room) break;
        fit = count;
        if (bytes >= text.size()) break;
    }
    return fit;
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

TextFace FaceOf(const RenderText& text, const TextRun& run, float layoutScale) {
    // A run's own size is scaled, while fontSize is used as it stands: size 20 at scale 1.5 gives
    // 30 pixels.
    float px = run.size ? static_cast<float>(*run.size) * layoutScale : text.fontSize;
    return {run.bold, run.italic, std::clamp(static_cast<int>(std::lround(px)), 1, 1000)};
}

void TextLayoutKey(const RenderText& text, float layoutScale, int wrapWidth, std::string& key) {
    key.clear();
    AppendInt(key, wrapWidth);
    key += text.alignment;
    key += '|';
    for (const auto& run : text.runs) {
        AppendInt(key, FaceOf(text, run, layoutScale).pixels);
        key += run.bold ? 'b' : '-';
        key += run.italic ? 'i' : '-';
        key += run.text;
        key += '\x1f';
    }
}

float TextTopOffset(const RenderText& text, int height) {
    // Negative when the lines are taller than the box: 120 pixels in a box of 100 start 10 above
    // its top for middle and 20 above for lower.
    float room = text.box.Size().y - static_cast<float>(height);
    if (text.alignment.starts_with("middle")) return room / 2;
    if (text.alignment.starts_with("lower")) return room;
    return 0;
}

Color RunColor(const RenderText& text, const TextRun& run) {
    if (!run.color) return text.color;
    Color c = *run.color;
    c.a *= text.color.a;
    return c;
}

TextLayout LayOutText(const RenderText& text, float layoutScale, int wrapWidth,
                      TextMetrics& metrics) {
    struct Item {
        int run;
        TextFace face;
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

    // Pieces of one run that follow each other on a line are drawn as one.
    auto add = [](std::vector<Item>& to, Item item) {
        // The merged item keeps the x of its first part, which holds because parts arrive in
        // order, each starting where the last one ended.
        if (!to.empty() && to.back().run == item.run) {
            to.back().text += item.text;
            to.back().width += item.width;
        } else {
            to.push_back(std::move(item));
        }
    };
    auto newLine = [&](bool automatic) {
        // Spaces still waiting are dropped, so they are neither drawn nor widen the line before
        // the break.
        pendingSpaces.clear();
        lines.emplace_back();
        x = 0;
        wrapped = automatic;
    };
    auto placeWord = [&](int run, const TextFace& face, std::string word, int w) {
        Line& line = lines.back();
        for (auto& s : pendingSpaces) add(line.items, std::move(s));
        pendingSpaces.clear();
        add(line.items, {run, face, std::move(word), x, w});
        x += w;
        // Set only when a word lands, so trailing spaces don't shift centred or right-aligned
        // lines.
        line.width = x;
        wrapped = false;
    };

    for (int r = 0; r < static_cast<int>(text.runs.size()); ++r) {
        const TextRun& run = text.runs[static_cast<size_t>(r)];
        TextFace face = FaceOf(text, run, layoutScale);
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest[0] == '\n') {
                newLine(false);
                rest.remove_prefix(1);
                continue;
            }
            bool space = rest[0] == ' ' || rest[0] == '\t';
            // Tokens end with their run, so a wrap may fall inside a word whose halves are styled
            // differently.
            size_t n = space ? rest.find_first_not_of(" \t") : rest.find_first_of(" \t\n");
            n = std::min(n, rest.size());
            std::string token(rest.substr(0, n));
            rest.remove_prefix(n);
            int w = token.empty() ? 0 : metrics.Width(face, token);
            if (space) {
                if (!(wrapped && lines.back().items.empty())) {
                    add(pendingSpaces, {r, face, token, x, w});
                    x += w;
                }
                continue;
            }
            // With a wrapWidth of 100 and 10-pixel characters, a 25-character word after other
            // text starts a new line and is then cut into 100, 100 and 50 pixels.
            if (x + w > wrapWidth && !lines.back().items.empty()) {
                newLine(true);
            }
            // A word wider than the box is broken where it stops fitting.
            while (w > wrapWidth - x && token.size() > 1) {
                int count = CharactersThatFit(metrics, face, token, std::max(wrapWidth - x, 0));
                size_t bytes = Utf8Bytes(token, std::max(count, 1));
                // A single multi-byte character can't be split, so it is placed even if too wide.
                if (bytes >= token.size()) break;
                std::string head = token.substr(0, bytes);
                int headWidth = metrics.Width(face, head);
                placeWord(r, face, std::move(head), headWidth);
                token.erase(0, bytes);
                w = metrics.Width(face, token);
                newLine(true);
            }
            placeWord(r, face, std::move(token), w);
        }
    }

    TextLayout layout;
    TextFace base = FaceOf(text, TextRun{}, layoutScale);
    std::string_view align = text.alignment;
    int top = 0;
    for (const Line& line : lines) {
        int ascent = 0, descent = 0, skip = 0;
        for (const Item& it : line.items) {
            ascent = std::max(ascent, metrics.Ascent(it.face));
            descent = std::max(descent, metrics.Descent(it.face));
            skip = std::max(skip, metrics.LineSkip(it.face));
        }
        // Blank lines, and empty text as a whole, still take the height of one line in the text's
        // own face.
        if (line.items.empty()) {
            ascent = metrics.Ascent(base);
            descent = metrics.Descent(base);
            skip = metrics.LineSkip(base);
        }
        int offset = 0;
        if (align.ends_with("Center")) offset = (wrapWidth - line.width) / 2;
        if (align.ends_with("Right")) offset = wrapWidth - line.width;
        for (const Item& it : line.items) {
            if (AllSpace(it.text)) continue;
            // Pieces of a line share one baseline: with ascents of 20 and 12, the smaller piece
            // starts 8 pixels lower.
            layout.pieces.push_back(
                {it.text, it.face, offset + it.x, top + ascent - metrics.Ascent(it.face), it.run});
        }
        top += std::max(skip, ascent + descent);
    }
    layout.height = top;
    return layout;
}

}  // namespace owie
