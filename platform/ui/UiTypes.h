#pragma once

namespace owie {

// Registers the UI component types for scene data.
void RegisterUiTypes();

}  // namespace owie
