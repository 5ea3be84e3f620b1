// The chip-socket tutorial in the running game: from the station tab through the station's chip-socket room
// into the hub and on to the chip-socket screen, each step highlighting a node the player can press.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/Scene.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/tutorial/TutorialController.h"
#include "station/TrainStationMode.h"
#include "station/hub/TrainStation.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

TEST(ChipSocketTutorialFlowTest, TheSecondStepLeadsThroughTheStationRoomIntoTheHub) {
    GameDriver::Options options;
    options.tutorials = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.StartToGameplay());
    TutorialController* tutorial = TutorialController::Instance();
    ASSERT_NE(tutorial, nullptr);
    GameController* battle = GameController::Instance();
    ASSERT_TRUE(driver.AdvanceUntil([battle] { return battle->state == GameState::Battle; }, 10.0));
    battle->curLevel.targetEnemyKill = 1000000;  // the level goes on while the tutorial runs
    // The welcome first; then a player who has reached the chip sockets and done Traffic Escape's tutorial.
    ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return tutorial->IsStepReady(); }, 5.0));
    ASSERT_TRUE(driver.Press(tutorial->PressPath()));
    ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return !tutorial->IsRunning(); }, 5.0));
    GameManager::Profile<PlayerProfile>()->currentGameStage = StationUnlockStage(TrainStationMode::ChipSocket);
    GameManager::Profile<TutorialProfile>()->isCompleteTrainEscape = true;
    NextLevelEvent next;  // the tabs and rooms look at the stage again
    EventManager::Instance().Raise(next);

    ScreenHooks::StartTutorial("FirstTimeChipSocket");
    ASSERT_TRUE(tutorial->IsRunning()) << "every node of the tutorial exists";
    const std::string steps[] = {"Canvas/BottomPanel/Tabs/TabModes", "Canvas/StationPage/TutImgParent/ChipSocketMask",
                                 "Canvas/ChipSocketGeneralPanel/SocketingButton"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return tutorial->IsStepReady(); }, 5.0)) << "step " << i;
        EXPECT_EQ(tutorial->stepTutorial, i);
        ASSERT_EQ(tutorial->PressPath(), steps[i]);
        ASSERT_TRUE(driver.Press(steps[i])) << steps[i];
        ASSERT_TRUE(driver.AdvanceUntil([tutorial, i] { return tutorial->stepTutorial > i; }, 3.0)) << steps[i];
    }
    // On the chip-socket screen, still running.
    ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return tutorial->IsStepReady(); }, 5.0));
    EXPECT_TRUE(tutorial->IsRunning());
    EXPECT_EQ(tutorial->PressPath(), "Canvas/ChipSocketPanel/Tabs/TabSummonChip");
}

}  // namespace
}  // namespace rh
