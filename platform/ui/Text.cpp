/*
 * Turns a label's text into styled runs and checks alignment names, which must match exactly.
 */
#include "platform/ui/Text.h"

#include <array>

namespace owie {

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text);
    // Tags stay visible as plain text here. Empty text still gives one run, whereas ParseRichText
    // gives none.
    return {TextRun{text, std::nullopt, std::nullopt, false, false}};
}

bool Text::IsAlignment(const std::string& name) {
    static const std::array<const char*, 9> names = {"upperLeft",  "upperCenter",  "upperRight",
                                                     "middleLeft", "middleCenter", "middleRight",
                                                     "lowerLeft",  "lowerCenter",  "lowerRight"};
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

}  // namespace owie
