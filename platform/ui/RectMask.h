#pragma once

#include "platform/core/Component.h"

namespace owie {

// Clips its children to its own rectangle: they are drawn and hit only inside it (a scroll
// view's viewport).
class RectMask final : public Component {};

}  // namespace owie
