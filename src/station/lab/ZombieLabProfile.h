#pragma once
// The zombie lab's saved state: level, status and seconds left of every node (in the table's order), the
// time of the last save for the offline catch-up, and the daily quota of advertisement skips.
//
// All keys live in the settings store: "{id}crLeve", "{id}unlockStatus" (the status name),
// "{id}remainUpgradeTime", "zombie_lab_last_time_online" (date text), "zombie_lab_watch_ad_skip_time_count" and
// "zombie_lab_watch_ad_skip_time_today_remain".
#include <map>
#include <string>

#include "shell/IProfile.h"
#include "station/ZombieLabEvents.h"

namespace rh {

struct SkillNodeSingleInfos {
    int crLeve = 0;
    ZombieLabNodeSkillStatus unlockStatus = ZombieLabNodeSkillStatus::Lock;
    int remainUpgradeTime = -1;  // seconds left of the running research; -1 when none runs
};

class ZombieLabProfile : public IProfile {
public:
    static constexpr const char* LAST_TIME_ONLINE = "zombie_lab_last_time_online";
    static constexpr const char* WATCH_AD_SKIP_TIME_COUNT = "zombie_lab_watch_ad_skip_time_count";
    static constexpr const char* WATCH_AD_SKIP_TIME_TODAY = "zombie_lab_watch_ad_skip_time_today_remain";
    // "Leave this part untouched" for ChangeDataSkillNodeByNodeId.
    static constexpr int KEEP = -100;

    std::map<int, SkillNodeSingleInfos> currentSkillNodeSingleInfos;
    int secondOffline = 0;
    std::string lastOnlineTime;
    int watchAdSkipTimeCount = 0;
    int watchAdsSkipTimeToday = 0;

    void Save() override;
    void Load() override;
    // Offline seconds since the last save and the daily skip quota; called by Load.
    void Init();

    void ResetWatchAdsRemainNewDay();
    void UseWatchAdsSkipTime() { --watchAdsSkipTimeToday; }
    int GetNumberWatchAdsSkipTime() const { return watchAdsSkipTimeToday; }

    // KEEP in either argument leaves that part alone. A time sets the seconds left and InUpgradeProcess;
    // without one a researching node goes back to Unlocked with no time. Then the level grows by `level`.
    void ChangeDataSkillNodeByNodeId(int id, int crTimeUpdateRemain, int level);
    void UpdateSkillNodeStatusInfos(int id, int remainUpgradeTime);
    // Logged and null for an id the profile lacks.
    SkillNodeSingleInfos* GetSkillNodeStatusInfosById(int id);
    SkillNodeSingleInfos* GetCurrentLevelNodeSkillById(int id);
    // Null, quietly, for an id the profile lacks.
    const SkillNodeSingleInfos* Find(int id) const;
};

}  // namespace rh
