#include "battle/InBattlePanel.h"

#include "battle/GameController.h"
#include "services/TrackingManager.h"

namespace rh {

void InBattlePanel::SetNormalLevelInfo(int stage, int level, const LevelData& data, bool isTimeLimited) {
    curStage = stage;
    curLevel = level;
    levelCountDownGroupShown = isTimeLimited;
    bossFightButtonShown = !isTimeLimited;
    bossCountDownGroupShown = false;
    levelData = data;
    stageNameText = "Stage " + std::to_string(stage) + "-" + std::to_string(level);
    enemyCountText = "0/" + std::to_string(data.targetEnemyKill);
    stageTimeText = std::to_string(static_cast<int>(data.timeOut)) + "s";
    stageTimeSlider = 1.0f;
    isBossFight = false;
    isTimeWarning = false;
}

void InBattlePanel::SetBossLevel(int limitTime) {
    bossFightButtonShown = false;
    levelCountDownGroupShown = false;
    bossCountDownGroupShown = true;
    bossTimeLimit = limitTime;
    bossFightTimeText = std::to_string(limitTime) + "s";
    bossFightTimeSlider = 1.0f;
    isBossFight = true;
    isTimeWarning = false;
}

void InBattlePanel::SetLevelTime(int currentTime) {
    if (isBossFight) {
        bossFightTimeText = std::to_string(currentTime) + "s";
        bossFightTimeSlider = bossTimeLimit > 0 ? static_cast<float>(currentTime) / bossTimeLimit : 0.0f;
    } else {
        stageTimeText = std::to_string(currentTime) + "s";
        stageTimeSlider = levelData.timeOut > 0 ? currentTime / levelData.timeOut : 0.0f;
    }
    if (currentTime <= 9 && !isTimeWarning) isTimeWarning = true;
}

void InBattlePanel::SetEnemyCount(int count) {
    enemyCountText = std::to_string(count) + "/" + std::to_string(levelData.targetEnemyKill);
}

void InBattlePanel::OnBossFightClicked() {
    if (GameController* controller = GameController::Instance()) controller->StartBossLevel();
    TrackingManager::TrackEvent("click_fight_boss", "level", std::to_string(curStage) + "-" + std::to_string(curLevel));
    bossFightButtonShown = false;
}

}  // namespace rh
