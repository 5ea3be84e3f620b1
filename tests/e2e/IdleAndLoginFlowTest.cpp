// The offline reward and the login calendar in the running game: time away, resume, the idle pop-up and its
// claims; the calendar opening by itself, taking today's reward, missed days taken for an advertisement, and
// what is kept across restarts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/IdleRewardManager.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/idle/IdleRewardData.h"
#include "liveops/idle/IdleRewardPanel.h"
#include "liveops/login/MonthlyLoginPanel.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "progression/BonusStatCalculator.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/PetManager.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Drives the whole game with a simulated clock and presses on nodes named by path, then compares
// the wallet, profile state and visible nodes with expected amounts. The fixture puts scripted
// advertisement and analytics services in place, boots to gameplay and caches profile and service
// pointers. An absence is made in one of two ways: AwayAndBack moves the clock while the game is
// paused, and Restart moves it between quitting and starting again. Values a test writes into a
// profile before Restart are meant to be saved and read back by the new run. Payments are checked
// as differences from a balance read just before the action.
const std::string IDLE = "Canvas/IdleRewardPanel";
const std::string IDLE_WINDOW = "Canvas/IdleRewardPanel/Window/";
const std::string CALENDAR = "Canvas/MonthlyLoginPanel";
const std::string CALENDAR_BUTTON = "Canvas/LeftPanel/MonthlyLoginButton";
// The scripted mediation's outcomes are indexed by ad format, so the enum value is needed as a
// plain integer.
constexpr int REWARDED = static_cast<int>(AdFormat::Rewarded);

// Days count from 1 and weeks from 1, but rows within a week count from 0, and the seventh day has
// a row of its own. Day 2 gives Week1/Row1, day 7 gives Week1/Bonus because 6 % 7 is 6, and day 8
// gives Week2/Row0.
std::string DayRow(int day, const std::string& part) {
    const int week = (day - 1) / 7 + 1;
    const int inWeek = (day - 1) % 7;
    const std::string row = inWeek == 6 ? "Bonus" : "Row" + std::to_string(inWeek);
    return "Canvas/MonthlyLoginPanel/Window/Pages/Week" + std::to_string(week) + "/" + row + "/" + part;
}

using test::Param;

// Shards a pet has had in all: a locked pet spends its first shard on unlocking.
int PetShardsInAll(int id) {
    // An unknown id gives -1, which no real pet can have. The unlocking shard is added back so
    // that a difference across a payment equals the shards paid: a locked pet with none that
    // receives 3 ends unlocked with 2 in stock, and 2 + 1 is again 3.
    const ItemPetProfileData* pet = ServiceManager::Instance()->PetManager->GetPetInfosById(id);
    return pet ? pet->shardCount + (pet->petStatus == PetStatus::Unlocked ? 1 : 0) : -1;
}

