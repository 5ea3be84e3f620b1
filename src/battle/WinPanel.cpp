/*
 * Shows the rewards and goals of a won battle, then leads on to what follows it. Fill grants the
 * rewards at once and schedules the pop-up, so the claim buttons only play the taking of them or,
 * after a video, add a bonus. Either claim ends in HideThenRunChain, which hides the panel and
 * starts the post-win chain with the request's next action. Requests that arrive while the panel
 * is busy queue up and are filled one at a time as it closes. claimed_ lets one claim through per
 * request, and requestSerial_ ties a video's callbacks to the request they began with.
 */
#include "battle/WinPanel.h"

#include "battle/BattleContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "shell/AdRequests.h"
#include "shell/ChainActionBase.h"
#include "shell/ItemRewarded.h"
#include "shell/PanelNodes.h"
#include "shell/WordFormat.h"

namespace rh {

namespace {

constexpr Vector2 CELL_SIZE{200, 200};

// Builds one goal row, with its caption on the left and its value on the right; the value label is
// handed back through `value`, the row itself as the result.
RectTransform* Goal(const char* name, RectTransform* parent, float y, const char* wordId, Ref<Text>& value) {
    RectTransform* group = PanelNodes::Node(name, parent, {0.5f, 0.5f}, {760, 80}, {0, y});
    PanelNodes::Label("Label", group, {0, 0.5f}, {500, 80}, {20, 0}, 42, {}, wordId);
    value = PanelNodes::Label("Value", group, {1, 0.5f}, {220, 80}, {-20, 0}, 46);
    return group;
}

}  // namespace

WinPanel* WinPanel::Create(RectTransform* canvas, int sortingOrder) {
    UIPanel* element = PanelNodes::Popup("WinPanel", canvas, sortingOrder);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<WinPanel>();
    ui->uiPanel = element;

    Image* frame = PanelNodes::Picture("Frame", root, {0.5f, 0.5f}, {900, 1200}, {}, Color(0.12f, 0.15f, 0.25f, 1));
    RectTransform* f = frame->rectTransform();
    ui->panel = f;
    PanelNodes::Label("Title", f, {0.5f, 1}, {800, 140}, {0, -30}, 84, {}, "Text_Victory");

    RectTransform* cells = PanelNodes::Node("Content", f, {0.5f, 1}, {840, 240}, {0, -200});
    auto* row = cells->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 30;
    row->childAlignment = TextAnchor::MiddleCenter;
    ui->content = cells;

    ui->groupKillZombie = Goal("GroupKillZombie", f, 60, "Text_GoalKillZombie", ui->killZombieValueText)->gameObject();
    ui->groupTimeLimit = Goal("GroupTimeLimit", f, -30, "Text_GoalTimeLimit", ui->timeGoalValueText)->gameObject();
    ui->groupKillBoss = Goal("GroupKillBoss", f, -120, "Text_GoalKillBoss", ui->killBossValueText)->gameObject();
    ui->groupRescue = Goal("GroupRescue", f, -210, "Text_GoalRescue", ui->rescueValueText)->gameObject();

    ui->claimAdsBtn =
        PanelNodes::MakeButton("AdsClaimButton", f, {0.5f, 0}, {560, 150}, {0, 230}, Color(0.95f, 0.65f, 0.1f, 1), {});
    // The reward button is the video button's own object, so hiding it in Fill removes the bonus
    // offer and leaves the plain claim.
    ui->rewardBtn = ui->claimAdsBtn->gameObject();
    ui->rewardTxt = ui->claimAdsBtn->gameObject()->GetComponentInChildren<Text>();
    ui->claimX1Btn = PanelNodes::MakeButton("ClaimButton", f, {0.5f, 0}, {400, 130}, {0, 60},
                                            Color(0.2f, 0.7f, 0.3f, 1), "Btn_Claim");
    Ref<WinPanel> self(ui);
    ui->claimX1Btn->onClick.AddListener([self] {
        if (self) self->OnClaimClicked();
    });
    ui->claimAdsBtn->onClick.AddListener([self] {
        if (self) self->OnClaimAdsClicked();
    });
    return ui;
}

// The factor shown on the video button and passed to each cell's bonus; modes not listed get 1.
int WinPanel::RewardMultiplier(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return 3;
        case GameMode::BossHunt:
        case GameMode::RescueCitizen:
            return 2;
        default:
            return 1;
    }
}

// An empty result means the mode has no position of its own: OnClaimAdsClicked then requests the
// video as "reward_win" and tracks no completed reward.
std::string WinPanel::AdPosition(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return "reward_win_level_bonus";
        case GameMode::BossHunt:
            return "reward_win_boss_hunt";
        case GameMode::RescueCitizen:
            return "reward_win_rescue";
        default:
            return {};
    }
}

