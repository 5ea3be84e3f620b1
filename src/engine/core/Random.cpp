/*
 * Produces random numbers from one static 256-bit state, which each draw advances. InitState
 * expands a single seed into the four state words. The integer and float draws all pass through
 * NextU64, so the order of calls is part of the result.
 */
#include "engine/core/Random.h"

namespace rh {

// xoshiro256** seeded through splitmix64.
uint64_t Random::state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
uint64_t Random::seed_ = 0;

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    // SplitMix advances its argument, so a copy is used and seed_ keeps the caller's value.
    uint64_t x = seed;
    for (auto& s : state_) s = SplitMix(x);
}

uint64_t Random::Seed() { return seed_; }

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the difference of two ints can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    // For a span of 10 the limit ends in 610, so the top six raw values are drawn again.
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over [0, 2^24], inclusive of both ends.
    uint64_t r = NextU64() % ((1ull << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1ull << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace rh
