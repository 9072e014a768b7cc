#pragma once

#include <cstdint>
#include <random>

namespace owie {

// The one random generator of the game: seeded from the clock, or by --seed for reproducible
// runs and tests.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed() { return seed_; }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
    static inline uint64_t seed_ = 0;
};

}  // namespace owie