void WinPanel::Start() {
    BaseUI::Start();
    if (RectTransform* f = panel.Get()) {
        const float s = PanelNodes::FrameScale(TABLET_SCALE);
        f->transform().SetLocalScale({s, s, 1});
    }
}

void WinPanel::OnDestroy() {
    // Stops a show or hide that is still waiting, so neither fires for a destroyed panel.
    pendingShow_.Kill();
    pendingHide_.Kill();
}

// Cells are kept and reused between requests. With 2 cells and index 3, the loop adds Item2 and
// Item3; a slot whose cell has been destroyed is filled again under the same name.
ItemRewarded* WinPanel::CellAt(size_t index) {
    while (items.size() <= index)
        items.emplace_back(ItemRewarded::Create("Item" + std::to_string(items.size()), content.Get(), CELL_SIZE));
    if (!items[index]) items[index] = ItemRewarded::Create("Item" + std::to_string(index), content.Get(), CELL_SIZE);
    return items[index].Get();
}

void WinPanel::SetInfosAndShow(WinPanelShowRequest request) {
    // A request that comes while one is up (or about to show) waits for it to close; without that the first
    // one's chain, and with it the next level, would be lost.
    if (IsBusy()) {
        queueShowRequest.push_back(std::move(request));
        return;
    }
    Fill(std::move(request));
}

void WinPanel::Fill(WinPanelShowRequest request) {
    // A new number makes callbacks of a video started for an earlier request return without
    // touching this one.
    ++requestSerial_;
    claimed_ = false;
    _nextAction = std::move(request.nextAction);
    isQuickSweep = request.isQuickSweep;
    SetButtonsInteractable(true);

    // Hides cells left over from a longer list: with 5 cells and 3 rewards, those at 3 and 4 are
    // switched off.
    for (size_t i = request.listItems.size(); i < items.size(); ++i) {
        if (ItemRewarded* cell = items[i].Get()) cell->gameObject()->SetActive(false);
    }

    if (GameObject* b = rewardBtn.Get()) b->SetActive(request.showReward);
    // The mode is kept for the claim, so the bonus and its ad position follow the request even if
    // the battle's mode changes meanwhile. A request without a mode takes the current one.
    rewardMode_ = request.gameMode.value_or(BattleContext::Mode());
    xRewardCount = RewardMultiplier(rewardMode_);
    if (Text* t = rewardTxt.Get(); t && request.showReward)
        t->SetText(WordFormat::FormatText("{0}x{1}", {Localization::Get("Btn_Claim"), std::to_string(xRewardCount)}));

    haveCastAnimation = false;
    // Rebuilt for each request, so a claim touches only the cells granted here and not the hidden
    // ones still in items.
    shownCells_.clear();
    for (size_t i = 0; i < request.listItems.size(); ++i) {
        const auto& [type, amount] = request.listItems[i];
        ItemRewarded* cell = CellAt(i);
        // Stored in the cell before the grant below, which takes no arguments and so relies on
        // what the cell holds.
        cell->thisItemInfos = ItemData(static_cast<int>(i), type, amount, ItemTier::Common);
        // The reward belongs to the player as soon as the pop-up is filled; a kind the cell cannot grant is
        // not shown as received.
        if (!cell->TakeRewardPendingReload()) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        cell->BackToPrepareToShow();
        cell->SetInfosItem(cell->thisItemInfos, 0.0f);
        shownCells_.push_back(cell);
        if (type == ItemType::Gold || type == ItemType::Diamond) haveCastAnimation = true;
    }
    // Done after the cells are switched on or off, so the row is laid out for those that are
    // shown.
    if (RectTransform* c = content.Get()) LayoutGroup::RebuildBelow(c);

    const auto goal = [](GameObject* group, Text* text, bool shown, const std::string& value) {
        if (group) group->SetActive(shown);
        if (text && shown) text->SetText(value);
    };
    // A goal of -1 is absent and its row is hidden. The battle is won, so the target serves as
    // both numbers: 30 enemies read "30/30".
    const std::string kills = std::to_string(request.targetEnemy);
    goal(groupKillZombie.Get(), killZombieValueText.Get(), request.targetEnemy != -1, kills + "/" + kills);
    goal(groupTimeLimit.Get(), timeGoalValueText.Get(), request.timeOut != -1, std::to_string(request.timeOut) + "s");
    goal(groupKillBoss.Get(), killBossValueText.Get(), request.isBossLevel, "1/1");
    const std::string rescued = std::to_string(request.rescueNum);
    goal(groupRescue.Get(), rescueValueText.Get(), request.rescueNum != -1, rescued + "/" + rescued);

    // A negative delay asks for the panel's own waitTime; 0 is a real value and is passed on as it
    // is.
    const float delay = request.delayBeforeShowing < 0.0f ? waitTime : request.delayBeforeShowing;
    Ref<WinPanel> self(this);
    pendingShow_ = Tween::DelayedCall(delay, [self] {
                       if (!self) return;
                       self->Show();
                       PanelNodes::MainTabsBackToDefault();
                   }).SetLink(LifeToken());
}

