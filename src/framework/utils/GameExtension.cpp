/*
 * Maps enumeration values to their counterparts in other enumerations through switches, finds
 * display names, and tests sides with a 2D cross product. No state is kept between calls. Each
 * conversion has a fallback, so an unmatched value still yields a defined result: None, All,
 * Consumable or an empty string. Stat names come from one table, while mode titles are looked up
 * directly in Localization.
 */
#include "framework/utils/GameExtension.h"

#include "engine/platform/Localization.h"

namespace rh {

UpgradeType GameExtension::ToUpgradeType(BonusStatsType type) {
    switch (type) {
        case BonusStatsType::Attack:
            return UpgradeType::AttackBonus;
        case BonusStatsType::GoldBonus:
            return UpgradeType::GoldBonus;
        default:
            return UpgradeType::None;
    }
}

BoosterType GameExtension::ToBoosterType(BonusStatsType type) {
    switch (type) {
        case BonusStatsType::Attack:
            return BoosterType::BonusAttack;
        case BonusStatsType::GoldBonus:
            return BoosterType::BonusGold;
        default:
            return BoosterType::None;
    }
}

IapProductType GameExtension::ToIapProductType(PackageType type) {
    switch (type) {
        case PackageType::NonConsumable:
            return IapProductType::NonConsumable;
        case PackageType::Subscription:
            return IapProductType::Subscription;
        // Any value other than the two above ends up here, so a newly added package type becomes
        // Consumable until it gets its own case.
        default:
            return IapProductType::Consumable;
    }
}

RarityFilter GameExtension::ToRarityFilter(ItemTier tier) {
    switch (tier) {
        case ItemTier::Common:
            return RarityFilter::Common;
        case ItemTier::Uncommon:
            return RarityFilter::Uncommon;
        case ItemTier::Rare:
            return RarityFilter::Rare;
        case ItemTier::Epic:
            return RarityFilter::Epic;
        case ItemTier::Legendary:
            return RarityFilter::Legendary;
        default:
            return RarityFilter::All;
    }
}

ChipFilter GameExtension::ToChipFilter(ChipType type) {
    switch (type) {
        case ChipType::Red:
            return ChipFilter::Red;
        case ChipType::Yellow:
            return ChipFilter::Yellow;
        case ChipType::Green:
            return ChipFilter::Green;
        case ChipType::Purple:
            return ChipFilter::Purple;
        default:
            return ChipFilter::All;
    }
}

namespace {
// One row per stat: wordId is the key passed to Localization, shortName is the fixed text returned
// without it.
struct StatName {
    BonusStatsType type;
    const char* wordId;
    const char* shortName;
};

constexpr StatName STAT_NAMES[] = {
    {BonusStatsType::Attack, "Text_Attack", "Atk"},
    {BonusStatsType::CriticalRate, "Text_CriticalRate", "Crit Rate"},
    {BonusStatsType::CriticalDmg, "Text_CriticalDamage", "Crit Dmg"},
    {BonusStatsType::GoldBonus, "Text_Gold", "Gold"},
    {BonusStatsType::DNABonus, "Text_DNABonus", "DNA Bonus"},
    {BonusStatsType::EnergyRechargeSpd, "Text_EnergyRechargeSpd", "Energy Recharge"},
    {BonusStatsType::DmgAgainstBoss, "Text_BossDmg", "Boss Dmg"},
    {BonusStatsType::IdleRewardBonus, "Text_IdleRewardBonus", "Idle Reward"},
    {BonusStatsType::PetDmg, "Text_BotDamage", "Pet Dmg"},
};
}  // namespace

std::string GameExtension::ToName(BonusStatsType statType, bool isLocalized) {
    for (const StatName& name : STAT_NAMES) {
        // The first row with the type wins, so a stat should appear only once in the table.
        // Localization is consulted only when isLocalized is true; Attack otherwise gives "Atk".
        if (name.type == statType) return isLocalized ? Localization::Get(name.wordId) : std::string(name.shortName);
    }
    // A stat without a row gets an empty name, and nothing is logged.
    return {};
}

std::string GameExtension::ToName(GameMode mode) {
    switch (mode) {
        case GameMode::BossHunt:
            return Localization::Get("BossHunt_Title");
        case GameMode::RescueCitizen:
            return Localization::Get("Stage_Goal_RescueCitizen");
        case GameMode::Expedition:
            return Localization::Get("Expedition");
        default:
            return {};
    }
}

bool GameExtension::IsLeft(Vector3 position, Vector3 forward, Vector3 point) {
    // Only the sign matters, so forward need not be normalised, and height (y) is ignored. At the
    // origin facing (0, 0, 1), the point (-1, 0, 0) gives 1 * -1 - 0 * 0 = -1, which is left. A
    // point straight ahead or behind gives 0 and counts as not left.
    return forward.z * (point.x - position.x) - forward.x * (point.z - position.z) < 0.0f;
}

}  // namespace rh
