#pragma once
// The leaderboard's daily reward table: rank thresholds in ascending order, each with the reward rows paid
// for the ranks from it up to the rank before the next threshold (the last one up to the lowest rank).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class LeaderboardData : public GameData {
public:
    using Entry = std::pair<int, std::vector<RawLeaderboardDailyRankingReward>>;

    // In authored order; the thresholds ascend and the first is 1.
    std::vector<Entry> mapRankWithDailyReward;

    // The rows stored under exactly that threshold, or null.
    const std::vector<RawLeaderboardDailyRankingReward>* GetDailyRankingRewardsAtRank(int rank) const;
    // The entry at that position, or an empty entry (threshold 0, no rows) outside the table.
    Entry GetDailyRankingRewardsByIndex(int index) const;
    // The rows of the last threshold not above `rank`; null below the first threshold.
    const std::vector<RawLeaderboardDailyRankingReward>* GetDailyRankingRewardsOfNearestRank(int rank) const;
    int Count() const { return static_cast<int>(mapRankWithDailyReward.size()); }

    // One threshold per run of rows with the same `Rank`, in sheet order. Rows whose rank does not ascend
    // are logged and left out.
    static std::shared_ptr<LeaderboardData> FromRows(const std::vector<RawLeaderboardDailyRankingReward>& rows);
    static std::shared_ptr<LeaderboardData> FromSheet(const std::string& sheetsFolder);
};

}  // namespace rh
