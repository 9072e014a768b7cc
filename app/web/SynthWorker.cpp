// The page's sound maker, run in a worker beside the page's frames: a recipe in, the clip's
// mono samples out, the same samples the desktop's build makes of it.
#include <emscripten.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"

namespace {
std::vector<float> samples;
int rate = 0;
std::string error;
}  // namespace

extern "C" {

// Renders the recipe (`length` bytes of JSON; `source` names it in messages). Returns the
// clip's frames, 0 when it cannot be made (owie_synth_error says why).
EMSCRIPTEN_KEEPALIVE int owie_synth_render(const char* source, const char* text, int length) {
    try {
        owie::Recipe recipe =
            owie::ParseRecipe(std::string_view(text, static_cast<size_t>(length)), source);
        samples = owie::Render(recipe);
        rate = recipe.sampleRate;
        return static_cast<int>(samples.size());
    } catch (const std::exception& e) {
        error = e.what();
        samples.clear();
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE const float* owie_synth_samples() {
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE int owie_synth_rate() {
    return rate;
}

EMSCRIPTEN_KEEPALIVE const char* owie_synth_error() {
    return error.c_str();
}
}
