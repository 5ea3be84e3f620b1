// The leaderboard, the rating prompt and the invitation screen in the running game, pressed through the
// driver: opening the ranking from the left column, the post-win view and its single close, the daily and
// achievement claims, the rating prompt's outcomes and an invitation through the share sheet stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/WinPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/SocialService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/EventManager.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/LeaderboardManager.h"
#include "liveops/LeaderboardPanel.h"
#include "liveops/RateGamePanel.h"
#include "liveops/leaderboard/LeaderboardData.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "liveops/leaderboard/LeaderboardSubPanels.h"
#include "liveops/social/SharingProfile.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SheetData.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/UIMainManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

const std::string BOARD = "Canvas/LeaderboardPanel";
const std::string WINDOW = BOARD + "/Window";
const std::string STRIP = WINDOW + "/Pages/Strip";
const std::string CONTINUE = STRIP + "/Ranking/ContinueButton";
const std::string RATE = "Canvas/RateGamePanel";
const std::string INVITE = "Canvas/InviteFriendPanel";

using test::Param;

class LeaderboardFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        social = std::make_shared<LocalSocialService>();
        SocialService::SetService(social);
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen(AdsStandIn::AsSet));
        board = GameManager::Profile<LeaderboardProfile>();
        sharing = GameManager::Profile<SharingProfile>();
        manager = ServiceManager::Instance()->LeaderboardManager.get();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(sharing, nullptr);
        AdRequests::showInterstitialAds = [this](AdRequests::Callback closed) {
            ++interstitials;
            if (closed) closed();
        };
    }
    void TearDown() override {
        driver.Quit();
        AdRequests::Reset();
        SocialService::SetService(nullptr);
    }

    // Moves the player on and lets the main screen catch up, as a loaded level does.
    void SetProgress(int stage, int level) {
        player->currentGameStage = stage;
        player->currentGameLevel = level;
        CompleteLoadLevelEvent loaded;
        EventManager::Instance().Raise(loaded);
        driver.AdvanceFrames(1);
    }
    // No more zombies or kills: the level stays where it is while a test looks at the screens.
    static void QuietBattle() {
        if (GameController* battle = GameController::ExistingInstance()) {
            battle->curLevel.targetEnemyKill = 1000000;
            battle->curLevel.timeOut = 3600;
            battle->ResetBattle();
        }
    }
    // Lets the rewards pop-up of a claim show and go away (a grid waits for its OK).
    void DismissRewards() {
        ShowRewardedPanel* rewards = ShowRewardedPanel::Find();
        if (!rewards) return;
        driver.AdvanceUntil([&] { return rewards->IsVisible(); }, 1.5);
        for (int i = 0; i < 4 && rewards->IsVisible(); ++i) {
            driver.AdvanceSeconds(1.5);
            const std::string ok = rewards->buttonOK ? Ui::PathOf(rewards->buttonOK.Get()) : std::string();
            if (!ok.empty() && driver.IsShown(ok)) (void)driver.Press(ok);
        }
        driver.AdvanceUntil([&] { return !rewards->IsVisible(); }, 6.0);
        driver.AdvanceSeconds(0.3);
    }
    // The path of the ranking row that shows window row `index`.
    std::string RankingRow(int index) {
        auto* list = driver.FindNode(STRIP + "/Ranking/List")->GetComponent<RecyclingList>();
        RectTransform* view = list->ViewFor(index);
        return view ? Ui::PathOf(view->gameObject()) : "no row for index " + std::to_string(index);
    }
    std::string ListRow(const std::string& page, int index) {
        auto* list = driver.FindNode(STRIP + "/" + page + "/List")->GetComponent<RecyclingList>();
        list->ScrollTo(index);
        driver.AdvanceFrames(1);
        RectTransform* view = list->ViewFor(index);
        return view ? Ui::PathOf(view->gameObject()) : "no row for index " + std::to_string(index);
    }

    std::shared_ptr<LocalSocialService> social;
    LeaderboardProfile* board = nullptr;
    SharingProfile* sharing = nullptr;
    LeaderboardManager* manager = nullptr;
    int interstitials = 0;
};

