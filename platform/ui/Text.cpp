/*
 * Turns a label's string into styled runs and checks its alignment name when scene data is
 * validated.
 */
#include "platform/ui/Text.h"

#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

#include <array>

namespace owie {

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text);
    // With rich text off, the whole string is one run and its tags show as typed; the run names no
    // colour or size of its own.
    return {TextRun{text, std::nullopt, std::nullopt, false, false}};
}

bool Text::IsAlignment(const std::string& name) {
    static const std::array<const char*, 9> names = {"upperLeft",  "upperCenter",  "upperRight",
                                                     "middleLeft", "middleCenter", "middleRight",
                                                     "lowerLeft",  "lowerCenter",  "lowerRight"};
    // The match is exact, so "UpperLeft" and an empty name both fail.
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

void Text::RegisterType(TypeRegistry& registry) {
    registry.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget)
        .Validate([](const Text& t, LoadContext& ctx) {
            if (!Text::IsAlignment(t.alignment)) {
                // Appended, not assigned as in ScrollView's checks: the path already in the
                // context is kept in front.
                ctx.fieldPath += ".alignment";
                ctx.Problem("'" + t.alignment + "' is not one of upperLeft ... lowerRight");
            }
        });
}

}  // namespace owie
