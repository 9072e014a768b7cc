/*
 * Adds the UI components to the shared type registry by calling their RegisterType functions in
 * turn.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollDragArea.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace owie {

void RegisterUiTypes() {
    // Held by reference so that the types land in the shared registry itself. A new UI component
    // needs its own call below, and its header above, before scene data can name it.
    auto& r = TypeRegistry::Get();
    RectTransform::RegisterType(r);
    Canvas::RegisterType(r);
    Image::RegisterType(r);
    Text::RegisterType(r);
    ParentalGate::RegisterType(r);
    Button::RegisterType(r);
    UiGroup::RegisterType(r);
    GridLayout::RegisterType(r);
    RectMask::RegisterType(r);
    ScrollView::RegisterType(r);
    ScrollDragArea::RegisterType(r);
}

}  // namespace owie
