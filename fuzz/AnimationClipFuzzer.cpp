// An animation clip file: read, and when it reads, every track sampled across its length.
#include <cstdint>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression makes the static's initialiser silence the log, once per process rather
    // than on every input.
    static bool quiet = (owie::Log::SetStderr(false), true);
    (void)quiet;
    std::vector<std::string> syntax;
    auto doc = owie::SceneLoader::Parse(std::string(reinterpret_cast<const char*>(data), size),
                                        "Fuzz.json", syntax);
    if (!doc) return 0;
    std::vector<owie::AnimationClip::Problem> problems;
    auto clip = owie::AnimationClip::Parse(*doc, problems);
    if (!clip) return 0;
    for (const auto& track : clip->tracks) {
        // Times run from -0.1 to 1.1 of the duration, so a 2 s clip is also sampled before its
        // start, at -0.2, and past its end, at 2.2.
        for (int i = -1; i <= 11; ++i) (void)track.Sample(clip->duration * static_cast<float>(i) / 10);
    }
    return 0;
}
