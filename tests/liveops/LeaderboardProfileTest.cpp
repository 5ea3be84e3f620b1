// The leaderboard's and sharing's saved state across starts: the keys, the day commit and the defaults of a
// new player.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PlayerStores.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "liveops/social/SharingProfile.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

// Saves and reloads the leaderboard and sharing profiles through a simulated game world, and
// checks both the objects and the raw stored keys. SetUp only installs the factory; `board` and
// `sharing` stay null until a test calls Start. To look at or damage saved values, a test quits
// the world, opens the stores by hand, and closes them before the next Start.
class LeaderboardProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory keeps the same pointers it hands to the world, so the tests read and change
        // the very objects that are loaded and saved.
        world.makeExtraProfiles = [this] {
            board = std::make_shared<LeaderboardProfile>();
            sharing = std::make_shared<SharingProfile>();
            return std::vector<std::shared_ptr<IProfile>>{board, sharing};
        };
    }
    ProfileWorld world;
    std::shared_ptr<LeaderboardProfile> board;
    std::shared_ptr<SharingProfile> sharing;
};

TEST_F(LeaderboardProfileTest, ANewPlayerStartsUnrankedAndCannotClaimTheDailyRewardTheFirstDay) {
    world.Start();
    EXPECT_FALSE(board->HasInitializedFirstTime);
    EXPECT_EQ(board->currentPlayerRanking, 1000);
    EXPECT_EQ(board->alreadyClaimedAchievementReward, (std::vector<int>{0, 0, 0, 0}));
    // The claim time starts at the first launch instead of empty, so the reward waits for the next
    // calendar day.
    EXPECT_EQ(board->lastTimeClaimedDailyRankingReward, ProfileWorld::START);
    EXPECT_EQ(sharing->levelWonLeft, 10);
    EXPECT_EQ(sharing->currentMaxLevelWin, 10);
    EXPECT_EQ(sharing->firstTimestampHavingFeature, ProfileWorld::START);
}

TEST_F(LeaderboardProfileTest, EverythingComesBackUnderItsKeysAndANewDayCommitsTheRank) {
    world.Start();
    board->currentPlayerRanking = 321;
    board->lastCommitPlayerRanking = 400;
    board->SetHighestPlayerRankingReached(300);
    board->SetAlreadyClaimedAchievementReward(33);
    sharing->successSharingCount = 2;
    sharing->hasAlreadyRatedGame = true;
    sharing->levelWonLeft = 4;
    world.Quit();

    // The stores are opened directly to read what Quit wrote. The key names and value formats
    // below are the saved format: changing one loses that value for existing players.
    PlayerStores::Open(world.folder.Path());
    const KeyValueStore& settings = PlayerStores::Settings();
    EXPECT_EQ(settings.GetInt("LEADERBOARD_CURRENT_PLAYER_RANKING"), 321);
    EXPECT_EQ(settings.GetInt("LEADERBOARD_LAST_COMMIT_PLAYER_RANKING"), 400);
    EXPECT_EQ(settings.GetInt("LEADERBOARD_HIGHEST_PLAYER_RANKING_REACHED"), 300);
    EXPECT_TRUE(settings.HasKey("LEADERBOARD_LAST_TIME_CLAIMED_DAILY_RANKING_REWARD"));
    // Flag 33 is bit 1 of word 1, hence the 2 in second place. This list is in the progress store,
    // while the other keys checked here are in settings.
    EXPECT_EQ(PlayerStores::Progress().GetString("LEADERBOARD_ALREADY_CLAIMED_ACHIEVEMENT_REWARD"), "0,2,0,0");
    EXPECT_EQ(settings.GetInt("SHARING_SUCCESS_SHARING_COUNT"), 2);
    EXPECT_EQ(settings.GetInt("SHARING_HAS_ALREADY_RATED_GAME"), 1);
    EXPECT_EQ(settings.GetInt("SHARING_LEVEL_WON_LEFT"), 4);
    EXPECT_EQ(settings.GetInt("SHARING_CURRENT_MAX_LEVEL_WIN"), 10);
    EXPECT_TRUE(settings.HasKey("SHARING_FIRST_TIMESTAMP_HAVING_FEATURE"));
    PlayerStores::Close();

    // Later the same day: nothing is committed.
    world.clock->Advance(3600);
    // One hour after the first start the date is unchanged, so the committed rank stays 400
    // although the current rank is 321.
    world.Start();
    EXPECT_TRUE(board->HasInitializedFirstTime);
    EXPECT_EQ(board->lastCommitPlayerRanking, 400);
    EXPECT_EQ(board->HighestPlayerRankingReached(), 300);
    EXPECT_TRUE(board->IsAchievementRewardAlreadyClaimed(33));
    EXPECT_EQ(board->lastTimeClaimedDailyRankingReward, ProfileWorld::START);
    EXPECT_EQ(sharing->firstTimestampHavingFeature, ProfileWorld::START);
    EXPECT_TRUE(sharing->hasAlreadyRatedGame);
    // The next day the rank of the first start is committed for the daily reward.
    world.Quit();
    // A full day always changes the date, whatever the hour, so the next start copies the current
    // rank 321 over the committed 400.
    world.clock->Advance(86400);
    world.Start();
    EXPECT_EQ(board->lastCommitPlayerRanking, 321);
}

TEST_F(LeaderboardProfileTest, DamagedValuesFallBackWithoutLosingTheRest) {
    world.Start();
    // Quit comes first so that the profiles' own save cannot overwrite the damaged values written
    // next.
    world.Quit();
    PlayerStores::Open(world.folder.Path());
    // Beyond the last rank, 1000, which is also the value it falls back to.
    PlayerStores::Settings().SetInt("LEADERBOARD_CURRENT_PLAYER_RANKING", 5000);
    PlayerStores::Settings().SetString("LEADERBOARD_LAST_TIME_CLAIMED_DAILY_RANKING_REWARD", "yesterday-ish");
    PlayerStores::Progress().SetString("LEADERBOARD_ALREADY_CLAIMED_ACHIEVEMENT_REWARD", "1,x,4");
    // Written out before closing, so the next Start loads the damaged values.
    PlayerStores::Flush();
    PlayerStores::Close();
    world.Start();
    EXPECT_EQ(board->currentPlayerRanking, 1000);
    EXPECT_EQ(board->lastTimeClaimedDailyRankingReward, ProfileWorld::START);
    // The unreadable entry is dropped, not replaced by 0, so the 4 moves from third to second
    // place and zeros fill the list up to four words.
    EXPECT_EQ(board->alreadyClaimedAchievementReward, (std::vector<int>{1, 4, 0, 0}));
}

}  // namespace
}  // namespace rh
