#pragma once
// The generated leaderboard: the game has no server, so the player is shown a window of 51 rows of a ranking
// among 1000 players around their own saved rank, the other rows being bots whose progress is drawn near the
// player's. The bots are made anew at every start and whenever the player passes some of them.
//
// At construction the window is built once: a new player is placed by their progress; a returning one first
// loses ranks for the time spent away. After a won normal level the player's row moves past the bots they
// overtook and fresh bots refill the window. Nothing else rebuilds it.
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/GameEvent.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class LeaderboardProfile;
class PlayerProfile;
class StageDatabase;

// The leaderboard's state changed: the window was built or moved, or a reward was claimed.
class LeaderboardChangeEvent : public GameEvent {};

struct LeaderboardRow {
    std::string playerName;
    int currentRank = 0;
    int playerNameIndex = 0;  // also picks a bot's avatar; 0 for the player
    bool isOurPlayer = false;
    int currentStage = 0;
    int currentLevel = 0;
};

// Further progress first; the player after a bot of the same progress; bots of equal progress are equal.
struct ComparerLeaderboardRow {
    int Compare(const LeaderboardRow& x, const LeaderboardRow& y) const;
    bool operator()(const LeaderboardRow& x, const LeaderboardRow& y) const { return Compare(x, y) < 0; }
};

// A double-ended queue of fixed capacity. Adding at one end of a full queue drops the row at the other end
// and hands it back; otherwise an empty row (stage 0) comes back.
class LeaderboardWindow {
public:
    explicit LeaderboardWindow(size_t capacity) : capacity_(capacity) {}
    LeaderboardRow AddFront(LeaderboardRow row);
    LeaderboardRow AddBack(LeaderboardRow row);
    void Clear() { rows_.clear(); }
    size_t Count() const { return rows_.size(); }
    size_t Capacity() const { return capacity_; }
    bool Empty() const { return rows_.empty(); }
    LeaderboardRow& operator[](size_t i) { return rows_[i]; }
    const LeaderboardRow& operator[](size_t i) const { return rows_[i]; }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    size_t capacity_;
    std::deque<LeaderboardRow> rows_;
};

class LeaderboardManager {
public:
    static constexpr int HIGHEST_RANK = 1;
    static constexpr int LOWEST_RANK = 1000;
    static constexpr int PLAYER_COUNT = 51;
    static constexpr const char* OUR_PLAYER_NAME = "YOU";

    // What the manager works from. The default constructor takes them from the game manager, the offline
    // time being the time since the previous play ended.
    struct Sources {
        const RawLeaderboardRankingData* rankingData = nullptr;
        const RawLeaderboardAchievementData* achievementData = nullptr;
        LeaderboardProfile* leaderboardProfile = nullptr;
        const PlayerProfile* playerProfile = nullptr;
        const StageDatabase* stageDatabase = nullptr;
        int minuteOffline = 0;
    };

    LeaderboardManager();
    explicit LeaderboardManager(const Sources& sources);

    void LoadLeaderboardData();
    // The window, built with these arguments only when it is empty.
    const LeaderboardWindow& FetchLeaderboardData(int highestRank, int lowestRank, int playerCountIncludeOurPlayer);
    const LeaderboardWindow& Window() const { return cachedFetchLeaderboardData; }
    // The window to edit in place (developer tools and tests set the bots' progress with it).
    LeaderboardWindow& WindowForTools() { return cachedFetchLeaderboardData; }
    // After a won normal level (the player's stage and level have already moved on).
    void UpdateDataAfterOurPlayerClearLevel();
    bool CanWeClaimDailyRankingRewardNow() const;
    // Some achievement's goal is at or below the current rank and it is not claimed yet.
    bool IsThereAnyAchievementRewardToClaim() const;

    int LastPlayerIndex() const { return lastPlayerIndex_; }
    int CurrentPlayerIndex() const { return currentPlayerIndex_; }
    int LastRankingChangesAmount() const { return lastRankingChangesAmount_; }
    const std::vector<std::string>& FakePlayerNames() const { return fakePlayerNames; }
    LeaderboardProfile* Profile() const { return leaderboardProfile; }
    // Whether the ranking table can form a window (logged once at construction when it cannot).
    bool HasValidRankingTable() const { return validRanking_; }

    // The steps, open for tests and tools.
    static std::pair<int, int> CalculateRankingRangeToFetch(int currentPlayerRank, int highestRank, int lowestRank,
                                                            int count);
    static int FindGreaterOrEqual(const std::vector<int>& arr, int val, int low, int high);
    int GetNearestRankingOfStageAndLevel(int stage, int level) const;
    int GetPlayerIndex() const;
    int GetUnusedNameIndex() const;
    int ClampLevelCountAtStage(int stage, int levelCount) const;
    // The offline de-rank of a bracket row for that many hours.
    static int DerankAmount(const RawLeaderboardRanking& row, float hours);

private:
    void InitFakePlayerNames();
    bool ValidateRankingTable();
    void FetchDefaultLeaderboardData(int highestRank, int lowestRank, int count);
    void ModifyDataBasedOnOfflineTime();
    // Range, bots above, the player's row, bots below, sort and renumber; false when no range forms.
    bool BuildWindowAround(int rank, int highestRank, int lowestRank, int count);
    void GenerateUpperRankingPlayer(int fromRank, int count);
    void GenerateLowerRankingPlayer(int fromRank, int count);
    void AddBot(int stage, int level, bool atFront);
    void RewriteRankingOrderAndName(int fromRank);
    void InternalFetchOverwriteLeaderboardData(int rankingChangesAmount);
    void UpdateOurPlayerRowData(int playerRowIndex);
    void SortWindow();
    int BracketRowIndex(int rank) const;
    int PlayerLevelCount() const;
    std::pair<int, int> PlayerProgress() const;
    void SetRanking(int rank);

    int lastPlayerIndex_ = -1;
    int currentPlayerIndex_ = -1;
    int lastRankingChangesAmount_ = 0;
    std::vector<std::string> fakePlayerNames;
    LeaderboardWindow cachedFetchLeaderboardData{PLAYER_COUNT};
    ComparerLeaderboardRow comparerLeaderboardRow;
    std::vector<int> rankingMilestones;
    std::vector<RawLeaderboardRanking> rankingRows_;
    std::vector<RawLeaderboardAchievement> achievementRows_;
    std::set<int> setAlreadyUsedNameIndex;
    LeaderboardProfile* leaderboardProfile = nullptr;
    const PlayerProfile* playerProfile = nullptr;
    const StageDatabase* stageDatabase = nullptr;
    int minuteOffline_ = 0;
    bool validRanking_ = false;
    LeaderboardChangeEvent EventLeaderboardChange;
};

}  // namespace rh
