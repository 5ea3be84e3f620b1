#pragma once
// The raid reward pass's rules: levels gained from boss kills, the status of each reward on screen, crediting
// a reward row, the free and premium claims of a level and the one-time return of missed train tickets.
#include <optional>
#include <vector>

#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "shell/ItemData.h"

namespace rh {

enum class ItemRewardStatus {
    AlreadyClaim = 0,
    MissedReward = 1,
    ClaimRewardAble = 2,
    NextReward = 3,
    PremiumRequired = 4
};

namespace raid_pass {

// Gains at most one level when the kills reach the next level's requirement of the running pass, marks the
// reached levels claimable and returns the kills needed for the level after (0 when there is none).
int CheckLevelUpPass(RaidRewardProfile& profile, const RaidRewardPassData& data);

// The status of a level's free and premium rewards; a level past the saved statuses reads as not reached.
ItemRewardStatus FreeItemStatus(const RaidRewardProfile& profile, int level);
ItemRewardStatus PremiumItemStatus(const RaidRewardProfile& profile, int level);

// Credits one row by its reward type and returns its display entry; none for a type the pass cannot credit.
std::optional<ItemData> CreditRow(const RaidRewardLevelData& row);

struct ClaimResult {
    bool claimed = false;         // the level's reward was marked taken
    std::vector<ItemData> items;  // what was credited, in row order
};
// The first free row of a reached level whose free reward is not taken yet.
ClaimResult ClaimFree(RaidRewardProfile& profile, const RaidRewardPassData& data, int level);
// Every premium row of a reached level whose premium rewards are not taken yet.
ClaimResult ClaimPremium(RaidRewardProfile& profile, const RaidRewardPassData& data, int level);

// Credits again the train tickets of the taken rewards of levels 1 to `levelCount`, once per profile, and
// returns how many were given.
int ReclaimMissedTrainTickets(RaidRewardProfile& profile, const RaidRewardPassData& data, int levelCount);

// The highest level of the running pass (0 when there is none).
int TopLevel(const RaidRewardProfile& profile, const RaidRewardPassData& data);

}  // namespace raid_pass
}  // namespace rh
