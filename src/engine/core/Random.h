#pragma once
// The one seedable random source of the game. Every draw of the game comes from here, so a run with the
// same seed, clock and inputs is the same run. The distributions are our own so results do not depend on
// the standard library's implementation.
#include <cstdint>

namespace rh {

class Random {
public:
    // Re-seeds the global generator.
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t NextU64();

private:
    static uint64_t state_[4];
    static uint64_t seed_;
};

}  // namespace rh
