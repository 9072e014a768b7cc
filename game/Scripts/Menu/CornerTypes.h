#pragma once

namespace game {

// The grown-ups' corner, its labels and the bedtime picture, for scene data.
void RegisterCornerTypes();
void ResetCornerState();

}  // namespace game