// Fixture for the tests that need a running game. It boots once in SetUp, and a test may restart
// the game as often as it needs within the same set of scripted services.
class IdleAndLoginFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both services must be in place before Boot, because start-up already asks for a rewarded
        // video. They are not replaced on a restart, so recorded events and scripted outcomes
        // carry over from one run to the next.
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        ASSERT_TRUE(Boot());
    }
    void TearDown() override {
        driver.Quit();
        // The hooks and the time scale are static state that outlives the driver. Without these
        // resets, a handler set by one test, such as a lambda holding references to its locals,
        // would still be installed for the next.
        ScreenHooks::Reset();
        EquipmentScreenHooks::Reset();
        AdRequests::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Starts (or starts again) and waits for the map behind the loading cover and the pop-ups' start-up checks.
    ::testing::AssertionResult Boot(bool restart = false) {
        // The waits build on one another: the UI manager is looked up only once gameplay has
        // begun, and the loading panel is then asked through it. The restart flag changes nothing
        // but the failure text.
        if (!driver.Start()) return ::testing::AssertionFailure() << (restart ? "no restart" : "no start");
        if (!driver.AdvanceUntil(GameDriver::InGameplay, 10.0)) return ::testing::AssertionFailure() << "no gameplay";
        UIMainManager* ui = UIMainManager::ExistingInstance();
        if (!driver.AdvanceUntil([ui] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0))
            return ::testing::AssertionFailure() << "still loading";
        // Tests press advertisement buttons soon after booting, so a video must be loaded by then
        // or those presses would fail for a reason unrelated to the test.
        if (!driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0))
            return ::testing::AssertionFailure() << "no rewarded video";
        driver.AdvanceSeconds(3.0);
        // No kills, no level results: the wallet changes only by what a test does.
        if (GameController* battle = GameController::ExistingInstance()) battle->ResetBattle();
        // Fetched after each start, since pointers from the run that was quit must not be used.
        // For the same reason a test should take its own references to managers after its last
        // Restart.
        player = GameManager::Profile<PlayerProfile>();
        idle = GameManager::Profile<IdleRewardProfile>();
        login = GameManager::Profile<MonthlyLoginProfile>();
        services = ServiceManager::Instance();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Restart(double awaySeconds = 0) {
        // The clock moves while no game is running, so the new run finds the whole absence at
        // start-up. With the default of 0 it only saves and loads.
        driver.Quit();
        driver.MoveClock(awaySeconds);
        return Boot(true);
    }
    // The same process keeps running, so the cached pointers stay usable, unlike after Restart.
    // The last half second gives the resumed game frames in which to work out the reward and open
    // the pop-up.
    void AwayAndBack(double seconds) {
        driver.Pause();
        driver.MoveClock(seconds);
        driver.Resume();
        driver.AdvanceSeconds(0.5);
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    // Null until Boot succeeds. The fixture does not own these four; they belong to the running
    // game.
    PlayerProfile* player = nullptr;
    IdleRewardProfile* idle = nullptr;
    MonthlyLoginProfile* login = nullptr;
    ServiceManager* services = nullptr;
};

TEST_F(IdleAndLoginFlowTest, AnHourAwayOffersTheIdleRewardOnResumeAndClaimingPaysItOnce) {
    EXPECT_FALSE(driver.IsShown(IDLE));  // a first start has been away for no time
    IdleRewardManager& manager = *services->IdleRewardManager;
    AwayAndBack(60 * 60);
    ASSERT_TRUE(driver.IsShown(IDLE));
    // The bonus percent is applied to the minutes and not to the gold: the boosted minutes are
    // what the pop-up shows, and gold is those minutes times the plain rate. Any percent the
    // player has is thereby part of the expected values.
    const BigInteger minutes = manager.RecalculateRewardWithBonusStat(BigInteger(60));
    const BigInteger gold = minutes * manager.GetGoldPerIdleMinute();
    ASSERT_GT(gold, BigInteger(0));
    EXPECT_EQ(driver.ReadText(IDLE_WINDOW + "GroupNormal/Gold"), IdleRewardPanel::GoldText(gold));
    EXPECT_EQ(driver.FindPanel<IdleRewardPanel>()->timeCollectText->text(),
              "Your train kept fighting for <color=#FFBC1B><size=55>" + minutes.ToString() + "</size></color> minutes");
    EXPECT_EQ(driver.ReadText(IDLE_WINDOW + "Speed"), IdleRewardPanel::GoldText(manager.GetGoldPerIdleMinute()) + "/m");
    EXPECT_TRUE(driver.IsShown(IDLE_WINDOW + "Cells/Cell0"));       // the diamonds
    EXPECT_FALSE(driver.IsShown(IDLE_WINDOW + "PackageBonusTag"));  // no bought idle bonus

    // Copied, since currentGold changes under the test. The same balance serves both checks below,
    // so a second payment would show as twice the gold.
    const BigInteger before = player->currentGold;
    ASSERT_TRUE(driver.Press(IDLE_WINDOW + "GroupNormal/ClaimButton"));
    driver.AdvanceFrames(1);
    EXPECT_EQ((player->currentGold - before).ToString(), gold.ToString());
    EXPECT_TRUE(idle->alreadyTakeReward);
    (void)driver.Press(IDLE_WINDOW + "GroupNormal/ClaimButton");  // locked for a second: pays nothing more
    // Long enough to outlast the one-second lock, so a late payment from the second press would be
    // seen as well as an immediate one.
    driver.AdvanceSeconds(1.5);
    EXPECT_EQ((player->currentGold - before).ToString(), gold.ToString());
    EXPECT_FALSE(driver.IsShown(IDLE));
    const auto events = analytics->EventsNamed(IdleRewardPanel::ANALYTICS_EVENT);
    // Exactly one event also shows that the second press was not reported as a claim.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param(events[0], "level"), "1-1");

    // Claimed: a short absence offers nothing, and the next count starts at the claim.
    AwayAndBack(30);
    EXPECT_FALSE(driver.IsShown(IDLE));
    // About 20 and a half minutes have passed since the claim, counting the short absence, and the
    // text is expected to count 20 whole ones. Had the claim not restarted the count, the first
    // hour would be in it too.
    AwayAndBack(20 * 60);
    ASSERT_TRUE(driver.IsShown(IDLE));
    // The bracket before the number and the tag after it pin both ends, so 120 cannot pass for 20.
    EXPECT_NE(driver.FindPanel<IdleRewardPanel>()->timeCollectText->text().find(
                  ">" + manager.RecalculateRewardWithBonusStat(BigInteger(20)).ToString() + "</size>"),
              std::string::npos);
}

TEST_F(IdleAndLoginFlowTest, TheAdvertisementClaimPaysThreeTimesAndAnUnwatchedOneNothing) {
    AwayAndBack(3 * 60 * 60);  // three drops at an hour each
    ASSERT_TRUE(driver.IsShown(IDLE));
    IdleRewardPanel* panel = driver.FindPanel<IdleRewardPanel>();
    ASSERT_NE(panel, nullptr);
    // The list must have an entry before front() is called on it below.
    ASSERT_FALSE(panel->listIdPetWaitClaim.empty());
    EXPECT_TRUE(panel->listIdWeaponWaitClaim.empty());  // weapons are still locked at stage 1
    // The binding holds a copy of the pair, so it stays valid whatever the claim does to the
    // panel's list. Gold and diamonds are copied for the same reason.
    const auto [petId, petShards] = panel->listIdPetWaitClaim.front();
    const int shardsBefore = PetShardsInAll(petId);
    const BigInteger gold = panel->currentGold;
    const BigInteger diamonds = panel->currentDiamond;

    ASSERT_TRUE(driver.Press(IDLE_WINDOW + "GroupNormal/OpenOfferAdsButton"));
    driver.AdvanceFrames(1);
    EXPECT_TRUE(driver.IsShown(IDLE_WINDOW + "GroupBonus"));
    EXPECT_EQ(panel->goldCollectBonusText->text(), IdleRewardPanel::GoldBonusText(gold, BigInteger(3)));

    // An advertisement closed early pays nothing and leaves the pop-up as it was.
    ads->showOutcome[REWARDED] = ScriptedAdsMediation::ShowOutcome::Skipped;
    // Read once and used for both attempts: the skipped one must leave it unchanged, and the
    // completed one must add exactly three times the gold to the same balance.
    const BigInteger before = player->currentGold;
    ASSERT_TRUE(driver.Press(IDLE_WINDOW + "GroupBonus/ClaimAdsButton"));
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(player->currentGold, before);
    EXPECT_TRUE(driver.IsShown(IDLE));

    ads->showOutcome[REWARDED] = ScriptedAdsMediation::ShowOutcome::Completed;
    // The skipped show used up the loaded video, so the next press has to wait until another is
    // ready.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    const BigInteger diamondsBefore = player->currentDiamond;
    ASSERT_TRUE(driver.Press(IDLE_WINDOW + "GroupBonus/ClaimAdsButton"));
    // The flag marks the moment the claim has gone through, so the amounts are compared only after
    // it turns true.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return idle->alreadyTakeReward; }, 10.0));
    EXPECT_EQ((player->currentGold - before).ToString(), (gold * BigInteger(3)).ToString());
    EXPECT_EQ((player->currentDiamond - diamondsBefore).ToString(), (diamonds * BigInteger(3)).ToString());
    EXPECT_EQ(PetShardsInAll(petId) - shardsBefore, 3 * petShards);
    driver.AdvanceSeconds(1.5);
    EXPECT_FALSE(driver.IsShown(IDLE));
    bool reported = false;
    // Events are searched for the placement and not counted, because the scripted backend collects
    // reports for the whole test.
    for (const auto& e : analytics->EventsNamed("reward_completed"))
        reported = reported || Param(e, "ad_position") == IdleRewardPanel::REWARD_PLACEMENT;
    EXPECT_TRUE(reported);
}

TEST_F(IdleAndLoginFlowTest, TheRewardFollowsTheCapTheBonusPercentsAndTheTenMinuteThreshold) {
    // The table is replaced by a single row with round figures, so the expected results can be
    // worked out by hand: a diamond for 20 minutes, a certain drop for 60, and a cap of 480
    // minutes.
    IdleRewardData* table = GameManager::Data<IdleRewardData>();
    ASSERT_NE(table, nullptr);
    IdleOffLineRewardSingleData row;
    row.stage = 1;
    row.enemyPerMin = 6;
    row.diamondPerMin = 0.05f;
    row.itemDropInterval = 60;
    row.rarity = ItemTier::Common;
    row.rate = 100;
    row.maxTimeOffline = 480;
    table->offlineRewardList = {row};
    // The idle bonus the player already has from other sources counts with the bought one.
    const int owned = static_cast<int>(services->BonusStatCalculator->GetIdleRewardBonusPercent().ToInt64());
    IdleRewardManager& manager = *services->IdleRewardManager;
    // Read before the bonus is varied and then used for all the cases, so the expected gold
    // changes only through the minutes.
    const BigInteger perMinute = manager.GetGoldPerIdleMinute();
    ASSERT_GT(perMinute, BigInteger(0));
    const struct {
        int minutes;
        int bonus;
        int shownMinutes;
        bool shown;
        int diamonds;
        int drops;
    } cases[] = {
        {5, 0, 5, false, 0, 0},        {11, 0, 11, true, 0, 0},  {8, 50, 12, true, 0, 0},
        {1000, 25, 600, true, 30, 10}, {-30, 0, 0, false, 0, 0}, {479, 0, 479, true, 23, 7},
    };
    // The cap applies before the bonus: 1000 minutes become 480, then 600 at 25%, giving 600 *
    // 0.05 = 30 diamonds and 600 / 60 = 10 drops. Fractions are cut off: 479 minutes give 23.95
    // and 7.98, so 23 and 7. The threshold looks at boosted minutes, so 8 at 50% make 12 and are
    // shown. A clock set back by 30 minutes counts as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " minutes at " + std::to_string(c.bonus) + "%");
        // The total percent has to equal the case's figure, so what the player already owns is
        // taken off. With 10 owned, a case of 0 stores -10.
        idle->baseBonusReward = c.bonus - owned;
        const IdleOfflineReward reward = manager.CalculateRewardOffline(BigInteger(c.minutes));
        EXPECT_EQ(reward.time, c.shownMinutes);
        EXPECT_EQ(reward.IsShown(), c.shown);
        EXPECT_EQ(reward.gold.ToString(), (perMinute * BigInteger(c.shownMinutes)).ToString());
        EXPECT_EQ(reward.diamond, BigInteger(c.diamonds));
        int shards = 0;
        // An entry carries a shard count, so the counts are added up; the number of entries alone
        // could be lower than the number of drops.
        for (const auto& [id, n] : reward.pets)
            shards += n;
        EXPECT_EQ(shards, c.drops);  // weapons locked: every drop is a pet shard
        EXPECT_TRUE(reward.weapons.empty());
    }
    // A drop of a rarity the player has no pet of would go to nobody: it is left out of the reward.
    for (auto& [id, pet] : GameManager::Data<PetData>()->petsData) {
        // Moving the legendary pets to another rarity leaves none that a legendary drop could go
        // to.
        if (pet.Rarity == ItemTier::Legendary) pet.Rarity = ItemTier::Epic;
    }
    table->offlineRewardList[0].rarity = ItemTier::Legendary;
    {
        LogCapture log;
        // 300 minutes would bring five drops, and all are skipped. The reward is still shown,
        // because that depends on the time and not on whether anything dropped.
        const IdleOfflineReward reward = manager.CalculateRewardOffline(BigInteger(300));
        EXPECT_TRUE(reward.pets.empty());
        EXPECT_TRUE(reward.IsShown());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "the drop is skipped"));
    }

    // Ten boosted minutes or fewer: the pop-up stays hidden and nothing is taken.
    idle->baseBonusReward = -owned;
    // This goes through the manager's own way of offering the pop-up, where the cases above only
    // looked at the calculated reward. With the bonus cancelled out, 5 minutes stay 5.
    manager.SetInfosRewardOffline(BigInteger(5));
    driver.AdvanceFrames(2);
    EXPECT_FALSE(driver.IsShown(IDLE));
    EXPECT_FALSE(idle->alreadyTakeReward);
}

