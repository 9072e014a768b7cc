#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ScrollView.h"

namespace owie {

class TypeRegistry;

// Takes presses and drags anywhere on its own rectangle for a scroll view elsewhere: a strip as
// wide as the screen under a carousel whose view is one card wide, so a finger may start a
// drag beside the middle card, between cards or at the screen's edge. Needs something on its
// object that takes hits (an Image, clear if need be).
class ScrollDragArea final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    Ref<ScrollView> scrollView;

    bool OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace owie
