#include "platform/ui/UiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace owie {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Validate([](const RectTransform& rt, LoadContext& ctx) {
            // Listed first, the layout places the object before its other components start.
            if (rt.Object().Components().front().get() != &rt)
                ctx.Problem("list RectTransform first on its object");
        });
    r.Add<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("filled", &Image::filled)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("raycastTarget", &Image::raycastTarget)
        .Validate([](const Image& img, LoadContext& ctx) {
            if (img.fillMethod < 0 || img.fillMethod > 2) {
                ctx.fieldPath += ".fillMethod";
                ctx.Problem("0 (horizontal), 1 (vertical) or 2 (radial)");
            }
        });
    r.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget)
        .Validate([](const Text& t, LoadContext& ctx) {
            if (!Text::IsAlignment(t.alignment)) {
                ctx.fieldPath += ".alignment";
                ctx.Problem("'" + t.alignment + "' is not one of upperLeft ... lowerRight");
            }
        });
    r.Add<ParentalGate>("ParentalGate")
        .Field("onWrongAnswer", &ParentalGate::onWrongAnswer)
        .Operation("Digit", &ParentalGate::Digit)
        .Operation("Close", &ParentalGate::Close);
    r.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedScale", &Button::pressedScale)
        .Validate([](const Button& b, LoadContext& ctx) {
            if (!b.Object().GetComponent<Image>() && !b.Object().GetComponent<Text>()) {
                ctx.Problem("a button needs an Image (or a Text) on its object to be pressed");
            }
        });
    r.Add<UiGroup>("UiGroup")
        .Field("alpha", &UiGroup::alpha)
        .Field("interactable", &UiGroup::interactable)
        .Field("blocksRaycasts", &UiGroup::blocksRaycasts);
    r.Add<GridLayout>("GridLayout")
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("startAxis", &GridLayout::startAxis)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount)
        .Validate([](const GridLayout& g, LoadContext& ctx) {
            if (!g.Object().GetComponent<RectTransform>())
                ctx.Problem("a grid needs a RectTransform on its object");
            if (g.constraint < 0 || g.constraint > 2) {
                ctx.fieldPath = "GridLayout.constraint";
                ctx.Problem("0 (flexible), 1 (fixed columns) or 2 (fixed rows)");
            }
            if (g.constraint != 0 && g.constraintCount < 1) {
                ctx.fieldPath = "GridLayout.constraintCount";
                ctx.Problem("a fixed count must be at least 1");
            }
        });
    r.Add<RectMask>("RectMask");
    r.Add<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("clamped", &ScrollView::clamped)
        .Validate([](const ScrollView& s, LoadContext& ctx) {
            if (!s.content) {
                ctx.fieldPath = "ScrollView.content";
                ctx.Problem("a scroll view needs its content");
            }
            if (!s.viewport) {
                ctx.fieldPath = "ScrollView.viewport";
                ctx.Problem("a scroll view needs its viewport");
            } else if (s.content && s.content->Object().Parent() != &s.viewport->Object()) {
                ctx.fieldPath = "ScrollView.content";
                ctx.Problem("the content must be a child of the viewport");
            }
        });
}

}  // namespace owie
