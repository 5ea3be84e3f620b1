/*
 * Turns the sheet's flat reward rows into a table keyed by rank threshold and answers lookups on
 * it. FromSheet loads the rows and hands them to FromRows, which keeps the thresholds strictly
 * ascending; the nearest-rank lookup depends on that order. Two lookups return pointers into the
 * table, so they hold only while it is unchanged.
 */
#include "liveops/leaderboard/LeaderboardData.h"

#include "engine/core/Log.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

const std::vector<RawLeaderboardDailyRankingReward>* LeaderboardData::GetDailyRankingRewardsAtRank(int rank) const {
    for (const Entry& entry : mapRankWithDailyReward) {
        if (entry.first == rank) return &entry.second;
    }
    return nullptr;
}

LeaderboardData::Entry LeaderboardData::GetDailyRankingRewardsByIndex(int index) const {
    if (index < 0 || index >= Count()) return {0, {}};
    return mapRankWithDailyReward[static_cast<size_t>(index)];
}

const std::vector<RawLeaderboardDailyRankingReward>* LeaderboardData::GetDailyRankingRewardsOfNearestRank(
    int rank) const {
    const std::vector<RawLeaderboardDailyRankingReward>* found = nullptr;
    // Ascending order lets the walk stop at the first threshold above `rank`. With thresholds 1, 4
    // and 11, rank 7 gets the rows of 4.
    for (const Entry& entry : mapRankWithDailyReward) {
        if (entry.first > rank) break;
        found = &entry.second;
    }
    return found;
}

std::shared_ptr<LeaderboardData> LeaderboardData::FromRows(const std::vector<RawLeaderboardDailyRankingReward>& rows) {
    auto data = std::make_shared<LeaderboardData>();
    for (const RawLeaderboardDailyRankingReward& row : rows) {
        auto& map = data->mapRankWithDailyReward;
        // Only the last entry is compared, so ranks 1, 1, 4, 1 give entries 1 and 4, and the final
        // row is dropped.
        if (!map.empty() && map.back().first == row.Rank) {
            map.back().second.push_back(row);
        } else if (map.empty() ? row.Rank >= 1 : row.Rank > map.back().first) {
            map.push_back({row.Rank, {row}});
        } else {
            Log::Errorf("Leaderboard daily rewards: rank {} does not follow the thresholds before it; row left out",
                        row.Rank);
        }
    }
    if (!data->mapRankWithDailyReward.empty() && data->mapRankWithDailyReward.front().first != 1)
        Log::Warningf("Leaderboard daily rewards: the first threshold is {}, so the ranks above it earn nothing",
                      data->mapRankWithDailyReward.front().first);
    return data;
}

std::shared_ptr<LeaderboardData> LeaderboardData::FromSheet(const std::string& sheetsFolder) {
    return FromRows(LoadSheet<RawLeaderboardDailyRankingRewardData>(sheetsFolder).Rows());
}

}  // namespace rh
