/*
 * Numbers the bonus sources so that each value doubles as a slot index in BonusStatCalculator, and
 * pairs each with its text name.
 */
#pragma once
// The sources of bonus stats that the bonus calculator combines. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

// The values run from 0 without gaps because BonusStatCalculator casts them straight to an index
// into its SOURCE_COUNT slots; a value of 10 or more is refused there.
enum class BonusFeatureType : uint8_t {
    InBattleUpgrade = 0,
    PlayerLevelUp = 1,
    Booster = 2,
    Pet = 3,
    Weapon = 4,
    TrainHead = 5,
    TrainHeadBonus = 6,
    ZombieLabBonus = 7,
    TrainCore = 8,
    ChipSocket = 9,
};

template <>
struct EnumNames<BonusFeatureType> {
    static constexpr std::string_view typeName = "BonusFeatureType";
    // A new source needs its own row here.
    static constexpr EnumEntry<BonusFeatureType> entries[] = {
        {"InBattleUpgrade", BonusFeatureType::InBattleUpgrade},
        {"PlayerLevelUp", BonusFeatureType::PlayerLevelUp},
        {"Booster", BonusFeatureType::Booster},
        {"Pet", BonusFeatureType::Pet},
        {"Weapon", BonusFeatureType::Weapon},
        {"TrainHead", BonusFeatureType::TrainHead},
        {"TrainHeadBonus", BonusFeatureType::TrainHeadBonus},
        {"ZombieLabBonus", BonusFeatureType::ZombieLabBonus},
        {"TrainCore", BonusFeatureType::TrainCore},
        {"ChipSocket", BonusFeatureType::ChipSocket},
    };
};

}  // namespace rh
