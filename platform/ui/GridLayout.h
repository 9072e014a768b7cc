#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {

class TypeRegistry;

// Lays out the active children in cells from the top left, row by row (start axis 0) or
// column by column (1). The count of columns (constraint 1) or rows (constraint 2) may be
// fixed; otherwise as many cells fit across as the rectangle allows.
class GridLayout final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int32_t startAxis = 0;
    int32_t constraint = 0;
    int32_t constraintCount = 1;

    void Arrange();
};

}  // namespace owie
