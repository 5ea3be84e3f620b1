#pragma once
// The booster and double-speed buttons of the main screen's right column, built as a small group of their
// own that the column hosts. The booster button opens the booster pop-up; its running mark spins while any
// booster runs. The double-speed group shows once the stage unlocks it; its button opens the double-speed
// pop-up and takes no presses while the double speed runs, when its countdown and running mark show.
//
// It installs the game-speed manager's screen hooks while it exists.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rh {

class BoosterPanel;
class BoosterStatusChange;
class Button;
class GameSpeedPanel;
class Image;
class NextLevelEvent;
class RectTransform;
class Text;

class BoosterSpeedButtons : public Component {
public:
    static constexpr const char* SPEED_EXPIRED_TOOLTIP = "Tooltip_SpeedExpired";
    static constexpr float BOOSTER_MARK_DEGREES_PER_SECOND = 45.0f;
    static constexpr float X2_MARK_DEGREES_PER_SECOND = 360.0f;

    Ref<Button> boosterButton;
    Ref<Image> boosterRunningImg;
    Ref<Image> boosterShiny;
    Ref<RectTransform> x2SpeedGroup;
    Ref<Button> x2SpeedButton;
    Ref<Text> x2SpeedCountDownText;
    Ref<Image> x2RunningImg;
    Ref<Image> x2SpeedShiny;
    Ref<BoosterPanel> boosterPanel;
    Ref<GameSpeedPanel> gameSpeedPanel;

    // The running mark by BoosterManager.IsBoosterRunning.
    void RefreshBooster();
    void SetX2SpeedState(bool isRunning);
    void SetX2SpeedCountDown(int countDown);
    void RefreshX2SpeedUnlock();
    void OnOpenBoosterPanel();
    void OnX2SpeedClick();

    void OnBoosterStatusChange(BoosterStatusChange& e);
    void OnNextLevel(NextLevelEvent& e);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static BoosterSpeedButtons* hookOwner_;
    TweenHandle boosterSpin_;
    TweenHandle x2Spin_;
    TweenHandle boosterShine_;
    TweenHandle x2Shine_;
    bool x2Running_ = false;
    bool x2StateKnown_ = false;
};

}  // namespace rh
