/*
 * Shows received rewards either as one large item that sends particles and closes itself, or as a
 * grid with an OK button. Create builds both layouts, and SetInfosAndShow picks one by the number
 * of items. Delayed work runs in tweens linked to the object's life. Both layouts end in
 * CloseThisPanel, which resets the items, hides the panel and fires OnHide once.
 */
#include "shell/ShowRewardedPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ItemRewarded.h"
#include "shell/PanelNodes.h"
#include "shell/RewardParticles.h"

namespace rh {

ShowRewardedPanel* ShowRewardedPanel::Create(RectTransform* canvas, int sortingOrder) {
    UIPanel* element = PanelNodes::Popup("ShowRewardedPanel", canvas, sortingOrder);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<ShowRewardedPanel>();
    ui->uiPanel = element;

    RectTransform* frame = RectTransform::Create("Frame", root);
    frame->Stretch();
    ui->panel = frame;
    PanelNodes::Label("Title", frame, {0.5f, 0.5f}, {900, 120}, {0, 520}, 72, {}, "Text_RewardReceived");

    RectTransform* one = PanelNodes::Node("GroupOneItem", frame, {0.5f, 0.5f}, {400, 400});
    ui->groupOneItem = one->gameObject();
    ui->bigItemReward = ItemRewarded::Create("BigItem", one, {320, 320});

    RectTransform* multi = PanelNodes::Node("GroupMultiItem", frame, {0.5f, 0.5f}, {900, 800});
    ui->groupMultiItem = multi->gameObject();
    RectTransform* content = PanelNodes::Node("Content", multi, {0.5f, 0.5f}, {900, 680}, {0, 60});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // ShowMultiItemsReward passes the same cellSize to new cells, so a later change must reach the
    // grid as well.
    grid->cellSize = ui->cellSize;
    grid->spacing = {40, 40};
    grid->columnCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    ui->gridLayoutGroup = grid;
    ui->contentTf = content;
    Button* ok = PanelNodes::MakeButton("ButtonOK", multi, {0.5f, 0}, {360, 140}, {0, -40}, Color(0.2f, 0.7f, 0.3f, 1),
                                        "Btn_OK");
    ui->buttonOK = ok->gameObject();
    Ref<ShowRewardedPanel> self(ui);
    ok->onClick.AddListener([self] {
        if (self) self->CloseThisPanel();
    });
    return ui;
}

ShowRewardedPanel* ShowRewardedPanel::Find() {
    return SceneManager::FindObjectOfType<ShowRewardedPanel>(true);
}

// Columns and rows count from 1. With speedShow 1 a step is 0.1, so column 1, row 1 waits 0.1 and
// column 3, row 2 waits 0.3 + 0.1 = 0.4.
float ShowRewardedPanel::CellDelay(float speedShow, int column, int row) {
    const float d = speedShow * 0.1f;
    return d * static_cast<float>(column) + d * static_cast<float>(row - 1);
}

void ShowRewardedPanel::Start() {
    BaseUI::Start();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (RectTransform* frame = panel.Get()) {
        Vector2 offset = frame->offsetMin();
        // A missing config counts as no banner.
        offset.y = config && config->showBannerAds ? BANNER_OFFSET : 0.0f;
        frame->SetOffsetMin(offset);
    }
}

void ShowRewardedPanel::OnDestroy() {
    singleItemSequence_.Kill();
    delayedShow_.Kill();
}

// An empty list changes nothing and leaves OnHide uncalled. The delay applies to two or more
// items; a single item is shown at once, and the ItemData overload does its waiting beforehand.
void ShowRewardedPanel::SetInfosAndShow(const std::vector<ItemData>& items, float delay) {
    if (items.empty()) return;
    if (items.size() == 1) {
        if (GameObject* g = groupOneItem.Get()) g->SetActive(true);
        if (GameObject* g = groupMultiItem.Get()) g->SetActive(false);
        if (GameObject* g = buttonOK.Get()) g->SetActive(false);
        ItemRewarded* big = bigItemReward.Get();
        const ItemData entry = items.front();
        if (big) big->SetInfosItem(entry, 0.0f);
        Show();
        // Ends the sequence of an earlier single reward, which would otherwise close the panel
        // over the new item.
        singleItemSequence_.Kill();
        Ref<ShowRewardedPanel> self(this);
        singleItemSequence_ = Tween::NewSequence();
        if (entry.rewardMultiplier != 1) {
            singleItemSequence_.AppendCallback([self, entry] {
                if (self && self->bigItemReward) self->bigItemReward->ShowAnimationBonusReward(entry.rewardMultiplier);
            });
            singleItemSequence_.AppendInterval(ANIMATION_REWARD_WAIT);
        }
        singleItemSequence_.AppendCallback([self, entry] {
            if (!self) return;
            // The cap is tested on BigIntegers, so a huge total never reaches the cast. A value of
            // 5 with multiplier 3 asks for 15 particles, or MAX_PARTICLES if that is lower.
            const BigInteger total = entry.value * BigInteger(entry.rewardMultiplier);
            const int count = total > BigInteger(MAX_PARTICLES) ? MAX_PARTICLES : static_cast<int>(total.ToInt64());
            RectTransform* from = self->groupOneItem ? self->groupOneItem->GetComponent<RectTransform>() : nullptr;
            RewardParticles::CastToWallet(entry.type, from, count);
        });
        singleItemSequence_.AppendInterval(PARTICLE_ATTRACTOR_WAIT);
        singleItemSequence_.AppendCallback([self] {
            if (self) self->CloseThisPanel();
        });
        singleItemSequence_.SetUpdate(true).SetLink(LifeToken());
        return;
    }
    if (GameObject* g = groupMultiItem.Get()) g->SetActive(true);
    if (GameObject* g = buttonOK.Get()) g->SetActive(true);
    if (GameObject* g = groupOneItem.Get()) g->SetActive(false);
    Ref<ShowRewardedPanel> self(this);
    delayedShow_ = Tween::DelayedCall(
                       delay,
                       [self, items] {
                           if (self) self->ShowMultiItemsReward(items);
                       },
                       true)
                       .SetLink(LifeToken());
}

void ShowRewardedPanel::SetInfosAndShow(const ItemData& itemData, float delay) {
    // Each call keeps its own one-entry list, so two delayed single shows never overwrite each other.
    Ref<ShowRewardedPanel> self(this);
    // The handle is not stored, so the life link is what ends the wait if the panel is destroyed
    // first.
    Tween::DelayedCall(
        delay,
        [self, itemData] {
            if (self) self->SetInfosAndShow(std::vector<ItemData>{itemData}, 0.0f);
        },
        true)
        .SetLink(LifeToken());
}

void ShowRewardedPanel::ShowMultiItemsReward(const std::vector<ItemData>& items) {
    // Cells are reused between calls, and surplus ones are switched off, not destroyed: after five
    // items, a list of three hides cells 3 and 4.
    for (size_t i = items.size(); i < listItemRewarded.size(); ++i) {
        if (ItemRewarded* cell = listItemRewarded[i].Get()) cell->gameObject()->SetActive(false);
    }
    const int columns = gridLayoutGroup && gridLayoutGroup->columnCount > 0 ? gridLayoutGroup->columnCount : 1;
    int c = 1, r = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        // A destroyed cell is replaced in its own slot, so index i keeps matching item i.
        if (i >= listItemRewarded.size() || !listItemRewarded[i]) {
            ItemRewarded* made = ItemRewarded::Create("Item" + std::to_string(i), contentTf.Get(), cellSize);
            if (i >= listItemRewarded.size())
                listItemRewarded.emplace_back(made);
            else
                listItemRewarded[i] = made;
        }
        ItemRewarded* cell = listItemRewarded[i].Get();
        cell->gameObject()->SetActive(true);
        cell->SetInfosItem(items[i], CellDelay(speedShow, c, r));
        // c and r follow the grid's order and feed only the delay. With three columns, the third
        // item wraps them, so the fourth gets c = 1, r = 2.
        if (c + 1 > columns) {
            c = 1;
            ++r;
        } else {
            ++c;
        }
    }
    if (RectTransform* content = contentTf.Get()) LayoutGroup::RebuildBelow(content);
    Show();
}

void ShowRewardedPanel::CloseThisPanel() {
    // Stops a single-item sequence that is still running, so it cannot close the panel again
    // later.
    singleItemSequence_.Kill();
    for (const Ref<ItemRewarded>& cell : listItemRewarded) {
        if (cell) cell->BackToPrepareToShow();
    }
    if (ItemRewarded* big = bigItemReward.Get()) big->BackToPrepareToShow();
    Hide();
    // OnHide is moved out and cleared before the call, so it runs once and the callback can set a
    // new OnHide without losing it.
    std::function<void()> onHide = std::move(OnHide);
    OnHide = nullptr;
    if (onHide) onHide();
}

}  // namespace rh
