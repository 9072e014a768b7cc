#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {

class TypeRegistry;

// The root of a UI tree. It fills the camera's view, so its rectangle holds the reference area
// (720 x 1280 layout units) whole and centred, and extends it to the screen's shape: wider on a
// wide screen, taller on a tall one. One world unit is 128 layout units.
class Canvas final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    float referenceHeight = 1280;
    float referenceWidth = 720;
    int32_t sortingOrder = 0;

    Rect LocalRect() const;
    float LayoutUnitsPerWorldUnit() const;
    // Follows the camera and the screen's shape.
    void Fit();
    void OnCreate() override { Fit(); }
};

}  // namespace owie
