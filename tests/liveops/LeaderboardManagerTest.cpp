// The generated leaderboard's rules: the window range, the bracket search, placement, bot progress, the
// moves after a won level, offline de-ranking, the daily and achievement claim rules and the reward table.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/events/EventManager.h"
#include "liveops/LeaderboardManager.h"
#include "liveops/leaderboard/LeaderboardData.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "shell/PlayerProfile.h"
#include "shell/StageDatabase.h"

namespace rh {
namespace {

// Checks the generated leaderboard's rules as bare arithmetic and through a working manager. Plain
// tests call the static rules, the profile and the reward table directly. Fixture tests go through
// Make, which fills the fixture's player and profile and hands pointers to them to a new manager;
// the outcome is then read from the manager's window of 51 ranks and from the profile. Tests of a
// won level need a fixed order: Make, arrange the bots, raise the player's level, let the manager
// update. A fixed random seed and a manual clock keep runs repeatable.
constexpr int LEVELS_PER_STAGE = 10;

// Counts the leaderboard change events raised while it lives.
struct EventRecorderCount {
    // The lambda writes to this object's count and is registered under its address, so a recorder
    // must stay where it was built: a copy would hold a count that no event reaches.
    EventRecorderCount() {
        EventManager::Instance().AddListener<LeaderboardChangeEvent>(this,
                                                                     [this](LeaderboardChangeEvent&) { ++count; });
    }
    // The event manager outlives the recorder, so without this the next change would call a lambda
    // that points at a destroyed object.
    ~EventRecorderCount() { EventManager::Instance().RemoveAllListeners(this); }
    int count = 0;
};

// `top` is the last rank of the bracket, which begins one rank after the previous row's top. The
// offline limits 2 and 26 matter through their span of 24 hours, over which the loss grows from 0
// to `derank`.
RawLeaderboardRanking Bracket(int top, int lowestStage, int derank, int diff) {
    RawLeaderboardRanking row;
    row.TopRanking = top;
    row.BaseLowestStage = lowestStage;
    row.BaseHighestLevel = LEVELS_PER_STAGE;
    row.OfflineTimeMin = 2;
    row.OfflineTimeMax = 26;
    row.MaxRankDecrease = derank;
    row.LevelCountDifferenceMax = diff;
    return row;
}

class LeaderboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        // The clock device is global, so from here on code that asks Clock for the time sees the
        // manual clock until TearDown puts the system clock back.
        Clock::SetDevice(clock);
        // Five stages of ten levels each. The equal length is what lets LevelCount and
        // SetLevelCount convert with a plain multiplication and division.
        for (int s = 1; s <= 5; ++s) {
            StageData stage;
            stage.stage = s;
            for (int l = 1; l <= LEVELS_PER_STAGE; ++l) {
                LevelData level;
                level.level = l;
                stage.levels.push_back(level);
            }
            stages.stages.push_back(stage);
        }
        // Tops must rise and the last one must be 1000, or the manager rejects the table and keeps
        // its window empty. The tests' expected ranks are worked out from these numbers.
        ranking.Rows() = {Bracket(10, 60, 3, 4), Bracket(50, 40, 10, 4), Bracket(400, 12, 60, 4),
                          Bracket(700, 6, 100, 4), Bracket(1000, 1, 150, 3)};
        // One goal: reach rank 50, with its claimed state kept in flag 3 of the profile.
        RawLeaderboardAchievement goal;
        goal.RankToReach = 50;
        goal.IndexToSave = 3;
        achievements.Rows() = {goal};
    }
    void TearDown() override { Clock::SetDevice(std::make_shared<SystemClock>()); }

