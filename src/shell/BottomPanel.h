#pragma once
// The main screen's bottom bar: the main tab bar (its tabs unlock with the player's stage) and the notice on the
// side-mode tab while a mode's key can be had by watching an advertisement.
#include <vector>

#include "battle/BattleEvents.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ShopEvents.h"
#include "shell/GameMode.h"

namespace rh {

class GameObject;

enum class KeyStatus { FeatureLock = 0, WatchAdsToGetKeyAble = 1, HaveFreeKey = 2, EndAllKey = 3 };

struct GameModeKeyStatus {
    GameMode gameMode = GameMode::Normal;
    KeyStatus keyStatus = KeyStatus::FeatureLock;
};

class BottomPanel : public BaseUI, public EventListenerOwner {
public:
    Ref<GameObject> notiHasAdsGetKey;
    std::vector<GameModeKeyStatus> gameModeKeyStatuses;

    BottomPanel();
    // Records a mode's key state; the notice shows while some mode's key can be watched for and no mode has a
    // free key.
    void CheckShowAdsGetKey(GameModeKeyStatus gameModeKeyStatus);
    // Every tab re-checks its lock.
    void CheckUnlockTabs();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnNextLevel(NextLevelEvent& e);
    void OnIap(IAPEvent& e);
};

}  // namespace rh
