// The battle's panels in the running game, pressed through the driver as a player would: a fresh profile wins
// level 1-1 with no input and claims its reward (once, or three times for a watched advertisement), a level
// whose countdown runs out shows the lose pop-up and retries by itself, and the last level of a stage ends in
// its boss fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/GameController.h"
#include "battle/InBattlePanel.h"
#include "battle/LosePanel.h"
#include "battle/WagonLimitPanel.h"
#include "battle/WinPanel.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/EventManager.h"
#include "liveops/ChristmasEventProfile.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

// Scene paths are kept as plain C strings, so a test that appends a child name has to wrap the
// constant in std::string first.
constexpr const char* CLAIM = "Canvas/WinPanel/Frame/ClaimButton";
constexpr const char* ADS_CLAIM = "Canvas/WinPanel/Frame/AdsClaimButton";
constexpr const char* RETRY = "Canvas/LosePanel/Frame/RetryButton";
constexpr const char* MISSION = "Canvas/LevelMissionPanel";

// Polled while the game is still booting or changing scenes, so the controller may be null and is
// tested before its state is read.
bool InBattle() {
    GameController* c = GameController::ExistingInstance();
    return SceneManager::ActiveScene().name() == "Gameplay" && c && c->state == GameState::Battle;
}

// The wallet when the battle stopped (before the reward), and every refresh of the shown gold figure.
struct WalletWatch {
    // Overwritten at each stop, so after several battles they describe the latest one; the stops
    // counter tells how many there were.
    BigInteger goldAtStop, diamondsAtStop;
    std::vector<BigInteger> goldShown;
    int stops = 0;
    // Both listeners are registered under this object's address and capture it, so a WalletWatch
    // must stay where it was built and must not be copied.
    WalletWatch() {
        // The tests expect the wallet to equal goldAtStop plus the reward, which holds only while
        // this event is sent before the reward is credited.
        EventManager::Instance().AddListener<StopBattleEvent>(this, [this](StopBattleEvent&) {
            const PlayerProfile* p = GameManager::Profile<PlayerProfile>();
            goldAtStop = p->currentGold;
            diamondsAtStop = p->currentDiamond;
            ++stops;
        });
        EventManager::Instance().AddListener<GoldChangedNeedAnimationEvent>(
            this, [this](GoldChangedNeedAnimationEvent& e) { goldShown.push_back(e.curGold); });
    }
    // Takes both listeners out by their owner key; otherwise the event manager would go on calling
    // lambdas whose object is gone.
    ~WalletWatch() { EventManager::Instance().RemoveAllListeners(this); }
};

// The reward of a level by kind, as the stage table gives it.
BigInteger RewardOf(int stage, int level, ItemType type) {
    // The first entry of the kind wins. A level that grants none of it gives zero, so a check such
    // as diamondsAtStop plus diamonds still holds and then means that nothing was added.
    for (const auto& [t, amount] : GameManager::Data<StageDatabase>()->GetLevelReward(stage, level))
        if (t == type) return amount;
    return BigInteger(0);
}