// The formatting functions are static and work on plain numbers, so no game is booted here.
TEST(IdleRewardPanelTextTest, GoldIsShownInFullUpTo9999AndShortAbove) {
    EXPECT_EQ(IdleRewardPanel::GoldText(BigInteger(9999)), "9999");
    // The base amount alone chooses the form for both numbers: 29997 is above 9999 and still
    // written in full because 9999 is not. From a base of 10000 on, both are shortened.
    EXPECT_EQ(IdleRewardPanel::GoldBonusText(BigInteger(9999), BigInteger(3)), "9999 <sprite=3>29997");
    const std::string shortGold = NumberConverter::ToStringN0(BigInteger(10000), NumberLengthType::Short);
    // If the short form were the same as the plain digits, the checks below could not tell the two
    // apart.
    ASSERT_NE(shortGold, "10000");
    EXPECT_EQ(IdleRewardPanel::GoldText(BigInteger(10000)), shortGold);
    EXPECT_EQ(IdleRewardPanel::GoldBonusText(BigInteger(10000), BigInteger(3)),
              shortGold + " <sprite=3>" + NumberConverter::ToStringN0(BigInteger(30000), NumberLengthType::Short));
}

TEST_F(IdleAndLoginFlowTest, TheCalendarOpensFromItsStageTakesTodayAndKeepsItAcrossRestarts) {
    // Below the calendar's stage: in progress, but neither opened nor offered in the column.
    EXPECT_TRUE(login->eventOnProgress);
    EXPECT_FALSE(driver.IsShown(CALENDAR));
    EXPECT_FALSE(driver.IsShown(CALENDAR_BUTTON));
    // The stage is set in the profile and the game restarted, so the calendar meets it during
    // start-up, where it decides whether to open by itself.
    player->currentGameStage = 5;
    ASSERT_TRUE(Restart());
    // It opened by itself and took day 1's reward.
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return login->GetLoginRewardStatus(0) == DailyRewardStatus::AlreadyClaim; }, 5.0));
    EXPECT_TRUE(driver.IsShown(CALENDAR));
    EXPECT_TRUE(login->loadOnPlayFirsttimeOpen);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 1);
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(driver.IsShown(DayRow(1, "ClaimedMark")));
    EXPECT_TRUE(driver.IsShown(DayRow(2, "NextDayMark")));
    EXPECT_EQ(driver.ReadText(DayRow(2, "DayText")), "Day 2");
    ASSERT_TRUE(driver.Press("Canvas/MonthlyLoginPanel/Window/CloseButton"));
    driver.AdvanceSeconds(3.0);  // the rewards pop-up flies its particles and closes
    EXPECT_FALSE(driver.IsShown(CALENDAR));
    EXPECT_TRUE(driver.IsShown(CALENDAR_BUTTON));

    // Later the same day: nothing new opens; the column's button shows what was taken.
    ASSERT_TRUE(Restart(5 * 60));
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(driver.IsShown(CALENDAR));
    EXPECT_EQ(login->GetLoginRewardStatus(0), DailyRewardStatus::AlreadyClaim);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 1);
    ASSERT_TRUE(driver.Press(CALENDAR_BUTTON)) << driver.IsShown(CALENDAR_BUTTON);
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(driver.IsShown(CALENDAR));
    EXPECT_TRUE(driver.IsShown(DayRow(1, "ClaimedMark")));
    EXPECT_EQ(login->numberLoginRewardTakenCount, 1);  // opening again pays nothing
    ASSERT_TRUE(driver.Press("Canvas/MonthlyLoginPanel/Window/CloseButton"));
    driver.AdvanceSeconds(1.0);

    // Three days later: days 2 and 3 were missed and day 4 is taken on opening.
    ASSERT_TRUE(Restart(3 * 24 * 3600));
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return login->GetLoginRewardStatus(3) == DailyRewardStatus::AlreadyClaim; }, 5.0));
    EXPECT_EQ(login->GetLoginRewardStatus(1), DailyRewardStatus::MissedReward);
    EXPECT_EQ(login->GetLoginRewardStatus(2), DailyRewardStatus::MissedReward);
    // The offline reward of those days shows over the calendar; claimed, it goes.
    ASSERT_TRUE(driver.IsShown(IDLE));
    // The offline pop-up lies over the calendar and has to go before the calendar's buttons can be
    // pressed.
    ASSERT_TRUE(driver.Press(IDLE_WINDOW + "GroupNormal/ClaimButton"));
    driver.AdvanceSeconds(3.0);
    ASSERT_TRUE(driver.IsShown(DayRow(2, "AdsReclaimButton")));
    EXPECT_EQ(driver.ReadText(DayRow(2, "DayMissedText")), "Day 2 Missed");
    // Day 2 pays diamonds, day 3 pet shards: take day 2 for an advertisement.
    const BigInteger diamondsBefore = player->currentDiamond;
    ASSERT_TRUE(driver.Press(DayRow(2, "AdsReclaimButton")));
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return login->GetLoginRewardStatus(1) == DailyRewardStatus::AlreadyClaim; }, 5.0));
    // The balance was read after the offline reward had been claimed, so that reward's diamonds
    // are not part of the 50.
    EXPECT_EQ((player->currentDiamond - diamondsBefore).ToString(), "50");
    // Days 1, 4 and 2 have been taken. A missed day adds to the count only once it is reclaimed.
    EXPECT_EQ(login->numberLoginRewardTakenCount, 3);
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(driver.IsShown(DayRow(2, "ClaimedMark")));
    EXPECT_FALSE(driver.IsShown(DayRow(2, "AdsReclaimButton")));

    // Kept across a restart.
    ASSERT_TRUE(Restart(60));
    EXPECT_EQ(login->GetLoginRewardStatus(1), DailyRewardStatus::AlreadyClaim);
    // Day 3 was left alone, and it must come back as missed, neither claimed by the restart nor
    // lost.
    EXPECT_EQ(login->GetLoginRewardStatus(2), DailyRewardStatus::MissedReward);
    EXPECT_EQ(login->GetLoginRewardStatus(3), DailyRewardStatus::AlreadyClaim);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 3);
}

