#include "battle/LosePanel.h"

#include <cmath>

#include "battle/GameController.h"
#include "engine/core/Time.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void LosePanel::SetInfosAndShow(std::function<void()> retryAction, int targetEnemy, float, bool isBossLevel,
                                int) {
    _retryAction = std::move(retryAction);
    groupZombieGoalShown = targetEnemy >= 0;
    if (groupZombieGoalShown) {
        GameController* controller = GameController::ExistingInstance();
        const int k = controller ? controller->killZombieCount : 0;
        zombieGoalValue = k < targetEnemy ? "<color=#FF0000>" + std::to_string(k) + "</color>/" + std::to_string(targetEnemy)
                                          : std::to_string(k) + "/" + std::to_string(targetEnemy);
    }
    groupBossGoalShown = isBossLevel;
    if (PlayerProfile* profile = GameManager::Profile<PlayerProfile>()) profile->AddLoseTimeCountForShowOfferBooster(1);
    showIn = waitTime;
}

void LosePanel::Update() {
    if (showIn >= 0.0f) {
        showIn -= Time::unscaledDeltaTime();
        if (showIn <= 0.0f) {
            showIn = -1.0f;
            visible = true;
            autoCloseTimer = delayAutoClose;
        }
        return;
    }
    if (!visible) return;
    if (autoCloseTimer <= 0.0f) {
        OnRetryClicked();
        return;
    }
    autoCloseTimer -= Time::unscaledDeltaTime();
    textRetry = "Retry(" + std::to_string(static_cast<int>(std::lround(std::max(autoCloseTimer, 0.0f)))) + ")";
}

void LosePanel::OnRetryClicked() {
    if (!visible) return;
    visible = false;
    std::function<void()> retry = std::move(_retryAction);
    if (retry) retry();
}

}  // namespace rh
