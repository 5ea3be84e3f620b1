#pragma once
// The player's saved leaderboard state: the rank (the only ranking state kept; the bots around it are made
// anew at every start), the rank committed at the first start of the day (the daily reward pays for it),
// the best rank ever reached, the claimed achievement flags and when the daily reward was last claimed.
//
// Load reads PlayerProfile.lastSessionEndTime for the day commit, so it comes after the player's profile.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/DateTime.h"
#include "shell/IProfile.h"

namespace rh {

class LeaderboardProfile : public IProfile {
public:
    static constexpr const char* SAVING_PREFIX = "LEADERBOARD_";
    static constexpr int LOWEST_RANK = 1000;
    static constexpr int HIGHEST_RANK = 1;
    static constexpr int FLAG_WORDS = 4;
    static constexpr int FLAG_COUNT = FLAG_WORDS * 32;

    int currentPlayerRanking = LOWEST_RANK;
    int lastCommitPlayerRanking = LOWEST_RANK;
    // Claimed achievement flags, 32 to an integer: flag n is bit (n mod 32) of integer n div 32.
    std::vector<int> alreadyClaimedAchievementReward = std::vector<int>(FLAG_WORDS, 0);
    DateTime lastTimeClaimedDailyRankingReward;
    // Not saved: whether a rank was saved before this load.
    bool HasInitializedFirstTime = false;

    void Load() override;
    void Save() override;

    int HighestPlayerRankingReached() const { return highestPlayerRankingReached_; }
    // Records an improvement only: a smaller rank than the stored one is stored and reported to analytics as
    // "leaderboard" with "highest_ranking_reached"; anything else changes nothing.
    void SetHighestPlayerRankingReached(int rank);

    // Flags outside 0..127 read as not claimed and are not set (logged).
    bool IsAchievementRewardAlreadyClaimed(int index) const;
    void SetAlreadyClaimedAchievementReward(int index);

    // True when the previous play ended on another calendar day than today (false when there was none).
    bool IsNextDay() const;
    static bool IsNextDay(const std::optional<DateTime>& lastSessionEnd, const DateTime& now);
    void UpdateLatestDataBeforeSaving() {}
    // The flags as lines of 32 "0"/"1", one per integer (developer tool).
    void DebugAlreadyClaimedAchievementReward() const;

    static std::string Key(const char* fieldName);

private:
    int highestPlayerRankingReached_ = LOWEST_RANK;
};

}  // namespace rh
