#pragma once
// The countdown boosters. `None` stands for no booster. Stored as one byte.
#include <cstdint>

namespace rh {

enum class BoosterType : uint8_t { BonusAttack = 0, BonusGold = 1, None = 127 };

}  // namespace rh
