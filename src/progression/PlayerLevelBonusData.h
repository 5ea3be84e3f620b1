#pragma once
// The level-up bonus table: the bonuses a new player level offers, in two tiers, each row with its draw
// weight. A level-up offers two different Normal stats and one Special stat.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/EnumNames.h"
#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/StatsValueType.h"

namespace rh {

enum class BonusStatsTier : uint8_t { Normal = 0, Special = 1 };

template <>
struct EnumNames<BonusStatsTier> {
    static constexpr std::string_view typeName = "BonusStatsTier";
    static constexpr EnumEntry<BonusStatsTier> entries[] = {
        {"Normal", BonusStatsTier::Normal},
        {"Special", BonusStatsTier::Special},
    };
};

struct PlayerLevelBonusItem {
    BonusStatsTier tier = BonusStatsTier::Normal;
    BonusStatsType type = BonusStatsType::None;
    int value = 0;  // the percentage granted
    StatsValueType valueType = StatsValueType::Percent;
    float ratePercent = 0.0f;  // relative draw weight
};

// Drawn picks, stat and value, in pick order.
using LevelUpBonusPicks = std::vector<std::pair<BonusStatsType, int>>;

class PlayerLevelBonusData : public GameData {
public:
    // Normal picks per choice, and Special picks.
    static constexpr int NORMAL_PICKS = 2;
    static constexpr int SPECIAL_PICKS = 1;

    std::vector<PlayerLevelBonusItem> items;

    // Two different Normal stats drawn by weight (ratePercent x 100, truncated; a later row of a stat replaces
    // the weight of an earlier one), each valued by the first Normal row of its stat. A table with fewer than
    // two Normal stats of positive weight gives what it has (one pick or none), with an error.
    // With loadOldData the stats are the player's pending choice (entries 0 and 1), valued by this table; no
    // draw. A pending choice that is incomplete or names a stat without a row of its tier gives nothing.
    LevelUpBonusPicks GetRandomNormalItems(bool loadOldData) const;
    // One Special stat the same way; with loadOldData entry 2 of the pending choice.
    LevelUpBonusPicks GetRandomSpecialItems(bool loadOldData) const;

    // The same from a given pending list (the player's is read from PlayerProfile).
    LevelUpBonusPicks DrawItems(BonusStatsTier tier, int count) const;
    LevelUpBonusPicks RestoreItems(BonusStatsTier tier, const std::vector<int>& pending) const;

    // The first row of the stat in that tier, or none.
    const PlayerLevelBonusItem* FindItem(BonusStatsTier tier, BonusStatsType type) const;

    // The table from the RawPlayerLevelBonusData sheet of the folder. A row whose tier, stat or value type
    // cannot be read is skipped with an error naming it.
    static std::shared_ptr<PlayerLevelBonusData> FromSheet(const std::string& sheetsFolder);
};

}  // namespace rh
