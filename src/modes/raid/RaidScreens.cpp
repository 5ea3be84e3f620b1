/*
 * Builds the two raid pop-ups in code and drives them: the train head choice before a run and the
 * loot chest after it. BuildRaidScreens sets up the raid controller first, then puts both panels
 * under the root canvas. The choice panel makes its rows the first time it shows, slides them in
 * at each showing and gives the chosen head to the controller before the run starts. The chest
 * receives its items from a caller, waits for its opening, then fills a grid of reused cells.
 * Button, tween and advertisement callbacks hold Refs and test them, so a vanished target is
 * skipped.
 */
#include "modes/raid/RaidScreens.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "modes/BossHuntData.h"
#include "modes/raid/RaidController.h"
#include "modes/raid/RaidRules.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/ItemRewarded.h"
#include "shell/PopupBuilder.h"
#include "shell/PriceCurrencyType.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TrainHeadData.h"

namespace rh {

using namespace popup_ui;

namespace {

// Both pop-ups share this order; one belongs before the run and the other after it.
constexpr int POPUP_ORDER = 22;
constexpr float CELL_SIZE = 200.0f;
constexpr float CELL_GAP = 30.0f;
using namespace popup_ui::palette;

// Null when there is no battle or its raid slot holds another kind of controller, so each caller
// tests the result before using it.
RaidController* Raid() {
    GameController* battle = GameController::ExistingInstance();
    return battle ? dynamic_cast<RaidController*>(battle->raidController) : nullptr;
}

RectTransform* RectOf(Component* c) {
    return c ? c->GetComponent<RectTransform>() : nullptr;
}

void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Looks at root objects only and needs both the name and the Canvas component; a canvas nested
// under another object is not found.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// The object's scale to `end` over `seconds` of real time.
TweenHandle ScaleTo(Component* target, Vector3 end, float seconds) {
    // The target must not be null here, since its life token is read below. If it goes later, the
    // getter answers full size and the setter does nothing.
    Ref<Component> ref(target);
    return Tween::To(
               [ref] {
                   return ref ? ref->transform().localScale() : Vector3{1, 1, 1};
               },
               [ref](Vector3 s) {
                   if (ref) ref->transform().SetLocalScale(s);
               },
               end, seconds)
        .SetUpdate(true)
        .SetLink(target->LifeToken());
}

// The node's horizontal place to `x` over `seconds`.
TweenHandle AnchorXTo(RectTransform* target, float x, float seconds) {
    // Unlike ScaleTo, this sets neither real time nor a life link. PlayShowAnimation puts these
    // tweens into a sequence and sets both on the sequence as a whole.
    Ref<RectTransform> ref(target);
    return Tween::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                     [ref](float v) {
                         if (ref) ref->anchoredPosition.x = v;
                     },
                     x, seconds);
}

GameController* FindBattle(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (auto* battle = go->GetComponent<GameController>()) return battle;
    }
    return nullptr;
}

}  // namespace

// ---- the chest ----

void OpenChestPanel::SetInfosAndShow(const std::vector<ItemData>& itemRewardedInfos, bool shouldShowBonusButton) {
    // Returns before anything changes: no chest opens, and a stored OnHide is neither run nor
    // cleared. A caller cannot count on that action after a run without loot.
    if (itemRewardedInfos.empty()) return;
    // Cells are kept from one showing to the next, so those already made are reset before they
    // receive new items.
    for (const Ref<ItemRewarded>& cell : listItemRewarded) {
        if (ItemRewarded* c = cell.Get()) c->BackToPrepareToShow();
    }
    shown_ = itemRewardedInfos;
    const int count = static_cast<int>(shown_.size());
    if (Text* t = textChestCount.Get()) {
        t->SetText(fmt::format("x{}", count));
        // An earlier growth still running would write over the zero scale set next. The text stays
        // at zero size until CoShowCells makes it grow.
        countTween_.Kill();
        t->transform().SetLocalScale(Vector3{0, 0, 0});
    }
    chestState = ANIMATION_OPEN_CHEST;
    if (shouldShowBonusButton) {
        // The label uses the same floor rule as the rules file: a share of 0.5 with 5 items reads
        // 2. Without raid data the share counts as 0.
        const RaidData* data = GameManager::Data<RaidData>();
        if (Text* t = textBonusChestCount.Get())
            t->SetText(std::to_string(raid_rules::BonusCount(data ? data->bonusRewardPercentage : 0.0f, count)));
        SetShown(buttonClaimBonus.Get(), true);
    }
    Show();
    // A new call during the earlier opening wait drops that sequence, so only the latest one fills
    // the cells.
    if (showSequence_) StopCoroutine(showSequence_);
    showSequence_ = StartCoroutine(CoShowCells());
}

