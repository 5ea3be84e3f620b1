#pragma once
// The upgrades of the main screen's upgrade buttons. Stored as one byte.
#include <cstdint>

namespace rh {

enum class UpgradeType : uint8_t { BuyWagon = 0, MergeWagon = 1, AttackBonus = 2, GoldBonus = 3, None = 127 };

}  // namespace rh
