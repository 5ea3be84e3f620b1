#pragma once
// The raid reward pass table: the reward rows of every pass, the pass ids in rotation order and the in-app
// package of each pass's premium track.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct RaidRewardLevelData {
    int idPass = 0;
    int Level = 0;            // from 1
    int BossKillRequire = 0;  // kills needed to reach this level from the one below
    ItemType RewardType = ItemType::Gold;
    ItemTier Rarity = ItemTier::Common;
    int ItemSupId = 0;  // pet or weapon id for shard rewards
    int Quantity = 0;
    bool IsFree = false;
};

class RaidRewardPassData : public GameData {
public:
    std::vector<RaidRewardLevelData> LevelDatas;
    std::vector<int> listPassId;
    std::vector<std::string> listPackagePassId;

    // The rows of pass `passId` at `level`, free (or premium), in table order.
    std::vector<const RaidRewardLevelData*> LevelRows(int passId, int level, bool isFree) const;
    // The kills needed to go from `level` to the next level of pass `passId`: the requirement of the first row
    // of the next level, 0 when the pass has no such level.
    int KillCountToNextLevel(int passId, int level) const;
    bool HasLevel(int passId, int level) const;

    // The same for the running pass (the saved pass id).
    std::vector<const RaidRewardLevelData*> TryGetLevelDataFreeByLevel(int level) const;
    std::vector<const RaidRewardLevelData*> TryGetLevelDataPremiumByLevel(int level) const;
    int GetKillCountByLevel(int level) const;
    int GetDataCount() const { return static_cast<int>(LevelDatas.size()); }
    int GetNumberItem() const { return static_cast<int>(LevelDatas.size()); }

    // The rows from the sheet folder's "RewardPassDataData.csv"; the pass ids are those of the rows in order of
    // first appearance and `packageIds` names their premium packages in the same order (empty when missing).
    static std::shared_ptr<RaidRewardPassData> FromSheet(const std::string& sheetsFolder,
                                                         const std::vector<std::string>& packageIds = {});
};

}  // namespace rh
