#pragma once
// The idle reward's saved state: when the player was last online (date text), whether the offline reward
// was taken, and the extra idle reward percent. Load works out the whole minutes spent offline.
//
// While a reward waits unclaimed the saved time stays behind the present by exactly the time counted away,
// so absences add up from one start to the next while the time spent playing in between is never counted
// as time away.
#include <string>

#include "shell/IProfile.h"

namespace rh {

class IdleRewardProfile : public IProfile {
public:
    static constexpr const char* LAST_TIME_ONLINE = "last_time_online";
    static constexpr const char* ALREADY_TAKE_REWARD = "already_take_reward";
    static constexpr const char* BASE_BONUS_REWARD = "base_bonus_reward";

    int minuteOffline = 0;      // worked out at load, not saved
    double secondsOffline = 0;  // the same, to the second (0 when the saved time lies ahead of the clock)
    bool alreadyTakeReward = false;
    std::string lastTimeOnline;  // date text; empty when never set (or cleared on resume)
    int baseBonusReward = 0;     // extra idle reward percent

    // Reads the keys, then Init.
    void Load() override;
    // Stamps the current time once the reward was taken; while it waits, the current time less the seconds
    // counted away at the last load (the current time when none were). Then writes.
    void Save() override;
    // The offline minutes since lastTimeOnline: a whole minute or more clears the taken flag.
    void Init();
    void ChangeBaseBonusReward(int value);
    int GetBaseBonusReward() const { return baseBonusReward; }
};

}  // namespace rh
