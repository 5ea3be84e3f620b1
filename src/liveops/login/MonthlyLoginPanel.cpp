/*
 * Draws the login calendar and pays its rewards: the day rows, the bonus row of day 7, the
 * checkpoints on the progress bar and the week tabs. Statuses live in MonthlyLoginProfile, and the
 * SetInfos methods redraw from it and from MonthlyLoginData. Taking a day checks CanTake, grants,
 * marks the day taken and raises LoginRewardTakenEvent, on which the week panels reload their rows
 * and the calendar its checkpoints. MonthlyLoginTakeRewardTodayEvent starts the same path without
 * a click, in the week that owns the day.
 */
#include "liveops/login/MonthlyLoginPanel.h"

#include <algorithm>

#include "battle/CameraController.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/MonthlyLoginManager.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "liveops/login/MonthlyLoginRewards.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TrainHeadData.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

constexpr float NEW_TRAIN_DELAY = 0.6f;
const Color POINT_WHITE{1, 1, 1, 1};
const Color POINT_YELLOW{1, 0.92156863f, 0.015686275f, 1};

MonthlyLoginProfile* Profile() {
    return GameManager::Profile<MonthlyLoginProfile>();
}
const MonthlyLoginData* Data() {
    return GameManager::Data<MonthlyLoginData>();
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The three marks of a day row by the day's status.
void ApplyDayState(DailyRewardStatus status, GameObject* claimed, GameObject* next, GameObject* ads) {
    // TodayRewardAble matches none of the three marks, so a row that is ready to be taken shows
    // none of them.
    const bool taken = status == DailyRewardStatus::AlreadyClaim || status == DailyRewardStatus::TodayRewardClaimed;
    SetShown(claimed, taken);
    SetShown(next, status == DailyRewardStatus::NextReward);
    SetShown(ads, status == DailyRewardStatus::MissedReward);
}

// A day can be taken while it is today's or a missed one.
bool CanTake(int day) {
    const MonthlyLoginProfile* profile = Profile();
    if (!profile) return false;
    // Days count from 1 and the profile's statuses from 0: day 1 is index 0 and day 28 is index
    // 27.
    const DailyRewardStatus status = profile->GetLoginRewardStatus(day - 1);
    return status == DailyRewardStatus::TodayRewardAble || status == DailyRewardStatus::MissedReward;
}

// The day's status to AlreadyClaim and one more reward taken.
void MarkTaken(int day) {
    // Must run once per reward, since the count also decides which checkpoints open. The callers
    // test CanTake first, and the status set here makes that test fail the next time.
    if (MonthlyLoginProfile* profile = Profile()) {
        profile->ChangerLoginRewardStatus(day - 1, DailyRewardStatus::AlreadyClaim);
        ++profile->numberLoginRewardTakenCount;
    }
}

void WireClick(Button* button, std::function<void()> click) {
    if (button) button->onClick.AddListener(std::move(click));
}

}  // namespace

// ---- ItemRewardLoginNormal ----

void ItemRewardLoginNormal::Awake() {
    Ref<ItemRewardLoginNormal> self(this);
    WireClick(adsReclaimButton.Get(), [self] {
        if (self) self->AdsReclaimClicked();
    });
}

void ItemRewardLoginNormal::WriteDayTexts() {
    if (Text* t = dayTxt.Get()) t->SetText(MonthlyLoginRewards::DayText(dayId));
    if (Text* t = dayMissedTxt.Get()) t->SetText(MonthlyLoginRewards::MissedDayText(dayId));
}

