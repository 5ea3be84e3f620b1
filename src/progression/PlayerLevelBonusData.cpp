/*
 * Draws the bonuses offered at a level-up from a weighted table, or rebuilds an offer the player
 * has not yet claimed. FromSheet fills the rows; the two GetRandom methods then either draw
 * through DrawItems or pass the pending list of the player profile to RestoreItems. Both ways end
 * in FindItem for the value, so a restored offer shows the table's present values and not those
 * seen when it was drawn.
 */
#include "progression/PlayerLevelBonusData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/utils/WeightedRandomizer.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

namespace {

const char* TierName(BonusStatsTier tier) {
    return tier == BonusStatsTier::Normal ? "Normal" : "Special";
}

// The player's pending choice; empty when there is none (or no player profile).
std::vector<int> PendingChoice() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->LevelUpBonusWaitClaim) return {};
    return *player->LevelUpBonusWaitClaim;
}

}  // namespace

// The result points into items, so it is valid only until rows are added or removed.
const PlayerLevelBonusItem* PlayerLevelBonusData::FindItem(BonusStatsTier tier, BonusStatsType type) const {
    for (const PlayerLevelBonusItem& item : items) {
        if (item.tier == tier && item.type == type) return &item;
    }
    return nullptr;
}

LevelUpBonusPicks PlayerLevelBonusData::DrawItems(BonusStatsTier tier, int count) const {
    WeightedRandomizer<BonusStatsType> randomizer(4);
    for (const PlayerLevelBonusItem& item : items) {
        if (item.tier != tier) continue;
        // Single precision, truncated, as authored weights have always been read.
        const float weight = item.ratePercent * 100.0f;
        // Casting a float that an int cannot hold is undefined, hence the range test before the
        // cast. A rate of 2.5 gives the weight 250; a rate of 0.004 truncates to 0.
        int drawWeight = std::isfinite(weight) && std::fabs(weight) < 1e9f ? static_cast<int>(weight) : 0;
        // A non-finite weight has already become 0 above, so the second test is what gets it
        // reported.
        if (drawWeight < 0 || !std::isfinite(weight)) {
            Log::Errorf("PlayerLevelBonusData: {} {} has the weight {}; it is never drawn", TierName(tier),
                        EnumToString(item.type), item.ratePercent);
            drawWeight = 0;
        }
        randomizer.AddOrUpdateValue(item.type, drawWeight);
    }
    // Every pick is a different stat, so at most as many picks as stats that can be drawn.
    const int drawable =
        static_cast<int>(std::count_if(randomizer.ElementList().begin(), randomizer.ElementList().end(),
                                       [](const auto& entry) { return entry.Weight > 0; }));
    // The loop below repeats until it has count different stats. With one drawable stat and a
    // count of 2 it would never end, so count is lowered first.
    if (drawable < count) {
        Log::Errorf("PlayerLevelBonusData: {} {} bonus stats can be drawn, {} are needed; offering {}", drawable,
                    TierName(tier), count, drawable);
        count = drawable;
    }
    LevelUpBonusPicks picks;
    while (static_cast<int>(picks.size()) < count) {
        const BonusStatsType type = randomizer.GetRandom();
        const bool taken = std::any_of(picks.begin(), picks.end(), [&](const auto& p) { return p.first == type; });
        // Weights stay unchanged after a pick. With weights 300, 100 and 100 and the first stat
        // taken, its repeats are thrown away and the other two are equally likely.
        if (taken) continue;  // drawn again until it differs
        const PlayerLevelBonusItem* row = FindItem(tier, type);
        picks.emplace_back(type, row ? row->value : 0);
    }
    return picks;
}

LevelUpBonusPicks PlayerLevelBonusData::RestoreItems(BonusStatsTier tier, const std::vector<int>& pending) const {
    // The pending list holds the Normal picks first and the Special pick after them, so Normal
    // reads entries 0 and 1, Special entry 2.
    const size_t first = tier == BonusStatsTier::Normal ? 0 : NORMAL_PICKS;
    const size_t count = tier == BonusStatsTier::Normal ? NORMAL_PICKS : SPECIAL_PICKS;
    // No pending choice arrives here as an empty list and returns quietly, without the warning
    // below.
    if (pending.size() != static_cast<size_t>(NORMAL_PICKS + SPECIAL_PICKS)) return {};
    LevelUpBonusPicks picks;
    for (size_t i = first; i < first + count; ++i) {
        const auto type = static_cast<BonusStatsType>(pending[i]);
        // Numbers outside 0 to 255 never reach the lookup, so a value changed by the cast cannot
        // match some other stat's row.
        const PlayerLevelBonusItem* row = pending[i] >= 0 && pending[i] <= 255 ? FindItem(tier, type) : nullptr;
        if (!row) {
            Log::Warningf("PlayerLevelBonusData: the pending level-up choice names stat {}, which has no {} row",
                          pending[i], TierName(tier));
            // Drops the picks already restored as well, so the caller gets the tier complete or
            // not at all.
            return {};
        }
        picks.emplace_back(type, row->value);
    }
    return picks;
}

LevelUpBonusPicks PlayerLevelBonusData::GetRandomNormalItems(bool loadOldData) const {
    if (loadOldData) return RestoreItems(BonusStatsTier::Normal, PendingChoice());
    return DrawItems(BonusStatsTier::Normal, NORMAL_PICKS);
}

LevelUpBonusPicks PlayerLevelBonusData::GetRandomSpecialItems(bool loadOldData) const {
    if (loadOldData) return RestoreItems(BonusStatsTier::Special, PendingChoice());
    return DrawItems(BonusStatsTier::Special, SPECIAL_PICKS);
}

std::shared_ptr<PlayerLevelBonusData> PlayerLevelBonusData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<PlayerLevelBonusData>();
    const RawPlayerLevelBonusData sheet = LoadSheet<RawPlayerLevelBonusData>(sheetsFolder);
    int line = 1;
    for (const RawPlayerLevelBonus& row : sheet.rawPlayerLevelBonuss) {
        // Goes from 1 to 2 on the first row; the message subtracts 1, so data rows are reported
        // counting from 1.
        ++line;
        auto tier = EnumFromName<BonusStatsTier>(row.Type);
        auto type = EnumFromName<BonusStatsType>(row.Bonus);
        auto valueType = EnumFromName<StatsValueType>(row.ValueType);
        if (!tier || !type || !valueType) {
            Log::Errorf(
                "RawPlayerLevelBonusData row {}: tier \"{}\", stat \"{}\" or value type \"{}\" is unknown; "
                "skipped",
                line - 1, row.Type, row.Bonus, row.ValueType);
            continue;
        }
        data->items.push_back({*tier, *type, row.Value, *valueType, row.Rate});
    }
    return data;
}

}  // namespace rh
