#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace owie {

// One stretch of text with a single style.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<int> size;
    bool bold = false;
    bool italic = false;
};

// Splits text with the tags <color=name|#rrggbb[aa]>, <size=N>, <b> and <i> (each closed by its
// </...>) into styled runs. A tag that does not parse, or closes nothing, is shown as text.
std::vector<TextRun> ParseRichText(std::string_view text);
// The named colours that <color=...> accepts, and hex codes.
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace owie