void ItemRewardLoginNormal::SetInfos(int day, int week) {
    dayId = day;
    weekId = week;
    const MonthlyLoginProfile* profile = Profile();
    // Without a profile the day is drawn as still to come, which offers nothing to take.
    const DailyRewardStatus status = profile ? profile->GetLoginRewardStatus(day - 1) : DailyRewardStatus::NextReward;
    // Read before ApplyDayState changes the mark. Comparing the two lets the pop play when the day
    // becomes claimed and not on later reloads of a mark that is already showing.
    const bool wasClaimed = isAlreadyClaim && isAlreadyClaim->activeSelf();
    ApplyDayState(status, isAlreadyClaim.Get(), isNextDay.Get(), adsReclaimAble.Get());
    if (isAlreadyClaim && isAlreadyClaim->activeSelf() && !wasClaimed) {
        // The mark pops in.
        Transform* tf = &isAlreadyClaim->transform();
        // An earlier pop on this mark is ended first, so that two tweens do not drive one scale.
        // The mark then grows from nothing to full size.
        Tween::Kill(tf, true);
        tf->SetLocalScale({0, 0, 0});
        Tween::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->SetLocalScale(s); }, Vector3(1, 1, 1),
                  CLAIMED_POP_SECONDS)
            .SetTarget(tf)
            .SetLink(LifeToken());
    }
    WriteDayTexts();
    const MonthlyLoginData* data = Data();
    const std::vector<MonthlyLoginItemData> items =
        data ? data->GetItemByDayAndRewardType(day, MonthlyLoginData::NORMAL) : std::vector<MonthlyLoginItemData>{};
    if (items.empty()) {
        Log::Errorf("ItemRewardLoginNormal: the calendar has no reward for day {}", day);
        // Replaces the item by a blank one for this day, so the row does not hold on to a reward
        // from an earlier call. The marks and texts above are already right by then.
        thisItemData = MonthlyLoginItemData{};
        thisItemData.day = day;
        return;
    }
    // A normal day shows and pays the first matching item; further ones for the same day are not
    // used here.
    thisItemData = items.front();
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        if (Image* bg = mainBg.Get()) {
            if (const std::string* s = sprites->GetLoginRewardBorderSprite(thisItemData.itemRewardRarity))
                bg->sprite = *s;
        }
        // This kind gets the Legendary border whatever its rarity says. For other kinds
        // `borderItem` is not touched, and the rarity shows in the background alone.
        if (thisItemData.itemRewardType == ItemType::NoAds && borderItem) {
            if (const std::string* s = sprites->GetItemBorderSprite(ItemTier::Legendary)) borderItem->sprite = *s;
        }
    }
    if (const std::string* icon = MonthlyLoginRewards::IconOf(thisItemData); icon && iconItem) iconItem->sprite = *icon;
    if (Text* t = itemQuantityTxt.Get()) {
        t->SetText(std::to_string(thisItemData.itemQuantity));
        // The number is hidden for a single item and shown from 2 upwards.
        t->gameObject()->SetActive(thisItemData.itemQuantity > 1);
    }
}

void ItemRewardLoginNormal::AutoGetThisItem() {
    // Both the automatic take and the end of a video arrive here, and the day may have been taken
    // meanwhile, so the status is tested at the moment of paying.
    if (!CanTake(dayId)) {
        Log::Warningf("ItemRewardLoginNormal: day {} cannot be taken now; nothing is paid", dayId);
        return;
    }
    // Grant may return nothing to show. The pop-up is then skipped, but the day still counts as
    // taken.
    if (std::optional<ItemData> shown = MonthlyLoginRewards::Grant(thisItemData))
        MonthlyLoginRewards::ShowRewards({*shown}, REWARD_POPUP_DELAY);
    // The profile changes before the event goes out, because listeners redraw rows and checkpoints
    // from it and would otherwise show the old status. If the event has already redrawn this row,
    // the `wasClaimed` test in SetInfos keeps the following call from starting the pop again.
    MarkTaken(dayId);
    loginRewardTakenEvent.Trigger();
    SetInfos(dayId, weekId);
}

void ItemRewardLoginNormal::AdsReclaimClicked() {
    Ref<ItemRewardLoginNormal> self(this);
    // Offered for a missed day. The row may be gone when the video ends, in which case nothing is
    // paid or reported.
    AdRequests::ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->AutoGetThisItem();
            AdRequests::TrackRewardComplete(RECLAIM_PLACEMENT);
        },
        {}, RECLAIM_PLACEMENT);
}

// ---- ItemRewardLoginBonusMultiItem ----

void ItemRewardLoginBonusMultiItem::SetInfosItem(const MonthlyLoginItemData& item) {
    // This cell only displays. The payment is made by ItemRewardLoginBonus from its own list of
    // items.
    thisItemData = item;
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        if (Image* border = borderItem.Get()) {
            if (const std::string* s = sprites->GetLoginRewardBorderSprite(item.itemRewardRarity)) border->sprite = *s;
        }
    }
    if (const std::string* icon = MonthlyLoginRewards::IconOf(item); icon && iconItem) iconItem->sprite = *icon;
    if (Text* t = itemValueText.Get()) {
        t->SetText(std::to_string(item.itemQuantity));
        t->gameObject()->SetActive(item.itemQuantity > 1);
    }
}