    // A manager for a player at that progress; with a saved rank when `savedRank` is above 0.
    std::unique_ptr<LeaderboardManager> Make(int stage, int level, int savedRank = 0, int minutesAway = 0) {
        // Resets the profile on each call, so cases in a loop do not inherit ranks or flags. With
        // savedRank 0 the manager places the player as a new one; otherwise the profile looks like
        // that of a returning player. The manager works on the fixture's own objects, so later
        // changes to `player` or `profile` reach it, and it must not outlive the fixture.
        player.currentGameStage = stage;
        player.currentGameLevel = level;
        profile = LeaderboardProfile();
        if (savedRank > 0) {
            profile.HasInitializedFirstTime = true;
            profile.currentPlayerRanking = savedRank;
            profile.lastCommitPlayerRanking = savedRank;
        }
        LeaderboardManager::Sources sources{&ranking, &achievements, &profile, &player, &stages, minutesAway};
        return std::make_unique<LeaderboardManager>(sources);
    }
    // Flattens stage and level into one count from 1: 3-5 becomes 2 * 10 + 5 = 25.
    int LevelCount(const LeaderboardRow& row) const {
        return (row.currentStage - 1) * LEVELS_PER_STAGE + row.currentLevel;
    }
    // Inverse of LevelCount. Subtracting 1 first keeps the last level in its stage: 30 gives 29 /
    // 10 + 1 = 3 and 29 % 10 + 1 = 10, so 3-10 and not 4-0.
    void SetLevelCount(LeaderboardRow& row, int count) const {
        row.currentStage = (count - 1) / LEVELS_PER_STAGE + 1;
        row.currentLevel = (count - 1) % LEVELS_PER_STAGE + 1;
    }
    // Arranges the bots above the player so that winning one level passes exactly `pass` of them.
    void ArrangeBotsAbove(LeaderboardManager& m, int pass) {
        LeaderboardWindow& w = m.WindowForTools();
        const int p = m.GetPlayerIndex();
        const int l = LevelCount(w[static_cast<size_t>(p)]);
        // With the player at index 25 on count 25 and pass 3, bots 22 to 24 get 25, bot 21 gets
        // 26, bot 20 gets 27 and so on up to 47 at the top. A win lifts the player to 26, which
        // beats the three at 25; the bot at 26 is only tied and stays above.
        for (int i = 0; i < p; ++i)
            SetLevelCount(w[static_cast<size_t>(i)], i >= p - pass ? l : l + 1 + (p - pass - 1 - i));
    }
    // The window's invariants: full, consecutive ranks, one player row, unique bot names.
    void ExpectWellFormed(const LeaderboardManager& m) {
        const LeaderboardWindow& w = m.Window();
        // A failed assertion leaves this helper but not the calling test, which goes on with its
        // own checks.
        ASSERT_EQ(w.Count(), 51u);
        std::set<int> names;
        int players = 0;
        for (size_t i = 0; i < w.Count(); ++i) {
            EXPECT_EQ(w[i].currentRank, w[0].currentRank + static_cast<int>(i));
            if (w[i].isOurPlayer) {
                ++players;
                EXPECT_EQ(w[i].playerName, "YOU");
                EXPECT_EQ(w[i].currentRank, profile.currentPlayerRanking);
            } else {
                // insert reports false for an index already in the set, so a bot name drawn twice
                // fails here.
                EXPECT_TRUE(names.insert(w[i].playerNameIndex).second)
                    << "name index used twice: " << w[i].playerNameIndex;
                EXPECT_EQ(w[i].playerName, m.FakePlayerNames()[static_cast<size_t>(w[i].playerNameIndex)]);
            }
        }
        EXPECT_EQ(players, 1);
    }

    // Shared with Clock, while the fixture keeps its own handle so that a test can move the time.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
    StageDatabase stages;
    RawLeaderboardRankingData ranking;
    RawLeaderboardAchievementData achievements;
    PlayerProfile player;
    LeaderboardProfile profile;
};

