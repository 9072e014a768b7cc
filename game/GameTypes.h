#pragma once

namespace game {

// Registers every component type of the game for scene data.
void RegisterGameTypes();
// Resets every shared field of the game (tests start each case from here).
void ResetGameState();

}  // namespace game
