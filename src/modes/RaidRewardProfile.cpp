/*
 * Loads and saves the raid pass progress and keeps the claim statuses in memory between the two.
 * The statuses are stored as four parallel integer lists, split in Save and joined again by index
 * in Load, with the level list setting the length. Kills and unlocked statuses change only the
 * members until Save runs, while the premium flag and the ticket marker have setters that write to
 * the store directly. Load on an empty store takes its number of statuses from RaidRewardPassData,
 * so that table has to be registered first.
 */
#include "modes/RaidRewardProfile.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "modes/RaidRewardPassData.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

// Load and Save must pass the same value here, or the lists would not be read back the way they
// were written.
constexpr bool SETTINGS = false;

// The entry at `i` of a saved flag list, as a flag (1 is true); a short or missing list reads false.
bool FlagAt(const std::optional<std::vector<int>>& list, size_t i) {
    return list && i < list->size() && (*list)[i] == 1;
}

}  // namespace

void RaidRewardProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    isPremiumPassAble = ProfileDataUtils::GetBool(settings, RR_IS_PREMIUM_PASS, false);
    crLevelPass = ProfileDataUtils::GetInt(settings, RR_CR_LEVEL_PASS, 0);
    crBossKillCount = ProfileDataUtils::GetInt(settings, RR_CR_BOSS_KILL_COUNT, 0);
    todayAddKeyAlready = ProfileDataUtils::GetBool(settings, RR_TODAY_ADD_KEY_ALREADY, false);
    idCrDataPass = ProfileDataUtils::GetInt(settings, RR_ID_CR_DATA_PASS, -1);

    const auto levels = PlayerPrefsExtension::GetListInt(RR_LEVEL_LIST, SETTINGS);
    const auto claimable = PlayerPrefsExtension::GetListInt(RR_CLAIMABLE_LIST, SETTINGS);
    const auto takeFree = PlayerPrefsExtension::GetListInt(RR_ALREADY_TAKE_FREE_LIST, SETTINGS);
    const auto takeNotFree = PlayerPrefsExtension::GetListInt(RR_ALREADY_TAKE_NOT_FREE_LIST, SETTINGS);
    ItemStatus.clear();
    // An empty level list counts as no save at all, so a profile saved without statuses is filled
    // from the table on the next load.
    if (!levels || levels->empty()) {
        // A fresh pass: one status per table row (of every pass), none reached.
        const RaidRewardPassData* data = GameManager::Data<RaidRewardPassData>();
        if (!data) Log::Error("RaidRewardProfile.Load: no RaidRewardPassData registered; no pass levels");
        const size_t count = data ? data->LevelDatas.size() : 0;
        ItemStatus.reserve(count);
        for (size_t i = 0; i < count; ++i)
            ItemStatus.push_back({static_cast<int>(i), false, false, false});
    } else {
        // The level list decides how many statuses there are: with 3 levels and the claimable
        // flags 1, 1 the third status is not claimable, and flags beyond the third are ignored.
        if ((claimable && claimable->size() != levels->size()) || (takeFree && takeFree->size() != levels->size()) ||
            (takeNotFree && takeNotFree->size() != levels->size())) {
            Log::Warning("RaidRewardProfile.Load: the saved status lists differ in length; missing flags read false");
        }
        ItemStatus.reserve(levels->size());
        for (size_t i = 0; i < levels->size(); ++i) {
            ItemStatus.push_back({(*levels)[i], FlagAt(claimable, i), FlagAt(takeFree, i), FlagAt(takeNotFree, i)});
        }
    }

    // The daily flag lapses when the last session ended before today's midnight. PlayerProfile
    // must already hold its saved session end here; without one the stored flag stands.
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (player && player->lastSessionEndTime &&
        *player->lastSessionEndTime < DateTimeExtensions::Midnight(QX_DateTime::Now())) {
        todayAddKeyAlready = false;
    }
    timeEndCrPass = settings.GetString(RR_TIME_END_CR_PASS);
}

void RaidRewardProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    std::vector<int> levels, claimable, takeFree, takeNotFree;
    levels.reserve(ItemStatus.size());
    claimable.reserve(ItemStatus.size());
    takeFree.reserve(ItemStatus.size());
    takeNotFree.reserve(ItemStatus.size());
    for (const RaidRewardItemStatus& s : ItemStatus) {
        levels.push_back(s.level);
        claimable.push_back(s.claimAble ? 1 : 0);
        takeFree.push_back(s.alreadyTakeFree ? 1 : 0);
        takeNotFree.push_back(s.alreadyTakeNotFree ? 1 : 0);
    }
    PlayerPrefsExtension::SetListInt(RR_LEVEL_LIST, levels, SETTINGS);
    PlayerPrefsExtension::SetListInt(RR_CLAIMABLE_LIST, claimable, SETTINGS);
    PlayerPrefsExtension::SetListInt(RR_ALREADY_TAKE_FREE_LIST, takeFree, SETTINGS);
    PlayerPrefsExtension::SetListInt(RR_ALREADY_TAKE_NOT_FREE_LIST, takeNotFree, SETTINGS);
    settings.SetInt(RR_CR_LEVEL_PASS, crLevelPass);
    settings.SetInt(RR_CR_BOSS_KILL_COUNT, crBossKillCount);
    ProfileDataUtils::SetBool(settings, RR_TODAY_ADD_KEY_ALREADY, todayAddKeyAlready);
    // Saving also sets the marker that ShouldReclaimMissedReward looks for, so that question has
    // to be asked before the first Save.
    settings.SetInt(ADD_RECEIVED_TRAIN_TICKET, 1);
    settings.SetInt(RR_ID_CR_DATA_PASS, idCrDataPass);
    settings.SetString(RR_TIME_END_CR_PASS, timeEndCrPass);
}

void RaidRewardProfile::ChangePassStatus(bool value) {
    isPremiumPassAble = value;
    ProfileDataUtils::SetBool(PlayerStores::Settings(), RR_IS_PREMIUM_PASS, value);
}

// The count is raised before the event, so listeners read the new value. Comparing it with the
// table's requirement and raising crLevelPass is left to the caller.
void RaidRewardProfile::AddBossKillCount() {
    ++crBossKillCount;
    onBossRaidKilledEvent.Trigger();
}

void RaidRewardProfile::CheckUnlockNewLevelPass() {
    // Goes by position in the list, not by the status's own level: crLevelPass 2 opens entries 0,
    // 1 and 2. The cast to int keeps the comparison signed, so a negative level opens nothing.
    for (size_t i = 0; i < ItemStatus.size() && static_cast<int>(i) <= crLevelPass; ++i)
        ItemStatus[i].claimAble = true;
}

bool RaidRewardProfile::ShouldReclaimMissedReward() const {
    return !PlayerStores::Settings().HasKey(ADD_RECEIVED_TRAIN_TICKET);
}

void RaidRewardProfile::SetMissedRewardReclaimed() {
    PlayerStores::Settings().SetInt(ADD_RECEIVED_TRAIN_TICKET, 1);
}

}  // namespace rh
