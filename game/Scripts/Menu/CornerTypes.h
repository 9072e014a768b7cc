#pragma once

namespace game {

// The grown-ups' corner, its labels, the bedtime picture and the coin jar, for scene data.
void RegisterCornerTypes();
void ResetCornerState();

}  // namespace game