void WinPanel::SetButtonsInteractable(bool value) {
    if (Button* b = claimX1Btn.Get()) b->SetInteractable(value);
    if (Button* b = claimAdsBtn.Get()) b->SetInteractable(value);
}

void WinPanel::OnClaimClicked() {
    // claimed_ stays set until the next Fill or a failed video, so clicks during the delayed hide
    // are ignored.
    if (!IsVisible() || claimed_) return;
    claimed_ = true;
    SetButtonsInteractable(false);
    for (ItemRewarded* cell : shownCells_)
        cell->ShowTakeThisReward();
    HideThenRunChain();
}

void WinPanel::OnClaimAdsClicked() {
    if (!IsVisible() || claimed_) return;
    // Both buttons wait while the advertisement plays: a second press would pay the bonus again, and a claim
    // meanwhile would run the chain twice.
    claimed_ = true;
    // Disabled before the request goes out, so a failure reported at once can enable the buttons
    // again.
    SetButtonsInteractable(false);
    const GameMode mode = rewardMode_;
    const int serial = requestSerial_;
    Ref<WinPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self, serial, mode] {
            // Checked first because the panel may have been destroyed or filled anew while the
            // video ran; then no bonus is paid to the cells of another request.
            if (!self || self->requestSerial_ != serial) return;
            const int multiplier = self->xRewardCount;
            for (ItemRewarded* cell : self->shownCells_) {
                // The bonus is granted right away and only its display waits, so a cell that
                // disappears during the delay costs the player nothing.
                cell->GetBonusReward(multiplier);
                Ref<ItemRewarded> c(cell);
                Tween::DelayedCall(
                    BONUS_TAKE_DELAY_SECONDS,
                    [c] {
                        if (c) c->ShowTakeThisReward();
                    },
                    true)
                    .SetLink(c->LifeToken());
            }
            // A mode without its own position is not tracked, although its video was requested
            // under the fallback name.
            if (const std::string position = AdPosition(mode); !position.empty())
                AdRequests::TrackRewardComplete(position);
            self->HideThenRunChain();
        },
        [self, serial] {
            // Skipped or not shown: the pop-up stays open with both buttons.
            if (!self || self->requestSerial_ != serial) return;
            self->claimed_ = false;
            self->SetButtonsInteractable(true);
        },
        AdPosition(mode).empty() ? "reward_win" : AdPosition(mode));
}

void WinPanel::HideThenRunChain() {
    Ref<WinPanel> self(this);
    // Shared by both paths below, with the panel tested when it runs, since the delayed path may
    // outlive it.
    auto hideAndChain = [self] {
        if (!self) return;
        self->Hide();
        self->BuildChainActionsAndStartExecute();
    };
    // Gold or diamonds among the shown cells delay the hide by HIDE_AFTER_CAST_SECONDS; with other
    // rewards the panel closes at once.
    if (haveCastAnimation)
        pendingHide_ = Tween::DelayedCall(HIDE_AFTER_CAST_SECONDS, hideAndChain, true).SetLink(LifeToken());
    else
        hideAndChain();
}

void WinPanel::BuildChainActionsAndStartExecute() {
    // Taken out of the field before it is used, so one request's action cannot run twice and the
    // field is free for a request filled while the chain executes.
    std::function<void()> next = std::move(_nextAction);
    _nextAction = nullptr;
    // A quick sweep ends here: the panel closes with no post-win chain, and the action taken above
    // is dropped.
    if (isQuickSweep) return;
    ChainActionBase::BuildPostWinChain(std::move(next))->Execute();
}

void WinPanel::OnOutAnimationStart() {
    if (queueShowRequest.empty() || IsBusy()) return;
    // Removed from the queue before Fill, so the same request is not shown again. Only the oldest
    // is taken; later ones wait for this one to close.
    WinPanelShowRequest next = std::move(queueShowRequest.front());
    queueShowRequest.pop_front();
    Fill(std::move(next));
}

}  // namespace rh
