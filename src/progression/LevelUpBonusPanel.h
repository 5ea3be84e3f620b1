#pragma once
// The level-up bonus pop-up over LevelUpBonusChoice: the new level, the two free picks on their own cards
// and the three-bonus offer (both free picks and the special one) for a rewarded advertisement. Each pick
// shows its stat's icon, the stat's localised name and "+value%". The pop-up comes in with a punch of its
// window that ends in fireworks, while a glow turns behind it.
//
// It installs ScreenHooks::showLevelUpBonus and hideLevelUpBonus while it exists.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "progression/LevelUpBonusItem.h"

namespace rh {

class Button;
class Image;
class LevelUpBonusChoice;
class RectTransform;
class Text;

// One firework: a burst that grows and fades on real time.
class LevelUpFirework : public Component {
public:
    static constexpr float DURATION = 0.8f;
    Ref<Image> image;
    void Play();
    void Stop();
    bool IsPlaying() const { return burst_.IsActive(); }

protected:
    void OnDestroy() override { burst_.Kill(); }

private:
    TweenHandle burst_;
};

class LevelUpBonusPanel : public BaseUI {
public:
    static constexpr float BACKLIGHT_DEGREES_PER_SECOND = 20.0f;

    Ref<LevelUpBonusChoice> choice;
    Ref<Image> item1Icon, item2Icon, itemAdsIcon;
    Ref<Text> item1DetailText, item2DetailText, itemAdsDetailText;
    Ref<Text> item1ValueText, item2ValueText, itemAdsValueText;
    Ref<Image> item1Icon2, item2Icon2;
    Ref<Text> item1DetailText2, item2DetailText2;
    Ref<Text> item1ValueText2, item2ValueText2;
    Ref<Text> levelTxt;
    // What the opening animation punches; its end plays the fireworks.
    Ref<RectTransform> thisPanelAnimator;
    Ref<RectTransform> backlight;
    std::vector<Ref<LevelUpFirework>> particleList;
    Ref<Button> claimBonus1Btn, claimBonus2Btn, claimBonusAdsBtn;

    // Writes the choice's picks and the player's level, and shows the pop-up.
    void ShowInfos();
    void PlayFirework();
    bool IsBacklightTurning() const { return backlightSpin_.IsActive(); }

    void OnInAnimationStart() override;
    void OnOutAnimationFinish() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayAni();
    static LevelUpBonusPanel* hookOwner_;
    Sequence playAni_;
    TweenHandle backlightSpin_;
};

}  // namespace rh
