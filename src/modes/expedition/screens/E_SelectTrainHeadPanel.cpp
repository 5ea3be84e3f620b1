/*
 * Lets the player choose the train heads for an Expedition run and turns the number chosen into
 * rarity and level bonuses for the run's new core. A press on a choice slot only raises an event;
 * the panel hears it, asks the selection to accept it, and then redraws the selected-head slots
 * and the bonus steps from the new state. Opening must clear the old choice before the slots are
 * filled, since filling resets each slot to unchosen. Entering uses the sums left by the last
 * redraw, so every change of the choice has to end in both refreshes.
 */
#include "modes/expedition/screens/E_SelectTrainHeadPanel.h"

#include <algorithm>
#include <string>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "shell/GameManager.h"
#include "shell/GameMode.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TutorialProfile.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreInStationPanel.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {

namespace {

const char* const EXPEDITION_TUTORIAL = "Expedition";

// True only while the tutorial is both running and not yet completed in the profile. Without a
// profile it is false, so no tutorial trigger is reported.
bool InExpeditionTutorial() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    return ScreenHooks::RunningTutorial() == EXPEDITION_TUTORIAL && tutorial && !tutorial->isCompleteExpedition;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A null sprite name clears the picture instead of leaving the old one, because slots are refilled
// for other heads.
void SetSprite(const Ref<Image>& image, const std::string* sprite) {
    if (Image* i = image.Get()) i->sprite = sprite ? *sprite : std::string();
}

// A Fuel of 60 reads "60s"; a head without data reads "0s".
std::string FuelText(const TrainHeadInfo& head) {
    return std::to_string(head.data ? head.data->Fuel : 0) + "s";
}

int RarityOf(const TrainHeadInfo& head) {
    return head.data ? static_cast<int>(head.data->Rarity) : 0;
}

// Null when the services or the manager are absent, so callers check the result before using it.
TrainHeadManager* Heads() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainHeadManager.get() : nullptr;
}

// Without a player profile the slots are judged as at stage 1, level 1.
void PlayerProgress(int& stage, int& level) {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    stage = player ? player->currentGameStage : 1;
    level = player ? player->currentGameLevel : 1;
}

}  // namespace

// ---- choice slot ----

void E_SlotChooseTrainHead::SetInfo(const TrainHeadInfo& info) {
    const bool unlocked = info.IsUnlock();
    // A locked head loses its select button altogether, so it cannot raise the selection event.
    if (Button* b = buttonSelect.Get()) b->gameObject()->SetActive(unlocked);
    SetShown(iconLock, !unlocked);
    SetShown(iconSelected, false);
    // Each fill starts the slot as unchosen: no mark, and the next press adds. This must agree
    // with the panel's selection, which SetInfoAndShow empties before it fills the slots.
    useStatus = expedition_heads::HeadSelection::ADD;
    tempId = info.id;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (sprites) {
        SetSprite(iconTrainHead, sprites->GetTrainHeadIcon(info.id));
        SetSprite(bgTrainHead, sprites->GetBgSlotChooseTrainInExpeditionSprite(RarityOf(info)));
        SetSprite(circleBgTrainHead, sprites->GetCircleBgSlotChooseTrainInExpeditionSprite(RarityOf(info)));
    }
    if (Text* t = textFuelDuration.Get()) t->SetText(FuelText(info));
}

// Changes nothing on the slot itself. The mark and useStatus flip only when the panel accepts the
// event and calls ToggleSelected, so a refused press leaves the slot as it was.
void E_SlotChooseTrainHead::OnChooseBtnClicked() {
    if (InExpeditionTutorial()) ScreenHooks::ReportTutorialTrigger("SelectTrainToExpedition");
    selectEvent.trainHeadId = tempId;
    selectEvent.trainHeadIIndex = slotIndex;
    selectEvent.useStatus = useStatus;
    selectEvent.Trigger();
}

void E_SlotChooseTrainHead::ToggleSelected() {
    // useStatus holds what the next press will do, so ADD here means the head was not chosen until
    // now: the mark goes on and the next press becomes REMOVE. A second call turns both back.
    const bool nowChosen = useStatus == expedition_heads::HeadSelection::ADD;
    SetShown(iconSelected, nowChosen);
    useStatus = nowChosen ? expedition_heads::HeadSelection::REMOVE : expedition_heads::HeadSelection::ADD;
}

