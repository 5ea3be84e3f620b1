#pragma once
// The mission pop-up shown for a moment when a level starts: the kill goal, the time goal and the boss goal.
// When it closes it may open the booster offer that a run of lost levels has asked for. It belongs to the battle
// view: while a page of the main tabs covers the battle it is not drawn, though its moment runs on.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class GameObject;
class RectTransform;
class Text;

class LevelMissionPanel : public BaseUI {
public:
    // Opens the booster offer (the booster pop-up installs itself here).
    static inline std::function<void()> showBoosterOffer;

    float waitToHideTime = 2.0f;
    std::string missionId = "Text_Mission";
    Ref<Text> titleTxt;
    Ref<GameObject> groupKillZombie;
    Ref<Text> killZombieValueText;
    Ref<GameObject> groupTimeLimit;
    Ref<Text> timeGoalValueText;
    Ref<GameObject> groupKillBoss;
    Ref<Text> killBossValueText;
    int curStage = 0;
    int curLevel = 0;

    // Lays the pop-up out under `canvas` (node "LevelMissionPanel").
    static LevelMissionPanel* Create(RectTransform* canvas, int sortingOrder);

    // -1 hides the kill or time goal; the boss goal shows only for a boss level.
    void SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel);
    void OnOutAnimationStart() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WriteTitle();
    // Drawn only while the main tab bar's current tab is the battle.
    void DrawOverTab(int tabIndex);
    TweenHandle waitToHide_;
    long long languageRevision_ = -1;
};

}  // namespace rh
