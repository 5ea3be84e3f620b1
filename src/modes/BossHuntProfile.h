#pragma once
// The keys, highest levels and daily key-advertisement counts of the four key modes (Boss Hunt, Rescue
// Citizen, Raid, Expedition) and the number of raids started. Keys refill to BossHuntData.maxKey at the
// first load or resume of a new day; keys above that level are never taken away.
#include "engine/core/DateTime.h"
#include "shell/IProfile.h"

namespace rh {

class BossHuntProfile : public IProfile {
public:
    static constexpr const char* BOSS_HUNT_LEVEL = "bh_lvl";
    static constexpr const char* BOSS_HUNT_KEY = "bh_key";
    static constexpr const char* BOSS_HUNT_LAST_ONLINE_TIME = "bh_last_online";
    static constexpr const char* BOSS_HUNT_KEY_ADS_WATCH = "bh_key_ads_watch";
    static constexpr const char* RESCUE_CITIZEN_LEVEL = "rc_lvl";
    static constexpr const char* RESCUE_CITIZEN_KEY = "rc_key";
    static constexpr const char* RESCUE_CITIZEN_KEY_ADS_WATCH = "rc_key_ads_watch";
    static constexpr const char* RAID_PLAY_SESSION = "raid_play_session_count";
    static constexpr const char* RAID_KEY = "raid_key";
    static constexpr const char* RAID_KEY_ADS_WATCH = "raid_key_ads_watch";
    static constexpr const char* EXPEDITION_LEVEL = "expedition_lvl";
    static constexpr const char* EXPEDITION_KEY = "expedition_key";
    static constexpr const char* EXPEDITION_KEY_ADS_WATCH = "expedition_key_ads_watch";

    DateTime lastPlayTime;  // the last save, as read at load or resume
    int bossHuntKeyCount = 0;
    int bossHuntLevel = 1;
    int bossHuntAdsWatched = 0;
    int rescueCitizenKeyCount = 0;
    int rescueCitizenLevel = 1;
    int rescueAdsWatched = 0;
    int raidKeyCount = 0;
    int raidPlaySessionCount = 0;
    int raidAdsWatched = 0;
    int expeditionKeyCount = 0;
    int expeditionLevel = 1;
    int expeditionAdsWatched = 0;

    // Reads the thirteen keys, then ReloadLastOnlineTime.
    void Load() override;
    // Writes the thirteen keys, with "bh_last_online" = now.
    void Save() override;

    bool HasBossHuntKey() const { return bossHuntKeyCount > 0; }
    bool HasRescueCitizenKey() const { return rescueCitizenKeyCount > 0; }
    bool HasRaidKey() const { return raidKeyCount > 0; }
    bool HasExpeditionKey() const { return expeditionKeyCount > 0; }
    // Spend `key` keys when that many are held (true); otherwise nothing changes (false).
    bool UseBossHuntKey(int key);
    bool UseRescueCitizenKey(int key);
    bool UseRaidKey(int key);
    bool UseExpeditionKey(int key);
    // Add without any cap; always true.
    bool AddBossHuntKey(int key);
    bool AddRescueCitizenKey(int key);
    bool AddRaidKey(int key);
    bool AddExpeditionKey(int key);

    // A Raid entered through the raid pass's advertisement: counted, no key granted.
    void WatchRaidAds() { ++raidAdsWatched; }

    // Reads "bh_last_online" (0 means now) into lastPlayTime; a time before today's midnight refills.
    void ReloadLastOnlineTime();
    // Every key count below BossHuntData.maxKey rises to it; the four advertisement counts return to 0.
    void ResetNewDayKey();
    // On resume: ReloadLastOnlineTime.
    void ProcessApplicationPause(bool isPause);

private:
    static int MaxKey();
    static bool Use(int& count, int key);
};

}  // namespace rh
