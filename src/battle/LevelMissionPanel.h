#pragma once
// The mission pop-up shown for a moment when a level starts: kill goal, time goal, boss goal.
#include <string>

#include "engine/core/Component.h"

namespace rh {

class LevelMissionPanel : public Component {
public:
    float waitToHideTime = 2.0f;

    void SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel);
    void Hide() { visible = false; }
    bool IsVisible() const { return visible; }

    std::string titleTxt;
    std::string killZombieValueText;
    std::string timeGoalValueText;
    std::string killBossValueText;
    bool groupKillZombieShown = false;
    bool groupTimeLimitShown = false;
    bool groupKillBossShown = false;

protected:
    void Update() override;

private:
    bool visible = false;
    float shownFor = 0.0f;
};

}  // namespace rh
