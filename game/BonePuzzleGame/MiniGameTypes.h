#pragma once

namespace game {

// The two mini-games' component types (bone puzzle and wound stitching), with their scene-set
// fields, bound operations and scene checks.
void RegisterMiniGameTypes();
// Back to the start values of the mini-games' shared state.
void ResetMiniGameState();

}  // namespace game
