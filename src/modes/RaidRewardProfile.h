#pragma once
// The raid reward pass's saved state, in the settings store: the level reached and the kills towards the
// next, the running pass and its end, the premium flag and one claim status per level.
#include <string>
#include <vector>

#include "framework/events/GameEvent.h"
#include "shell/IProfile.h"

namespace rh {

struct RaidRewardItemStatus {
    int level = 0;
    bool claimAble = false;  // level reached
    bool alreadyTakeFree = false;
    bool alreadyTakeNotFree = false;  // premium taken
};

class OnBossRaidKilledEvent : public GameEvent {};

class RaidRewardProfile : public IProfile {
public:
    static constexpr const char* RR_LEVEL_LIST = "RR_LEVEL_LIST";
    static constexpr const char* RR_CLAIMABLE_LIST = "RR_CLAIMABLE_LIST";
    static constexpr const char* RR_ALREADY_TAKE_FREE_LIST = "RR_ALREADY_TAKE_FREE_LIST";
    static constexpr const char* RR_ALREADY_TAKE_NOT_FREE_LIST = "RR_ALREADY_TAKE_NOT_FREE_LIST";
    // Written at once by ChangePassStatus, not by Save.
    static constexpr const char* RR_IS_PREMIUM_PASS = "RR_IS_PREMIUM_PASS";
    static constexpr const char* RR_CR_LEVEL_PASS = "RR_CR_LEVEL_PASS";
    static constexpr const char* RR_CR_BOSS_KILL_COUNT = "RR_CR_BOSS_KILL_COUNT";
    static constexpr const char* RR_TODAY_ADD_KEY_ALREADY = "RR_TODAY_ADD_KEY_ALREADY";
    static constexpr const char* RR_ID_CR_DATA_PASS = "RR_ID_CR_DATA_PASS";
    static constexpr const char* RR_TIME_END_CR_PASS = "RR_TIME_END_CR_PASS";
    // Only its presence is read: the missed train tickets were given back once.
    static constexpr const char* ADD_RECEIVED_TRAIN_TICKET = "ADD_RECEIVED_TRAIN_TICKET";

    bool isPremiumPassAble = false;
    bool todayAddKeyAlready = false;  // the New Year event's daily raid keys were given today
    int stageShow = 3;                // the stage from which the raid pass is shown (authored)
    int crLevelPass = 0;
    int crBossKillCount = 0;
    int idCrDataPass = -1;                         // the running pass; -1 for none
    std::string timeEndCrPass;                     // end of the season, date text
    int passDuration = 20;                         // days (authored)
    std::vector<RaidRewardItemStatus> ItemStatus;  // indexed by level
    OnBossRaidKilledEvent onBossRaidKilledEvent;

    void Save() override;
    void Load() override;

    // Sets the premium flag and writes "RR_IS_PREMIUM_PASS" at once.
    void ChangePassStatus(bool value);
    bool IsPremiumPassAble() const { return isPremiumPassAble; }
    // One more raid boss group killed: counted towards the next level and announced.
    void AddBossKillCount();
    // Statuses 0 to crLevelPass (as far as the list reaches) become claimable; none is ever set back here.
    void CheckUnlockNewLevelPass();
    // The train tickets of claims made before they were credited are given back once.
    bool ShouldReclaimMissedReward() const;
    void SetMissedRewardReclaimed();
};

}  // namespace rh