// The wallet watch subscribes when the fixture is built, before a test calls Start, so the tests
// need listeners to survive the boot. Members are destroyed in reverse order, which removes the
// listeners before the driver goes.
class BattleResultFlowTest : public ::testing::Test {
protected:
    // Boots a fresh profile and plays level 1-1 with no input until the win pop-up is up.
    void PlayFirstLevelToItsWin() {
        // The fatal assertions need a function that returns void, so the results are left in the
        // members win, gold and diamonds for the calling test.
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
        ASSERT_EQ(GameManager::Profile<PlayerProfile>()->currentGameLevel, 1);
        // The mission pop-up names the goals for a moment, never the boss, and goes by itself.
        driver.AdvanceSeconds(0.3);
        EXPECT_TRUE(driver.IsShown(MISSION));
        EXPECT_EQ(driver.ReadText(std::string(MISSION) + "/Frame/Title"), "Mission 1-1");
        EXPECT_EQ(driver.ReadText(std::string(MISSION) + "/Frame/GroupKillZombie/Value"), "10/10");
        EXPECT_EQ(driver.ReadText(std::string(MISSION) + "/Frame/GroupTimeLimit/Value"), "60s");
        EXPECT_FALSE(driver.IsShown(std::string(MISSION) + "/Frame/GroupKillBoss"));
        // Added to the 0.3 seconds above, this looks 2.8 seconds after the battle was first seen
        // running; the pop-up must have come and gone by then.
        driver.AdvanceSeconds(2.5);
        EXPECT_FALSE(driver.IsShown(MISSION));
        win = driver.FindPanel<WinPanel>();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(CLAIM); }, 240.0)) << "1-1 is won with no input";
        gold = RewardOf(1, 1, ItemType::Gold);
        diamonds = RewardOf(1, 1, ItemType::Diamond);
        // With a reward of zero the later wallet checks would pass even if nothing were credited.
        ASSERT_GT(gold, BigInteger(0));
    }
    PlayerProfile& Player() { return *GameManager::Profile<PlayerProfile>(); }
    // After a won normal level the ranking shows until it is tapped away (or closes by itself).
    void PassTheLeaderboard() {
        const std::string next = "Canvas/LeaderboardPanel/Window/Pages/Strip/Ranking/ContinueButton";
        // Waits for the button itself and not just for the panel, because the button is what gets
        // pressed.
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(next); }, 5.0));
        driver.AdvanceSeconds(0.3);
        ASSERT_TRUE(driver.Press(next));
    }

    GameDriver driver;
    WalletWatch wallet;
    // Not owned. It is null until PlayFirstLevelToItsWin has found the panel, so a test must call
    // that first.
    WinPanel* win = nullptr;
    BigInteger gold, diamonds;
};

TEST_F(BattleResultFlowTest, AWonLevelCreditsItsRewardOnceAndTheClaimMovesOnToTheNextLevel) {
    PlayFirstLevelToItsWin();
    EXPECT_EQ(GameController::Instance()->lastFinishedLevel, "1-1");
    EXPECT_EQ(driver.ReadText("Canvas/WinPanel/Frame/GroupKillZombie/Value"), "10/10");
    EXPECT_EQ(driver.ReadText("Canvas/WinPanel/Frame/GroupTimeLimit/Value"), "60s");
    EXPECT_FALSE(driver.IsShown("Canvas/WinPanel/Frame/GroupKillBoss"));
    EXPECT_EQ(driver.ReadText("Canvas/WinPanel/Frame/Content/Item0"), gold.ToString());
    EXPECT_EQ(driver.ReadText(ADS_CLAIM), "Claimx3");

    // The reward is the player's as soon as the pop-up is filled; the shown figure waits for the claim.
    EXPECT_EQ(Player().currentGold, wallet.goldAtStop + gold);
    EXPECT_EQ(Player().currentDiamond, wallet.diamondsAtStop + diamonds);
    EXPECT_TRUE(wallet.goldShown.empty());

    ASSERT_TRUE(driver.Press(CLAIM));
    // The claim locks its button at once, while the pop-up is still closing, so a second tap has
    // nothing to press.
    EXPECT_FALSE(win->claimX1Btn->interactable());
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !win->IsVisible(); }, 3.0));
    // One refresh is expected, and it carries the new total, not the gain: a wallet of 100 with a
    // reward of 50 gives a single entry of 150.
    ASSERT_EQ(wallet.goldShown.size(), 1u);
    EXPECT_EQ(wallet.goldShown[0], wallet.goldAtStop + gold) << "the wallet shows the credited figure";

    PassTheLeaderboard();
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 5.0));
    EXPECT_EQ(GameController::Instance()->curLevel.level, 2);
    EXPECT_EQ(Player().currentGameLevel, 2);
    EXPECT_EQ(Player().currentGold, wallet.goldAtStop + gold) << "claiming pays nothing more";
    EXPECT_EQ(driver.ReadText("Canvas/InBattlePanel/StageName"), "Stage 1-2");
    EXPECT_EQ(driver.ReadText("Canvas/InBattlePanel/EnemyCount"), "0/11");
    // The next battle is already running here, so a count of one shows that moving on did not stop
    // a battle a second time.
    EXPECT_EQ(wallet.stops, 1);
}