TEST_F(IdleAndLoginFlowTest, ACheckpointPaysOnceAndOnlyOnceItsCountIsReached) {
    player->currentGameStage = 5;
    // Planting 6 in the saved profile saves playing through six days. Day 1 is still untaken, so
    // opening the calendar adds the seventh.
    login->numberLoginRewardTakenCount = 6;
    ASSERT_TRUE(Restart());
    // Day 1 taken on opening makes 7: the first checkpoint opens.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return login->numberLoginRewardTakenCount == 7; }, 5.0));
    driver.AdvanceSeconds(3.0);
    // The test works whether the calendar is still open at this point or has to be opened from the
    // column.
    if (!driver.IsShown(CALENDAR)) {
        ASSERT_TRUE(driver.Press(CALENDAR_BUTTON));
        driver.AdvanceSeconds(1.0);
    }
    ASSERT_TRUE(driver.IsShown(CALENDAR));
    const std::string progress = "Canvas/MonthlyLoginPanel/Window/Progress/";
    // Checkpoints have their own list of statuses, apart from the days, also indexed from 0. The
    // same enum is used, with TodayRewardAble here meaning that the checkpoint can be taken.
    EXPECT_EQ(login->GetLoginRewardProcessStatus(0), DailyRewardStatus::TodayRewardAble);
    EXPECT_TRUE(driver.IsShown(progress + "Checkpoint0/CanCollect"));
    EXPECT_TRUE(driver.IsShown(progress + "Checkpoint0/Noti"));
    EXPECT_FALSE(driver.IsShown(progress + "Checkpoint1/Noti"));
    EXPECT_EQ(driver.ReadText(progress + "Checkpoint0/Day"), "7");

    // Read after day 1 has been paid, so only checkpoints can change it. It is the base for all
    // three checks: no change, then 100, then still 100.
    const BigInteger diamonds = player->currentDiamond;
    (void)driver.Press(progress + "Checkpoint1/TakeButton");  // still to come: pays nothing
    driver.AdvanceFrames(2);
    EXPECT_EQ(player->currentDiamond, diamonds);
    EXPECT_EQ(login->GetLoginRewardProcessStatus(1), DailyRewardStatus::NextReward);
    ASSERT_TRUE(driver.Press(progress + "Checkpoint0/TakeButton"));
    driver.AdvanceFrames(2);
    EXPECT_EQ((player->currentDiamond - diamonds).ToString(), "100");
    EXPECT_EQ(login->GetLoginRewardProcessStatus(0), DailyRewardStatus::AlreadyClaim);
    EXPECT_TRUE(driver.IsShown(progress + "Checkpoint0/Collected"));
    EXPECT_FALSE(driver.IsShown(progress + "Checkpoint0/Noti"));
    // This gives the rewards pop-up time to close, so the second tap is tried on the checkpoint
    // itself and not on something covering it.
    driver.AdvanceSeconds(3.0);
    (void)driver.Press(progress + "Checkpoint0/TakeButton");  // taken: a second tap pays nothing
    driver.AdvanceFrames(2);
    EXPECT_EQ((player->currentDiamond - diamonds).ToString(), "100");
}

