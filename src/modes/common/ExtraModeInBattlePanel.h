#pragma once
// The battle display of Boss Hunt, Rescue Citizen and the Raid: the level, the seconds left, the progress bar
// with its label (the boss's hit points, or the citizens rescued), the Raid's loot counter and the give-up
// button. The mode controllers show it, fill it and hide it when they return to the normal level.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/GameMode.h"

namespace rh {

class GameObject;
class IExtraModeController;
class Image;
class Slider;
class Text;

class ExtraModeInBattlePanel : public BaseUI {
public:
    static constexpr float LOOT_PULSE_SECONDS = 0.2f;

    Ref<Text> levelTxt;
    Ref<Text> timeTxt;
    Ref<Text> progressTxt;
    Ref<Text> textLootCount;
    Ref<Slider> progressSlider;
    Ref<Image> progressIcon;
    Ref<Image> progressFillerImg;
    std::string bossHuntIcon = "icon_boss_hunt";
    std::string rescueIcon = "icon_rescue";
    Color bossHuntFillColor{0.9f, 0.25f, 0.2f, 1.0f};
    Color rescueColor{0.3f, 0.75f, 0.35f, 1.0f};
    Ref<GameObject> imageLoot;
    Ref<GameObject> giveUpBtn;
    IExtraModeController* extraModeController = nullptr;
    GameMode gameMode = GameMode::Normal;

    GameObject* ImageLoot() const { return imageLoot.Get(); }

    // Sets the display up for the mode and shows it.
    void SetInfo(GameMode mode);
    // "{0}s".
    void SetTimeTxt(int seconds);
    // The bar and its label from the mode's progress.
    void UpdateProgress();
    // The loot counter; a new number pulses (green, twice the size, there and back twice).
    void SetTextLootCount(int count);
    void ShowGiveUpButton(bool shown);
    // The give-up button: hidden, then the mode's battle ends as lost.
    void OnGiveUpClick();

protected:
    void OnEnable() override;
    void Start() override;

private:
    void WriteLevel();

    float lootFontSize_ = 0.0f;
    Color lootColor_{1, 1, 1, 1};
    TweenHandle lootColorTween_;
    TweenHandle lootSizeTween_;
};

}  // namespace rh
