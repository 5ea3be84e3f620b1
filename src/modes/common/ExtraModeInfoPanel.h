#pragma once
// The level dialog of a key mode: the level to play (the highest unlocked, or a lower one to replay), its
// reward, the keys held; enter, a key for a rewarded advertisement when none is left, and the sweep of a
// cleared level.
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "shell/GameMode.h"

namespace rh {

class Button;
class ExtraModeUiItem;
class GameObject;
class IExtraModeController;
class Image;
class Text;

class ExtraModeInfoPanel : public BaseUI {
public:
    Ref<Text> titleTxt;
    Ref<Text> levelTxt;
    Ref<Text> levelTxt2;
    Ref<Text> keyTxt;
    Ref<Text> rewardTxt;
    Ref<Text> adsTxt;
    Ref<Image> rewardIcon;
    Ref<Image> keyIcon;
    Ref<GameObject> keyGroup;
    Ref<GameObject> adsGroup;
    Ref<GameObject> closeBut;
    Ref<GameObject> groupRescue;
    Ref<GameObject> groupBossHunt;
    Ref<Button> enterBut;
    Ref<Button> watchAdsBut;
    Ref<Button> nextLevelButGo;
    Ref<Button> previousLevelButGo;
    Ref<Button> sweepBut;
    IExtraModeController* extraModeController = nullptr;
    GameMode gameMode = GameMode::Normal;
    int curLevel = 1;
    ExtraModeUiItem* extraModeUiItem = nullptr;

    // Fills the dialog for the mode (opened on its highest level) and shows it.
    void SetInfo(GameMode mode, ExtraModeUiItem* item);
    void StartExtraMode();
    void OnWatchAds();
    void OnNextLevelClick();
    void OnPreviousLevelClick();
    void OnSweepClick();
    void CloseThisPanel();
    void GoToExtraMode();

    // The reward amount as the dialog writes it.
    static std::string RewardText(GameMode mode, const class BigInteger& amount);

private:
    void RefreshLevelInfo();
};

}  // namespace rh
