#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// A spot on the hand that can take a picture chosen in a picker.
class TargetItem : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<owie::Image> imageHolderForAnimatedSprite;
};

}  // namespace game
