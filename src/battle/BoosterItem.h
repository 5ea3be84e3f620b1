#pragma once
// One row of the booster pop-up: the booster's title, percentage and level, its progress towards the next
// level (two advertisements a level), the seconds one advertisement adds and the seconds left, and its
// buttons: activate by advertisement while idle, the already-active mark while running, and the free
// button of the booster tutorial. With the automatic booster the row shows the running renewal instead:
// its progress bar is the seconds left of the package.
#include "battle/BoosterEvents.h"
#include "battle/BoosterItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class BoosterPanel;
class Button;
class Slider;
class Text;

class BoosterItem : public Component {
public:
    // Authored: the booster this row shows.
    BoosterType type = BoosterType::None;
    Ref<Text> boosterTitle;
    Ref<Text> boosterValue;
    Ref<Text> boosterLevel;
    Ref<Text> boosterUpgradeProgress;
    Ref<Text> boosterDurationOffer;
    Ref<Text> boosterDurationTotal;
    Ref<Text> boosterDurationOfferNoAds;
    Ref<Slider> upgradeProgressSlider;
    Ref<Button> activateBtn;
    Ref<Button> alreadyActivateBtn;
    Ref<Button> noAsdActivateBtn;
    // The pop-up the row belongs to: its rows refresh after an activation.
    Ref<BoosterPanel> panel;

    BoosterItemData boosterItemData;

    void SetInfos(const BoosterItemData& data);
    void SetInfoAutoBooster(const BoosterItemData& data);
    // The row follows its booster's countdown while listening.
    void StartListening();
    void StopListening();
    void OnUpdateCountDown(UpdateCountDownProcess& e);

    // The activate button: a rewarded advertisement; watched, the booster runs and the rows refresh.
    void ActivateThisBooster();
    // The tutorial's free button: the booster runs at once, and half a second later the game stands still
    // until the pop-up closes.
    void ActiveThisBoosterNoAds();

    // Seconds of the automatic renewal of this row's booster (0 without a table entry).
    int PackageAutoDuration() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace rh
