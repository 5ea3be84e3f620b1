#pragma once
// One entry of a weighted random choice.
#include <cstdint>
#include <utility>

namespace rh {

template <class T>
struct WeightedChance {
    WeightedChance(T value, int weight) : Value(std::move(value)), Weight(weight) {}

    T Value;
    int Weight;
    // The running total of the weights up to and including this entry.
    float AdjustedWeight = 0.0f;
    // The same running total, exact at any size; the draw compares against this one, because a float stops
    // telling neighbouring totals apart above 2^24.
    int64_t adjustedWeightExact = 0;
};

}  // namespace rh
