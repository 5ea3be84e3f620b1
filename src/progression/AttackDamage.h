#pragma once
// Damage after the player's Attack bonus, for the figures the equipment shows (pet damage per second, the
// head skill's description). The bonus model installs its own calculation; until then a damage is shown
// as it is (an Attack total of 100 percent).
#include <functional>

#include "engine/core/BigInteger.h"

namespace rh {

class AttackDamage {
public:
    static inline std::function<BigInteger(const BigInteger& damage)> calculate;

    static BigInteger Calculate(const BigInteger& damage) { return calculate ? calculate(damage) : damage; }
    static void Reset() { calculate = nullptr; }
};

}  // namespace rh
