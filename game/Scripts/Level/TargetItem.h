#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

// A spot on the hand that can take a picture chosen in a picker.
class TargetItem : public owie::Component {
public:
    owie::Ref<owie::Image> imageHolderForAnimatedSprite;
};

}  // namespace game
