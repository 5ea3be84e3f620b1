// The scripted player of long headless runs, through the running game: pressing only what a person could,
// it claims its wins, buys and merges wagons and buys upgrades, and the game moves on level after level.
#include <gtest/gtest.h>

#include "ScriptedPlayer.h"
#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "progression/UpgradeProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "station/hub/TrainStationPanel.h"
#include "support/GameDriver.h"
#include "support/ScriptedPlay.h"

namespace rh {
namespace {

TEST(ScriptedPlayerTest, FiveMinutesOfPlayWinLevelsAndGrowTheTrain) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ScriptedPlayer player(true);
    test::PlayFor(driver, player, 300.0);
    const PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    const UpgradeProfile* upgrades = GameManager::Profile<UpgradeProfile>();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(upgrades, nullptr);
    // Level after level was won: at least as far as stage 1 level 9 in five minutes.
    EXPECT_GE((profile->currentGameStage - 1) * 10 + profile->currentGameLevel, 9);
    // The gold went into the train: wagons bought and merged above the first level.
    EXPECT_GT(upgrades->GetUpgradeCount(UpgradeType::BuyWagon), 0);
    const Train* train = GameController::Instance()->train;
    ASSERT_NE(train, nullptr);
    int top = 0;
    for (int level : train->WagonLevels())
        top = std::max(top, level);
    EXPECT_GE(top, 2);
    EXPECT_GT(player.presses(), 10);
}

// What opens by itself on the way (here the train-head offer of its stage) is closed, and play goes on.
TEST(ScriptedPlayerTest, AnOfferThatOpensByItselfIsClosedAndTheUpgradesStayInReach) {
    GameDriver::Options options;
    options.selfOpeningOffers = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    driver.AdvanceSeconds(3.0);
    PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    ASSERT_NE(profile, nullptr);
    profile->currentGameStage = GameManager::Data<GameConfig>()->stageUnlockOfferTrainHeadPackage;
    EventManager::Instance().Raise(*std::make_unique<CompleteLoadLevelEvent>());
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown("Canvas/OfferSantaPackPanel"));

    ScriptedPlayer player(true);
    test::PlayFrames(driver, player, 120, [&] { return driver.IsShown("Canvas/OfferSantaPackPanel"); });
    EXPECT_FALSE(driver.IsShown("Canvas/OfferSantaPackPanel"));
}

// Reaching the stage of Zombie Capture, its tutorial takes it into the mini-game, whose board it cannot tap:
// it leaves by the mode's Back button, as a person who does not want to play it would, and the normal run
// goes on level after level.
TEST(ScriptedPlayerTest, AMiniGameATutorialLeadsItIntoIsLeftByItsBackButtonAndTheLevelsGoOn) {
    GameDriver::Options options;
    options.tutorials = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.StartToGameplay());
    const int captureStage = GameManager::Data<GameConfig>()->stageUnlockZombieCapture;
    PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    ASSERT_NE(profile, nullptr);
    // The last level before the stage that opens Zombie Capture, and gold for a strong train.
    profile->currentGameStage = captureStage - 1;
    profile->currentGameLevel = 10;
    profile->AddGold(BigInteger(1000000000000LL));
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.WaitForGameplay());
    profile = GameManager::Profile<PlayerProfile>();
    TutorialProfile* tutorials = GameManager::Profile<TutorialProfile>();
    ASSERT_TRUE(tutorials && profile);
    for (const TutorialProfile::SavedFlag& saved : TutorialProfile::SAVED_FLAGS)
        tutorials->*saved.flag = saved.flag != &TutorialProfile::isCompleteZombieCapture;
    LogCapture log;

    ScriptedPlayer player(true);
    GameController* battle = GameController::Instance();
    int framesInCapture = 0;
    int entries = 0;
    bool inCapture = false;
    test::PlayFrames(driver, player, static_cast<int>(300.0 / GameDriver::FRAME_SECONDS), [&] {
        const bool now = battle->gameMode == GameMode::ZombieCapture;
        if (now && !inCapture) ++entries;
        inCapture = now;
        if (now) ++framesInCapture;
        return true;
    });
    EXPECT_GE(entries, 1) << "the tutorial led it into Zombie Capture";
    EXPECT_LT(framesInCapture * GameDriver::FRAME_SECONDS, 10.0) << "and it did not stay there";
    // Having left, it is not pulled straight back in: the tutorial waits for the next level.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tutorial FirstTimeZombieCapture: left by the player"));
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    EXPECT_GE(profile->currentGameStage * 100 + profile->currentGameLevel, captureStage * 100 + 3)
        << "levels were won after it came back";
}

// The core tutorial ends in the station's core screen, over the station page: once no tutorial runs it
// closes the screen, goes back to the battle tab and spends its gold on the train again (it used to stay
// there for good, with the upgrades out of reach).
TEST(ScriptedPlayerTest, AStationScreenLeftOpenIsClosedAndTheTrainGrowsAgain) {
    GameDriver driver;
    ASSERT_TRUE(driver.StartToGameplay());
    const GameConfig* config = GameManager::Data<GameConfig>();
    PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    const UpgradeProfile* upgrades = GameManager::Profile<UpgradeProfile>();
    ASSERT_TRUE(config && profile && upgrades);
    profile->currentGameStage = std::max(config->stageUnlockExpedition, config->stageUnlockTrainCore);
    profile->AddGold(BigInteger(1000000000LL));
    NextLevelEvent next;  // the tabs and rooms look at the stage again
    EventManager::Instance().Raise(next);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabModes"));
    driver.AdvanceSeconds(1.0);
    TrainStationPanel* station = driver.FindPanel<TrainStationPanel>();
    ASSERT_NE(station, nullptr);
    driver.Tap(station->RoomScreenPoint(TrainStationMode::Core));
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(driver.IsShown("Canvas/TrainCoreInStationPanel"));
    ASSERT_FALSE(driver.IsShown("Canvas/HomePanel"));
    const int bought = upgrades->GetUpgradeCount(UpgradeType::BuyWagon);

    ScriptedPlayer player(true);
    test::PlayFor(driver, player, 10.0);
    EXPECT_FALSE(driver.IsShown("Canvas/TrainCoreInStationPanel"));
    EXPECT_FALSE(driver.IsShown("Canvas/StationPage"));
    EXPECT_TRUE(driver.IsShown("Canvas/HomePanel"));
    EXPECT_GT(upgrades->GetUpgradeCount(UpgradeType::BuyWagon), bought);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

TEST(ScriptedPlayerTest, AFullTrainWithNoMergeLeftGetsAHigherWagonLimitAndGrowsOn) {
    GameDriver driver;
    ASSERT_TRUE(driver.StartToGameplay());
    PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    const Train* train = GameController::Instance()->train;
    ASSERT_TRUE(profile && train);
    profile->AddGold(BigInteger(1000000000LL));
    // The train as it stands is full.
    profile->maxWagonCount = static_cast<int>(train->wagons.size());
    const int limit = profile->maxWagonCount;
    const auto top = [train] {
        const std::vector<int> levels = train->WagonLevels();
        return levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    };
    const int topBefore = top();

    ScriptedPlayer player(true);
    test::PlayFor(driver, player, 20.0);
    EXPECT_GT(profile->maxWagonCount, limit);
    EXPECT_GE(top(), topBefore + 2) << "the new room went into wagons that were merged on";
    EXPECT_FALSE(driver.IsShown("Canvas/WagonLimitPanel"));
}

}  // namespace
}  // namespace rh