// ---- ItemRewardLoginBonus ----

void ItemRewardLoginBonus::Awake() {
    Ref<ItemRewardLoginBonus> self(this);
    WireClick(adsReclaimButton.Get(), [self] {
        if (self) self->AdsReclaimClicked();
    });
}

void ItemRewardLoginBonus::WriteTexts() {
    if (Text* t = dayTxt.Get()) t->SetText(MonthlyLoginRewards::DayText(dayId));
    if (Text* t = dayLostTxt.Get()) t->SetText(MonthlyLoginRewards::MissedDayText(dayId));
}

void ItemRewardLoginBonus::SetInfos(int week, int day) {
    // The arguments come as week, then day, the reverse of ItemRewardLoginNormal::SetInfos. Both
    // are ints, so the compiler will not notice a swap.
    weekId = week;
    dayId = day;
    const MonthlyLoginProfile* profile = Profile();
    ApplyDayState(profile ? profile->GetLoginRewardStatus(day - 1) : DailyRewardStatus::NextReward,
                  isAlreadyClaim.Get(), isNextDay.Get(), adsReclaimAble.Get());
    WriteTexts();
    const MonthlyLoginData* data = Data();
    listMonthlyLoginItemsData =
        data ? data->GetItemByDayAndRewardType(day, MonthlyLoginData::BONUS) : std::vector<MonthlyLoginItemData>{};
    // The number of items picks the layout: two or more use the item cells, exactly one is taken
    // to be a train head, and none hides both and is logged below.
    SetShown(itemNormalBonus.Get(), listMonthlyLoginItemsData.size() > 1);
    SetShown(itemTrainHead.Get(), listMonthlyLoginItemsData.size() == 1);
    if (listMonthlyLoginItemsData.size() > 1) {
        for (size_t i = 0; i < listItemNormalBonus.size(); ++i) {
            ItemRewardLoginBonusMultiItem* cell = listItemNormalBonus[i].Get();
            if (!cell) continue;
            // Cells without an item are hidden, so three items in four cells leave the last one
            // off. Items beyond the cells are not drawn, but AutoGetThisItem still goes through
            // the full list and grants them.
            cell->gameObject()->SetActive(i < listMonthlyLoginItemsData.size());
            if (i < listMonthlyLoginItemsData.size()) cell->SetInfosItem(listMonthlyLoginItemsData[i]);
        }
        if (listMonthlyLoginItemsData.size() > listItemNormalBonus.size())
            Log::Warningf("ItemRewardLoginBonus: day {} has {} items and the row shows {}", day,
                          listMonthlyLoginItemsData.size(), listItemNormalBonus.size());
    } else if (listMonthlyLoginItemsData.size() == 1) {
        const int headId = listMonthlyLoginItemsData[0].itemSupId;
        ServiceManager* services = ServiceManager::ExistingInstance();
        // Null when there is no manager to ask or it returns nothing for this id. The name,
        // description and icon then keep what they had.
        TrainHeadInfo* info =
            services && services->TrainHeadManager ? services->TrainHeadManager->GetTrainHeadInfoById(headId) : nullptr;
        if (info && info->data) {
            // The stored name is a localization key, translated where the text is written.
            trainName = info->data->Name;
            const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
            if (Text* t = trainHeadName.Get()) {
                // The name takes the colour of the head's tier, or white when there is no sprite
                // collection to ask.
                const Color c = sprites ? sprites->GetItemTierColor(info->data->Rarity) : Color::white();
                t->SetText(Localization::Get(trainName));
                t->color = c;
            }
            if (Text* t = trainHeadDes.Get()) t->SetText(info->skillInfo.GetDescription());
            if (sprites && iconTrainHead) {
                if (const std::string* s = sprites->GetTrainHeadIcon(headId)) iconTrainHead->sprite = *s;
            }
        }
    } else {
        Log::Errorf("ItemRewardLoginBonus: the calendar has no bonus for day {}", day);
    }
}

