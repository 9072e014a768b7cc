#include "platform/core/Random.h"

#include <chrono>
#include <random>

#include "platform/core/EngineContext.h"

namespace owie {
namespace {

// Seeded from the clock until the game seeds it.
struct Draws {
    std::mt19937_64 engine{
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

std::mt19937_64& Engine() {
    return EngineContext::Current().Service<Draws>().engine;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping, so the same seed draws the same numbers with any standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = Engine()();
    } while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(v % span));
}

float Random::Value() {
    // 24 random bits give every float step in [0, 1] its due share.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace owie