TEST_F(LeaderboardFlowTest, TheLeftColumnOpensTheRankingWithThePlayersRowInView) {
    QuietBattle();
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton"));  // not at the very first level
    SetProgress(1, 2);
    ASSERT_TRUE(PressAndSettle("Canvas/LeftPanel/LeaderboardButton"));
    ASSERT_TRUE(driver.IsShown(BOARD));
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel"));
    EXPECT_FALSE(driver.IsShown(CONTINUE));
    EXPECT_TRUE(driver.IsShown(WINDOW + "/TabReward"));

    // A new player starts last, in the window's bottom row, with the player's own name.
    EXPECT_EQ(board->currentPlayerRanking, 1000);
    const int me = manager->CurrentPlayerIndex();
    ASSERT_EQ(me, 50);
    const std::string row = RankingRow(me);
    ASSERT_TRUE(driver.IsShown(row)) << row;
    EXPECT_EQ(driver.ReadText(row + "/RankNo"), "1000");
    EXPECT_EQ(driver.ReadText(row + "/PlayerName"), player->crUserName);
    EXPECT_EQ(driver.ReadText(row + "/Stage"), "Stage 1 - 1");
    EXPECT_TRUE(driver.IsShown(row + "/Shine"));
    EXPECT_FALSE(driver.IsShown(row + "/RankChange"));  // only in the post-win view
    const std::string bot = RankingRow(me - 1);
    EXPECT_EQ(driver.ReadText(bot + "/RankNo"), "999");
    EXPECT_EQ(driver.ReadText(bot + "/PlayerName"), manager->Window()[static_cast<size_t>(me - 1)].playerName);
    EXPECT_FALSE(driver.IsShown(bot + "/Shine"));

    // The reward tab slides in and is coloured as chosen; a new player's first day offers no claim.
    auto* panel = driver.FindPanel<LeaderboardPanel>();
    ASSERT_TRUE(PressAndSettle(WINDOW + "/TabReward"));
    EXPECT_EQ(panel->TabInView(), LeaderboardPanel::Tab::Reward);
    EXPECT_EQ(driver.FindNode(WINDOW + "/TabReward")->GetComponent<Image>()->color, panel->colorSelectedTab);
    EXPECT_EQ(driver.ReadText(STRIP + "/Reward/CurrentRank"), "Current rank: 1000");
    EXPECT_EQ(driver.ReadText(STRIP + "/Reward/LastRank"), "Yesterday's rank: 1000");
    EXPECT_FALSE(driver.IsShown(STRIP + "/Reward/ClaimButton/Noti"));
    EXPECT_EQ(driver.ReadText(ListRow("Reward", 0) + "/RankNo"), "");
    EXPECT_FALSE(driver.IsShown(ListRow("Reward", 0) + "/RankNo"));
    EXPECT_EQ(driver.ReadText(ListRow("Reward", 3) + "/RankNo"), "4-10");
    const int last = GameManager::Data<LeaderboardData>()->Count() - 1;
    EXPECT_EQ(driver.ReadText(ListRow("Reward", last) + "/RankNo"), "501-1000");

    // Opening again after closing keeps the tab last seen.
    ASSERT_TRUE(PressAndSettle(WINDOW + "/CloseButton"));
    EXPECT_FALSE(driver.IsShown(BOARD));
    EXPECT_TRUE(driver.IsShown("Canvas/LeftPanel"));
    ASSERT_TRUE(PressAndSettle("Canvas/LeftPanel/LeaderboardButton"));
    EXPECT_EQ(panel->TabInView(), LeaderboardPanel::Tab::Reward);
    EXPECT_EQ(driver.FindNode(WINDOW + "/TabReward")->GetComponent<Image>()->color, panel->colorSelectedTab);
}