TEST_F(BattleResultFlowTest, AWatchedAdvertisementPaysThreeTimesTheRewardOnce) {
    // Installed before the helper starts the game, so the game loads its videos from this service.
    // The test keeps its own shared pointer to read the call counts afterwards.
    auto ads = std::make_shared<ScriptedAdsMediation>();
    AdsMediation::SetService(ads);
    PlayFirstLevelToItsWin();
    ASSERT_TRUE(AdManager::Instance()->IsRewardAdsLoaded());

    ASSERT_TRUE(driver.Press(ADS_CLAIM));
    EXPECT_FALSE(win->claimX1Btn->interactable()) << "no claim while the advertisement plays";
    // Pressed again at once, and the claim too: neither pays a second time nor runs the chain twice.
    ASSERT_TRUE(driver.Press(ADS_CLAIM));
    ASSERT_TRUE(driver.Press(CLAIM));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !win->IsVisible(); }, 5.0));
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 1);
    // The plain reward was already credited when the pop-up was filled, so the video adds two more
    // shares. A wallet of 100 with a reward of 50 stands at 150 while the pop-up is up and at 250
    // after the video.
    EXPECT_EQ(Player().currentGold, wallet.goldAtStop + gold * BigInteger(3));
    EXPECT_EQ(Player().currentDiamond, wallet.diamondsAtStop + diamonds * BigInteger(3));
    ASSERT_FALSE(wallet.goldShown.empty());
    // Looks at the last refresh alone, so the shown figure may climb in several steps as long as
    // it ends on the full sum.
    EXPECT_EQ(wallet.goldShown.back(), wallet.goldAtStop + gold * BigInteger(3));

    const auto completed = test::AnalyticsEvents(driver.dataDir(), "reward_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["params"]["ad_position"], "reward_win_level_bonus");
    PassTheLeaderboard();
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 5.0));
    EXPECT_EQ(GameController::Instance()->curLevel.level, 2);
    EXPECT_EQ(Player().currentGameLevel, 2);
    EXPECT_EQ(wallet.stops, 1);
}

TEST_F(BattleResultFlowTest, ASkippedAdvertisementLeavesThePopUpOpenWithBothButtons) {
    auto ads = std::make_shared<ScriptedAdsMediation>();
    // The outcome table is indexed by the format's number, so only rewarded videos are skipped
    // here.
    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = ScriptedAdsMediation::ShowOutcome::Skipped;
    AdsMediation::SetService(ads);
    PlayFirstLevelToItsWin();

    ASSERT_TRUE(driver.Press(ADS_CLAIM));
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(win->IsVisible());
    // The press locked the claim button, so a skipped video has to unlock it again or the player
    // could not leave the pop-up.
    EXPECT_TRUE(win->claimX1Btn->interactable());
    EXPECT_TRUE(win->claimAdsBtn->interactable());
    EXPECT_EQ(Player().currentGold, wallet.goldAtStop + gold) << "a skipped video pays no bonus";
    ASSERT_TRUE(driver.Press(CLAIM));
    PassTheLeaderboard();
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 5.0));
    EXPECT_EQ(Player().currentGold, wallet.goldAtStop + gold);
}

