#pragma once

#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// Lays the children of a scroll content out in one column (or row), all of the first child's
// size, evenly spaced with the same gap at both ends, and sizes the content to hold them.
class DynamicContentSize : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    bool isVertical = true;
    float itemSpacing = 10;
    float itemSize = 0;

    // Bound in scene data; the layout runs at the end of this frame.
    void SetSizeAndChildern();

private:
    owie::Routine WaitAndDoWork();
};

}  // namespace game