TEST_F(LeaderboardFlowTest, AWonLevelShowsTheRankingAloneAndItClosesOnceByTapOrByItself) {
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tapped" : "automatic");
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown("Canvas/WinPanel/Frame/ClaimButton"); }, 240.0));
        const int levelBefore = player->currentGameLevel;  // already moved on
        const int interstitialsBefore = interstitials;
        ASSERT_TRUE(driver.Press("Canvas/WinPanel/Frame/ClaimButton"));
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(CONTINUE); }, 5.0));
        driver.AdvanceSeconds(0.3);
        EXPECT_FALSE(driver.IsShown(WINDOW + "/CloseButton"));
        EXPECT_FALSE(driver.IsShown(WINDOW + "/TabRanking"));
        EXPECT_EQ(driver.FindPanel<LeaderboardPanel>()->TabInView(), LeaderboardPanel::Tab::Ranking);
        // The player's row is in view with its change mark, and the notice counts the rows passed.
        const std::string row = RankingRow(manager->CurrentPlayerIndex());
        EXPECT_TRUE(driver.IsShown(row + "/RankChange"));
        EXPECT_EQ(driver.ReadText(row + "/RankNo"), std::to_string(board->currentPlayerRanking));
        const std::string tooltip = STRIP + "/Ranking/RankChangeTooltip";
        EXPECT_TRUE(driver.IsShown(tooltip));
        EXPECT_NE(driver.ReadText(tooltip + "/Rows").find(std::to_string(-manager->LastRankingChangesAmount())),
                  std::string::npos);
        EXPECT_EQ(board->HighestPlayerRankingReached(), board->currentPlayerRanking);

        if (tap) ASSERT_TRUE(driver.Press(CONTINUE));
        ASSERT_TRUE(driver.AdvanceUntil([&] { return !driver.IsShown(BOARD); }, 6.0));
        EXPECT_EQ(interstitials, interstitialsBefore + 1);
        // The automatic close does not come a second time, and the next level starts once.
        driver.AdvanceSeconds(6.0);
        EXPECT_EQ(interstitials, interstitialsBefore + 1);
        EXPECT_FALSE(driver.IsShown(BOARD));
        EXPECT_EQ(player->currentGameLevel, levelBefore);
        EXPECT_EQ(GameController::Instance()->curLevel.level, levelBefore);
    }
}

TEST_F(LeaderboardFlowTest, TheEndOfTheBattleClosesThePostWinViewAndItsChainGoesOnOnce) {
    QuietBattle();
    auto* panel = driver.FindPanel<LeaderboardPanel>();
    int chained = 0;
    panel->ShowLeaderboardRankingOnly([&] { ++chained; });
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(CONTINUE));
    StopBattleEvent stop;
    EventManager::Instance().Raise(stop);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(BOARD));
    EXPECT_EQ(chained, 1);
    driver.AdvanceSeconds(6.0);  // the automatic close was stopped with the view
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(interstitials, 0);
    // Opened normally afterwards, it neither auto-closes nor runs the old chain.
    panel->ShowNormally(nullptr);
    driver.AdvanceSeconds(6.0);
    EXPECT_TRUE(driver.IsShown(BOARD));
    EXPECT_FALSE(driver.IsShown(CONTINUE));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/CloseButton"));
    EXPECT_EQ(chained, 1);
}

