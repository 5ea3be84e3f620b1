#pragma once
// The result of a lost battle: the goals not met (the kills short of the target in red), and a retry button
// that counts down and retries by itself; an interstitial advertisement may come before the retry.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/GameMode.h"

namespace rh {

class Button;
class GameObject;
class RectTransform;
class Text;

class LosePanel : public BaseUI {
public:
    static constexpr float TABLET_SCALE = 0.8f;
    // The citizens of the running Rescue Citizen level (the mode's controller installs itself here).
    static inline std::function<int()> totalCitizenCount;

    Ref<RectTransform> panel;
    float delayAutoClose = 5.0f;
    Ref<Text> textRetry;
    Ref<GameObject> groupBossGoal;
    Ref<GameObject> groupZombieGoal;
    Ref<Text> zombieGoalValue;
    Ref<GameObject> groupRescueGoal;
    Ref<Text> rescueGoalValue;
    Ref<Button> retryButton;
    float waitTime = 2.0f;
    float autoCloseTimer = 0.0f;

    // Lays the pop-up out under `canvas` (node "LosePanel").
    static LosePanel* Create(RectTransform* canvas, int sortingOrder);
    // The retry label's word in a mode; empty when the label stays as authored.
    static std::string RetryWord(GameMode mode);
    // The kill goal as shown: the kills in red while short of the target.
    static std::string KillGoalText(int kills, int target);

    void SetInfosAndShow(std::function<void()> retryAction, int targetEnemy, float timeOut, bool isBossLevel,
                         int recueNum);
    // The retry button (also pressed by the countdown when it runs out).
    void OnRetryClicked();
    bool IsCountingDown() const { return countingDown_; }

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::function<void()> _retryAction;
    std::string baseLabel_;
    bool countingDown_ = false;
    bool retryPending_ = false;
    TweenHandle pendingShow_;
};

}  // namespace rh
