// owie-soundsynth: renders sound recipes (JSON) to 16-bit mono WAV files.
#include "platform/audio/wav/WavFile.h"
#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: owie-soundsynth RECIPE.json OUT.wav\n"
                 "       owie-soundsynth --dir RECIPE_FOLDER OUT_FOLDER\n");
}

// Returns false after printing why.
bool RenderOne(const std::string& recipePath, const std::string& outPath) {
    // An exception from loading or rendering ends here as a message and false, so in folder mode
    // one broken recipe doesn't stop the rest.
    try {
        const owie::Recipe recipe = owie::LoadRecipe(recipePath);
        const owie::WavFile wav = owie::RenderWav(recipe);
        std::string error;
        if (!wav.Save(outPath, &error)) {
            std::fprintf(stderr, "owie-soundsynth: %s\n", error.c_str());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "owie-soundsynth: %s\n", e.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--dir") {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<fs::path> recipes;
        // With an error code passed in, a folder that can't be opened gives an empty loop instead
        // of an exception, and the check below reports it.
        for (const auto& entry : fs::directory_iterator(args[1], ec)) {
            if (entry.path().extension() == ".json") recipes.push_back(entry.path());
        }
        if (ec) {
            std::fprintf(stderr, "owie-soundsynth: %s: %s\n", args[1].c_str(),
                         ec.message().c_str());
            return 1;
        }
        // Directory order is unspecified; sorting keeps the order of work and messages the same
        // from run to run.
        std::sort(recipes.begin(), recipes.end());
        bool ok = !recipes.empty();
        if (!ok) std::fprintf(stderr, "owie-soundsynth: no recipes in %s\n", args[1].c_str());
        for (const fs::path& recipe : recipes) {
            const fs::path out = fs::path(args[2]) / recipe.stem().concat(".wav");
            // RenderOne stands left of && so that it still runs after an earlier failure; one
            // failure is enough for exit code 1.
            ok = RenderOne(recipe.string(), out.string()) && ok;
        }
        return ok ? 0 : 1;
    }
    // A first argument starting with -- is not taken for a recipe, so --dir with one folder gets
    // the usage text and exit code 2.
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) {
        return RenderOne(args[0], args[1]) ? 0 : 1;
    }
    Usage();
    return 2;
}
