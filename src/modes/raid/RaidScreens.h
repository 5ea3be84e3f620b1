#pragma once
// The two pop-ups around a Raid run, and the builder that puts the Raid into the gameplay scene.
//
// RaidTryOutTrainPanel, before the run: one row per train head sold in the store; a row's try button puts
// that head on the train for the run and starts it; the start button starts it with the player's own head.
// OpenChestPanel, after the run: the run's loot (granted as it dropped) in a grid shown in a diagonal wave,
// and a rewarded advertisement that gives a share of it again. Closing it returns to the normal level.
//
// Paths of the nodes a player presses:
//   Canvas/RaidTryOutTrainPanel/Window/Rows/Head<id>/TryButton   try that head
//   Canvas/RaidTryOutTrainPanel/Window/StartButton               start with the own head
//   Canvas/OpenChestPanel/Window/ClaimButton                     close the chest
//   Canvas/OpenChestPanel/Window/BonusButton                     the advertisement's bonus
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/ItemData.h"

namespace rh {

class Button;
class Image;
class ItemRewarded;
class RaidController;
class RaidTryOutTrainPanel;
class RectTransform;
class Scene;
class Text;
class TrainHeadInfo;

class OpenChestPanel : public BaseUI {
public:
    static constexpr const char* ANIMATION_OPEN_CHEST = "Base Layer.Box_Open";
    static constexpr const char* ANIMATION_DO_NOTHING = "Base Layer.Box_Idle";
    static constexpr int COLUMNS = 3;
    static constexpr float COUNT_GROW_SECONDS = 0.5f;

    // The chest's animator state (the chest is drawn by its state).
    std::string chestState = ANIMATION_DO_NOTHING;
    Ref<Button> buttonClaimNormal;
    Ref<Button> buttonClaimBonus;
    Ref<Text> textChestCount;
    Ref<Text> textBonusChestCount;
    std::vector<Ref<ItemRewarded>> listItemRewarded;
    Ref<RectTransform> contentTf;
    int columns = COLUMNS;
    float speedShow = 1.0f;
    float delayForAnimationOpenChest = 1.0f;
    // Run once when the panel closes.
    std::function<void()> OnHide;

    // Shows the chest with the items; nothing for an empty list.
    void SetInfosAndShow(const std::vector<ItemData>& itemRewardedInfos, bool shouldShowBonusButton);
    void SetOnHideAction(std::function<void()> onHide) { OnHide = std::move(onHide); }
    // The claim button: closes; the items were granted when they dropped.
    void CloseThisPanel();
    // The bonus button: a rewarded advertisement, then the share of the loot given again.
    void ClaimBonusRewardAndClose();

    // The items shown now, in their cells' order.
    const std::vector<ItemData>& ShownItems() const { return shown_; }

private:
    Coroutine CoShowCells();
    std::vector<ItemData> shown_;
    CoroutineHandle showSequence_;
    TweenHandle countTween_;
    bool adPending_ = false;
};

class UIItemRaidTryOutTrain : public Component {
public:
    static constexpr float SLIDE_SECONDS = 0.4f;
    // The head picture starts drifting this far into the row's sequence, whatever the row's own delay.
    static constexpr float IMAGE_DRIFT_START = 0.3f;
    static constexpr float IMAGE_DRIFT_SECONDS = 2.0f;
    static constexpr float IMAGE_DRIFT_DISTANCE = 60.0f;

    Ref<Text> textTrainName;
    Ref<Text> textSkillDesc;
    Ref<Image> imageTrain;
    Ref<Image> imageSkillIcon;
    Ref<Button> buttonTry;
    Ref<RectTransform> rectTransform;
    RaidTryOutTrainPanel* parentPanel = nullptr;
    int trainHeadID = 0;
    Sequence animSeq;

    void SetInfo(RaidTryOutTrainPanel* panel, const TrainHeadInfo& trainInfo);
    // The try button: that head on the train, then the run begins.
    void OnTry();
    // Remembers where the layout put the row and its head picture: the slides end there.
    void RecordRestingPositions();
    float RestingX() const { return restingX_; }
    float RestingImageX() const { return restingImageX_; }
    // The row comes in from `startAnimationAnchorXPos` after `delayBetweenItems` (the row's own wait), and its
    // head picture drifts a little to the left.
    void PlayShowAnimation(float startAnimationAnchorXPos, float delayBetweenItems);
    // The chosen row grows a little; `onComplete` runs when it has.
    void PlaySelectedAnimation(std::function<void()> onComplete);
    // The rows not chosen stay as they are.
    void PlayNotSelectedAnimation() {}
    // Stops the row's slides and growth.
    void OnHide();

private:
    float restingX_ = 0.0f;
    float restingImageX_ = 0.0f;
    TweenHandle selectTween_;
};

class RaidTryOutTrainPanel : public BaseUI {
public:
    static constexpr float SELECTED_SCALE = 1.1f;
    static constexpr float SELECTED_SECONDS = 0.2f;

    // The rows' column: laid out once when the rows are made, then switched off so the slides own the rows.
    Ref<RectTransform> containerItem;
    float startAnimationAnchorXPos = 1600.0f;
    float delayBetweenItems = 0.1f;
    std::vector<Ref<UIItemRaidTryOutTrain>> itemRaidTryOutTrains;
    std::vector<int> tryOutTrainHeadIds;

    // The rows of the store's heads, in table order (built once).
    void PopulateUI();
    // A row was chosen: it grows a little, then the run begins.
    void OnItemSelected(UIItemRaidTryOutTrain* selectedItem);
    // Hides the panel and begins the run (once per showing).
    void StartBattle();

    // Refreshes the rows and slides them in, one after another.
    void OnInAnimationStart() override;
    void OnOutAnimationFinish() override;
    // A row was chosen and the run is about to begin.
    bool IsChoosing() const { return choosing_; }

private:
    void RefreshRows();
    bool populated_ = false;
    bool choosing_ = false;
};

// Builds the Raid's controller (in the battle controller's slot) and its two pop-ups.
void BuildRaidScreens(Scene& scene);

}  // namespace rh
