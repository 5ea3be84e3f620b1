/*
 * Implements the level bookkeeping on top of two sources: the mode's own table, read afresh
 * through Data(), and one counter in the shared key profile, reached through savedLevel_. The
 * saved counter is the highest unlocked level, while currentLevel is the one being played and may
 * be lower. Whenever this code moves currentLevel it calls SetStageData next, so that stageData
 * follows the level.
 */
#include "modes/common/TableLevelMode.h"

#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

template <class Table>
const Table* TableLevelMode<Table>::Data() {
    return GameManager::Data<Table>();
}

template <class Table>
bool TableLevelMode<Table>::IsUnlock() {
    // Without a player profile the mode counts as locked.
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player && player->currentGameStage >= GetUnlockStage();
}

template <class Table>
int TableLevelMode<Table>::GetMaxLevel() {
    return SavedLevel(1);
}

template <class Table>
std::optional<IExtraModeController::LevelRewards> TableLevelMode<Table>::GetLevelRewards(int level) {
    const Table* data = Data();
    if (!data) return std::nullopt;
    return data->GetLevelReward(level);
}

template <class Table>
bool TableLevelMode<Table>::ReadKeyTable(KeyTable& out) const {
    const Table* data = Data();
    if (!data) return false;
    out = {data->maxKey, data->adsKey, data->maxAdsPerDay};
    return true;
}

template <class Table>
int TableLevelMode<Table>::SavedLevel(int fallback) const {
    // The member pointer picks the mode's own counter, which lets both modes share this code and
    // one profile class.
    const BossHuntProfile* profile = KeyProfile();
    return profile ? profile->*savedLevel_ : fallback;
}

template <class Table>
void TableLevelMode<Table>::LoadSavedLevel() {
    currentLevel = SavedLevel(currentLevel);
    SetStageData(currentLevel);
}

template <class Table>
void TableLevelMode<Table>::SetStageData(int level) {
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const Table* data = Data();
    if (!stages || !data) return;
    // The stage row is copied into stageData, so later changes to the copy leave the database as
    // it was.
    if (const StageData* stage = stages->GetStageData(data->GetEquivalentStage(level))) stageData = *stage;
}

template <class Table>
bool TableLevelMode<Table>::UnlockNextLevel() {
    BossHuntProfile* profile = KeyProfile();
    // Replaying a lower level unlocks nothing: with 7 saved, winning level 5 returns false, while
    // winning level 7 moves both the saved and the current level to 8.
    if (!profile || currentLevel != profile->*savedLevel_) return false;
    ++(profile->*savedLevel_);
    currentLevel = profile->*savedLevel_;
    SetStageData(currentLevel);
    return true;
}

template <class Table>
int TableLevelMode<Table>::LevelTimeOut() const {
    const Table* data = Data();
    return data ? data->levelTimeOut : 60;
}

template <class Table>
WinPanelShowRequest TableLevelMode<Table>::LevelWinRequest(int level, bool isBossLevel, GameMode mode) {
    WinPanelShowRequest request;
    // A level without rewards leaves the list empty, and the request is still returned.
    if (auto rewards = GetLevelRewards(level)) request.listItems.assign(rewards->begin(), rewards->end());
    request.targetEnemy = -1;
    request.timeOut = LevelTimeOut();
    request.isBossLevel = isBossLevel;
    const GameConfig* config = GameManager::Data<GameConfig>();
    request.showReward = config && config->x2RewardExtraMode;
    request.gameMode = mode;
    return request;
}

template class TableLevelMode<BossHuntData>;
template class TableLevelMode<RescueCitizenData>;

}  // namespace rh