void ItemRewardLoginBonus::AutoGetThisItem() {
    // The same test as in the normal row, again made when paying and not when the button was
    // pressed.
    if (!CanTake(dayId)) {
        Log::Warningf("ItemRewardLoginBonus: day {} cannot be taken now; nothing is paid", dayId);
        return;
    }
    if (listMonthlyLoginItemsData.size() < 2) {
        // A train head: unlocked when still locked; one already owned pays nothing.
        const int headId = listMonthlyLoginItemsData.empty() ? 0 : listMonthlyLoginItemsData[0].itemSupId;
        ServiceManager* services = ServiceManager::ExistingInstance();
        TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr;
        // With an empty list the manager is not asked, so the placeholder id 0 is not looked up or
        // unlocked.
        TrainHeadInfo* info =
            heads && !listMonthlyLoginItemsData.empty() ? heads->GetTrainHeadInfoById(headId) : nullptr;
        if (info && !info->IsUnlock()) {
            heads->UnlockTrainHead(headId);
            // The unlock itself is immediate and just the screen for it waits. The callback
            // captures the id and not the row, so it works even if the row is gone by then.
            Tween::DelayedCall(
                NEW_TRAIN_DELAY, [headId] { EquipmentScreenHooks::ShowNewTrainUnlock(headId, false); }, true);
        }
    } else {
        std::vector<ItemData> shown;
        for (const MonthlyLoginItemData& item : listMonthlyLoginItemsData) {
            // Each item is granted separately, but those with something to show are gathered so
            // that one call shows them together.
            if (std::optional<ItemData> paid = MonthlyLoginRewards::Grant(item)) shown.push_back(*paid);
        }
        MonthlyLoginRewards::ShowRewards(std::move(shown), ItemRewardLoginNormal::REWARD_POPUP_DELAY);
    }
    Finish();
}

void ItemRewardLoginBonus::Finish() {
    // Both kinds of bonus end here, in the order the normal row uses: profile first, then the
    // event, then the redraw.
    MarkTaken(dayId);
    loginRewardTakenEvent.Trigger();
    SetInfos(weekId, dayId);
}

void ItemRewardLoginBonus::AdsReclaimClicked() {
    Ref<ItemRewardLoginBonus> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            // The video can outlast the row, so the weak reference is tested before the bonus is
            // paid.
            if (!self) return;
            self->AutoGetThisItem();
            AdRequests::TrackRewardComplete(ItemRewardLoginNormal::RECLAIM_PLACEMENT);
        },
        {}, ItemRewardLoginNormal::RECLAIM_PLACEMENT);
}

// ---- ItemCheckPointProgress ----

void ItemCheckPointProgress::Awake() {
    Ref<ItemCheckPointProgress> self(this);
    WireClick(takeButton.Get(), [self] {
        if (self) self->TakeThisReward();
    });
}

void ItemCheckPointProgress::SetInfos(int day, int index) {
    // `day` is the count of rewards taken that opens the checkpoint, not a calendar day, while
    // `index` is its place among the checkpoints. The reward is looked up by the first and the
    // status by the second, so the two must belong together.
    dayPoint = day;
    indexOnProgress = index;
    if (Text* t = dayPointTxt.Get()) t->SetText(std::to_string(day));
    const MonthlyLoginProfile* profile = Profile();
    const DailyRewardStatus status =
        profile ? profile->GetLoginRewardProcessStatus(index) : DailyRewardStatus::NextReward;
    // Everything goes off first, and the switch then turns on what the status needs. A status that
    // falls to the default case therefore shows none of the four.
    for (GameObject* go : {alreadyCollected.Get(), alreadyCollectedBg.Get(), canCollected.Get(), canCollectedBg.Get()})
        SetShown(go, false);
    switch (status) {
        case DailyRewardStatus::NextReward:
            if (pointOnProcessBar) pointOnProcessBar->color = POINT_WHITE;
            break;
        case DailyRewardStatus::TodayRewardAble:
            SetShown(canCollected.Get(), true);
            SetShown(canCollectedBg.Get(), true);
            if (thisNoty) thisNoty->ChangeThisStatusNoti(true);
            if (pointOnProcessBar) pointOnProcessBar->color = POINT_YELLOW;
            break;
        case DailyRewardStatus::AlreadyClaim:
            SetShown(alreadyCollected.Get(), true);
            SetShown(alreadyCollectedBg.Get(), true);
            if (thisNoty) thisNoty->ChangeThisStatusNoti(false);
            if (pointOnProcessBar) pointOnProcessBar->color = POINT_YELLOW;
            break;
        default:
            break;
    }
    const MonthlyLoginData* data = Data();
    const MonthlyLoginItemData* item = data ? data->GetItemByProgressLoginDay(day) : nullptr;
    if (!item) {
        Log::Errorf("ItemCheckPointProgress: the calendar has no checkpoint for {} rewards", day);
        return;
    }
    // Kept as a copy, which TakeThisReward pays later without another lookup.
    thisItemData = *item;
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        if (Image* border = borderItem.Get()) {
            if (const std::string* s = sprites->GetItemBorderSprite(item->itemRewardRarity)) border->sprite = *s;
        }
    }
    if (const std::string* icon = MonthlyLoginRewards::IconOf(*item); icon && iconItem) iconItem->sprite = *icon;
    if (Text* t = itemQuantity.Get()) {
        t->SetText(std::to_string(item->itemQuantity));
        t->gameObject()->SetActive(item->itemQuantity > 1);
    }
}

