#pragma once
// The main screen's right column: the booster button with its running indicator, the double-speed button with
// its countdown, and the event, raid pass, daily mission and train-head offer buttons, each shown by the
// player's progress and the running offers. A button whose screen is not part of this build shows locked; a tap
// names what it would open.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ShopEvents.h"

namespace rh {

class Button;
class GameObject;
class Image;
class ShineEffect;
class Text;

class RightPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr float BOOSTER_DEGREES_PER_SECOND = 45.0f;
    static constexpr float X2_DEGREES_PER_SECOND = 360.0f;
    static constexpr int NEW_YEAR_RAID_KEYS = 5;

    Ref<Button> boosterButton;
    Ref<Image> boosterRunningImg;
    Ref<ShineEffect> boosterShiny;
    Ref<GameObject> x2SpeedGroup;
    Ref<Button> x2SpeedButton;
    Ref<Text> x2SpeedCountDownText;
    Ref<Image> x2RunningImg;
    Ref<ShineEffect> x2SpeedShiny;
    Ref<Button> buttonEventChristmas;
    Ref<Button> buttonRaidPass;
    Ref<Image> iconRaidPass;
    Ref<Button> dailyMissionIcon;
    // One button per train-head offer, by package id.
    std::vector<std::pair<std::string, Ref<Button>>> trainIapOfferButtons;
    // An offer pop-up has opened by itself in this run.
    bool isShowTrainOfferBefore = false;

    // Open the booster and game-speed pop-ups; installed where those pop-ups are built.
    std::function<void()> showBoosterPanel;
    std::function<void()> showGameSpeedPanel;
    // Opens the daily mission pop-up; installed where the quest screens are built.
    std::function<void()> showDailyMissionPanel;
    std::function<void()> showRaidPassPanel;
    // The Christmas event's hub, and the reload of its two tabs after a level; installed where the hub is built.
    std::function<void()> showChristmasEventPanel;
    std::function<void()> reloadChristmasEventTabs;
    // Opens the offer pop-up of a train-head package; installed where the offers are built.
    std::function<void(const std::string& packageId)> showTrainIapOffer;

    void SetX2SpeedState(bool isRunning);
    void SetX2SpeedCountDown(int countDown);
    void RefreshTrainIapButtons();
    void OpenTrainIapOffer(const std::string& packageId);
    // Opens at most one head package offer not yet shown today, walking the shop's offer list from its last entry
    // (Santa once Big Boy and the dragon are bought, Big Boy once the dragon is, the dragon first). Nothing in the
    // game's flows calls it; a scene may.
    void CheckCanShowAnotherOfferPackage();

    void OnEventChristmasClick();
    void OnRaidPassClick();
    void OnDailyMissionClick();
    void OnOpenBoosterPanel();
    void OnX2SpeedClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnNextLevel(NextLevelEvent& e);
    void OnBoosterStatus(BoosterStatusChange& e);
    void OnIap(IAPEvent& e);
    void RefreshBooster();
    void RefreshX2Group();
    void RefreshDailyMission();
    // While the New Year event shows, the Raid keys are set to NEW_YEAR_RAID_KEYS once a day.
    void GiveNewYearRaidKeys();
    void RefreshRaidPass(bool checkPassId);
    void RefreshChristmasEvent();
    Coroutine LateStart();
    bool x2Running_ = false;
};

// Spins a transform about its z axis at a rate, endlessly; returns the spin.
TweenHandle SpinForever(Transform* tf, float degreesPerSecond, const std::weak_ptr<void>& link);

}  // namespace rh