TEST_F(IdleAndLoginFlowTest, ABonusHeadDayUnlocksALockedHeadAndPaysNothingForAnOwnedOne) {
    player->currentGameStage = 5;
    ASSERT_TRUE(Restart());
    // Day 1's automatic claim must be finished first, so that the count starts from a known 1 and
    // later increases come only from the bonus row.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return login->numberLoginRewardTakenCount == 1; }, 5.0));
    driver.AdvanceSeconds(3.0);
    std::vector<std::pair<int, bool>> newTrainPopups;
    // The recorder takes the place of the real pop-up, so both the number of calls and their
    // arguments can be compared.
    EquipmentScreenHooks::showNewTrainUnlock = [&](int id, bool isReward) {
        newTrainPopups.emplace_back(id, isReward);
    };
    // Day 7 is the bonus row of week 1. The empty part leaves the path at the row itself, the node
    // that carries the component.
    GameObject* node = driver.FindNode(DayRow(7, ""));
    ASSERT_NE(node, nullptr);
    auto* bonus = node->GetComponent<ItemRewardLoginBonus>();
    ASSERT_NE(bonus, nullptr);
    // With exactly one item in the row, entry 0 is surely the one that pays, and its itemSupId is
    // the head to watch.
    ASSERT_EQ(bonus->listMonthlyLoginItemsData.size(), 1u);
    const int headId = bonus->listMonthlyLoginItemsData[0].itemSupId;
    TrainHeadManager& heads = *services->TrainHeadManager;
    ASSERT_FALSE(heads.GetTrainHeadInfoById(headId)->IsUnlock());

    // Index 6 is day 7. Setting its status by hand makes the row claimable without moving the
    // clock, which would also mark the days between as missed.
    login->ChangerLoginRewardStatus(6, DailyRewardStatus::TodayRewardAble);
    bonus->AutoGetThisItem();
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(heads.GetTrainHeadInfoById(headId)->IsUnlock());
    EXPECT_EQ(newTrainPopups, (std::vector<std::pair<int, bool>>{{headId, false}}));
    EXPECT_EQ(login->GetLoginRewardStatus(6), DailyRewardStatus::AlreadyClaim);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 2);

    // Taken already: the row pays nothing again. Owned already: claimed and counted, with no pop-up.
    bonus->AutoGetThisItem();
    // The status is AlreadyClaim by now, and that alone stops the second call from counting.
    EXPECT_EQ(login->numberLoginRewardTakenCount, 2);
    // Setting the day back to missed makes the row claimable again, this time with the head
    // unlocked by the first claim. The count goes from 2 to 3 while the list of pop-ups stays at
    // one.
    login->ChangerLoginRewardStatus(6, DailyRewardStatus::MissedReward);
    bonus->AutoGetThisItem();
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(newTrainPopups.size(), 1u);
    EXPECT_EQ(login->GetLoginRewardStatus(6), DailyRewardStatus::AlreadyClaim);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 3);
}

