#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RichText.h"

namespace owie {

class TypeRegistry;

// A text label. Rich-text tags in `text` style parts of it (see ParseRichText).
class Text final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    std::string text;
    Color color{0.2f, 0.13f, 0.1f, 1};
    int32_t fontSize = 40;
    // "upperLeft" ... "lowerRight", as in a 3 x 3 grid; "middleCenter" is the middle.
    std::string alignment = "middleCenter";
    bool richText = true;
    bool raycastTarget = false;

    std::vector<TextRun> Runs() const;
    static bool IsAlignment(const std::string& name);
};

}  // namespace owie
