#pragma once
// The normal level's heads-up display: stage title, kill counter, level timer or boss timer with their bars
// and the boss-fight button of a replayed last level.
#include <string>

#include "engine/core/Component.h"
#include "shell/StageDatabase.h"

namespace rh {

class InBattlePanel : public Component {
public:
    void Show() { visible = true; }
    void Hide() { visible = false; }
    bool IsVisible() const { return visible; }

    void SetNormalLevelInfo(int stage, int level, const LevelData& levelData, bool isTimeLimited);
    void SetBossLevel(int limitTime);
    // Each second of the running countdown.
    void SetLevelTime(int currentTime);
    void SetEnemyCount(int count);
    // The boss-fight button.
    void OnBossFightClicked();

    // What the display shows.
    std::string stageNameText;
    std::string enemyCountText;
    std::string stageTimeText;
    float stageTimeSlider = 1.0f;
    std::string bossFightTimeText;
    float bossFightTimeSlider = 1.0f;
    bool levelCountDownGroupShown = false;
    bool bossCountDownGroupShown = false;
    bool bossFightButtonShown = false;
    bool isBossFight = false;
    bool isTimeWarning = false;

    LevelData levelData;
    int bossTimeLimit = 0;
    int curStage = 0;
    int curLevel = 0;

private:
    bool visible = true;
};

}  // namespace rh
