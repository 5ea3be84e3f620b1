#include "MinigameFlowFixture.h"

#include "battle/GameController.h"
#include "engine/core/Scene.h"
#include "framework/ui/LoadingUI.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"

namespace rh {

bool MinigameFlowFixture::InGameplay() {
    GameManager* gm = GameManager::Instance();
    return SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay &&
           UIMainManager::ExistingInstance();
}

void MinigameFlowFixture::SetUp() {
    ads = std::make_shared<ScriptedAdsMediation>();
    AdsMediation::SetService(ads);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
    ui = UIMainManager::ExistingInstance();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
    battle = GameController::ExistingInstance();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->state == GameState::Battle; }, 10.0));
    player = GameManager::Profile<PlayerProfile>();
    tutorial = GameManager::Profile<TutorialProfile>();
    ASSERT_TRUE(player && tutorial);
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
}

}  // namespace rh