// ---- selected-head slot ----

void E_SlotSelectedTrainHead::SetInfo(bool unlocked, const std::string& unlockText, const TrainHeadInfo* head) {
    SetShown(groupLock, !unlocked);
    SetShown(groupTrainHead, unlocked);
    if (Text* t = textUnlockInfo.Get()) t->SetText(unlockText);
    // An empty slot, open or locked, shows the lock sprite as its background, hides the head
    // picture and its circle, and shows a zero time.
    if (!head) {
        if (Image* b = bg.Get()) b->sprite = lockSprite;
        if (Image* c = circleBg.Get()) c->gameObject()->SetActive(false);
        SetSprite(iconTrainHead, nullptr);
        if (Image* i = iconTrainHead.Get()) i->gameObject()->SetActive(false);
        if (Text* t = textFuel.Get()) t->SetText("00:00:00");
        return;
    }
    // An earlier empty fill may have switched these two off, so they are switched on again before
    // they get their sprites.
    if (Image* c = circleBg.Get()) c->gameObject()->SetActive(true);
    if (Image* i = iconTrainHead.Get()) i->gameObject()->SetActive(true);
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        SetSprite(iconTrainHead, sprites->GetTrainHeadIcon(head->id));
        SetSprite(bg, sprites->GetBgSlotChooseTrainInExpeditionSprite(RarityOf(*head)));
        SetSprite(circleBg, sprites->GetCircleBgSlotChooseTrainInExpeditionSprite(RarityOf(*head)));
    }
    if (Text* t = textFuel.Get()) t->SetText(FuelText(*head));
}

// ---- bonus step ----

void E_BonusProcessSelectTrainHead::SetInfo(const ExpeditionScreenTables::BonusStep* step, bool active) {
    using Kind = CreatCoreBonusType;
    // A null step still takes the active look but has no text. A step of kind AddLevel with
    // bonusValue 5 reads "Lv + 5"; one of kind RarityUp shows its localized name without the
    // value.
    active_ = active;
    std::string text;
    if (step && step->bonus == Kind::RarityUp) text = Localization::Get("Text_Rarity_Up");
    if (step && step->bonus == Kind::AddLevel) text = "Lv + " + std::to_string(step->bonusValue);
    if (Text* t = bonusType.Get()) {
        t->SetText(text);
        t->color = active ? colorAble : colorNotAble;
    }
    SetShown(shine, active);
    if (Image* i = thisImage.Get()) i->sprite = active ? enableArrow : disableArrow;
}

// ---- panel ----

void E_SelectTrainHeadPanel::Awake() {
    BaseUI::Awake();
    // Choice slots reach the panel only through this event. OnDestroy removes the same object and
    // method pair, so that no press is sent to a panel that is gone.
    EventManager::Instance().AddListener(this, &E_SelectTrainHeadPanel::OnSelectTrainHead);
    if (Button* b = btnEnterMode.Get()) b->onClick.AddListener([this] { EnterExpeditionMode(); });
    if (Button* b = btnClose.Get()) b->onClick.AddListener([this] { CloseThisPanel(); });
    if (Button* b = btnManageCore.Get()) b->onClick.AddListener([this] { ClickManageCore(); });
}

void E_SelectTrainHeadPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &E_SelectTrainHeadPanel::OnSelectTrainHead);
}

void E_SelectTrainHeadPanel::SetInfoAndShow(int level) {
    curLevel = level;
    // The count and the selection are two records of the same choice and must be reset together,
    // before Reload draws from them.
    numberBonusCore = 0;
    selection.Clear();
    if (Button* b = btnEnterMode.Get()) b->SetInteractable(false);
    if (ScrollView* s = scrollRect.Get()) s->SetEnabled(ScreenHooks::RunningTutorial() != EXPEDITION_TUTORIAL);
    const TrainCoreProfile* cores = GameManager::Profile<TrainCoreProfile>();
    // The warning appears only when the profile answers -1; without a profile it stays hidden.
    SetShown(groupWarning, cores && cores->CheckAddNewTrainCoreAble() == -1);
    Reload();
    Show();
}

