/*
 * Moves the keys, levels and advertisement counts of four modes between memory and the Progress
 * store, and refills the keys when the day has changed. Load fills the fields, then compares the
 * stored save time with today's midnight; a resume repeats just that comparison. The modes share
 * one save time and one refill level, so a new day resets them together. Spending and adding
 * change the fields alone; the store gets the new counts at the next Save.
 */
#include "modes/BossHuntProfile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "framework/time/TimeUtils.h"
#include "modes/BossHuntData.h"
#include "shell/GameManager.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

// With no table registered, a default-built BossHuntData supplies the level (5), so keys still
// refill and the log shows the error.
int BossHuntProfile::MaxKey() {
    if (const BossHuntData* data = GameManager::Data<BossHuntData>()) return data->maxKey;
    static const BossHuntData defaults;
    Log::Errorf("BossHuntProfile: no BossHuntData registered; keys refill to {}", defaults.maxKey);
    return defaults.maxKey;
}

void BossHuntProfile::Load() {
    const KeyValueStore& progress = PlayerStores::Progress();
    const int maxKey = MaxKey();
    bossHuntLevel = ProfileDataUtils::GetInt(progress, BOSS_HUNT_LEVEL, 1);
    bossHuntKeyCount = ProfileDataUtils::GetInt(progress, BOSS_HUNT_KEY, maxKey);
    bossHuntAdsWatched = ProfileDataUtils::GetInt(progress, BOSS_HUNT_KEY_ADS_WATCH, 0);
    rescueCitizenLevel = ProfileDataUtils::GetInt(progress, RESCUE_CITIZEN_LEVEL, 1);
    rescueCitizenKeyCount = ProfileDataUtils::GetInt(progress, RESCUE_CITIZEN_KEY, maxKey);
    rescueAdsWatched = ProfileDataUtils::GetInt(progress, RESCUE_CITIZEN_KEY_ADS_WATCH, 0);
    raidPlaySessionCount = ProfileDataUtils::GetInt(progress, RAID_PLAY_SESSION, 0);
    raidKeyCount = ProfileDataUtils::GetInt(progress, RAID_KEY, maxKey);
    raidAdsWatched = ProfileDataUtils::GetInt(progress, RAID_KEY_ADS_WATCH, 0);
    expeditionLevel = ProfileDataUtils::GetInt(progress, EXPEDITION_LEVEL, 1);
    expeditionKeyCount = ProfileDataUtils::GetInt(progress, EXPEDITION_KEY, maxKey);
    expeditionAdsWatched = ProfileDataUtils::GetInt(progress, EXPEDITION_KEY_ADS_WATCH, 0);
    // Must stay last: a refill changes the counts in memory, and reads placed after it would
    // overwrite them with yesterday's values.
    ReloadLastOnlineTime();
}

void BossHuntProfile::Save() {
    KeyValueStore& progress = PlayerStores::Progress();
    progress.SetInt(BOSS_HUNT_LEVEL, bossHuntLevel);
    progress.SetInt(BOSS_HUNT_KEY, bossHuntKeyCount);
    ProfileDataUtils::SetDateSeconds(progress, BOSS_HUNT_LAST_ONLINE_TIME, QX_DateTime::Now());
    progress.SetInt(BOSS_HUNT_KEY_ADS_WATCH, bossHuntAdsWatched);
    progress.SetInt(RESCUE_CITIZEN_LEVEL, rescueCitizenLevel);
    progress.SetInt(RESCUE_CITIZEN_KEY, rescueCitizenKeyCount);
    progress.SetInt(RESCUE_CITIZEN_KEY_ADS_WATCH, rescueAdsWatched);
    progress.SetInt(RAID_PLAY_SESSION, raidPlaySessionCount);
    progress.SetInt(RAID_KEY, raidKeyCount);
    progress.SetInt(RAID_KEY_ADS_WATCH, raidAdsWatched);
    progress.SetInt(EXPEDITION_LEVEL, expeditionLevel);
    progress.SetInt(EXPEDITION_KEY, expeditionKeyCount);
    progress.SetInt(EXPEDITION_KEY_ADS_WATCH, expeditionAdsWatched);
}

// A refused spend leaves the count untouched: with 3 held, asking for 5 returns false and keeps 3,
// while asking for 3 leaves 0.
bool BossHuntProfile::Use(int& count, int key) {
    if (count < key) return false;
    count -= key;
    return true;
}

bool BossHuntProfile::UseBossHuntKey(int key) { return Use(bossHuntKeyCount, key); }
bool BossHuntProfile::UseRescueCitizenKey(int key) { return Use(rescueCitizenKeyCount, key); }
bool BossHuntProfile::UseRaidKey(int key) { return Use(raidKeyCount, key); }
bool BossHuntProfile::UseExpeditionKey(int key) { return Use(expeditionKeyCount, key); }

bool BossHuntProfile::AddBossHuntKey(int key) {
    bossHuntKeyCount += key;
    return true;
}

bool BossHuntProfile::AddRescueCitizenKey(int key) {
    rescueCitizenKeyCount += key;
    return true;
}

bool BossHuntProfile::AddRaidKey(int key) {
    raidKeyCount += key;
    return true;
}

bool BossHuntProfile::AddExpeditionKey(int key) {
    expeditionKeyCount += key;
    return true;
}

void BossHuntProfile::ReloadLastOnlineTime() {
    const DateTime now = QX_DateTime::Now();
    const int64_t seconds = PlayerStores::Progress().GetInt(BOSS_HUNT_LAST_ONLINE_TIME, 0);
    // A store without a save time gives now, which is never before today's midnight, so a new
    // player causes no refill; Load has already defaulted the counts to the refill level.
    lastPlayTime = seconds == 0 ? now : TimeUtils::ConvertToDateTime(seconds);
    // The calendar day decides, not the hours passed: a save at 23:50 read at 00:05 refills, one
    // at 00:10 read at 23:00 does not.
    if (lastPlayTime < DateTimeExtensions::Midnight(now)) ResetNewDayKey();
}

void BossHuntProfile::ResetNewDayKey() {
    const int maxKey = MaxKey();
    // With a refill level of 5, a count of 2 becomes 5 and a count of 8 stays 8.
    for (int* count : {&bossHuntKeyCount, &rescueCitizenKeyCount, &raidKeyCount, &expeditionKeyCount})
        *count = std::max(*count, maxKey);
    rescueAdsWatched = 0;
    bossHuntAdsWatched = 0;
    raidAdsWatched = 0;
    expeditionAdsWatched = 0;
}

void BossHuntProfile::ProcessApplicationPause(bool isPause) {
    if (!isPause) ReloadLastOnlineTime();
}

}  // namespace rh