TEST_F(BattleResultFlowTest, WinsThatArriveWhileThePopUpIsUpAreShownOneAfterTheOther) {
    PlayFirstLevelToItsWin();
    int nextRuns = 0;
    WinPanelShowRequest sweep;
    // Each kind takes a different path: gold goes to the wallet, chips are refused by the reward
    // cell, and event coins turn into socks.
    sweep.listItems = {
        {ItemType::Gold, BigInteger(7)}, {ItemType::Chip, BigInteger(3)}, {ItemType::EventCoin, BigInteger(4)}};
    ChristmasEventProfile* christmas = GameManager::Profile<ChristmasEventProfile>();
    ASSERT_NE(christmas, nullptr);
    const int socks = christmas->sock;
    sweep.delayBeforeShowing = 0.5f;
    sweep.isQuickSweep = true;
    sweep.nextAction = [&] { ++nextRuns; };
    // Read while the first pop-up is up, so it already contains the level's own reward and the
    // later check looks for exactly 7 more.
    const BigInteger before = Player().currentGold;
    // The first win still holds the panel, so this request joins the queue and pays nothing yet.
    win->SetInfosAndShow(sweep);
    EXPECT_EQ(win->QueuedRequests(), 1u);
    EXPECT_EQ(Player().currentGold, before) << "a waiting request is credited when it is shown";

    ASSERT_TRUE(driver.Press(CLAIM));
    // Both halves are needed. The panel is visible already for the first win, and an empty queue
    // alone says only that the request was taken, not that it is on screen.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return win->QueuedRequests() == 0 && win->IsVisible(); }, 5.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(Player().currentGold, before + BigInteger(7));
    // Chips are not something a reward cell can grant: not shown as received.
    EXPECT_TRUE(driver.IsShown("Canvas/WinPanel/Frame/Content/Item0"));
    // A refused item keeps its place in the row: the second cell stays hidden and the socks remain
    // in the third cell instead of moving up.
    EXPECT_FALSE(driver.IsShown("Canvas/WinPanel/Frame/Content/Item1"));
    // Event coins are the Christmas event's socks.
    EXPECT_TRUE(driver.IsShown("Canvas/WinPanel/Frame/Content/Item2"));
    EXPECT_EQ(christmas->sock, socks + 4);
    // The sweep is not a played level, so its pop-up has no kill or time goals to show.
    EXPECT_FALSE(driver.IsShown("Canvas/WinPanel/Frame/GroupKillZombie"));
    EXPECT_FALSE(driver.IsShown("Canvas/WinPanel/Frame/GroupTimeLimit"));
    ASSERT_TRUE(driver.Press(CLAIM));
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(win->IsVisible());
    EXPECT_EQ(nextRuns, 0) << "a quick sweep runs no chain";
}

TEST_F(BattleResultFlowTest, ALevelWhoseCountdownRunsOutIsLostAndRetriedByItself) {
    auto ads = std::make_shared<ScriptedAdsMediation>();
    AdsMediation::SetService(ads);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
    // The same level, out of reach and long enough for an interstitial to fall due.
    GameController* controller = GameController::Instance();
    controller->ResetBattle();
    driver.AdvanceFrames(1);
    // The limits are written between the reset and the start. The label read below, 35s, shows
    // that the started battle took them up.
    controller->curLevel.timeOut = 35;
    controller->curLevel.targetEnemyKill = 1000;
    controller->StartBattle();
    InBattlePanel* hud = driver.FindPanel<InBattlePanel>();
    EXPECT_EQ(driver.ReadText("Canvas/InBattlePanel/LevelCountDown/Time"), "35s");
    const PlayerProfile& player = *GameManager::Profile<PlayerProfile>();
    // A loss may move either of the two counters, so their sum is compared and the test does not
    // depend on which one changes.
    const int lossesBefore = player.loseTimeCountForShowOfferBooster + player.timeShowOfferBooster;

    // From 35 seconds down to 9 takes about 26, which fits the 30 allowed.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return controller->LevelTimeLeft() == 9; }, 30.0));
    driver.AdvanceSeconds(0.25);
    EXPECT_TRUE(hud->isTimeWarning);
    // White has a green part of 1, so a value under 0.9 means the text is tinted towards red at
    // this moment of the blink.
    EXPECT_LT(hud->stageTimeText->color.g, 0.9f) << "the time blinks red from 9 seconds left";

    ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(RETRY); }, 15.0));
    EXPECT_EQ(controller->lastFinishedLevel, "1-1");
    EXPECT_FALSE(controller->lastFinishedWin);
    LosePanel* lose = driver.FindPanel<LosePanel>();
    // Taken before the retry, which sets the counter back to zero.
    const int kills = controller->killZombieCount;
    // Kills short of the goal are wrapped in a red colour tag, with the goal outside it: after 12
    // kills the 12 is red and /1000 follows in the normal colour.
    EXPECT_EQ(lose->zombieGoalValue->text(), "<color=#FF0000>" + std::to_string(kills) + "</color>/1000");
    EXPECT_FALSE(driver.IsShown("Canvas/LosePanel/Frame/GroupBossGoal"));
    EXPECT_GT(player.loseTimeCountForShowOfferBooster + player.timeShowOfferBooster, lossesBefore)
        << "the loss counts towards the booster offer";

    // The label counts down from 5 and the pop-up retries by itself, after an interstitial.
    driver.AdvanceSeconds(1.2);
    EXPECT_EQ(driver.ReadText(RETRY), "Retry(4)");
    // Nothing is pressed here; the battle has to come back from the countdown alone.
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 6.0));
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Interstitial)], 1);
    EXPECT_EQ(controller->curLevel.level, 1);
    EXPECT_EQ(controller->killZombieCount, 0);
    EXPECT_EQ(hud->stageTimeText->color, Color::white()) << "a new level starts white";
    // Leaves time for a late second retry or interstitial to show itself before the counts are
    // checked again.
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(lose->IsVisible());
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Interstitial)], 1) << "one retry, one interstitial";
}

