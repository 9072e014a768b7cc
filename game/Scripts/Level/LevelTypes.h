#pragma once

namespace game {

// The treatment scene's component types, with their scene-set fields, bound operations and
// scene checks.
void RegisterLevelTypes();
// Back to the start values of the treatment scene's shared state.
void ResetLevelState();

}  // namespace game
