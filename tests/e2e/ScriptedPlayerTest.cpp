// The scripted player of long headless runs, through the running game: pressing only what a person could,
// it claims its wins, buys and merges wagons and buys upgrades, and the game moves on level after level.
#include <gtest/gtest.h>

#include "ScriptedPlayer.h"
#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "framework/events/EventManager.h"
#include "progression/UpgradeProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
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

}  // namespace
}  // namespace rh