TEST(LeaderboardRulesTest, WindowRangeKeepsFiftyOneRanksAroundThePlayer) {
    // The player is centred with 25 ranks on either side, and at an edge the window shifts instead
    // of shrinking. Rank 30 gives 5 to 55; rank 980 would give 955 to 1005, so it moves up to 950
    // to 1000.
    struct Case {
        int rank, first, last;
    } cases[] = {{1, 1, 51},      {10, 1, 51},      {26, 1, 51},      {30, 5, 55},
                 {500, 475, 525}, {980, 950, 1000}, {1000, 950, 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(LeaderboardManager::CalculateRankingRangeToFetch(c.rank, 1, 1000, 51),
                  std::make_pair(c.first, c.last))
            << c.rank;
    }
    LogCapture log;
    EXPECT_EQ(LeaderboardManager::CalculateRankingRangeToFetch(0, 1, 1000, 51), std::make_pair(-1, -1));
    EXPECT_EQ(LeaderboardManager::CalculateRankingRangeToFetch(1001, 1, 1000, 51), std::make_pair(-1, -1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid player rank."));
    // Forty ranks cannot fill a window of 51, so the same (-1, -1) comes back as for a rank
    // outside the table.
    EXPECT_EQ(LeaderboardManager::CalculateRankingRangeToFetch(5, 1, 40, 51), std::make_pair(-1, -1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid player count."));
}

TEST(LeaderboardRulesTest, BracketSearchFindsTheFirstMilestoneNotBelow) {
    const std::vector<int> milestones = {10, 50, 100, 200, 400, 700, 1000};
    // Both search bounds are inclusive. 450 lies between 400 and 700 and gives index 5; 1001 is
    // above the last milestone and gives 7, one past the end, so a caller must check the result
    // before indexing.
    struct Case {
        int value, index;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {50, 1}, {51, 2}, {450, 5}, {999, 6}, {1000, 6}, {1001, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(LeaderboardManager::FindGreaterOrEqual(milestones, c.value, 0, 6), c.index) << c.value;
}

TEST(LeaderboardRulesTest, OfflineDerankGrowsWithTheHoursAwayUpToTheBracketsMaximum) {
    RawLeaderboardRanking row = Bracket(700, 6, 100, 4);
    // The loss is the maximum times hours over the 24-hour span, cut to a whole number: 23.9 * 100
    // / 24 is 99.58, so 99. Beyond the span it stays at 100, and negative hours cost nothing.
    struct Case {
        float hours;
        int derank;
    } cases[] = {{0, 0}, {6, 25}, {12, 50}, {23.9f, 99}, {24, 100}, {48, 100}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LeaderboardManager::DerankAmount(row, c.hours), c.derank) << c.hours;
    row.OfflineTimeMax = row.OfflineTimeMin;  // no span: any time away takes the whole decrease, never a NaN
    EXPECT_EQ(LeaderboardManager::DerankAmount(row, 1), 100);
    // Zero hours over a zero span would be 0 / 0 in a plain division; the expected loss is still
    // 0.
    EXPECT_EQ(LeaderboardManager::DerankAmount(row, 0), 0);
}

TEST_F(LeaderboardManagerTest, ANewPlayerAtTheFirstLevelStartsLastWithFiftyBotsAbove) {
    auto m = Make(1, 1);
    ExpectWellFormed(*m);
    EXPECT_EQ(profile.currentPlayerRanking, 1000);
    EXPECT_EQ(profile.lastCommitPlayerRanking, 1000);
    EXPECT_EQ(profile.HighestPlayerRankingReached(), 1000);
    // Rank 1000 cannot be centred, so the window is pushed up to 950 to 1000 and the player takes
    // its last index, 50.
    EXPECT_EQ(m->Window()[0].currentRank, 950);
    EXPECT_EQ(m->CurrentPlayerIndex(), 50);
    EXPECT_EQ(m->LastPlayerIndex(), 50);
    for (const LeaderboardRow& row : m->Window()) {
        if (!row.isOurPlayer) EXPECT_GE(LevelCount(row), 1);
    }
}

TEST_F(LeaderboardManagerTest, BotsAboveAreNeverBehindThePlayerAndBotsBelowAreBehind) {
    // Stage 3 matches the bracket up to 700: the player sits in the middle of the window.
    auto m = Make(3, 5);
    ExpectWellFormed(*m);
    EXPECT_EQ(profile.currentPlayerRanking, 700);
    // The loop below splits the bots at index 25, so the test stops here if the player sits
    // elsewhere.
    ASSERT_EQ(m->CurrentPlayerIndex(), 25);
    const int l = 25;  // 3-5
    for (int i = 0; i < 51; ++i) {
        const LeaderboardRow& row = m->Window()[static_cast<size_t>(i)];
        if (i < 25) {
            EXPECT_GE(LevelCount(row), l);
            EXPECT_LE(LevelCount(row), l + 4);  // the bracket below rank 700 allows 4 levels
        } else if (i > 25) {
            // Below the player the counts run from 21 to 24: strictly behind 25, and at most three
            // levels under 24.
            EXPECT_LT(LevelCount(row), l);
            EXPECT_GE(LevelCount(row), l - 1 - 3);  // L' = 24, bracket up to 1000 allows 3
        }
    }
}

TEST_F(LeaderboardManagerTest, AWonLevelMovesThePlayerPastTheBotsOvertakenAndRefillsTheWindow) {
    struct Case {
        // The new index is the new rank minus the first rank: 497 - 472 = 25, and 20 - 1 = 19
        // where the window is stopped by rank 1.
        int rank, pass, newRank, newIndex, firstRank;
    } cases[] = {
        {10, 3, 7, 6, 1},        // near the top: no new bots, the window stays 1-51
        {30, 10, 20, 19, 1},     // bots only for ranks 4..1, the player settles at index 19
        {500, 3, 497, 25, 472},  // three new bots at 472-474, three rows drop at the bottom
        {500, 0, 500, 25, 475},  // nobody passed: nothing changes
        {980, 0, 980, 30, 950},  // near the bottom: the window keeps 950-1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " passing " << c.pass);
        auto m = Make(3, 5, c.rank);
        // Must come before the level is raised, since the bots are placed relative to the player's
        // old count.
        ArrangeBotsAbove(*m, c.pass);
        player.currentGameLevel = 6;
        // Created after the manager so that events raised while it is built are not counted.
        EventRecorderCount changes;
        m->UpdateDataAfterOurPlayerClearLevel();
        ExpectWellFormed(*m);
        EXPECT_EQ(profile.currentPlayerRanking, c.newRank);
        EXPECT_EQ(m->CurrentPlayerIndex(), c.newIndex);
        EXPECT_EQ(m->Window()[0].currentRank, c.firstRank);
        // Negative means ranks gained: three bots passed gives -3.
        EXPECT_EQ(m->LastRankingChangesAmount(), -c.pass);
        // One event is raised per won level, even when nobody was passed and the rank stays the
        // same.
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(profile.HighestPlayerRankingReached(), c.newRank);
    }
}

TEST_F(LeaderboardManagerTest, ReturningPlayersLoseRanksForTheTimeAwayButNeverPastTheLast) {
    // The bracket of the saved rank sets the loss. Rank 500 is in the one up to 700: six hours
    // cost 100 * 6 / 24 = 25 ranks, two days the full 100. Rank 5 loses at most 3, and 990 + 150
    // is capped at 1000.
    struct Case {
        int rank, minutes, expected;
    } cases[] = {{500, 0, 500}, {500, 6 * 60, 525}, {500, 48 * 60, 600}, {990, 48 * 60, 1000}, {5, 48 * 60, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " away " << c.minutes << " min");
        auto m = Make(3, 5, c.rank, c.minutes);
        ExpectWellFormed(*m);
        EXPECT_EQ(profile.currentPlayerRanking, c.expected);
        EXPECT_EQ(profile.lastCommitPlayerRanking, c.rank);  // the day's commit is not moved here
        EXPECT_EQ(m->Window()[static_cast<size_t>(m->CurrentPlayerIndex())].currentRank, c.expected);
    }
}

TEST_F(LeaderboardManagerTest, ABrokenRankingTableLeavesTheLeaderboardEmptyWithoutFailing) {
    LogCapture log;
    // Replaced before Make because the table is judged while the manager is built; the capture
    // above has to be in place by then as well.
    ranking.Rows() = {Bracket(10, 60, 3, 4), Bracket(900, 1, 150, 3)};  // does not end at 1000
    auto m = Make(2, 1, 995);
    EXPECT_FALSE(m->HasValidRankingTable());
    EXPECT_TRUE(m->Window().Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the leaderboard stays empty"));
    // With an empty window this must return without touching the profile, which the last check
    // confirms by the unchanged rank 995.
    m->UpdateDataAfterOurPlayerClearLevel();
    EXPECT_TRUE(m->FetchLeaderboardData(1, 1000, 51).Empty());
    EXPECT_EQ(profile.currentPlayerRanking, 995);
}

TEST_F(LeaderboardManagerTest, AchievementNoticeFollowsTheCurrentRankAndTheClaimedFlag) {
    auto m = Make(3, 5, 51);
    EXPECT_FALSE(m->IsThereAnyAchievementRewardToClaim());
    // Written straight into the profile: the manager looks at the current rank when asked. Rank 51
    // missed the goal by one, 50 meets it.
    profile.currentPlayerRanking = 50;
    EXPECT_TRUE(m->IsThereAnyAchievementRewardToClaim());
    profile.SetAlreadyClaimedAchievementReward(3);
    EXPECT_FALSE(m->IsThereAnyAchievementRewardToClaim());
}

TEST_F(LeaderboardManagerTest, TheDailyRewardOpensOnceEveryCalendarDay) {
    auto m = Make(3, 5, 100);
    // Claimed at 23:59:00. Thirty seconds later the date is the same and the claim is refused; at
    // 00:01 only two minutes have passed, but the new date opens it.
    profile.lastTimeClaimedDailyRankingReward = DateTime::FromCivil(2026, 3, 2, 23, 59, 0);
    clock->Set(DateTime::FromCivil(2026, 3, 2, 23, 59, 30));
    EXPECT_FALSE(m->CanWeClaimDailyRankingRewardNow());
    clock->Set(DateTime::FromCivil(2026, 3, 3, 0, 1, 0));
    EXPECT_TRUE(m->CanWeClaimDailyRankingRewardNow());
}

TEST(LeaderboardProfileRulesTest, BestRankOnlyImprovesAndFlagsLiveInFourWords) {
    LeaderboardProfile profile;
    profile.SetHighestPlayerRankingReached(40);
    profile.SetHighestPlayerRankingReached(55);
    EXPECT_EQ(profile.HighestPlayerRankingReached(), 40);
    for (int flag : {0, 31, 32, 127})
        profile.SetAlreadyClaimedAchievementReward(flag);
    // Flag n is bit n % 32 of word n / 32. Flags 0 and 31 share word 0 as 0x80000001, 32 is the
    // lowest bit of word 1, and 127 is the top bit of word 3.
    EXPECT_EQ(profile.alreadyClaimedAchievementReward,
              (std::vector<int>{static_cast<int>(0x80000001u), 1, 0, static_cast<int>(0x80000000u)}));
    EXPECT_TRUE(profile.IsAchievementRewardAlreadyClaimed(127));
    EXPECT_FALSE(profile.IsAchievementRewardAlreadyClaimed(1));
    LogCapture log;
    profile.SetAlreadyClaimedAchievementReward(128);  // beyond the four words: refused, nothing overwritten
    EXPECT_FALSE(profile.IsAchievementRewardAlreadyClaimed(128));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside 0..127"));

    const DateTime now = DateTime::FromCivil(2026, 3, 3, 0, 5, 0);
    // With no claim time there is no day to compare, so the answer is false. The last case is just
    // six minutes apart but crosses midnight.
    EXPECT_FALSE(LeaderboardProfile::IsNextDay(std::nullopt, now));
    EXPECT_FALSE(LeaderboardProfile::IsNextDay(DateTime::FromCivil(2026, 3, 3, 0, 0, 0), now));
    EXPECT_TRUE(LeaderboardProfile::IsNextDay(DateTime::FromCivil(2026, 3, 2, 23, 59, 0), now));
}

TEST(LeaderboardDataTest, DailyRewardsComeFromTheNearestThresholdAtOrAboveTheRank) {
    std::vector<RawLeaderboardDailyRankingReward> rows;
    // Rank 1 appears twice, so six rows become five groups and the first group holds two rewards.
    for (int rank : {1, 1, 2, 4, 11, 51}) {
        RawLeaderboardDailyRankingReward row;
        row.Rank = rank;
        row.Quantity = rank * 10;
        rows.push_back(row);
    }
    auto data = LeaderboardData::FromRows(rows);
    ASSERT_EQ(data->Count(), 5);
    EXPECT_EQ(data->GetDailyRankingRewardsAtRank(1)->size(), 2u);
    // The exact lookup has no answer between thresholds, while the nearest lookup below falls back
    // to the threshold with the better rank: 3 uses 2, and 1000 uses 51.
    EXPECT_EQ(data->GetDailyRankingRewardsAtRank(3), nullptr);
    struct Case {
        int rank, threshold;
    } cases[] = {{1, 1}, {3, 2}, {10, 4}, {11, 11}, {1000, 51}};
    for (const Case& c : cases) {
        const auto* found = data->GetDailyRankingRewardsOfNearestRank(c.rank);
        ASSERT_NE(found, nullptr) << c.rank;
        EXPECT_EQ(found->front().Rank, c.threshold) << c.rank;
    }
    // Rank 0 comes before the first threshold, so there is nothing to fall back to. Indexes
    // outside 0 to 4 give an empty pair instead of failing.
    EXPECT_EQ(data->GetDailyRankingRewardsOfNearestRank(0), nullptr);
    EXPECT_EQ(data->GetDailyRankingRewardsByIndex(5).first, 0);
    EXPECT_TRUE(data->GetDailyRankingRewardsByIndex(-1).second.empty());
}

}  // namespace
}  // namespace rh
