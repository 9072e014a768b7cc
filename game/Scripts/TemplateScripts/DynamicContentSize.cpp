/*
 * Lays out the children of a scroll content in one line and sizes the content to hold them.
 * SetSizeAndChildern only starts the routine; the work happens at the end of the frame. The first
 * child sets the item length for all the others, which are stretched across the content's other
 * axis.
 */
#include "game/Scripts/TemplateScripts/DynamicContentSize.h"

#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

using owie::RectTransform;
using owie::Vec2;

void DynamicContentSize::SetSizeAndChildern() {
    StartRoutine(WaitAndDoWork());
}

owie::Routine DynamicContentSize::WaitAndDoWork() {
    co_await owie::EndOfFrame();
    owie::SceneObject& content = Object();
    auto* rect = content.GetComponent<RectTransform>();
    // An empty content keeps its size.
    if (content.ChildCount() == 0 || !rect) co_return;
    // Collapse the layout axis first so the first child's size is read on its own.
    Vec2 size = rect->Size();
    rect->SetSize(isVertical ? Vec2{size.x, 1} : Vec2{1, size.y});
    int n = content.ChildCount();
    owie::SceneObject* first = content.Child(0);
    first->SetLocalScale({1, 1, 1});
    auto* firstRect = first->GetComponent<RectTransform>();
    // Without a RectTransform on the first child the item length is 0, and only the spacing
    // counts.
    Vec2 firstSize = firstRect ? firstRect->Size() : Vec2{};
    itemSize = isVertical ? firstSize.y : firstSize.x;
    float across = isVertical ? rect->Size().x : rect->Size().y;
    float total = itemSpacing * static_cast<float>(n + 1) + itemSize * static_cast<float>(n);
    rect->SetSize(isVertical ? Vec2{across, total} : Vec2{total, across});
    // Centre of the first item, measured from the middle of the content. Three items of 100 with
    // spacing 10 give a total of 340, so the centres lie at 110, 0 and -110.
    float p = total * 0.5f - itemSpacing - itemSize * 0.5f;
    for (int i = 0; i < content.ChildCount(); ++i) {
        owie::SceneObject* child = content.Child(i);
        child->SetLocalScale({1, 1, 1});
        if (auto* r = child->GetComponent<RectTransform>()) {
            r->SetSize(isVertical ? Vec2{across, itemSize} : Vec2{itemSize, across});
        }
        child->SetLocalPosition(isVertical ? owie::Vec3{0, p, 0} : owie::Vec3{p, 0, 0});
        p -= itemSpacing + itemSize;
    }
}

void DynamicContentSize::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<DynamicContentSize>("DynamicContentSize")
        .Field("isVertical", &DynamicContentSize::isVertical)
        .Field("itemSpacing", &DynamicContentSize::itemSpacing)
        .Operation("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern);
}

}  // namespace game
