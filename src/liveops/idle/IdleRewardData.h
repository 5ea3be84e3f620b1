#pragma once
// The offline reward table: per stage, the zombies counted per idle minute, the diamonds per minute, the
// minutes per shard drop, the weight of one rarity in the shard draw and the cap of counted minutes. Several
// rows may share a stage (one per rarity); a stage without rows of its own takes the rows of the stage below.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/ItemTier.h"

namespace rh {

struct IdleOffLineRewardSingleData {
    int stage = 0;
    int enemyPerMin = 0;
    float diamondPerMin = 0;
    int itemDropInterval = 0;
    ItemTier rarity = ItemTier::Common;
    int rate = 0;
    int maxTimeOffline = 0;
};

class IdleRewardData : public GameData {
public:
    // Authored and read by nothing.
    int enemyPerMinute = 0;
    int maxTimeOffline = 0;
    float speedEarnRewardOffline = 0;
    // By stage, ascending; the first row must cover stage 1.
    std::vector<IdleOffLineRewardSingleData> offlineRewardList;

    // The row for a stage: above the last row's stage, the last stage; otherwise the last row of exactly that
    // stage, or the row of the nearest stage below it. Null (logged) when no row covers the stage.
    const IdleOffLineRewardSingleData* GetIdleRewardByStage(int stage) const;
    // `number` rarities drawn independently by the weights of the stage's rows (the nearest stage below when
    // the stage has none), in draw order.
    std::vector<ItemTier> GetRandomlyRarityInStage(int stage, int number) const;

    // From RawIdleOfflineRewardData: rows with a stage below 1 are dropped (logged); the rest are put in stage
    // order, keeping the authored order within a stage.
    static std::shared_ptr<IdleRewardData> FromSheet(const std::string& sheetsFolder);
};

}  // namespace rh
