/*
 * Boots the game into a known state and then changes that state directly, so that a test begins at
 * its own screen without playing up to it. Both starts go through Boot, which fills the pointers
 * to the player and the battle; PlaceAtStage writes through the player pointer, so a start has to
 * succeed before it is called.
 */
#include "support/GameplayFlowTest.h"

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "framework/events/EventManager.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/UIMainManager.h"

namespace rh {

void GameplayFlowTest::Boot(AdsStandIn adsStandIn) {
    if (adsStandIn == AdsStandIn::Scripted) {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
    }
    ASSERT_TRUE(driver.Start());
    // Goes in after Start has returned but before WaitForGameplay advances any frames, so events
    // sent during those frames reach it.
    analytics = std::make_shared<ScriptedAnalyticsBackend>();
    AnalyticsBackend::SetService(analytics);
    ASSERT_TRUE(driver.WaitForGameplay());
    ui = UIMainManager::ExistingInstance();
    player = GameManager::Profile<PlayerProfile>();
    battle = GameController::ExistingInstance();
    ASSERT_TRUE(player && battle);
}

void GameplayFlowTest::BootToMainScreen(AdsStandIn adsStandIn) {
    // A fatal assertion leaves only the function it stands in; without this wrapper a failed boot
    // would carry on here.
    ASSERT_NO_FATAL_FAILURE(Boot(adsStandIn));
    driver.AdvanceFrames(2);
}

void GameplayFlowTest::BootToHeldLevel(int timeOut) {
    ASSERT_NO_FATAL_FAILURE(Boot(AdsStandIn::Scripted));
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    HoldTheLevel(timeOut);
}

void GameplayFlowTest::HoldTheLevel(int timeOut) {
    battle = GameController::Instance();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->state == GameState::Battle; }, 10.0));
    // Both limits are written before the battle is reset and started again; firing is switched off
    // after that start.
    battle->curLevel.targetEnemyKill = 1000000;
    battle->curLevel.timeOut = timeOut;
    battle->ResetBattle();
    battle->StartBattle();
    battle->train->SetFire(false);
}

void GameplayFlowTest::PlaceAtStage(int stage, std::initializer_list<bool TutorialProfile::*> tutorialsDone) {
    TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    ASSERT_NE(tutorial, nullptr);
    for (bool TutorialProfile::*done : tutorialsDone)
        tutorial->*done = true;
    if (auto* login = GameManager::Profile<MonthlyLoginProfile>()) login->loadOnPlayFirsttimeOpen = true;
    player->currentGameStage = stage;
    // Raised last, so that listeners find the stage and the tutorial flags already changed.
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
}

::testing::AssertionResult GameplayFlowTest::PressAndSettle(const std::string& path, double seconds) {
    ::testing::AssertionResult pressed = driver.Press(path);
    // These frames run even when the press failed; its result is returned afterwards.
    driver.AdvanceSeconds(seconds);
    return pressed;
}

}  // namespace rh
