#pragma once
// The main screen's four upgrade buttons (buy wagons, merge wagons, attack percent, gold percent) and the
// height their offer rows need above them: extraButtonHeight for each row shown on the button that shows
// the most. The height is announced with UpgradeGroupHeightChangeEvent whenever a button refreshes.
//
// Build places the panel under the scene's canvas, anchored at the bottom of the screen above the bottom bar.
// Paths: Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/<type>/Button (the gold buy), .../<type>/OfferAds/AdsButton and
// .../OfferAds/AdsButtonAlt (the advertisement variants), .../<type>/OfferLevelUp/LevelUpButton; <type> is the
// upgrade type's name ("BuyWagon").
#include <vector>

#include "framework/ui/BaseUI.h"
#include "progression/UpgradeEvents.h"

namespace rh {

class ButtonUpgrade;
class RectTransform;
class Scene;

class UpgradeTrainPanel : public BaseUISerialize {
public:
    static constexpr float BOTTOM_BAR_HEIGHT = 200.0f;
    static constexpr float BUTTON_WIDTH = 250.0f;
    static constexpr float BUTTON_HEIGHT = 175.0f;
    static constexpr float BUTTON_SPACING = 10.0f;

    std::vector<ButtonUpgrade*> buttonUpgrades;
    float extraButtonHeight = 125.0f;
    int maxButtonShownCount = 0;
    UpgradeGroupHeightChangeEvent upgradeGroupHeightChangeEvent;

    float GetMaxHeight();
    void RecalculateMaxHeightAndNotifyHeightChange();

    // The panel with its four buttons under `parent`.
    static UpgradeTrainPanel* Create(RectTransform* parent);
    // The panel under the scene's root canvas "Canvas"; null (logged) without one.
    static UpgradeTrainPanel* Build(Scene& scene);

protected:
    void Start() override;
};

}  // namespace rh
