#pragma once

namespace game {

// The patient choice and its rewards: the carousel, the locks and their countdowns, and the
// daily rewards, with their scene-set fields and bound operations.
void RegisterSelectionTypes();
// Back to the start values of their shared state.
void ResetSelectionState();

}  // namespace game