TEST_F(LeaderboardFlowTest, TheDailyRewardPaysTheCommittedRankOnceWhileItsDotShows) {
    QuietBattle();
    SetProgress(1, 2);
    board->lastTimeClaimedDailyRankingReward = QX_DateTime::Now().AddDays(-1);
    board->lastCommitPlayerRanking = 7;  // the rank committed this morning, not the current one
    const auto* rewards = GameManager::Data<LeaderboardData>()->GetDailyRankingRewardsOfNearestRank(7);
    ASSERT_NE(rewards, nullptr);
    BigInteger diamonds;
    for (const auto& r : *rewards)
        if (r.RewardType == ItemType::Diamond) diamonds += BigInteger(r.Quantity);
    ASSERT_GT(diamonds, BigInteger(0));
    LeaderboardChangeEvent().Trigger();
    EXPECT_TRUE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton/Noti"));

    ASSERT_TRUE(PressAndSettle("Canvas/LeftPanel/LeaderboardButton"));
    EXPECT_TRUE(driver.IsShown(WINDOW + "/TabReward/Noti"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/TabReward"));
    ASSERT_TRUE(driver.IsShown(STRIP + "/Reward/ClaimButton/Noti"));
    const BigInteger before = player->currentDiamond;
    ASSERT_TRUE(PressAndSettle(STRIP + "/Reward/ClaimButton"));
    EXPECT_EQ(player->currentDiamond, before + diamonds);
    EXPECT_FALSE(driver.IsShown(STRIP + "/Reward/ClaimButton/Noti"));
    EXPECT_FALSE(driver.IsShown(WINDOW + "/TabReward/Noti"));
    DismissRewards();
    // A second press pays nothing, even once the day has turned with the screen still open.
    driver.MoveClock(86400);
    ASSERT_TRUE(PressAndSettle(STRIP + "/Reward/ClaimButton"));
    EXPECT_EQ(player->currentDiamond, before + diamonds);
}

TEST_F(LeaderboardFlowTest, AchievementsAreClaimedByTheBestRankOnceAndThreeTimesForAnAdvertisement) {
    QuietBattle();
    SetProgress(1, 2);
    // The goals down to rank 100 are claimed. Best rank 40, current rank 60: the goal of rank 50 is claimable
    // on the tab, while the column's dot follows the current rank and stays off.
    for (int flag = 0; flag <= 4; ++flag)
        board->SetAlreadyClaimedAchievementReward(flag);
    board->SetHighestPlayerRankingReached(40);
    board->currentPlayerRanking = 60;
    board->lastTimeClaimedDailyRankingReward = QX_DateTime::Now();
    LeaderboardChangeEvent().Trigger();
    EXPECT_FALSE(manager->IsThereAnyAchievementRewardToClaim());
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton/Noti"));

    ASSERT_TRUE(PressAndSettle("Canvas/LeftPanel/LeaderboardButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/TabAchievement"));
    auto* tab = driver.FindNode(STRIP + "/Achievement")->GetComponent<UILeaderboardSubPanel_Achievement>();
    // Unclaimed first, the easiest goal first: 50, 10, 1, then the claimed 900 ... 100.
    const auto goals = [&] {
        std::vector<int> ranks;
        for (const auto& row : tab->achievementData)
            ranks.push_back(row.RankToReach);
        return ranks;
    };
    EXPECT_EQ(goals(), (std::vector<int>{50, 10, 1, 900, 700, 500, 300, 100}));
    const std::string goal50 = ListRow("Achievement", 0);
    EXPECT_EQ(driver.ReadText(goal50 + "/Goal"), "Reach rank 50");
    EXPECT_TRUE(driver.IsShown(goal50 + "/ClaimButton"));
    EXPECT_TRUE(driver.IsShown(goal50 + "/ClaimAdsButton"));
    const std::string goal10 = ListRow("Achievement", 1);
    EXPECT_FALSE(driver.IsShown(goal10 + "/ClaimButton"));
    EXPECT_TRUE(driver.IsShown(goal10 + "/InProgress"));
    EXPECT_EQ(driver.ReadText(goal10 + "/Status"), "In progress");
    const std::string claimed900 = ListRow("Achievement", 3);
    EXPECT_TRUE(driver.IsShown(claimed900 + "/Claimed"));
    EXPECT_FALSE(driver.IsShown(claimed900 + "/ClaimButton"));
    EXPECT_EQ(driver.ReadText(claimed900 + "/Status"), "Claimed!");

    // The advertisement pays three times; a skipped one pays nothing and leaves the goal open.
    bool watch = false;
    AdRequests::showRewardedVideo = [&](AdRequests::Callback done, AdRequests::Callback skipped, const std::string&) {
        if (watch && done) done();
        if (!watch && skipped) skipped();
        return watch;
    };
    const int quantity = tab->achievementData[0].Quantity;
    const BigInteger before = player->currentDiamond;
    ASSERT_TRUE(PressAndSettle(ListRow("Achievement", 0) + "/ClaimAdsButton"));
    EXPECT_EQ(player->currentDiamond, before);
    EXPECT_FALSE(board->IsAchievementRewardAlreadyClaimed(5));
    watch = true;
    ASSERT_TRUE(PressAndSettle(ListRow("Achievement", 0) + "/ClaimAdsButton"));
    EXPECT_EQ(player->currentDiamond, before + BigInteger(quantity * 3));
    EXPECT_TRUE(board->IsAchievementRewardAlreadyClaimed(5));
    const auto completed = analytics->EventsNamed("reward_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(Param(completed[0], "ad_position"), "achievement_reward");
    EXPECT_EQ(goals(), (std::vector<int>{10, 1, 900, 700, 500, 300, 100, 50}));
    DismissRewards();

    // A better best rank opens the goal of rank 10; its plain claim pays once.
    board->SetHighestPlayerRankingReached(8);
    driver.FindPanel<LeaderboardPanel>()->UpdateUIAchievement();
    const int quantity10 = tab->achievementData[0].Quantity;
    ASSERT_TRUE(PressAndSettle(ListRow("Achievement", 0) + "/ClaimButton"));
    EXPECT_EQ(player->currentDiamond, before + BigInteger(quantity * 3 + quantity10));
    EXPECT_TRUE(board->IsAchievementRewardAlreadyClaimed(6));
}

// ---------------------------------------------------------------------------------------------------------

TEST_F(LeaderboardFlowTest, TheRatingPromptSendsHighRatingsToTheStoreAndClosesOnLowOnes) {
    QuietBattle();
    auto* prompt = driver.FindPanel<RateGamePanel>();
    ASSERT_NE(prompt, nullptr);
    int chained = 0;
    // Not due before stage 6: the chain goes straight on.
    prompt->TryShow([&] { ++chained; });
    EXPECT_EQ(chained, 1);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(RATE));

    struct Case {
        int stars;
        bool store;
    } cases[] = {{3, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars");
        SetProgress(6, 1);  // arriving at stage 6 always prompts
        chained = 0;
        const size_t urls = social->openedUrls.size();
        prompt->TryShow([&] { ++chained; });
        driver.AdvanceSeconds(0.5);
        ASSERT_TRUE(driver.IsShown(RATE));
        EXPECT_EQ(driver.ReadText(RATE + "/Window/Content"),
                  "Enjoying the ride? Tell us how many stars the train deserves!");
        ASSERT_TRUE(driver.Press(RATE + "/Window/Stars/Star" + std::to_string(c.stars - 1)));
        ASSERT_TRUE(PressAndSettle(RATE + "/Window/RateButton"));
        EXPECT_EQ(sharing->hasAlreadyRatedGame, c.store);
        EXPECT_EQ(social->openedUrls.size(), urls + (c.store ? 1u : 0u));
        if (c.store) {
            EXPECT_EQ(social->openedUrls.back(), "https://play.google.com/store/apps/details?id=com.ravelhorn.game");
            EXPECT_TRUE(driver.IsShown(RATE));  // thanks, then it closes by itself
            EXPECT_EQ(driver.ReadText(RATE + "/Window/Content"), "Thank you for your rating!");
            EXPECT_EQ(chained, 0);
            driver.AdvanceSeconds(6.0);
        }
        EXPECT_FALSE(driver.IsShown(RATE));
        EXPECT_EQ(chained, 1);
        const auto rated = analytics->EventsNamed("rate_app");
        ASSERT_FALSE(rated.empty());
        EXPECT_EQ(Param(rated.back(), "rate_app_stars"), std::to_string(c.stars));
    }
    // Shown again without a callback (as the settings screen does), closing runs no earlier chain.
    prompt->Show();
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(PressAndSettle(RATE + "/Window/CloseButton"));
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(Param(analytics->EventsNamed("rate_app").back(), "rate_app_stars"), "-1");
    // Once rated, only arriving at 6-1 prompts again.
    SetProgress(7, 3);
    sharing->levelWonLeft = 0;
    prompt->TryShow([&] { ++chained; });
    EXPECT_EQ(chained, 2);
    EXPECT_FALSE(prompt->IsVisible());
}

TEST_F(LeaderboardFlowTest, EveryClosingOfTheShareSheetCountsAnInvitationAndPaysTheNextRung) {
    QuietBattle();
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/InviteFriendButton"));  // only beyond stage 3
    SetProgress(4, 1);
    ASSERT_TRUE(driver.IsShown("Canvas/LeftPanel/InviteFriendButton"));
    ASSERT_TRUE(PressAndSettle("Canvas/LeftPanel/InviteFriendButton"));
    ASSERT_TRUE(driver.IsShown(INVITE));
    EXPECT_EQ(driver.ReadText(INVITE + "/Window/List/Content/Cell0/FriendCount"), "x1");
    EXPECT_FALSE(driver.IsShown(INVITE + "/Window/List/Content/Cell0/Check"));

    social->holdShares = true;
    const auto& ladder = GameManager::Data<SheetData<RawInviteFriendRewardData>>()->Rows();
    ASSERT_GE(ladder.size(), 2u);
    ASSERT_EQ(ladder[0].RewardType, ItemType::Diamond);
    ASSERT_EQ(ladder[1].RewardType, ItemType::Gold);
    const BigInteger diamonds = player->currentDiamond;
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(PressAndSettle(INVITE + "/Window/ShareButton"));
    ASSERT_EQ(social->shares.size(), 1u);
    EXPECT_EQ(social->shares[0].text, "Ride on the train and shoot endless hoards of zombies with me!");
    EXPECT_EQ(social->shares[0].link, "https://play.google.com/store/apps/details?id=com.ravelhorn.game");
    EXPECT_EQ(sharing->successSharingCount, 0);  // nothing until the sheet closes
    ASSERT_TRUE(social->CloseShare(ShareResult::Cancelled));
    driver.AdvanceSeconds(0.6);
    EXPECT_EQ(sharing->successSharingCount, 1);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(ladder[0].Quantity));
    EXPECT_TRUE(driver.IsShown(INVITE + "/Window/List/Content/Cell0/Check"));
    DismissRewards();

    ASSERT_TRUE(PressAndSettle(INVITE + "/Window/ShareButton"));
    ASSERT_TRUE(social->CloseShare(ShareResult::Completed));
    EXPECT_EQ(sharing->successSharingCount, 2);
    EXPECT_EQ(player->currentGold, gold + BigInteger(ladder[1].Quantity));
    EXPECT_EQ(analytics->EventsNamed("invite_friend").size(), 2u);
    DismissRewards();

    // Past the ladder an invitation still counts and pays nothing.
    sharing->successSharingCount = static_cast<int>(ladder.size());
    const BigInteger diamondsNow = player->currentDiamond;
    const BigInteger goldNow = player->currentGold;
    ASSERT_TRUE(PressAndSettle(INVITE + "/Window/ShareButton"));
    ASSERT_TRUE(social->CloseShare(ShareResult::Unknown));
    EXPECT_EQ(sharing->successSharingCount, static_cast<int>(ladder.size()) + 1);
    EXPECT_EQ(player->currentDiamond, diamondsNow);
    EXPECT_EQ(player->currentGold, goldNow);

    // Three days and a minute after the first load the column stops offering it.
    ASSERT_TRUE(PressAndSettle(INVITE + "/Window/CloseButton"));
    driver.MoveClock(3 * 86400 + 60);
    SetProgress(4, 2);
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/InviteFriendButton"));
}

}  // namespace
}  // namespace rh
