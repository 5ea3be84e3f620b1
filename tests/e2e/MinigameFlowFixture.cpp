/*
 * Brings the game to a running battle with a rewarded advertisement loaded before each test body;
 * a failed ASSERT leaves SetUp at once, and GoogleTest then skips that body.
 */
#include "MinigameFlowFixture.h"

#include "battle/GameController.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"

namespace rh {

bool MinigameFlowFixture::InGameplay() {
    return GameDriver::InGameplay();
}

void MinigameFlowFixture::SetUp() {
    ads = std::make_shared<ScriptedAdsMediation>();
    // Set before the boot, so startup already runs against the scripted service.
    AdsMediation::SetService(ads);
    ASSERT_TRUE(driver.StartToGameplay());
    ui = UIMainManager::ExistingInstance();
    battle = GameController::ExistingInstance();
    ASSERT_NE(battle, nullptr);
    // The predicate dereferences battle, hence the null check first.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->state == GameState::Battle; }, 10.0));
    player = GameManager::Profile<PlayerProfile>();
    tutorial = GameManager::Profile<TutorialProfile>();
    ASSERT_TRUE(player && tutorial);
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
}

}  // namespace rh
