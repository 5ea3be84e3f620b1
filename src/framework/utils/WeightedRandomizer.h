#pragma once
// Random choice by integer weights: each entry with a positive weight is chosen with probability
// weight / total weight, an entry of weight 0 never. Draws come from the game's one random source.
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/WeightedChance.h"

namespace rh {

template <class T>
class WeightedRandomizer {
public:
    // `maxValue` is the initial capacity. A non-zero seed re-seeds the game's random source at once, so every
    // later draw of the whole game follows from it; 0 leaves the source alone.
    explicit WeightedRandomizer(int maxValue = 0, int _seed = 0) {
        if (maxValue > 0) elementList.reserve(static_cast<size_t>(maxValue));
        if (_seed != 0) Random::InitState(static_cast<uint64_t>(static_cast<int64_t>(_seed)));
    }

    // Replaces the weight of the entry with an equal value, keeping its place, or appends a new entry.
    void AddOrUpdateValue(T value, int weight) {
        bool found = false;
        for (auto& entry : elementList) {
            if (entry.Value == value) {
                entry.Weight = weight;
                found = true;
                break;
            }
        }
        if (!found) elementList.emplace_back(std::move(value), weight);
        AdjustWeight();
    }

    // Recomputes the running totals and the total weight.
    void AdjustWeight() {
        int64_t total = 0;
        for (auto& entry : elementList) {
            total += entry.Weight;
            entry.adjustedWeightExact = total;
            entry.AdjustedWeight = static_cast<float>(total);
        }
        if (total > INT_MAX || total < INT_MIN) {
            Log::Errorf("Total weight {} does not fit a draw; clamped", total);
            total = total > INT_MAX ? INT_MAX : INT_MIN;
        }
        totalWeight = static_cast<int>(total);
    }

    // One draw r in 0 .. totalWeight - 1 from the game's random source (0 when the total is not positive),
    // then the entry for that draw.
    T GetRandom() const { return GetValueForDraw(Random::Range(0, totalWeight)); }

    // The value of the first entry whose running total exceeds `draw`; the default value (0, the first
    // enumeration value, none) when there is none, as for an empty list or all weights 0.
    T GetValueForDraw(int draw) const {
        for (const auto& entry : elementList) {
            if (entry.adjustedWeightExact > draw) return entry.Value;
        }
        return T{};
    }

    // The first entry with an equal value, or none. Valid until the list changes.
    const WeightedChance<T>* TryGetValue(const T& value) const {
        for (const auto& entry : elementList) {
            if (entry.Value == value) return &entry;
        }
        return nullptr;
    }

    // Empties the list; the total weight stays until the next AdjustWeight.
    void ClearElementList() { elementList.clear(); }

    const std::vector<WeightedChance<T>>& ElementList() const { return elementList; }
    int TotalWeight() const { return totalWeight; }

private:
    std::vector<WeightedChance<T>> elementList;
    int totalWeight = 0;
};

}  // namespace rh
