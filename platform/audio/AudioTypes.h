#pragma once

namespace owie {

// Registers AudioSource for scene data.
void RegisterAudioTypes();

}  // namespace owie
