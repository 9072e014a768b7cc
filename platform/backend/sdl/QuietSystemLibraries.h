#pragma once

namespace owie {

// What the system's own sound and display libraries print on their own says nothing to a
// family, and the game says what matters in a line of its own: ALSA's eight lines about its
// configuration on every start without a sound card (even with --quiet), and Wayland's about
// a runtime folder when there is no display at all. Called before SDL starts its video or
// sound; later calls do nothing.
void QuietSystemLibraries();

}  // namespace owie
