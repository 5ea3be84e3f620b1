/*
 * Lists the kinds of player action a quest can count and gives each one a printable name through
 * an EnumNames specialisation. The enum and the table are kept in step by hand, so a new kind
 * needs an entry in both.
 */
#pragma once
// What a daily or chain quest counts.
#include "framework/utils/EnumNames.h"

namespace rh {

// Values 4 to 7 record the highest level won, while the Quantity kinds 11 to 14 add up wins; the
// two families are separate progress figures and are not interchangeable.
enum class QuestType {
    NullQuest = 0,
    KillZombies = 1,
    BuyWagon = 2,
    MergeWagon = 3,
    ClearStage = 4,
    ClearBossHunt = 5,
    ClearRescue = 6,
    ClearZombieCapture = 7,
    SummonBot = 8,
    SummonWeapon = 9,
    UpgradeTrain = 10,
    ClearLevelQuantity = 11,
    ClearBossHuntQuantity = 12,
    ClearRescueQuantity = 13,
    ClearZombieCaptureQuantity = 14,
    UpgradeAtk = 15,
    UpgradeGoldBonus = 16,
};

template <>
struct EnumNames<QuestType> {
    static constexpr std::string_view typeName = "QuestType";
    // Each row pairs a name with its enumerator, and an enumerator left out here would have no
    // name in the table.
    static constexpr EnumEntry<QuestType> entries[] = {
        {"NullQuest", QuestType::NullQuest},
        {"KillZombies", QuestType::KillZombies},
        {"BuyWagon", QuestType::BuyWagon},
        {"MergeWagon", QuestType::MergeWagon},
        {"ClearStage", QuestType::ClearStage},
        {"ClearBossHunt", QuestType::ClearBossHunt},
        {"ClearRescue", QuestType::ClearRescue},
        {"ClearZombieCapture", QuestType::ClearZombieCapture},
        {"SummonBot", QuestType::SummonBot},
        {"SummonWeapon", QuestType::SummonWeapon},
        {"UpgradeTrain", QuestType::UpgradeTrain},
        {"ClearLevelQuantity", QuestType::ClearLevelQuantity},
        {"ClearBossHuntQuantity", QuestType::ClearBossHuntQuantity},
        {"ClearRescueQuantity", QuestType::ClearRescueQuantity},
        {"ClearZombieCaptureQuantity", QuestType::ClearZombieCaptureQuantity},
        {"UpgradeAtk", QuestType::UpgradeAtk},
        {"UpgradeGoldBonus", QuestType::UpgradeGoldBonus},
    };
};

}  // namespace rh