TEST_F(BattleResultFlowTest, TheLastLevelOfAStageEndsInItsBossFight) {
    std::vector<std::string> tutorials;
    // The hook writes into a local vector by reference, so it has to be reset before this test
    // returns.
    ScreenHooks::startTutorial = [&](const std::string& name) { tutorials.push_back(name); };
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
    // Levels count from 1, so the number of levels is also the number of the last one.
    const int last = GameManager::Data<StageDatabase>()->GetStageData(1)->LevelCount();
    GameManager::Profile<PlayerProfile>()->currentGameLevel = last;
    // The jump goes through the saved profile: it is stored, the game restarts, and the assertion
    // on curLevel shows that the boot picked it up. Pointers from before the restart are not
    // reused; the controller is fetched afterwards.
    GameManager::Instance()->SaveProfileData();
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
    GameController* controller = GameController::Instance();
    ASSERT_EQ(controller->curLevel.level, last);

    // The boss is part of the same level: the flag turns on once the normal fight is over, without
    // a new battle being awaited.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return controller->isBossLevel; }, 240.0));
    driver.AdvanceFrames(2);
    EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel/BossCountDown"));
    EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel/LevelCountDown"));
    EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel/BossWarning"));
    driver.AdvanceSeconds(2.5);
    EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel/BossWarning"));

    ASSERT_TRUE(driver.AdvanceUntil([&] { return controller->state == GameState::GameOver; }, 60.0));
    EXPECT_EQ(controller->lastFinishedLevel, "1-boss");
    // The fight is played out without input and may end either way, so both endings are checked. A
    // win goes straight from the claim to stage 2, level 1, with no ranking to tap away.
    if (controller->lastFinishedWin) {
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(CLAIM); }, 5.0));
        EXPECT_TRUE(driver.IsShown("Canvas/WinPanel/Frame/GroupKillBoss"));
        ASSERT_TRUE(driver.Press(CLAIM));
        ASSERT_TRUE(driver.AdvanceUntil(InBattle, 10.0));
        EXPECT_EQ(GameManager::Profile<PlayerProfile>()->currentGameStage, 2);
        EXPECT_EQ(controller->curLevel.level, 1);
    } else {
        // Lost on the boss: the replay is untimed and offers the boss-fight button.
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(RETRY); }, 5.0));
        EXPECT_TRUE(driver.IsShown("Canvas/LosePanel/Frame/GroupBossGoal"));
        // A player who has never pressed the boss-fight button is shown how.
        GameManager::Profile<TutorialProfile>()->isCompleteClickFightBoss = false;
        ASSERT_TRUE(driver.Press(RETRY));
        // The battle can be running while the lose pop-up is still fading, so both conditions are
        // awaited before the screen is read.
        ASSERT_TRUE(driver.AdvanceUntil([&] { return InBattle() && !driver.IsShown("Canvas/LosePanel"); }, 10.0));
        EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel/BossFightButton"));
        EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel/LevelCountDown"));
        EXPECT_NE(std::find(tutorials.begin(), tutorials.end(), "UseSummonBossFirstTime"), tutorials.end());
        ASSERT_TRUE(driver.Press("Canvas/InBattlePanel/BossFightButton"));
        EXPECT_TRUE(controller->isBossLevel);
        EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel/BossFightButton"));
    }
    ScreenHooks::Reset();
}