Coroutine OpenChestPanel::CoShowCells() {
    // This is the only pause, and it runs in real time, so a stopped game clock does not hold it.
    // Everything after it happens in one go; the wave comes from the delay handed to each cell,
    // not from further waits here.
    co_await WaitForSecondsRealtime{delayForAnimationOpenChest};
    // The count pops in, swinging a little past its size before it settles.
    if (Text* t = textChestCount.Get())
        countTween_ = ScaleTo(t, Vector3{1, 1, 1}, COUNT_GROW_SECONDS).SetEase(Ease::OutBack);
    RectTransform* content = contentTf.Get();
    if (!content) co_return;
    const int cols = columns > 0 ? columns : 1;
    // Hides the cells left over from a longer list: after 7 items, a list of 4 hides cells 5 to 7.
    for (size_t i = shown_.size(); i < listItemRewarded.size(); ++i)
        SetShown(listItemRewarded[i].Get(), false);
    for (size_t i = 0; i < shown_.size(); ++i) {
        // A cell is made when the list is too short or when the slot's old cell has gone. Cell i
        // stays in slot i, matching shown_[i].
        if (i >= listItemRewarded.size() || !listItemRewarded[i]) {
            ItemRewarded* cell = ItemRewarded::Create("Cell" + std::to_string(i + 1), content, {CELL_SIZE, CELL_SIZE});
            if (i >= listItemRewarded.size()) listItemRewarded.resize(i + 1);
            listItemRewarded[i] = cell;
        }
        ItemRewarded* cell = listItemRewarded[i].Get();
        // The index counts from 1, as CellDelay expects, while column and row count from 0 for
        // placing. With 3 columns, index 5 gives column 1 and row 1.
        const int index = static_cast<int>(i) + 1;
        const int column = (index - 1) % cols;
        const int row = (index - 1) / cols;
        if (RectTransform* rect = RectOf(cell)) {
            // Centres the grid on the anchor. Three columns make a width of 660, so the cells
            // stand at x -230, 0 and 230; the rows start at y -100 and go down by 230.
            const float width = cols * CELL_SIZE + (cols - 1) * CELL_GAP;
            rect->anchoredPosition = {-width * 0.5f + CELL_SIZE * 0.5f + column * (CELL_SIZE + CELL_GAP),
                                      -CELL_SIZE * 0.5f - row * (CELL_SIZE + CELL_GAP)};
        }
        // A reused cell may have been hidden by a shorter list, so it is switched on again.
        SetShown(cell, true);
        const float delay = raid_rules::CellDelay(index, cols, speedShow);
        Log::Info("Delay value: " + fmt::format("{}", delay));
        cell->SetInfosItem(shown_[i], delay);
    }
}

void OpenChestPanel::CloseThisPanel() {
    Hide();
    chestState = ANIMATION_DO_NOTHING;
    // One close, one return.
    std::function<void()> onHide = std::move(OnHide);
    // A moved-from std::function has no specified content, so it is emptied explicitly. Doing this
    // before the call also keeps a new action that the callback itself may set.
    OnHide = nullptr;
    if (onHide) onHide();
}

void OpenChestPanel::ClaimBonusRewardAndClose() {
    // A second tap while the advertisement plays asks for nothing more.
    if (adPending_) return;
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) return;
    // Set before the request, so that a callback answering at once clears the flag after it was
    // raised and does not leave it stuck.
    adPending_ = true;
    Ref<OpenChestPanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            OpenChestPanel* panel = self.Get();
            // Only the flag and the button need the panel. The bonus below is claimed even if the
            // panel disappeared while the advertisement played.
            if (panel) {
                panel->adPending_ = false;
                SetShown(panel->buttonClaimBonus.Get(), false);
            }
            if (RaidController* raid = Raid()) raid->ClaimBonusLootBoxReward();
            TrackingExtension::TrackRewardComplete("raid_bonus_chest");
        },
        [self] {
            // Without a reward only the flag is cleared; the button stays, so the player can ask
            // again.
            if (OpenChestPanel* panel = self.Get()) panel->adPending_ = false;
        },
        "raid_bonus_chest");
}

// ---- the try-out list ----