void ItemCheckPointProgress::TakeThisReward() {
    MonthlyLoginProfile* profile = Profile();
    // Only an open checkpoint pays: one still to come or already taken is left alone.
    if (!profile || profile->GetLoginRewardProcessStatus(indexOnProgress) != DailyRewardStatus::TodayRewardAble) {
        Log::Infof("ItemCheckPointProgress: checkpoint {} is not open; nothing is paid", indexOnProgress);
        return;
    }
    if (std::optional<ItemData> shown = MonthlyLoginRewards::Grant(thisItemData))
        MonthlyLoginRewards::ShowRewards({*shown}, 0.0f);
    // Closes the checkpoint, so a second press fails the test above. MarkTaken is not used here: a
    // checkpoint reward must not add to the count that opens checkpoints.
    profile->ChangerLoginRewardProcessStatus(indexOnProgress, DailyRewardStatus::AlreadyClaim);
    SetInfos(dayPoint, indexOnProgress);
}

// ---- WeeklyTab ----

void WeeklyTab::Awake() {
    TabButtonUI::Awake();
    // The size set in the scene is kept here, before SetActiveEffect begins to change it, so a tab
    // that is left can return to it.
    if (tabTxt) originFontSize = tabTxt->fontSize;
}

void WeeklyTab::SetActiveEffect(bool isActive) {
    if (Image* image = uiImage.Get()) image->color = isActive ? m_Colors.normalColor : m_Colors.disabledColor;
    if (Text* t = tabTxt.Get()) {
        // Quick switching could leave a growing and a shrinking tween on the same text. The
        // running one is dropped, and the new one starts from the size reached so far.
        Tween::Kill(t, false);
        Text* text = t;
        Tween::To([text] { return text->fontSize; }, [text](float v) { text->fontSize = v; },
                  isActive ? chosenFontSize : originFontSize, 0.2f)
            .SetTarget(text)
            .SetUpdate(true)
            .SetLink(LifeToken());
    }
}

// ---- WeeklyLoginPanel ----

void WeeklyLoginPanel::Awake() {
    BaseUI::Awake();
    EventManager& bus = EventManager::Instance();
    // The bus is handed `this`, so each listener added here has its matching removal in OnDestroy;
    // otherwise an event could reach a destroyed panel.
    bus.AddListener(this, &WeeklyLoginPanel::OnLoginRewardTaken);
    bus.AddListener(this, &WeeklyLoginPanel::OnTakeRewardToday);
    LoadRows();
}

void WeeklyLoginPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &WeeklyLoginPanel::OnLoginRewardTaken);
    bus.RemoveListener(this, &WeeklyLoginPanel::OnTakeRewardToday);
}

void WeeklyLoginPanel::LoadRows() {
    for (size_t i = 0; i < listItemRewardNormals.size(); ++i) {
        // Week 1 gives days 1 to 6 and week 2 gives 8 to 13; the seventh day of the week, 7 or 14,
        // goes to the bonus row below.
        if (ItemRewardLoginNormal* row = listItemRewardNormals[i].Get())
            row->SetInfos(weekId * 7 - 6 + static_cast<int>(i), weekId);
    }
    if (ItemRewardLoginBonus* bonus = itemRewardBonus.Get()) bonus->SetInfos(weekId, weekId * 7);
}

void WeeklyLoginPanel::OnLoginRewardTaken(LoginRewardTakenEvent&) {
    LoadRows();
}

