/*
 * Builds the raid pass table from its sheet and answers reward and kill queries by scanning the
 * rows. FromSheet fills LevelDatas in sheet order and derives two parallel lists from it: entry i
 * of the pass ids belongs to entry i of the packages. The queries without a pass id fetch the
 * running id from RaidRewardProfile at call time, so their answers follow that profile.
 */
#include "modes/RaidRewardPassData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "modes/RaidRewardProfile.h"
#include "shell/GameManager.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

namespace {

int RunningPassId() {
    // A missing profile reads like one with no running pass: unless a row carries -1, the lookups
    // then give empty lists and 0 kills.
    const RaidRewardProfile* profile = GameManager::Profile<RaidRewardProfile>();
    return profile ? profile->idCrDataPass : -1;
}

}  // namespace

// The pointers lead into LevelDatas, so adding or removing rows can leave them dangling.
std::vector<const RaidRewardLevelData*> RaidRewardPassData::LevelRows(int passId, int level, bool isFree) const {
    std::vector<const RaidRewardLevelData*> rows;
    for (const RaidRewardLevelData& row : LevelDatas) {
        if (row.idPass == passId && row.Level == level && row.IsFree == isFree) rows.push_back(&row);
    }
    return rows;
}

int RaidRewardPassData::KillCountToNextLevel(int passId, int level) const {
    for (const RaidRewardLevelData& row : LevelDatas) {
        // Free and premium rows are not told apart: from level 4, the first level 5 row in table
        // order decides.
        if (row.idPass == passId && row.Level == level + 1) return row.BossKillRequire;
    }
    return 0;
}

bool RaidRewardPassData::HasLevel(int passId, int level) const {
    return std::any_of(LevelDatas.begin(), LevelDatas.end(),
                       [&](const RaidRewardLevelData& row) { return row.idPass == passId && row.Level == level; });
}

std::vector<const RaidRewardLevelData*> RaidRewardPassData::TryGetLevelDataFreeByLevel(int level) const {
    return LevelRows(RunningPassId(), level, true);
}

std::vector<const RaidRewardLevelData*> RaidRewardPassData::TryGetLevelDataPremiumByLevel(int level) const {
    return LevelRows(RunningPassId(), level, false);
}

int RaidRewardPassData::GetKillCountByLevel(int level) const {
    return KillCountToNextLevel(RunningPassId(), level);
}

std::shared_ptr<RaidRewardPassData> RaidRewardPassData::FromSheet(const std::string& sheetsFolder,
                                                                  const std::vector<std::string>& packageIds) {
    auto data = std::make_shared<RaidRewardPassData>();
    for (const RewardPassData& raw : LoadSheet<RewardPassDataData>(sheetsFolder).rewardPassDatas) {
        RaidRewardLevelData row;
        row.idPass = raw.PassId;
        row.Level = raw.PassLevel;
        row.BossKillRequire = raw.BossKill;
        row.RewardType = raw.Reward;
        row.Rarity = raw.Rarity;
        row.ItemSupId = raw.ItemSupId;
        row.Quantity = raw.RewardQty;
        row.IsFree = raw.IsFree != 0;
        // The row is kept despite the warning, so LevelDatas still has one entry per sheet row.
        if (row.Level < 1) Log::Warningf("Raid pass {}: a row of level {} is never reached", row.idPass, row.Level);
        data->LevelDatas.push_back(row);
        if (std::find(data->listPassId.begin(), data->listPassId.end(), row.idPass) == data->listPassId.end())
            data->listPassId.push_back(row.idPass);
    }
    // Fits the packages to the passes: ids 3, 3, 5 with the one package "a" give passes 3, 5 and
    // packages "a", "".
    for (size_t i = 0; i < data->listPassId.size(); ++i) {
        if (i < packageIds.size()) {
            data->listPackagePassId.push_back(packageIds[i]);
        } else {
            Log::Warningf("Raid pass {}: no premium package is named for it", data->listPassId[i]);
            data->listPackagePassId.emplace_back();
        }
    }
    return data;
}

}  // namespace rh