void E_SelectTrainHeadPanel::Reload() {
    // Taken afresh on each reload; the slot and bonus refreshes below read this copy.
    tables_ = ExpeditionScreenTables::Current();
    if (tables_.unlockRows.empty())
        Log::Warning("E_SelectTrainHeadPanel: no slot unlock rows; only the first selected-head slot is open");
    TrainHeadManager* heads = Heads();
    const int n = heads ? heads->GetTotalTrainCount() : 0;
    if (!heads) Log::Error("E_SelectTrainHeadPanel: no train head manager; no head can be chosen");
    // Adds slots until there is one for each head: with 6 built and 8 heads it asks for indexes 6
    // and 7. It stops when there is no builder or the builder returns null, which would otherwise
    // loop forever.
    while (static_cast<int>(slotChooseTrainHeadList.size()) < n && slotTemplate) {
        E_SlotChooseTrainHead* made = slotTemplate(static_cast<int>(slotChooseTrainHeadList.size()));
        if (!made) break;
        slotChooseTrainHeadList.emplace_back(made);
    }
    for (int i = 0; i < static_cast<int>(slotChooseTrainHeadList.size()); ++i) {
        E_SlotChooseTrainHead* slot = slotChooseTrainHeadList[i].Get();
        if (!slot) continue;
        slot->slotIndex = i;
        // The test on i also guards the pointer: without a manager n is 0, so heads is never used.
        // Slots past the last head are hidden, not removed.
        TrainHeadItemData* item = i < n ? heads->GetTrainDataByIndex(i) : nullptr;
        slot->gameObject()->SetActive(item && item->info);
        if (item && item->info) slot->SetInfo(*item->info);
    }
    // Also computes slotSelectedAble, which OnSelectTrainHead needs before it can judge the first
    // press.
    RefreshSelectedSlots();
    RefreshBonusSteps();
}

void E_SelectTrainHeadPanel::RefreshSelectedSlots() {
    int stage = 1;
    int level = 1;
    PlayerProgress(stage, level);
    TrainHeadManager* heads = Heads();
    // Recounted from zero on each refresh; the next press is judged against this number.
    slotSelectedAble = 0;
    for (int p = 0; p < static_cast<int>(slotSelectedTrainHeadList.size()); ++p) {
        E_SlotSelectedTrainHead* slot = slotSelectedTrainHeadList[p].Get();
        if (!slot) continue;
        // Row ids start at 1 while list positions start at 0, so position 0 reads row 1. A
        // position without a row is open only if it is the first, which keeps one slot usable when
        // the table is empty.
        const ExpeditionScreenTables::SlotUnlock* row = tables_.GetDataById(p + 1);
        const bool unlocked = row ? row->IsUnlockedAt(stage, level) : p == 0;
        const std::string unlockText =
            row ? Localization::Get("Text_Stage") + std::to_string(row->stage) + "-" + std::to_string(row->level)
                : std::string();
        const TrainHeadInfo* head = nullptr;
        if (p < selection.Count() && heads) {
            // The selection stores choice-slot indexes. Reload gives slot i the head at index i,
            // so the same number finds the head in the manager. Heads fill the slots in the order
            // chosen.
            TrainHeadItemData* item = heads->GetTrainDataByIndex(selection.Indexes()[p]);
            head = item ? item->info : nullptr;
        }
        slot->SetInfo(unlocked, unlockText, head);
        if (unlocked) ++slotSelectedAble;
    }
    // Entering needs at least one head, so removing the last one disables the button again.
    if (Button* b = btnEnterMode.Get()) b->SetInteractable(selection.Count() > 0);
}

void E_SelectTrainHeadPanel::RefreshBonusSteps() {
    const int steps = static_cast<int>(bonusProcessSelectTrainHeadList.size());
    for (int p = 0; p < steps; ++p) {
        // Steps light up from the first: with 2 heads chosen and 4 steps, positions 0 and 1 are
        // active and 2 and 3 are not.
        if (E_BonusProcessSelectTrainHead* step = bonusProcessSelectTrainHeadList[p].Get())
            step->SetInfo(tables_.GetBonusDataByIndex(p + 1), p < numberBonusCore);
    }
    // Kept in the fields because EnterExpeditionMode passes them on without summing again.
    const expedition_heads::BonusSums sums = expedition_heads::SumSteps(tables_, numberBonusCore, steps);
    crCoreRarityBonus = sums.rarity;
    crCoreLevelBonus = sums.level;
}