void WeeklyLoginPanel::OnTakeRewardToday(MonthlyLoginTakeRewardTodayEvent& e) {
    const int d = e.idDay;
    // The week panels that listen all get this event, and the range lets just one of them act: day
    // 10 lies in 8 to 14 and so belongs to week 2.
    if (d < weekId * 7 - 6 || d > weekId * 7) return;
    // Brings the week's own tab to the front before the reward is taken. Weeks count from 1 and
    // tabs from 0.
    if (TabsUI* tabs = weeklyLoginTabsUI.Get()) tabs->OnTabButtonClicked(weekId - 1);
    if (d < weekId * 7) {
        // The reverse of the sum in LoadRows: day 10 in week 2 gives 10 - 14 + 6 = 2, the third
        // row.
        const int row = d - weekId * 7 + 6;
        if (row >= 0 && row < static_cast<int>(listItemRewardNormals.size()) && listItemRewardNormals[row])
            listItemRewardNormals[row]->AutoGetThisItem();
    } else if (itemRewardBonus) {
        itemRewardBonus->AutoGetThisItem();
    }
}

// ---- MonthlyLoginPanel ----

namespace {
Coroutine ReloadCheckpointsAtEndOfFrame(Ref<MonthlyLoginPanel> panel) {
    co_await WaitForEndOfFrame{};
    // The panel may be destroyed during the wait. The reference is a by-value parameter, so it
    // lives in the coroutine and can be tested here.
    if (panel) panel->ReloadCheckpoints();
}
}  // namespace

void MonthlyLoginPanel::Awake() {
    // The animation hooks are connected here, so the first showing already reaches them.
    connectAnimationHooks = false;
    BaseUI::Awake();
    if (UIPanel* panel = uiPanel.Get()) {
        Ref<MonthlyLoginPanel> self(this);
        panel->OnInAnimationsStart.AddListener([self] {
            if (self) self->OnInAnimationStart();
        });
        panel->OnInAnimationsFinish.AddListener([self] {
            if (self) self->OnInAnimationFinish();
        });
        panel->OnOutAnimationsStart.AddListener([self] {
            if (self) self->OnOutAnimationStart();
        });
    }
    Ref<MonthlyLoginPanel> self(this);
    WireClick(closeButton.Get(), [self] {
        if (self) self->Hide();
    });
    if (TabsUI* tabs = weeklyLoginTabsUI.Get()) {
        // A tab change made by the player or by an automatic take slides the highlight; the first
        // placement in LoadStartInfos jumps instead.
        tabs->OnTabChange.AddListener([self](int, int now) {
            if (self) self->MoveHighlight(now, false);
        });
    }
    EventManager::Instance().AddListener(this, &MonthlyLoginPanel::OnLoginRewardTaken);
    // Other code opens the calendar through this hook without knowing the panel. LoadStartInfos
    // leaves its work for the end of the frame, so the refresh comes after Show has been called.
    MonthlyLoginManager::showCalendar = [self] {
        if (self) {
            self->LoadStartInfos();
            self->Show();
        }
    };
    EquipmentScreenHooks::showMonthlyLoginFirstWeek = [self] {
        if (self) self->ShowTabFirstWeekly();
    };
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // The early load needs the calendar to be switched on and its stage to be reached, the stage
    // itself included. A later opening through showCalendar loads again in either case.
    if (config && player && config->showMonthlyLoginEvent &&
        player->currentGameStage >= config->stageShowMonthlyLoginEvent)
        LoadStartInfos();
}

void MonthlyLoginPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &MonthlyLoginPanel::OnLoginRewardTaken);
    // These hooks outlive the panel, so they are cleared with it.
    MonthlyLoginManager::showCalendar = nullptr;
    EquipmentScreenHooks::showMonthlyLoginFirstWeek = nullptr;
}

void MonthlyLoginPanel::ReloadCheckpoints() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    // Runs before the profile is read, so that any status it changes is already in the bar and the
    // points drawn below.
    if (services && services->MonthlyLoginManager) services->MonthlyLoginManager->CheckLoginProcessInfos();
    const MonthlyLoginProfile* profile = Profile();
    if (Slider* bar = loginProcessSlider.Get())
        bar->SetValue(profile ? profile->GetValueProcessBarLoginReward() : 0.0f);
    const MonthlyLoginData* data = Data();
    const std::vector<int> keys = data ? data->ProgressKeys() : std::vector<int>{};
    for (size_t i = 0; i < listProcessRewardItem.size(); ++i) {
        ItemCheckPointProgress* point = listProcessRewardItem[i].Get();
        if (!point) continue;
        point->gameObject()->SetActive(i < keys.size());
        // The keys come in ascending order, so the points follow them from first to last. If the
        // keys were 7, 14 and 21, the second point would get 14 and index 1, and a fourth point
        // would be hidden.
        if (i < keys.size()) point->SetInfos(keys[i], static_cast<int>(i));
    }
}

