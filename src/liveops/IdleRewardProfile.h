#pragma once
// The idle reward's saved state: when the player was last online (date text), whether the offline reward
// was taken, and the extra idle reward percent. Load works out the whole minutes spent offline.
#include <string>

#include "shell/IProfile.h"

namespace rh {

class IdleRewardProfile : public IProfile {
public:
    static constexpr const char* LAST_TIME_ONLINE = "last_time_online";
    static constexpr const char* ALREADY_TAKE_REWARD = "already_take_reward";
    static constexpr const char* BASE_BONUS_REWARD = "base_bonus_reward";

    int minuteOffline = 0;  // worked out at load, not saved
    bool alreadyTakeReward = false;
    std::string lastTimeOnline;  // date text; empty when never set (or cleared on resume)
    int baseBonusReward = 0;     // extra idle reward percent

    // Reads the keys, then Init.
    void Load() override;
    // Stamps the current time when there is no last online time or the reward was taken, then writes.
    void Save() override;
    // The offline minutes since lastTimeOnline: a whole minute or more clears the taken flag.
    void Init();
    void ChangeBaseBonusReward(int value);
    int GetBaseBonusReward() const { return baseBonusReward; }
};

}  // namespace rh
