#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace owie {

class TypeRegistry;

enum class FillMethod { Horizontal, Vertical, Radial };

// A UI picture with a tint. A filled image shows the share `fillAmount` (0..1) of itself. A
// tiled image repeats its picture at `tileSize` (layout units) over its rectangle, one tile's
// corner on its pivot, so a wall or a floor goes on to any edge without being stretched.
class Image final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Sprite sprite;
    Color color;
    bool filled = false;
    int32_t fillMethod = 0;  // FillMethod: 0 horizontal, 1 vertical, 2 radial
    bool tiled = false;
    Vec2 tileSize{0, 0};
    bool raycastTarget = true;

    // Tiles beyond this many are not drawn: a tile too small for its rectangle is a scene error.
    static constexpr int kMostTiles = 256;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    void OnCreate() override { SetFillAmount(fillAmount_); }

private:
    float fillAmount_ = 1;
};

}  // namespace owie
