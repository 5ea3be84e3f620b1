#pragma once
// The side-mode page of the main bottom bar (the tab that unlocks with the first key mode): one row per key mode (Boss
// Hunt, Rescue Citizen, Expedition) with its keys or the stage that unlocks it, and the time left to the daily key
// refill.
#include <vector>

#include "battle/BattleEvents.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "shell/GameMode.h"
#include "shell/MainBottomTab.h"

namespace rh {

class BossHuntController;
class Button;
class CompleteLoadLevelEvent;
class GameObject;
class IExtraModeController;
class NotiNeuralPoint;
class ScrollView;
class Text;

// One row of the list.
class ExtraModeUiItem : public Component {
public:
    GameMode gameMode = GameMode::BossHunt;
    Ref<Text> keyTxt;
    Ref<Text> descriptionTxt;
    Ref<GameObject> keyGroup;
    Ref<GameObject> lockGroup;
    Ref<Button> enterButton;
    Ref<NotiNeuralPoint> notiHasKey;
    Ref<GameObject> notiHasKeyAds;
    IExtraModeController* extraModeController = nullptr;

    void Init();
    // Keys and dots when the mode is unlocked, the unlock text otherwise; reports the key status to the
    // bottom bar.
    void RefreshInfo();
    // The enter button: the mode's level dialog.
    void EnterExtraMode();
};

class BossRaidPanel : public MainTabPage, public EventListenerOwner {
public:
    Ref<GameObject> timeGroup;
    Ref<Text> countDownTxt;
    std::vector<Ref<ExtraModeUiItem>> extraModeItems;
    BossHuntController* bossHuntController = nullptr;
    Ref<ScrollView> scrollRect;

    void RefreshInfo();
    void ScrollToTop();
    void ScrollToBottom();
    void OnMissionKeyCountDownUpdated(int seconds);

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnNextLevel(NextLevelEvent& e);
    void OnCompleteLoadLevel(CompleteLoadLevelEvent& e);
    void Unsubscribe();

    int countDownSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace rh
