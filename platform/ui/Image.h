#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace owie {

enum class FillMethod { Horizontal, Vertical, Radial };

// A UI picture with a tint. A filled image shows the share `fillAmount` (0..1) of itself.
class Image final : public Component {
public:
    Sprite sprite;
    Color color;
    bool filled = false;
    int32_t fillMethod = 0;  // FillMethod: 0 horizontal, 1 vertical, 2 radial
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    void OnCreate() override { SetFillAmount(fillAmount_); }

private:
    friend void RegisterUiTypes();
    float fillAmount_ = 1;
};

}  // namespace owie
