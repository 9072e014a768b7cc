/*
 * Passes presses on one object to a scroll view elsewhere. A press is taken if that view is active
 * and accepts it; the drags and the release then go to the same view.
 */
#include "platform/ui/ScrollDragArea.h"

#include "platform/core/SceneObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace owie {

bool ScrollDragArea::OnPointerDown(const PointerEvent& e) {
    ScrollView* scroll = scrollView.Get();
    return scroll && scroll->IsActiveAndEnabled() && scroll->OnPointerDown(e);
}

void ScrollDragArea::OnPointerDrag(const PointerEvent& e) {
    // No active check is needed here: a view disabled in mid-drag clears its dragging flag and so
    // ignores further moves.
    if (ScrollView* scroll = scrollView.Get()) scroll->OnPointerDrag(e);
}

void ScrollDragArea::OnPointerUp(const PointerEvent& e) {
    if (ScrollView* scroll = scrollView.Get()) scroll->OnPointerUp(e);
}

void ScrollDragArea::RegisterType(TypeRegistry& registry) {
    registry.Add<ScrollDragArea>("ScrollDragArea")
        .Field("scrollView", &ScrollDragArea::scrollView)
        .Validate([](const ScrollDragArea& area, LoadContext& ctx) {
            // An unset reference is reported at load because at run time the handlers just do
            // nothing.
            if (!area.scrollView) {
                ctx.fieldPath = "ScrollDragArea.scrollView";
                ctx.Problem("a drag area needs the scroll view it drags");
            }
            if (!area.Object().GetComponent<Image>() && !area.Object().GetComponent<Text>())
                ctx.Problem("a drag area needs an Image (or a Text) on its object to be pressed");
        });
}

}  // namespace owie
