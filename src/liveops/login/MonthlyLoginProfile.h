#pragma once
// The login calendar's saved state: the status of each of the 28 days and of the four checkpoints, when the
// next day's reward opens, the calendar's start for this player, the rewards taken so far and whether the
// calendar has opened by itself once. The day check at start-up (MonthlyLoginManager) fills the rest.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "liveops/login/DailyRewardStatus.h"
#include "shell/IProfile.h"

namespace rh {

class MonthlyLoginProfile : public IProfile {
public:
    static constexpr const char* LIST_REWARD_LOGIN_STATUS = "list_reward_login_status";
    static constexpr const char* LIST_REWARD_LOGIN_PROCESS_STATUS = "list_reward_login_process_status";
    static constexpr const char* DAILY_NEXT = "daily_next";
    static constexpr const char* NUMBER_LOGIN_REWARD_TAKEN_COUNT = "number_login_reward_taken_count";
    static constexpr const char* EVENT_LOGIN_START_DAY = "event_login_start_day";
    static constexpr const char* LOAD_ON_PLAY_FIRSTTIME_OPEN = "load_on_play_firsttime_open";

    std::vector<DailyRewardStatus> listRewardLoginStatus;         // index = day - 1
    std::vector<DailyRewardStatus> listRewardLoginProcessStatus;  // one per checkpoint
    bool isNextDay = false;
    std::string TimeNext;  // date text of the moment the next day's reward opens
    bool HaveDailyGift = false;
    int DropDayCount = 0;
    DateTime thisEventStartDay;
    int numberWeek = 4;
    int numberDay = 28;
    int numberLoginRewardTakenCount = 0;
    bool loadOnPlayFirsttimeOpen = false;
    bool eventOnProgress = false;
    // When the day was last checked (the start-up check); the next day opens at the midnight after it.
    std::optional<DateTime> dayCheckTime;

    void Load() override;
    // The next day opens at the first midnight after the last day check (after now when there was none).
    void Save() override;

    // Index of the first day that can be taken today, or -1.
    int GetIdRewardAble() const;
    // A day's status by index; an index outside the days is logged and changes nothing (reads NextReward).
    void ChangerLoginRewardStatus(int oder, DailyRewardStatus status);
    DailyRewardStatus GetLoginRewardStatus(int oder) const;
    void ChangerLoginRewardProcessStatus(int oder, DailyRewardStatus status);
    DailyRewardStatus GetLoginRewardProcessStatus(int oder) const;
    // 0 while 7 or fewer rewards are taken, then (taken - 7) / (days - 7).
    float GetValueProcessBarLoginReward() const;

    // "3,3,0" <-> statuses; an entry that is not a status makes the whole text unreadable (none).
    static std::optional<std::vector<DailyRewardStatus>> ParseStatuses(const std::string& text);
    static std::string JoinStatuses(const std::vector<DailyRewardStatus>& statuses);
};

}  // namespace rh
