/*
 * Loads the offline reward table and answers two questions about a stage: which row sets its
 * rates, and which rarities its shards get. FromSheet sorts the rows by stage, and both lookups
 * rely on that order, reading the last row as the highest stage and capping larger stages to it. A
 * stage between two listed ones falls back to the lower.
 */
#include "liveops/idle/IdleRewardData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/utils/WeightedRandomizer.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

const IdleOffLineRewardSingleData* IdleRewardData::GetIdleRewardByStage(int stage) const {
    if (offlineRewardList.empty()) {
        Log::Error("IdleRewardData: the offline reward table has no rows");
        return nullptr;
    }
    const int lastStage = offlineRewardList.back().stage;
    if (stage > lastStage) stage = lastStage;
    // Runs from the end, so the last of several rows for a stage is found first. With rows for
    // stages 1, 1 and 3, stage 2 lies between the second and third rows and gets the second.
    for (size_t i = offlineRewardList.size(); i-- > 0;) {
        const IdleOffLineRewardSingleData& row = offlineRewardList[i];
        if (row.stage == stage) return &row;
        if (i > 0 && offlineRewardList[i - 1].stage < stage && stage < row.stage) return &offlineRewardList[i - 1];
    }
    Log::Errorf("IdleRewardData: no offline reward row covers stage {}", stage);
    return nullptr;
}

std::vector<ItemTier> IdleRewardData::GetRandomlyRarityInStage(int stage, int number) const {
    std::vector<ItemTier> result;
    if (offlineRewardList.empty() || number <= 0) return result;
    WeightedRandomizer<ItemTier> randomizer;
    const int lastStage = offlineRewardList.back().stage;
    if (stage > lastStage) stage = lastStage;
    // Puts the weights of one stage's rows into the shared randomizer and tells whether there were
    // any, which decides on the fallback.
    const auto addStage = [&](int s) {
        bool any = false;
        for (const IdleOffLineRewardSingleData& row : offlineRewardList) {
            if (row.stage != s) continue;
            randomizer.AddOrUpdateValue(row.rarity, row.rate);
            any = true;
        }
        return any;
    };
    if (!addStage(stage)) {
        int below = lastStage;
        bool found = false;
        for (const IdleOffLineRewardSingleData& row : offlineRewardList) {
            // Keeps the greatest stage under the wanted one: with rows for 1, 3 and 6, stage 5
            // moves below to 1 and then to 3. The found flag lets the first match replace the
            // starting value.
            if (row.stage < stage && (!found || row.stage > below)) {
                below = row.stage;
                found = true;
            }
        }
        addStage(below);
    }
    result.reserve(static_cast<size_t>(number));
    for (int i = 0; i < number; ++i)
        result.push_back(randomizer.GetRandom());
    return result;
}

std::shared_ptr<IdleRewardData> IdleRewardData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<IdleRewardData>();
    const RawIdleOfflineRewardData sheet = LoadSheet<RawIdleOfflineRewardData>(sheetsFolder);
    for (const RawIdleOfflineReward& raw : sheet.rawIdleOfflineRewards) {
        if (raw.Stage < 1) {
            Log::Errorf("IdleRewardData: a row for stage {} is dropped; stages start at 1", raw.Stage);
            continue;
        }
        IdleOffLineRewardSingleData row;
        row.stage = raw.Stage;
        row.enemyPerMin = raw.EnemyGoldPerMin;
        row.diamondPerMin = raw.DiamondPerMin;
        row.itemDropInterval = raw.ItemDropInterval;
        row.rarity = raw.Rarity;
        row.rate = raw.Rate;
        row.maxTimeOffline = raw.MaxIdleTime;
        data->offlineRewardList.push_back(row);
    }
    // The sort must be stable because GetIdleRewardByStage takes the last row of a stage;
    // reordering equal stages would change which row sets the rates.
    std::stable_sort(data->offlineRewardList.begin(), data->offlineRewardList.end(),
                     [](const auto& a, const auto& b) { return a.stage < b.stage; });
    if (!data->offlineRewardList.empty() && data->offlineRewardList.front().stage != 1)
        Log::Errorf("IdleRewardData: the first offline reward row is for stage {}; the stages below have none",
                    data->offlineRewardList.front().stage);
    return data;
}

}  // namespace rh
