#include "battle/LevelMissionPanel.h"

#include "engine/core/Time.h"

namespace rh {

void LevelMissionPanel::SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel) {
    titleTxt = "Mission " + std::to_string(stage) + "-" + std::to_string(level);
    groupKillZombieShown = targetEnemy != -1;
    if (groupKillZombieShown) killZombieValueText = std::to_string(targetEnemy) + "/" + std::to_string(targetEnemy);
    groupTimeLimitShown = timeOut != -1.0f;
    if (groupTimeLimitShown) timeGoalValueText = std::to_string(static_cast<int>(timeOut)) + "s";
    groupKillBossShown = isBossLevel;
    if (isBossLevel) killBossValueText = "1/1";
    visible = true;
    shownFor = 0.0f;
}

void LevelMissionPanel::Update() {
    if (!visible) return;
    shownFor += Time::deltaTime();
    if (shownFor >= waitToHideTime) Hide();
}

}  // namespace rh
