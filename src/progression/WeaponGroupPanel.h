#pragma once
// The equipment screen, on the main bottom bar's first tab: a tab bar of train heads, pets, weapons and
// tech (not in this version: its tab is always locked). Each tab opens at its own stage; a locked tab
// tells when it opens.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/TabsUI.h"

namespace rh {

class RectTransform;
class Text;
class TrainHeadPanel;

enum class WeaponGroupTabType { TrainHead = 0, Pet = 1, Weapon = 2, Tech = 3 };

class WeaponGroupTab : public TabButtonUI {
public:
    static constexpr float EFFECT_SECONDS = 0.2f;

    Ref<Text> tabTxt;
    float chosenFontSize = 40.0f;
    float originFontSize = 0.0f;
    Ref<GameObject> lockGo;

    void SetLockState(LockState state) override;
    void SetActiveEffect(bool isActive) override;
    void OnLockClicked() override;
    // The stage the tab opens at, by its index; 0 or less: never in this version.
    int GetUnlockStage() const;
    void CheckUnlockState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TweenHandle fontTween_;
    bool fontSizeTaken_ = false;
    void TakeFontSize();
};

// The tech tab's content: nothing yet.
class TechPanel : public BaseUI {};

class WeaponGroupPanel : public BaseUI, public EventListenerOwner {
public:
    Ref<TabsUI> weaponTabs;
    Ref<RectTransform> tabChosenBgTrans;
    float tabChangedDuration = 0.2f;

    TrainHeadPanel* GetTrainHeadPanel() const;
    void OnTabChanged(int previousIndex, int currentIndex);
    void CheckUnlockTabs();
    bool IsTabBarReady() const { return tabBarReady_; }

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void MoveHighlightTo(int index, float seconds);
    TweenHandle highlightTween_;
    bool tabBarReady_ = false;
};

}  // namespace rh
