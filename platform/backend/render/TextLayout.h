#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/render/RenderList.h"

namespace owie {

// One face at one size.
struct TextFace {
    bool bold = false, italic = false;
    int pixels = 0;
    friend bool operator==(const TextFace&, const TextFace&) = default;
};

// What laying out needs to know of the fonts; each backend answers from its own font engine.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int Width(const TextFace& face, std::string_view text) = 0;
    // Above and below the baseline, both positive, and the distance between baselines.
    virtual int Ascent(const TextFace& face) = 0;
    virtual int Descent(const TextFace& face) = 0;
    virtual int LineSkip(const TextFace& face) = 0;
};

// A piece of one run on one line, to be drawn with its top-left corner at (x, y) from the box's
// top-left (y down).
struct TextPiece {
    std::string text;
    TextFace face;
    int x, y;
    int run;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    int height = 0;
};

// Words wrap at `wrapWidth` pixels, a word wider than the box breaks where it stops fitting,
// lines keep the box's alignment, and spaces at a wrap are dropped. `layoutScale` turns the
// <size=N> of runs (layout units) into pixels.
TextLayout LayOutText(const RenderText& text, float layoutScale, int wrapWidth,
                      TextMetrics& metrics);
// The face a run is drawn with.
TextFace FaceOf(const RenderText& text, const TextRun& run, float layoutScale);
// How far below the box's top its laid-out lines, `height` pixels of them, start: the upper,
// middle or lower part of the alignment.
float TextTopOffset(const RenderText& text, int height);
// The colour a run is drawn in: its own, with the text's alpha over it, or else the text's.
Color RunColor(const RenderText& text, const TextRun& run);
// A key that changes whenever the layout would (words, sizes, styles, box width).
void TextLayoutKey(const RenderText& text, float layoutScale, int wrapWidth, std::string& key);

}  // namespace owie