void E_SelectTrainHeadPanel::OnSelectTrainHead(OnE_SelectTrainHeadEvent& e) {
    // A refused press stops here, before the slot, the count or the bonuses change, so they stay
    // in step with the selection.
    if (!selection.Apply(e.trainHeadIIndex, e.trainHeadId, e.useStatus, slotSelectedAble)) return;
    if (e.trainHeadIIndex >= 0 && e.trainHeadIIndex < static_cast<int>(slotChooseTrainHeadList.size())) {
        if (E_SlotChooseTrainHead* slot = slotChooseTrainHeadList[e.trainHeadIIndex].Get()) slot->ToggleSelected();
    }
    // ToggleSelected has already flipped the slot's own useStatus, but the event carries the value
    // from the moment of the press: +1 for an added head, -1 for a removed one.
    numberBonusCore += e.useStatus;
    RefreshSelectedSlots();
    RefreshBonusSteps();
}

std::pair<int, int> E_SelectTrainHeadPanel::PrepareToSweep() {
    // Read here again because a sweep does not go through Reload.
    tables_ = ExpeditionScreenTables::Current();
    int stage = 1;
    int level = 1;
    PlayerProgress(stage, level);
    const int slots = static_cast<int>(slotSelectedTrainHeadList.size());
    const int open = expedition_heads::CountUnlockedSlots(tables_, slots, stage, level);
    TrainHeadManager* heads = Heads();
    const int owned = heads ? heads->GetTotalUnlockedTrainCount() : 0;
    // The smallest of the three limits counts: 3 open slots, 5 unlocked heads and a count of 2
    // give the bonuses of 2 steps. Without a manager the result is 0 steps.
    const int n = std::min({open, owned, numberBonusCore});
    const expedition_heads::BonusSums sums =
        expedition_heads::SumSteps(tables_, n, static_cast<int>(bonusProcessSelectTrainHeadList.size()));
    crCoreRarityBonus = sums.rarity;
    crCoreLevelBonus = sums.level;
    return {crCoreRarityBonus, crCoreLevelBonus};
}

void E_SelectTrainHeadPanel::EnterExpeditionMode() {
    // The checks come before any hand-over, so a press that cannot start the mode leaves no heads
    // set and no core made.
    if (selection.Count() == 0) return;
    GameController* battle = GameController::ExistingInstance();
    if (!battle || !battle->GetExtraModeController(GameMode::Expedition)) {
        Log::Error("E_SelectTrainHeadPanel: the Expedition cannot start here; no run was prepared");
        ScreenHooks::ShowTooltipWord("Text_ComingSoon");
        return;
    }
    if (battle->state != GameState::Battle) {
        // The mode starts only from a running battle; the choice stays on the screen for another press.
        Log::Warning("E_SelectTrainHeadPanel: no battle runs now; the Expedition does not start yet");
        return;
    }
    // Reported only once the checks have passed, so a refused press does not advance the tutorial.
    if (InExpeditionTutorial()) ScreenHooks::ReportTutorialTrigger("EnterExpedition");
    ExpeditionRunHooks& run = GetExpeditionRunHooks();
    if (run.setSelectedTrainHeads) {
        run.setSelectedTrainHeads(selection.Ids());
    } else {
        Log::Error("E_SelectTrainHeadPanel: the Expedition run takes no heads (no setSelectedTrainHeads hook)");
    }
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->TrainCoreManager) {
        // The heads and the core are handed over before StartExtraMode, so that the run finds both
        // when it begins.
        services->TrainCoreManager->CreatNewCorePreBattle(curLevel, crCoreRarityBonus, crCoreLevelBonus);
    } else {
        Log::Error("E_SelectTrainHeadPanel: no train core manager; the run's core is not made");
    }
    battle->StartExtraMode(GameMode::Expedition, curLevel);
    Hide();
}

void E_SelectTrainHeadPanel::ClickManageCore() {
    Hide();
    TrainCorePanel::Show();
}

}  // namespace rh
