#pragma once
// The shared pop-up of rewards received. One reward shows as one big cell that plays its count-up, sends
// particles to the wallet and closes by itself; more show as a grid whose cells pop in wave by wave, closed
// with the OK button. It shows; it does not credit.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/ItemData.h"

namespace rh {

class Button;
class GameObject;
class GridLayoutGroup;
class ItemRewarded;
class RectTransform;

class ShowRewardedPanel : public BaseUI {
public:
    static constexpr float ANIMATION_REWARD_WAIT = 0.8f;
    static constexpr float PARTICLE_ATTRACTOR_WAIT = 1.2f;
    static constexpr int MAX_PARTICLES = 10;
    static constexpr float BANNER_OFFSET = 180.0f;

    std::vector<Ref<ItemRewarded>> listItemRewarded;
    Ref<RectTransform> panel;
    Ref<GameObject> groupOneItem;
    Ref<GameObject> groupMultiItem;
    Ref<ItemRewarded> bigItemReward;
    Ref<GridLayoutGroup> gridLayoutGroup;
    Ref<RectTransform> contentTf;
    Ref<GameObject> buttonOK;
    float speedShow = 1.0f;
    Vector2 cellSize{200, 200};

    // Lays the pop-up out under `canvas` (node "ShowRewardedPanel").
    static ShowRewardedPanel* Create(RectTransform* canvas, int sortingOrder);
    // The pop-up of the loaded scene, hidden or not; null when there is none.
    static ShowRewardedPanel* Find();

    // An absent or empty list shows nothing.
    void SetInfosAndShow(const std::vector<ItemData>& itemRewardedInfos, float delay);
    void SetInfosAndShow(const ItemData& itemData, float delay);
    // Run once when the pop-up next closes (replaces an earlier one).
    void SetOnHideAction(std::function<void()> onHide) { OnHide = std::move(onHide); }
    void ShowMultiItemsReward(const std::vector<ItemData>& items);
    // Resets the grid's cells, hides the pop-up and runs the on-hide action once.
    void CloseThisPanel();

    // The grid's start delay of the cell at column c and row r (both from 1).
    static float CellDelay(float speedShow, int column, int row);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::function<void()> OnHide;
    Sequence singleItemSequence_;
    TweenHandle delayedShow_;
};

}  // namespace rh