// The end-of-battle booster offer waits for the next level's mission pop-up to go, and only while the
// configuration has it on.
TEST_F(BattleResultFlowTest, AnOfferDueWhenTheMissionPopUpGoesOpensTheBoosterPanel) {
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil([] { return InBattle() && Ui::IsShown(Ui::Find(MISSION)); }, 20.0));
    GameConfig* config = GameManager::Data<GameConfig>();
    // The configuration switch and the player's due flag are both set by hand while the mission
    // pop-up is up, because its closing is the moment when the offer is considered.
    config->offerEndBattleBooster = true;
    Player().requireShowOfferBooster = true;
    ASSERT_TRUE(driver.AdvanceUntil([] { return !Ui::IsShown(Ui::Find(MISSION)); }, 5.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/BoosterPanel"));
    // Opening the panel uses the flag up, so one due offer opens it once.
    EXPECT_FALSE(Player().requireShowOfferBooster);
}

TEST_F(BattleResultFlowTest, AWatchedAdvertisementRaisesTheWagonLimitOnce) {
    auto ads = std::make_shared<ScriptedAdsMediation>();
    AdsMediation::SetService(ads);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil([] { return InBattle() && AdManager::Instance()->IsRewardAdsLoaded(); }, 20.0));
    const int limit = Player().maxWagonCount;
    const int step = GameManager::Data<GameConfig>()->addWagonPerBuy;
    WagonLimitPanel* panel = driver.FindPanel<WagonLimitPanel>();
    ASSERT_NE(panel, nullptr);
    // The left column's wagon button opens it.
    ASSERT_TRUE(driver.Press("Canvas/LeftPanel/WagonButton"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(panel->IsVisible());
    EXPECT_EQ(driver.ReadText("Canvas/WagonLimitPanel/Frame/CurrentLimit"), std::to_string(limit));
    // The step comes from the configuration: with a limit of 10 and a step of 2 the panel promises
    // 12, and the video must then leave the profile at 12.
    EXPECT_EQ(driver.ReadText("Canvas/WagonLimitPanel/Frame/NextLimit"), std::to_string(limit + step));
    ASSERT_TRUE(driver.Press("Canvas/WagonLimitPanel/Frame/AdsButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !panel->IsVisible(); }, 3.0));
    EXPECT_EQ(Player().maxWagonCount, limit + step);
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 1);
    const auto completed = test::AnalyticsEvents(driver.dataDir(), "reward_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["params"]["ad_position"], "add_wagon_limit");

    // Opened again, it closes with the other pop-ups (as when a battle is set up).
    driver.AdvanceSeconds(0.5);  // its closing animation
    ASSERT_TRUE(driver.Press("Canvas/LeftPanel/WagonButton"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(panel->IsVisible());
    // The panel has to read the profile afresh on each opening; a figure kept from the first one
    // would still show the old limit.
    EXPECT_EQ(driver.ReadText("Canvas/WagonLimitPanel/Frame/CurrentLimit"), std::to_string(limit + step));
    UIMainManager::Instance()->CloseOtherPanelOpened();
    EXPECT_TRUE(driver.AdvanceUntil([&] { return !panel->IsVisible(); }, 3.0));
}

}  // namespace
}  // namespace rh