TEST_F(IdleAndLoginFlowTest, TheTrainHeadScreenOpensTheCalendarOnItsFirstWeek) {
    player->currentGameStage = 5;
    login->numberLoginRewardTakenCount = 0;
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(driver.AdvanceUntil([&] { return login->numberLoginRewardTakenCount == 1; }, 5.0));
    driver.AdvanceSeconds(2.0);
    // Tabs count from 0 and pages from 1, so Tab2 brings up Week3.
    ASSERT_TRUE(driver.Press("Canvas/MonthlyLoginPanel/Window/Tabs/Tab2"));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/MonthlyLoginPanel/Window/Pages/Week3"));
    EXPECT_FALSE(driver.IsShown("Canvas/MonthlyLoginPanel/Window/Pages/Week1"));
    ASSERT_TRUE(driver.Press("Canvas/MonthlyLoginPanel/Window/CloseButton"));
    driver.AdvanceSeconds(1.0);
    ASSERT_FALSE(driver.IsShown(CALENDAR));
    // Week 3 was the page last chosen. Seeing week 1 now shows that the hook selects the page and
    // does not just reopen the calendar where it was left.
    EquipmentScreenHooks::ShowMonthlyLoginFirstWeek();
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(driver.IsShown(CALENDAR));
    EXPECT_TRUE(driver.IsShown("Canvas/MonthlyLoginPanel/Window/Pages/Week1"));
    EXPECT_FALSE(driver.IsShown("Canvas/MonthlyLoginPanel/Window/Pages/Week3"));
    // The head screen offers its check-in way of unlocking only while the calendar runs.
    for (const bool running : {true, false}) {
        // The flag is changed without a restart, so the hook has to read the current profile value
        // on each call.
        login->eventOnProgress = running;
        EXPECT_EQ(EquipmentScreenHooks::MonthlyLoginEventOnProgress(), running);
    }
}

}  // namespace
}  // namespace rh
