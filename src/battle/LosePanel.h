#pragma once
// The result of a lost battle: the unmet goals in red and a retry button that counts down and retries by
// itself.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace rh {

class LosePanel : public Component {
public:
    float delayAutoClose = 5.0f;
    float waitTime = 2.0f;

    void SetInfosAndShow(std::function<void()> retryAction, int targetEnemy, float timeOut, bool isBossLevel,
                         int recueNum);
    bool IsVisible() const { return visible; }
    void OnRetryClicked();

    std::string zombieGoalValue;
    bool groupZombieGoalShown = false;
    bool groupBossGoalShown = false;
    std::string textRetry;

protected:
    void Update() override;

private:
    std::function<void()> _retryAction;
    bool visible = false;
    float showIn = -1.0f;
    float autoCloseTimer = 0.0f;
};

}  // namespace rh
