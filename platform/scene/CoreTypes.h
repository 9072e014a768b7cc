#pragma once

namespace owie {

// Registers the component types of the core and scene services (Camera, TimedCall).
void RegisterCoreTypes();

}  // namespace owie