void UIItemRaidTryOutTrain::SetInfo(RaidTryOutTrainPanel* panel, const TrainHeadInfo& trainInfo) {
    parentPanel = panel;
    trainHeadID = trainInfo.id;
    if (Text* t = textTrainName.Get()) t->SetText(trainInfo.data ? Localization::Get(trainInfo.data->Name) : "");
    if (Text* t = textSkillDesc.Get()) t->SetText(trainInfo.skillInfo.GetDescription());
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    // A missing sprite table or icon leaves the picture as it was. This matters on later showings
    // too, since RefreshRows calls this method again for rows already filled.
    if (Image* image = imageTrain.Get(); image && sprites) {
        if (const std::string* sprite = sprites->GetTrainHeadIcon(trainInfo.id)) image->sprite = *sprite;
    }
    if (Image* image = imageSkillIcon.Get(); image && sprites && trainInfo.skillInfo.data) {
        if (const std::string* sprite = sprites->GetTrainHeadSkillIcon(trainInfo.skillInfo.data->Skill))
            image->sprite = *sprite;
    }
}

void UIItemRaidTryOutTrain::OnTry() {
    // One choice per showing: a second tap while the chosen row grows changes nothing.
    if (!parentPanel || !parentPanel->IsVisible() || parentPanel->IsChoosing()) return;
    // The head is handed over before the growth starts, because the end of that growth starts the
    // run, which must find the head already chosen.
    if (RaidController* raid = Raid()) raid->SetCurrentUsingTrainHeadId(trainHeadID);
    parentPanel->OnItemSelected(this);
}

// Must run after the layout pass and before the first slide; taken later, it would record a place
// in the middle of a movement.
void UIItemRaidTryOutTrain::RecordRestingPositions() {
    if (RectTransform* row = rectTransform.Get()) restingX_ = row->anchoredPosition.x;
    if (RectTransform* image = RectOf(imageTrain.Get())) restingImageX_ = image->anchoredPosition.x;
}

void UIItemRaidTryOutTrain::PlayShowAnimation(float startAnimationAnchorXPos, float delay) {
    // Stops what is left of an earlier showing, so that two tweens do not move the same row.
    OnHide();
    RectTransform* row = rectTransform.Get();
    RectTransform* image = RectOf(imageTrain.Get());
    if (!row) return;
    // Starts from the recorded place, not the current one; otherwise each showing would add
    // another 60 units of drift.
    if (image) image->anchoredPosition.x = restingImageX_;
    transform().SetLocalScale(Vector3{1, 1, 1});
    row->anchoredPosition.x = startAnimationAnchorXPos;
    animSeq = Tween::NewSequence();
    // The wait and the slide follow each other: with a delay of 0.3 the row arrives at 0.7
    // seconds. The picture's drift is inserted at a fixed time, so it runs from 0.3 to 2.3 seconds
    // in every row.
    animSeq.AppendInterval(delay).Append(AnchorXTo(row, restingX_, SLIDE_SECONDS));
    if (image) {
        animSeq.Insert(
            IMAGE_DRIFT_START,
            AnchorXTo(image, restingImageX_ - IMAGE_DRIFT_DISTANCE, IMAGE_DRIFT_SECONDS).SetEase(Ease::OutQuint));
    }
    animSeq.SetUpdate(true).SetLink(LifeToken());
}

void UIItemRaidTryOutTrain::PlaySelectedAnimation(std::function<void()> onComplete) {
    selectTween_.Kill();
    const float scale = RaidTryOutTrainPanel::SELECTED_SCALE;
    // Grows from the row's current scale, which RefreshRows and PlayShowAnimation put back to 1
    // for each showing.
    selectTween_ = ScaleTo(this, Vector3{scale, scale, 1}, RaidTryOutTrainPanel::SELECTED_SECONDS)
                       .SetEase(Ease::OutQuad)
                       .OnComplete(std::move(onComplete));
}

void UIItemRaidTryOutTrain::OnHide() {
    animSeq.Kill();
    selectTween_.Kill();
}

