/*
 * Turns pointer events into a click or hands them on to a scroll view. A press stores the object's
 * scale and shrinks it; a release restores it and runs the bound operations if the object under
 * the pointer is the button's own or one below it. Only OnPointerDown sets pressed_ and only
 * Unpress clears it, so drags and releases without a press do nothing.
 */
#include "platform/ui/Button.h"

#include "platform/core/PointerDispatch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace owie {

float Button::DragThresholdPixels() {
    // At 320 dpi this gives 14 pixels.
    return 7.0f * Screen::Dpi() / 160.0f;
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && UiGroup::Interactable(Object());
}

void Button::Click() {
    if (!IsInteractable()) return;
    // A bound call may destroy this button (a scene change); copy the list first.
    auto calls = onClick;
    for (const auto& call : calls) call.Invoke();
}

bool Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return false;
    pressed_ = true;
    restScale_ = Object().LocalScale();
    Object().SetLocalScale(restScale_ * pressedScale);
    return true;
}

void Button::OnPointerDrag(const PointerEvent& e) {
    if (!pressed_) return;
    if ((e.position - e.pressPosition).Length() <= DragThresholdPixels()) return;
    // The nearest enabled scroll view above takes the drag. Without one the button stays pressed,
    // so a long drag that ends over it still clicks.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) {
            // Cleared before the hand-over, so a release that still came here would not click.
            Unpress();
            PointerDispatch::Transfer(scroll, {e.pressPosition, e.pressPosition, {}});
            // The delta is the whole way from the press, so the distance spent reaching the
            // threshold is scrolled too.
            scroll->OnPointerDrag({e.position, e.pressPosition, e.position - e.pressPosition});
            return;
        }
    }
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    // Must come before Click, since a bound call may destroy the button.
    Unpress();
    SceneObject* under = PointerDispatch::HitAt(e.position);
    if (under && (under == &Object() || under->IsChildOf(&Object()))) Click();
}

void Button::OnDisable() {
    Unpress();
}

void Button::Unpress() {
    // Without this, disabling a button that was never pressed would overwrite its scale with the
    // initial restScale_.
    if (!pressed_) return;
    pressed_ = false;
    Object().SetLocalScale(restScale_);
}

void Button::RegisterType(TypeRegistry& registry) {
    registry.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedScale", &Button::pressedScale)
        .Validate([](const Button& b, LoadContext& ctx) {
            if (!b.Object().GetComponent<Image>() && !b.Object().GetComponent<Text>()) {
                ctx.Problem("a button needs an Image (or a Text) on its object to be pressed");
            }
        });
}

}  // namespace owie
