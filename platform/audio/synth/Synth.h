#pragma once

#include "platform/audio/wav/WavFile.h"
#include "platform/audio/synth/Recipe.h"

#include <vector>

namespace owie {

// Renders a recipe to mono samples at the recipe's sample rate, normalised to its peak.
// The same recipe always gives the same samples. Throws RecipeError if it renders silence.
std::vector<float> Render(const Recipe& recipe);

WavFile RenderWav(const Recipe& recipe);

}  // namespace owie
