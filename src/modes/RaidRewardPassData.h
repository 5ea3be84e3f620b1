#pragma once
// The raid reward pass table: the reward rows of every pass, the pass ids in rotation order and the in-app
// package of each pass's premium track.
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
};

}  // namespace rh
