#pragma once
// The normal level's heads-up display: stage title, kill counter, level timer or boss timer with their bars
// (the time turns red and blinks from 9 seconds left), the boss-fight button of a replayed last level, and
// the boss warning banner.
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/StageDatabase.h"

namespace rh {

class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;

class InBattlePanel : public BaseUI {
public:
    static constexpr int TIME_WARNING_SECONDS = 9;
    static constexpr float BLINK_SECONDS = 0.5f;
    static constexpr float COUNT_FLASH_SECONDS = 0.1f;

    std::string stageInfoId = "Text_StageInfo";
    Ref<Text> stageNameText;
    Ref<Slider> stageTimeSlider;
    Ref<Text> stageTimeText;
    Ref<Text> enemyCountText;
    Ref<GameObject> levelCountDownGroup;
    Ref<GameObject> bossCountDownGroup;
    Ref<Button> BossFightBut;
    Ref<Slider> bossFightTimeSlider;
    Ref<Text> bossFightTimeText;
    Ref<BaseUI> bossWarning;
    float showBossWarningTime = 2.0f;
    LevelData levelData;
    int bossTimeLimit = 0;
    bool isBossFight = false;
    bool isTimeWarning = false;
    int curStage = 0;
    int curLevel = 0;

    // Lays the display out under `canvas` (node "InBattlePanel").
    static InBattlePanel* Create(RectTransform* canvas, int sortingOrder);

    void SetNormalLevelInfo(int stage, int level, const LevelData& levelData, bool isTimeLimited);
    void SetBossLevel(int limitTime);
    // Each second of the running countdown.
    void SetLevelTime(int currentTime);
    void SetEnemyCount(int count);
    // The boss-fight button.
    void OnBossFightClicked();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WriteTitle();
    void StopTimeTweens(Text* text);
    void StopBossWarning();

    Sequence bossWarningSequence_;
    TweenHandle blink_;
    TweenHandle countColor_;
    TweenHandle countScale_;
    long long languageRevision_ = -1;
};

}  // namespace rh
