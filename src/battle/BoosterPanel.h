#pragma once
// The booster pop-up: one row per countdown booster. The rows are filled when the opening animation ends
// and follow their countdowns while the pop-up is up; closing it asks for an interstitial once it is gone.
//
// The booster tutorial's free activation holds the game still (time scale 0) until the pop-up closes.
// Every way the pop-up goes away gives the game its speed back, not only its close button, and a pop-up
// that closes before the hold begins never holds the game.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class BoosterItem;
class Button;

class BoosterPanel : public BaseUI {
public:
    static constexpr const char* TUTORIAL_NAME = "UseBoosterCountDown";
    static constexpr const char* TRIGGER_OPEN_PANEL = "OpenPanelBooster";
    static constexpr const char* TRIGGER_BUY_BOOSTER = "BuyBooster";
    static constexpr const char* OPEN_EVENT = "open_booster_countdown_panel";
    // Real seconds between the tutorial's free activation and the hold.
    static constexpr float TUTORIAL_HOLD_DELAY = 0.5f;

    // Where the pop-up reports what the player did to the tutorial engine; empty: logged at debug level.
    static inline std::function<void(const std::string& trigger)> tutorialTrigger;
    static void RaiseTutorialTrigger(const std::string& trigger);

    std::vector<Ref<BoosterItem>> boosterItems;
    Ref<Button> closeBtn;

    void SetInfosAndShow();
    // Fills every row and lets it follow its countdown; reports the opening to the tutorial and analytics.
    void RefreshRows();
    void OnCloseClicked();
    // After the tutorial's free activation: holds the game still a moment later, while the pop-up is up.
    void HoldGameAfterTutorialActivation();
    bool IsHoldingGame() const { return holdingGame_; }

    void OnInAnimationFinish() override;
    void OnOutAnimationStart() override;
    void OnOutAnimationFinish() override;
    void Show() override;
    void Hide() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseGame();

    TweenHandle holdCall_;
    bool holdingGame_ = false;
    // Shown since the last close: only a close of a shown pop-up asks for an interstitial (the pop-up hides
    // itself when the scene starts).
    bool opened_ = false;
};

}  // namespace rh