void MonthlyLoginPanel::LoadStartInfos() {
    // The rows and tab strip settle first: both run at the end of the frame.
    StartCoroutine(ReloadCheckpointsAtEndOfFrame(Ref<MonthlyLoginPanel>(this)));
    Ref<MonthlyLoginPanel> self(this);
    // The panel is passed as a parameter and not captured. Parameters are copied into the
    // coroutine, whereas captures would vanish with this temporary lambda before the wait is over.
    StartCoroutine([](Ref<MonthlyLoginPanel> panel) -> Coroutine {
        co_await WaitForEndOfFrame{};
        if (!panel) co_return;
        if (TabsUI* tabs = panel->weeklyLoginTabsUI.Get()) {
            // The tab strip is set up first, because the highlight needs its list of tabs and the
            // current index. The move is instant, so the highlight does not slide in when the
            // calendar opens.
            tabs->SetInfo();
            panel->MoveHighlight(tabs->CurrentTabIndex(), true);
        }
    }(self));
}

void MonthlyLoginPanel::ShowTabFirstWeekly() {
    if (TabsUI* tabs = weeklyLoginTabsUI.Get()) {
        // An index of 0 alone does not prove that the first week is shown, since the strip may not
        // be set up yet; an empty tab list therefore also leads to the click.
        if (tabs->CurrentTabIndex() != 0 || tabs->Tabs().empty()) {
            tabs->OnTabButtonClicked(0);
        }
    }
    Show();
}

void MonthlyLoginPanel::MoveHighlight(int tabIndex, bool instant) {
    RectTransform* highlight = tabChosenBgTrans.Get();
    TabsUI* tabs = weeklyLoginTabsUI.Get();
    if (!highlight || !tabs || tabIndex < 0 || tabIndex >= static_cast<int>(tabs->Tabs().size())) return;
    const TabButtonUI* tab = tabs->Tabs()[static_cast<size_t>(tabIndex)].Get();
    const RectTransform* target = tab ? tab->GetComponent<RectTransform>() : nullptr;
    if (!target) return;
    // The tab's position is copied unchanged, which fits while the highlight and the tabs share
    // the same parent and anchors.
    const Vector2 to = target->anchoredPosition;
    // Also needed for the instant move, because a slide still running would pull the highlight
    // away again.
    Tween::Kill(highlight, false);
    if (instant) {
        highlight->anchoredPosition = to;
        return;
    }
    Tween::To([highlight] { return highlight->anchoredPosition; },
              [highlight](Vector2 v) { highlight->anchoredPosition = v; }, to, tabChangedDuration)
        .SetTarget(highlight)
        .SetUpdate(true)
        .SetLink(LifeToken());
}

void MonthlyLoginPanel::OnLoginRewardTaken(LoginRewardTakenEvent&) {
    // The event comes in the middle of taking a reward, so the checkpoints wait until the rows
    // have finished their own update.
    StartCoroutine(ReloadCheckpointsAtEndOfFrame(Ref<MonthlyLoginPanel>(this)));
}

void MonthlyLoginPanel::OnInAnimationStart() {
    // The game view is switched off while the calendar covers it. OnOutAnimationStart undoes both
    // calls, so a change to one method needs its counterpart in the other.
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(false);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(false);
    AdRequests::ShowInterstitialAds({});
}

void MonthlyLoginPanel::OnInAnimationFinish() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    // Waits for the opening animation to end, so whatever this check sets off happens on a
    // calendar that is fully in view.
    if (services && services->MonthlyLoginManager) services->MonthlyLoginManager->CheckLoginInfos();
}

void MonthlyLoginPanel::OnOutAnimationStart() {
    // Restored when the closing animation starts, not when it ends, so the game is already drawn
    // behind the leaving panel.
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(true);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(true);
}

}  // namespace rh
