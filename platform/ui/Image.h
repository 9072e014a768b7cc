#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace owie {

class TypeRegistry;

enum class FillMethod { Horizontal, Vertical, Radial };

// A UI picture with a tint. A filled image shows the share `fillAmount` (0..1) of itself.
class Image final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Sprite sprite;
    Color color;
    bool filled = false;
    int32_t fillMethod = 0;  // FillMethod: 0 horizontal, 1 vertical, 2 radial
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    void OnCreate() override { SetFillAmount(fillAmount_); }

private:
    float fillAmount_ = 1;
};

}  // namespace owie
