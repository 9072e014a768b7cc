#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/OperationBinding.h"

namespace owie {

class TypeRegistry;

// A pressable UI element. It shrinks a little while pressed, and a release over it calls the
// bound operations. Inside a scroll view, a finger that moves more than a small distance
// scrolls instead, and the click is cancelled.
class Button final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    bool interactable = true;
    std::vector<OperationBinding> onClick;
    float pressedScale = 0.92f;

    bool IsInteractable() const;
    // Calls the bound operations as a click would.
    void Click();
    bool Pressed() const { return pressed_; }

    bool OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    // How far a press may move before it counts as a scroll: 7/160 inch.
    static float DragThresholdPixels();

private:
    void Unpress();
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace owie
