#pragma once
// The extra-energy pop-up of the two energy mini-games: a rewarded advertisement grants the mode's free extra
// energy, within the mode's daily allowance. `onHide` runs once when the pop-up closes, either way.
#include <functional>

#include "framework/ui/BaseUI.h"
#include "shell/GameMode.h"

namespace rh {

class Button;
class Image;
class Text;

class MinigameExtraEnergyPanel : public BaseUI {
public:
    Image* imageEnergyIcon = nullptr;
    Button* buttonClose = nullptr;
    Button* buttonExtraEnergy = nullptr;
    Text* textFreeExtraLeft = nullptr;
    Text* textBonusEnergyCount = nullptr;
    std::function<void()> onHide;
    GameMode bonusEnergyForGameMode = GameMode::ZombieCapture;

    void SetInfoAndShow(GameMode gameMode);
    void SetOnHideAction(std::function<void()> action) { onHide = std::move(action); }
    void PopulateUI();
    void OnButtonExtraEnergy_Clicked();
    void OnButtonClose_Clicked();
    void InvokeOnHideAction();
    void TrackReward() const;
};

}  // namespace rh