void RaidTryOutTrainPanel::PopulateUI() {
    if (populated_) return;
    populated_ = true;
    tryOutTrainHeadIds.clear();
    if (const TrainHeadData* heads = GameManager::Data<TrainHeadData>())
        heads->GetAllTrainHeadIdsByUnlockTypeNonAlloc(tryOutTrainHeadIds, PriceCurrencyType::Iap);
    ServiceManager* services = ServiceManager::ExistingInstance();
    TrainHeadManager* manager = services ? services->TrainHeadManager.get() : nullptr;
    RectTransform* container = containerItem.Get();
    if (!container) return;
    for (int id : tryOutTrainHeadIds) {
        const TrainHeadInfo* info = manager ? manager->GetTrainHeadInfoById(id) : nullptr;
        // A skipped head leaves fewer rows than entries in tryOutTrainHeadIds, so match a row to
        // its head by trainHeadID, not by position.
        if (!info) {
            Log::Errorf("Raid try-out: train head {} has no info; it is not offered", id);
            continue;
        }
        RectTransform* node = Node("Head" + std::to_string(id), container, {0.5f, 1}, {880, 220});
        AddImage(node, CARD);
        auto* row = node->gameObject()->AddComponent<UIItemRaidTryOutTrain>();
        row->rectTransform = node;
        row->imageTrain = AddImage(Node("Train", node, {0, 0.5f}, {180, 180}, {110, 0}), GOLD);
        row->textTrainName = AddText(node, "Name", {0, 1}, {420, 70}, {430, -50}, {}, 44);
        row->textSkillDesc = AddText(node, "Skill", {0, 0}, {420, 110}, {430, 70}, {}, 28);
        row->imageSkillIcon = AddImage(Node("SkillIcon", node, {0, 0.5f}, {70, 70}, {250, 0}), Color::white());
        Button* button = AddButton(node, "TryButton", {1, 0.5f}, {200, 110}, {-120, 0}, GREEN, "RaidTryOut_Try");
        row->buttonTry = button;
        Ref<UIItemRaidTryOutTrain> ref(row);
        button->onClick.AddListener([ref] {
            if (ref) ref->OnTry();
        });
        // Comes after the widget fields are assigned, since SetInfo writes through them and passes
        // over those that are empty.
        row->SetInfo(this, *info);
        itemRaidTryOutTrains.emplace_back(row);
    }
    // The column lays the rows out once; it is switched off again so that it does not pull the sliding rows
    // back, and the rows keep where it put them as their resting places.
    if (auto* layout = container->GetComponent<VerticalLayoutGroup>()) {
        layout->SetEnabled(true);
        LayoutGroup::RebuildBelow(container);
        layout->SetEnabled(false);
    }
    for (const Ref<UIItemRaidTryOutTrain>& row : itemRaidTryOutTrains) {
        if (row) row->RecordRestingPositions();
    }
}

// Takes back the growth of the row chosen last time and reads names, skills and icons afresh. A
// row whose head no longer has info keeps its former content.
void RaidTryOutTrainPanel::RefreshRows() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    TrainHeadManager* manager = services ? services->TrainHeadManager.get() : nullptr;
    for (const Ref<UIItemRaidTryOutTrain>& ref : itemRaidTryOutTrains) {
        UIItemRaidTryOutTrain* row = ref.Get();
        if (!row) continue;
        row->transform().SetLocalScale(Vector3{1, 1, 1});
        if (const TrainHeadInfo* info = manager ? manager->GetTrainHeadInfoById(row->trainHeadID) : nullptr)
            row->SetInfo(this, *info);
    }
}

void RaidTryOutTrainPanel::OnInAnimationStart() {
    // The order matters: rows and their resting places must exist before they are refreshed and
    // slid in. Clearing choosing_ opens the rows to taps again after an earlier choice.
    PopulateUI();
    RefreshRows();
    choosing_ = false;
    for (size_t k = 0; k < itemRaidTryOutTrains.size(); ++k) {
        // Row k waits k times the step: 0, 0.1, 0.2 seconds and so on.
        if (UIItemRaidTryOutTrain* row = itemRaidTryOutTrains[k].Get())
            row->PlayShowAnimation(startAnimationAnchorXPos, delayBetweenItems * static_cast<float>(k));
    }
}

// Tweens are stopped once the panel has finished leaving, so the rows do not freeze while it is
// still in view.
void RaidTryOutTrainPanel::OnOutAnimationFinish() {
    for (const Ref<UIItemRaidTryOutTrain>& row : itemRaidTryOutTrains) {
        if (row) row->OnHide();
    }
}

void RaidTryOutTrainPanel::OnItemSelected(UIItemRaidTryOutTrain* selectedItem) {
    if (choosing_ || !selectedItem) return;
    // Stays set until the next showing, which makes OnTry ignore taps on every row while the
    // chosen one grows.
    choosing_ = true;
    Ref<RaidTryOutTrainPanel> self(this);
    for (const Ref<UIItemRaidTryOutTrain>& row : itemRaidTryOutTrains) {
        if (row && row.Get() != selectedItem) row->PlayNotSelectedAnimation();
    }
    selectedItem->PlaySelectedAnimation([self] {
        if (self) self->StartBattle();
    });
}

void RaidTryOutTrainPanel::StartBattle() {
    // The start button and the end of a row's growth both lead here, and the button can be pressed
    // during that growth. Whichever comes first hides the panel; the other then stops at this
    // check.
    if (!IsVisible()) return;
    Hide();
    if (RaidController* raid = Raid()) raid->StartBattle();
}

// ---- building ----

namespace {

OpenChestPanel* BuildChest(RectTransform* canvas) {
    RectTransform* root = PopupRoot("OpenChestPanel", canvas, POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<OpenChestPanel>();
    panel->uiPanel = root->GetComponent<UIPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {960, 1400});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 90}, {0, -70}, "RaidChest_Title", 54);
    AddImage(Node("Chest", window, {0.5f, 1}, {220, 180}, {0, -230}), GOLD);
    // Gets no text here; SetInfosAndShow writes the count at each showing.
    panel->textChestCount = AddText(window, "Count", {0.5f, 1}, {200, 70}, {180, -300}, {}, 48);
    panel->contentTf = Node("Content", window, {0.5f, 1}, {900, 800}, {0, -760});
    Button* claim = AddButton(window, "ClaimButton", {0.5f, 0}, {380, 130}, {-210, 110}, GREEN, "RaidChest_Claim");
    Button* bonus = AddButton(window, "BonusButton", {0.5f, 0}, {380, 130}, {210, 110}, ORANGE, "RaidChest_Bonus");
    panel->buttonClaimNormal = claim;
    panel->buttonClaimBonus = bonus;
    // A child of the bonus button, so it disappears with the button once the bonus is claimed.
    panel->textBonusChestCount = AddText(RectOf(bonus), "BonusCount", {0.5f, 1}, {300, 40}, {0, 30}, {}, 30);
    Ref<OpenChestPanel> ref(panel);
    claim->onClick.AddListener([ref] {
        if (ref) ref->CloseThisPanel();
    });
    bonus->onClick.AddListener([ref] {
        if (ref) ref->ClaimBonusRewardAndClose();
    });
    // Switched on as the last step, with the fields and listeners already in place.
    root->gameObject()->SetActive(true);
    return panel;
}

RaidTryOutTrainPanel* BuildTryOut(RectTransform* canvas) {
    RectTransform* root = PopupRoot("RaidTryOutTrainPanel", canvas, POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<RaidTryOutTrainPanel>();
    panel->uiPanel = root->GetComponent<UIPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {960, 1500});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {800, 90}, {0, -70}, "RaidTryOut_Title", 50);
    panel->containerItem = Node("Rows", window, {0.5f, 1}, {900, 1100}, {0, -700});
    // Kept off except for the single pass in PopulateUI. With rows 220 high and a spacing of 20,
    // each row sits 240 below the one before.
    auto* column = panel->containerItem->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding.top = 10.0f;
    column->spacing = 20.0f;
    column->childAlignment = TextAnchor::UpperCenter;
    column->SetEnabled(false);
    Button* start = AddButton(window, "StartButton", {0.5f, 0}, {420, 130}, {0, 110}, ORANGE, "RaidTryOut_Start");
    Ref<RaidTryOutTrainPanel> ref(panel);
    // Goes straight to StartBattle without setting a head, unlike the try buttons.
    start->onClick.AddListener([ref] {
        if (ref) ref->StartBattle();
    });
    root->gameObject()->SetActive(true);
    return panel;
}

}  // namespace

void BuildRaidScreens(Scene& scene) {
    // Done before the canvas is looked up, so the raid controller is set up even in a scene where
    // the pop-ups cannot be built.
    BuildRaidMode(scene, FindBattle(scene));
    // Trying a head out shows it on the battle's train; nothing else had installed that yet.
    if (!EquipmentScreenHooks::setTrainHead) {
        // Captures nothing and looks the battle up at each call, so the hook does not hold on to a
        // battle that has ended. A hook already installed is left alone.
        EquipmentScreenHooks::setTrainHead = [](int trainHeadId, bool forceUnlock) {
            GameController* battle = GameController::ExistingInstance();
            if (battle && battle->train) battle->train->SetTrainHead(trainHeadId, forceUnlock);
        };
    }
    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Raid: the scene has no root canvas; the chest and try-out screens are not built");
        return;
    }
    BuildTryOut(canvas);
    BuildChest(canvas);
}

}  // namespace rh
