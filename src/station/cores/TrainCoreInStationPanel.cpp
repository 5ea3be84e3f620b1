/*
 * Draws the train-core inventory screen and carries out equip, rank-up and dismantle on the core
 * in its details view. A click on a slot widget sends an event carrying its slot key; the panel
 * receives it and redraws through ReloadInfo, which the button handlers also end in. ReloadInfo
 * caches the price, the dismantle yield and a copy of the core, and the handlers act on those
 * cached values, so a redraw must come before any click is handled. Dismantling runs in two steps:
 * the EXP is credited at the press, and the core is removed after a short effect or as soon as the
 * screen closes. The builder at the end creates the widgets, hands the panel its slot and row
 * templates and registers the hook that opens the screen.
 */
#include "station/cores/TrainCoreInStationPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "modes/expedition/E_ItemCoreBonusLine.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameManager.h"
#include "shell/ItemType.h"
#include "shell/PopupBuilder.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreData.h"
#include "station/hub/StationHooks.h"

namespace rh {

namespace {

using Status = SlotInventoryTrainCoreStatus;

constexpr int SCREEN_ORDER = 20;
constexpr int GRID_COLUMNS = 6;
// Pitch of the grid, gap included: six columns of 150 make the grid 900 wide, inside a window of
// 1000.
constexpr float CELL = 150.0f;
// Holds five whole rows (750) and part of a sixth; at six rows the content is 900 high and becomes
// taller than the view.
constexpr float GRID_VIEW_HEIGHT = 880.0f;

const Color WINDOW{0.12f, 0.14f, 0.2f, 1};
const Color CARD{0.2f, 0.24f, 0.32f, 1};
const Color GREEN{0.25f, 0.7f, 0.3f, 1};
const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
const Color BLUE{0.25f, 0.5f, 0.9f, 1};
const Color GREY{0.45f, 0.45f, 0.5f, 1};
const Color FRAME{1.0f, 0.85f, 0.3f, 1};
const Color RED{1, 0, 0, 1};
// Colour of the EXP figure while CountExp runs, whether the figure rises or falls.
const Color EXP_UP{0, 1, 0, 1};

// Null when no ServiceManager exists yet or any more. The lookup must not create one, so callers
// test the result each time instead of keeping it.
TrainCoreManager* Manager() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainCoreManager.get() : nullptr;
}
TrainCoreProfile* Profile() {
    return GameManager::Profile<TrainCoreProfile>();
}
const TrainCoreData* Table() {
    return GameManager::Data<TrainCoreData>();
}

// A missing tutorial profile counts as not done, which keeps the dismantle button off and the
// tutorial triggers firing.
bool TrainCoreTutorialDone() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    return tutorial && tutorial->isCompleteTrainCore;
}

std::string SpriteOr(const std::string* sprite) {
    return sprite ? *sprite : std::string();
}
// The grid and the equipped corner ask for the small icon, the details view for the large one.
// Without a sprite collection or a matching sprite the result is an empty string.
std::string RarityIcon(ItemTier rarity, bool small) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    return sprites ? SpriteOr(sprites->GetIconTrainCoreSprite(static_cast<int>(rarity), small)) : std::string();
}
std::string RarityBg(ItemTier rarity) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    return sprites ? SpriteOr(sprites->GetBgTrainCore(static_cast<int>(rarity))) : std::string();
}

// This and the two helpers below do nothing when the reference is empty, so a redraw survives a
// widget that was not built or is already gone.
void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->SetInteractable(on);
}
void SetShown(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

// Replaces only the first mark: "{0} waiting" with 3 gives "3 waiting". A text without the mark
// comes back unchanged.
std::string ReplaceCount(std::string format, int count) {
    const std::string mark = "{0}";
    if (const size_t at = format.find(mark); at != std::string::npos)
        format.replace(at, mark.size(), std::to_string(count));
    return format;
}

}  // namespace

// ---- slot widget ----

void ItemTrainCoreSlotInventory::SetInfo(const SingleInventorySlotTrainCoreInfo& data, bool isSelected) {
    // An empty slot keeps its old idThisCore, which does no harm because its button is switched
    // off and cannot send it. Widgets are reused between redraws, so each branch must set the
    // visibility of icon, rank and level again.
    if (data.HasCore()) {
        idThisCore = data.SlotId;
        SetText(rank, "+" + std::to_string(data.Rank));
        SetText(level, "Lv." + std::to_string(data.Level));
        if (Image* i = icon.Get()) i->sprite = RarityIcon(data.Rarity, true);
        if (Image* b = bg.Get()) b->sprite = RarityBg(data.Rarity);
        if (Image* i = icon.Get()) i->gameObject()->SetActive(true);
        if (Text* t = rank.Get()) t->gameObject()->SetActive(true);
        if (Text* t = level.Get()) t->gameObject()->SetActive(true);
        SetInteractable(thisBtn, true);
    } else {
        if (Image* b = bg.Get()) b->sprite = RarityBg(ItemTier::Common);
        if (Image* i = icon.Get()) i->gameObject()->SetActive(false);
        if (Text* t = rank.Get()) t->gameObject()->SetActive(false);
        if (Text* t = level.Get()) t->gameObject()->SetActive(false);
        SetInteractable(thisBtn, false);
    }
    SetShown(iconSelected, isSelected);
    SetShown(iconEquipped, data.Status == Status::Equipped);
}

void ItemTrainCoreSlotInventory::CastDismantleEffect() {
    if (GameObject* effect = dismantleEffect.Get()) {
        // Switching it off first makes a second play start over; an object that is already active
        // would not be activated anew.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    // Counted even when no effect object is set.
    ++dismantleEffectPlays;
}

void ItemTrainCoreSlotInventory::OnThisCoreClicked() {
    // The id has to be written before Trigger, since the panel reads it from this same event
    // object while handling it.
    onChangeViewTrainCore.idTrainCore = idThisCore;
    if (!TrainCoreTutorialDone()) DoingTutorialEvent::Trigger(EventTutorialTrigger::SelectTrainCore);
    onChangeViewTrainCore.Trigger();
}

// ---- screen ----

bool TrainCorePanel::Show() {
    // The search includes inactive objects, because a closed screen is inactive and would
    // otherwise not be found.
    auto* panel = SceneManager::FindObjectOfType<TrainCoreInStationPanel>(true);
    if (!panel) {
        Log::Error("TrainCoreInStationPanel: the core screen is not built on this scene");
        return false;
    }
    // -1 is not a slot key here; it asks ReloadInfo for the equipped core.
    panel->SetInfoAndShow(-1);
    return true;
}

void TrainCoreInStationPanel::Awake() {
    BaseUI::Awake();
    if (Button* b = dismantleBtn.Get()) b->onClick.AddListener([this] { OnDismantleClicked(); });
    if (Button* b = upgradeBtn.Get()) b->onClick.AddListener([this] { OnUpgradeClicked(); });
    if (Button* b = equipBtn.Get()) b->onClick.AddListener([this] { OnEquipClicked(); });
    if (Button* b = closeBtn.Get()) b->onClick.AddListener([this] { HideThisPanel(); });
}

// Subscribes to the two events that can change the screen from outside. The first run also takes
// the EXP figure straight from the profile, so a later RefreshExpCounter with the same figure has
// nothing to animate; otherwise the counter would run up from 0.
void TrainCoreInStationPanel::Start() {
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &TrainCoreInStationPanel::OnChangeViewTrainCore);
    bus.AddListener(this, &TrainCoreInStationPanel::ReloadExpTrainCoreValue);
    if (!started_) {
        started_ = true;
        const TrainCoreProfile* profile = Profile();
        localCurrentExpTrainCore = profile ? profile->currentExpTrainCore : 0;
        SetText(currentExpValue, std::to_string(localCurrentExpTrainCore));
        idCurrentSelectCore = -1;
    }
}

// Must mirror the subscriptions made in Start, or the bus would go on calling a destroyed panel.
void TrainCoreInStationPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &TrainCoreInStationPanel::OnChangeViewTrainCore);
    bus.RemoveListener(this, &TrainCoreInStationPanel::ReloadExpTrainCoreValue);
}

// The rh:: prefix is needed: inside the class the plain name means this method, which hides the
// event type.
void TrainCoreInStationPanel::OnChangeViewTrainCore(rh::OnChangeViewTrainCore& e) {
    ReloadInfo(e.idTrainCore);
}

// Everything is filled in before BaseUI::Show, so the screen does not appear with the figures of
// its last visit.
void TrainCoreInStationPanel::SetInfoAndShow(int id) {
    ReloadInfo(id);
    ReloadCrEquipCoreInfo();
    BaseUI::Show();
}

// The one redraw of the screen. An id of -1 picks the equipped core, any other value is looked up
// as a slot key. If no core is found, the details switch to their empty state and all three action
// buttons go off, while the grid, the EXP counter and the waiting count are still refreshed. It
// can run at any time, also while the screen is hidden, and missing services or profile only lead
// to zeros and hidden parts.
void TrainCoreInStationPanel::ReloadInfo(int id) {
    TrainCoreManager* manager = Manager();
    TrainCoreProfile* profile = Profile();
    const TrainCoreData* table = Table();
    const SingleInventorySlotTrainCoreInfo* core = nullptr;
    if (manager) core = id == -1 ? manager->CurrentCoreEquipped() : manager->GetCoreInfoById(id);
    // A slot record can exist without a core in it; from here on that is the same as finding
    // nothing.
    if (core && !core->HasCore()) core = nullptr;
    // A copy, so the click handlers can check for a core and its status later without holding a
    // pointer into the inventory, which may change in between.
    infoCurrentSelectCore = core ? std::optional(*core) : std::nullopt;
    SetShown(grCoreInfo, core != nullptr);
    SetShown(grCoreBonus, core != nullptr);
    SetShown(grNoCoreSelect, core == nullptr);

    // The counter catches up at every redraw, also with no core to show (it would keep an old figure).
    RefreshExpCounter();
    if (core) {
        // Both figures are kept because the handlers charge and credit exactly these, so the
        // player pays and receives what the buttons show. Without the table they are 0.
        crExpUpgradeCoreRequire = table ? table->GetExpToRankUp(core->Rarity, core->Rank) : 0;
        crExpDismantleResult = table ? table->GetExpForDismantleResult(core->Rarity, core->Level, core->Rank) : 0;
        idCurrentSelectCore = core->SlotId;
        const int attack =
            table ? table->GetFinalBonus(core->Rarity, core->Level, BonusStatsType::Attack, core->Rank) : 0;
        const int gold =
            table ? table->GetFinalBonus(core->Rarity, core->Level, BonusStatsType::GoldBonus, core->Rank) : 0;
        SetText(valueBaseBonusAttack, "+" + std::to_string(attack) + "%");
        SetText(valueBaseBonusGold, "+" + std::to_string(gold) + "%");
        if (Image* i = iconCrChooseTrainCore.Get()) i->sprite = RarityIcon(core->Rarity, false);
        if (Image* b = bgCrChooseTrainCore.Get()) b->sprite = RarityBg(core->Rarity);

        const size_t lines = core->BonusLineId.size();
        if (bonusLineTemplate && bonusLineParent) {
            // Rows are made on demand and reused. With two rows built, a core with four lines adds
            // Line2 and Line3; a core with one line afterwards leaves three rows hidden. The break
            // on a null row keeps a failing template from looping forever.
            while (listBonus.size() < lines) {
                E_ItemCoreBonusLine* row =
                    bonusLineTemplate(bonusLineParent.Get(), "Line" + std::to_string(listBonus.size()));
                if (!row) break;
                listBonus.push_back(row);
            }
        }
        for (size_t i = 0; i < listBonus.size(); ++i) {
            E_ItemCoreBonusLine* row = listBonus[i].Get();
            if (!row) continue;
            row->gameObject()->SetActive(i < lines);
            if (i < lines) row->SetInfoItem(core->BonusLineId[i]);
        }
        SetText(dismantleResultValue, "+" + std::to_string(crExpDismantleResult));
        SetText(upgradeRequireValue, std::to_string(crExpUpgradeCoreRequire));
        ColourUpgradePrice();
        // The button only mirrors the balance at this redraw; OnUpgradeClicked still depends on
        // ConsumeExpTrainCore succeeding.
        const bool covers = profile && profile->CheckCanConsumeExpTrainCore(crExpUpgradeCoreRequire);
        SetInteractable(upgradeBtn, covers);
        SetInteractable(equipBtn, core->Status != Status::Equipped);
        // Only a core that lies in the inventory unequipped can be dismantled, and not before the
        // train-core tutorial is complete, so a new player cannot destroy the core the tutorial
        // works with.
        SetInteractable(dismantleBtn, core->Status == Status::HasItem && TrainCoreTutorialDone());
    } else {
        // idCurrentSelectCore is left as it was, so code that uses it must also check that a core
        // is shown.
        crExpUpgradeCoreRequire = 0;
        crExpDismantleResult = 0;
        for (auto& row : listBonus) {
            if (E_ItemCoreBonusLine* r = row.Get()) r->gameObject()->SetActive(false);
        }
        SetInteractable(equipBtn, false);
        SetInteractable(upgradeBtn, false);
        SetInteractable(dismantleBtn, false);
        SetText(dismantleResultValue, "+ 0");
        SetText(upgradeRequireValue, "0");
        // Reset by hand, because ColourUpgradePrice returns early without a core and would leave
        // the last price red.
        if (Text* t = upgradeRequireValue.Get()) t->color = Color::white();
    }

    // The grid: one widget per opened slot; a core waiting outside the slots (key -1) is not shown.
    const int slots = profile ? profile->currentNumberSlotOpened : 0;
    if (slotTemplate && slotParent) {
        // Widgets are only ever appended, so the index in the list equals the slot key. The
        // dismantle code relies on this when it looks up a widget by key.
        while (static_cast<int>(listItemInventory.size()) < slots) {
            ItemTrainCoreSlotInventory* widget =
                slotTemplate(slotParent.Get(), "Slot" + std::to_string(listItemInventory.size()));
            if (!widget) break;
            listItemInventory.push_back(widget);
        }
    }
    for (int k = 0; k < static_cast<int>(listItemInventory.size()); ++k) {
        ItemTrainCoreSlotInventory* widget = listItemInventory[static_cast<size_t>(k)].Get();
        if (!widget) continue;
        // Widgets beyond the opened slots, and slots the profile does not know, give null here and
        // are hidden.
        const SingleInventorySlotTrainCoreInfo* slot = profile && k < slots ? profile->FindSlot(k) : nullptr;
        widget->gameObject()->SetActive(slot != nullptr);
        // The test on core matters because idCurrentSelectCore may still name the last core shown;
        // without it that slot would keep its frame while the details are empty.
        if (slot) widget->SetInfo(*slot, slot->SlotId == idCurrentSelectCore && core != nullptr);
    }
    // The scrolled content holds every row of slots.
    if (RectTransform* content = slotParent.Get()) {
        // Rounds up to whole rows: 13 slots give 18 / 6 = 3 rows, and 31 slots give 36 / 6 = 6.
        const int rows = (std::max(slots, 0) + GRID_COLUMNS - 1) / GRID_COLUMNS;
        // Never smaller than the view: 3 rows need 450 and get 880, while 6 rows get 900. Clamp
        // follows the resize so that it works with the new height.
        content->SetSizeWithCurrentAnchors(1, std::max(GRID_VIEW_HEIGHT, CELL * static_cast<float>(rows)));
        if (ScrollView* scroll = gridScroll.Get()) scroll->Clamp();
    }
    // Cores that found no free slot are kept; the player is told how many wait for one.
    const int waiting = profile ? profile->WaitingCoreCount() : 0;
    if (Text* t = waitingCoresTxt.Get()) {
        t->gameObject()->SetActive(waiting > 0);
        if (waiting > 0) t->SetText(ReplaceCount(Localization::Get("TrainCore_WaitingForSlot"), waiting));
    }
}

// Redraws the corner with the equipped core, apart from the details view, which may show another
// one. Showing the screen, equipping and ranking up call it; dismantling does not need to, as it
// accepts only cores that are not equipped.
void TrainCoreInStationPanel::ReloadCrEquipCoreInfo() {
    TrainCoreManager* manager = Manager();
    const SingleInventorySlotTrainCoreInfo* equipped = manager ? manager->CurrentCoreEquipped() : nullptr;
    if (equipped) {
        SetText(levelCrChooseTraincore, "Lv." + std::to_string(equipped->Level));
        if (Image* i = crEquipCoreIcon.Get()) i->sprite = RarityIcon(equipped->Rarity, true);
    }
    if (Text* t = levelCrChooseTraincore.Get()) t->gameObject()->SetActive(equipped != nullptr);
    if (Image* i = crEquipCoreIcon.Get()) i->gameObject()->SetActive(equipped != nullptr);
}

void TrainCoreInStationPanel::ReloadExpTrainCoreValue(OnExpTrainCoreChange&) {
    RefreshExpCounter();
}

// Compares the profile with the last figure handed to the label and animates the difference. Both
// the EXP event and each ReloadInfo come here, so the same change may arrive twice; the second
// call finds equal figures and leaves the running animation alone.
void TrainCoreInStationPanel::RefreshExpCounter() {
    const TrainCoreProfile* profile = Profile();
    const int now = profile ? profile->currentExpTrainCore : 0;
    if (now != localCurrentExpTrainCore) {
        // Two counts running at once would write to the same label in turn, so the older one is
        // stopped first.
        if (counterRoutine_) StopCoroutine(counterRoutine_);
        counterRoutine_ = {};
        // A count is started only on an active object; on a hidden screen the label takes the
        // final figure directly.
        if (gameObject()->activeInHierarchy()) {
            counterRoutine_ = StartCoroutine(CountExp(localCurrentExpTrainCore, now));
        } else {
            SetText(currentExpValue, std::to_string(now));
        }
        // Set to the target at once, not when the count ends. A change that comes mid-count
        // therefore starts from the earlier target rather than from the figure on the label.
        localCurrentExpTrainCore = now;
    }
    // Also done when the figure is unchanged, as the price may belong to a newly selected core.
    ColourUpgradePrice();
}

// Enlarges and tints the label, counts in ten steps and restores it, about 0.7 seconds in all. The
// normal look returns only at the end, so an interrupted count relies on its successor to restore
// it.
Coroutine TrainCoreInStationPanel::CountExp(int from, int to) {
    Text* label = currentExpValue.Get();
    if (!label) co_return;
    Transform& scale = label->gameObject()->transform();
    label->color = EXP_UP;
    scale.SetLocalScale({1.4f, 1.4f, 1});
    co_await WaitForSeconds{0.1f};
    constexpr int STEPS = 10;
    for (int step = 1; step <= STEPS; ++step) {
        // Going from 100 to 250 shows 115, 130 and so on up to exactly 250, as step 10 adds the
        // whole difference. Small changes repeat figures: 50 to 45 starts with 50, then 49. The
        // 64-bit arithmetic keeps both the difference and its product with step from overflowing
        // an int.
        const long long shown = from + (static_cast<long long>(to) - from) * step / STEPS;
        label->SetText(std::to_string(shown));
        co_await WaitForSeconds{0.5f / STEPS};
    }
    co_await WaitForSeconds{0.1f};
    scale.SetLocalScale({1, 1, 1});
    label->color = Color::white();
}

// Red when the balance does not cover the cached price. It needs a shown core, so ReloadInfo calls
// it again once the new price is stored.
void TrainCoreInStationPanel::ColourUpgradePrice() {
    Text* price = upgradeRequireValue.Get();
    if (!price || !infoCurrentSelectCore) return;
    const TrainCoreProfile* profile = Profile();
    const bool covers = profile && profile->CheckCanConsumeExpTrainCore(crExpUpgradeCoreRequire);
    price->color = covers ? Color::white() : RED;
}

void TrainCoreInStationPanel::OnEquipClicked() {
    if (TrainCoreManager* manager = Manager()) manager->EquipTrainCore(idCurrentSelectCore);
    if (!TrainCoreTutorialDone()) DoingTutorialEvent::Trigger(EventTutorialTrigger::EquipTrainCore);
    // Redrawing with -1 reads the equipped core from the manager, so it must follow
    // EquipTrainCore.
    ReloadInfo(-1);
    ReloadCrEquipCoreInfo();
}

void TrainCoreInStationPanel::OnUpgradeClicked() {
    TrainCoreProfile* profile = Profile();
    // Payment comes first and the rank-up depends on it; if the EXP is refused, the core stays as
    // it is and the redraw brings the buttons back in line with the balance.
    if (profile && profile->ConsumeExpTrainCore(crExpUpgradeCoreRequire)) {
        if (TrainCoreManager* manager = Manager()) manager->UpgradeTrainCore(idCurrentSelectCore);
    }
    ReloadInfo(-1);
    ReloadCrEquipCoreInfo();
}

void TrainCoreInStationPanel::OnDismantleClicked() {
    // One dismantle at a time: a second press during the delay would credit the EXP twice for one
    // core. The status is tested again here, not just through the button state.
    if (pendingDismantle_ >= 0 || !infoCurrentSelectCore || infoCurrentSelectCore->Status != Status::HasItem) return;
    // Off until a redraw decides again; in the failure branch below ReloadInfo does so at once.
    SetInteractable(dismantleBtn, false);
    SetInteractable(equipBtn, false);
    SetInteractable(upgradeBtn, false);
    TrainCoreProfile* profile = Profile();
    // The credit comes before the core is touched, so a refused credit costs the player nothing.
    if (!profile || !profile->AddExpTrainCore(crExpDismantleResult)) {
        Log::Errorf("Train core screen: {} core EXP could not be credited; the core is kept", crExpDismantleResult);
        ReloadInfo(idCurrentSelectCore);
        return;
    }
    // From here on the EXP is paid and the removal is owed; FinishDismantle settles it. The key is
    // stored apart from idCurrentSelectCore because the player can select another core during the
    // delay.
    pendingDismantle_ = idCurrentSelectCore;
    if (pendingDismantle_ < static_cast<int>(listItemInventory.size())) {
        if (ItemTrainCoreSlotInventory* widget = listItemInventory[static_cast<size_t>(pendingDismantle_)].Get())
            widget->CastDismantleEffect();
    }
    dismantleRoutine_ = StartCoroutine(DismantleAfterEffect(pendingDismantle_));
}

Coroutine TrainCoreInStationPanel::DismantleAfterEffect(int slotKey) {
    co_await WaitForSeconds{DISMANTLE_DELAY};
    // Does nothing if the dismantle was already settled, since the pending key is then -1.
    if (pendingDismantle_ == slotKey) FinishDismantle(true);
}

// The EXP was credited when the player pressed: the core goes now, whether or not the effect had its time.
void TrainCoreInStationPanel::FinishDismantle(bool withParticles) {
    const int key = pendingDismantle_;
    if (key < 0) return;
    // Cleared before any other work, so a further call, such as OnDisable following Hide, returns
    // at the check above and the core is removed once.
    pendingDismantle_ = -1;
    dismantleRoutine_ = {};
    // The particles start from the slot's widget, so they are cast before the removal and the
    // redraw change it. The closing paths pass false and skip them.
    if (withParticles && key < static_cast<int>(listItemInventory.size())) {
        ItemTrainCoreSlotInventory* widget = listItemInventory[static_cast<size_t>(key)].Get();
        UIMainManager* ui = UIMainManager::ExistingInstance();
        if (widget && ui)
            ui->CastParticleAttract(widget->GetComponent<RectTransform>(), DISMANTLE_PARTICLES, ItemType::CoreExp);
    }
    // Removal has to precede ReloadInfo, otherwise the grid would be drawn with the core still in
    // its slot.
    if (TrainCoreManager* manager = Manager()) manager->DismantleTrainCore(key);
    ReloadInfo(-1);
}

// Closing during the delay settles the dismantle at once. The routine is stopped before
// FinishDismantle, which resets the handle needed to stop it.
void TrainCoreInStationPanel::Hide() {
    if (pendingDismantle_ >= 0) {
        if (dismantleRoutine_) StopCoroutine(dismantleRoutine_);
        FinishDismantle(false);
    }
    BaseUI::Hide();
}

// Covers a panel that is disabled without going through Hide; after Hide nothing is pending and
// the call returns immediately.
void TrainCoreInStationPanel::OnDisable() {
    BaseUI::OnDisable();
    FinishDismantle(false);
}

// ---- builder ----

namespace {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

// Slot k sits in row k / columns, column k % columns, from the top left; the grid scrolls past five rows.
ItemTrainCoreSlotInventory* BuildSlot(RectTransform* content, const std::string& name, int k) {
    // Gives the centre of the cell, hence the 0.5, with y running downwards as negative values.
    // Slot 8 is in column 2 and row 1: x = 150 * 2.5 = 375, y = -150 * 1.5 = -225.
    const Vector2 at{CELL * (static_cast<float>(k % GRID_COLUMNS) + 0.5f),
                     -CELL * (static_cast<float>(k / GRID_COLUMNS) + 0.5f)};
    // Ten units smaller than the cell, which leaves the gap between neighbours.
    RectTransform* node = Node(name, content, {0, 1}, {CELL - 10, CELL - 10}, at);
    auto* widget = node->gameObject()->AddComponent<ItemTrainCoreSlotInventory>();
    widget->bg = AddImage(Node("Bg", node, {0.5f, 0.5f}, {CELL - 10, CELL - 10}), CARD);
    RectTransform* selected = Node("Selected", node, {0.5f, 0.5f}, {CELL - 4, CELL - 4});
    AddImage(selected, FRAME);
    widget->iconSelected = selected->gameObject();
    Button* button = AddButton(node, "Button", {0.5f, 0.5f}, {CELL - 20, CELL - 20}, {}, Color(1, 1, 1, 0.05f));
    widget->thisBtn = button;
    button->onClick.AddListener([widget] { widget->OnThisCoreClicked(); });
    RectTransform* face = button->GetComponent<RectTransform>();
    widget->icon = AddImage(Node("Icon", face, {0.5f, 0.5f}, {90, 90}, {0, 10}), Color::white());
    widget->rank = AddText(face, "Rank", {0, 1}, {70, 40}, {35, -20}, {}, 28);
    widget->level = AddText(face, "Level", {0.5f, 0}, {130, 40}, {0, 20}, {}, 28);
    RectTransform* equipped = Node("Equipped", node, {1, 1}, {36, 36}, {-18, -18});
    AddImage(equipped, GREEN);
    widget->iconEquipped = equipped->gameObject();
    RectTransform* effect = Node("DismantleEffect", node, {0.5f, 0.5f}, {CELL, CELL});
    AddImage(effect, Color(1, 1, 1, 0.4f));
    // Starts inactive; CastDismantleEffect switches it on.
    effect->gameObject()->SetActive(false);
    widget->dismantleEffect = effect->gameObject();
    return widget;
}

// Lays out the details card and stores the references that ReloadInfo fills. Captions are fixed
// here, while bonuses, price and yield get their text at each redraw. CoreInfo and CoreBonus share
// their area with NoCore, so only one side may be visible at a time.
void BuildDetails(RectTransform* window, TrainCoreInStationPanel* panel) {
    RectTransform* detail = Node("Detail", window, {0.5f, 1}, {940, 700}, {0, -530});
    AddImage(detail, CARD);
    RectTransform* info = Node("CoreInfo", detail, {0, 1}, {320, 460}, {170, -240});
    panel->grCoreInfo = info->gameObject();
    panel->bgCrChooseTrainCore = AddImage(Node("Bg", info, {0.5f, 1}, {220, 220}, {0, -120}), WINDOW);
    panel->iconCrChooseTrainCore = AddImage(Node("Icon", info, {0.5f, 1}, {180, 180}, {0, -120}), Color::white());
    AddText(info, "AttackCaption", {0.5f, 0}, {300, 44}, {0, 170}, "TrainCore_BaseAttack", 30);
    panel->valueBaseBonusAttack = AddText(info, "BaseAttack", {0.5f, 0}, {300, 50}, {0, 125}, {}, 38);
    AddText(info, "GoldCaption", {0.5f, 0}, {300, 44}, {0, 75}, "TrainCore_BaseGold", 30);
    panel->valueBaseBonusGold = AddText(info, "BaseGold", {0.5f, 0}, {300, 50}, {0, 30}, {}, 38);

    RectTransform* bonus = Node("CoreBonus", detail, {1, 1}, {580, 460}, {-300, -240});
    panel->grCoreBonus = bonus->gameObject();
    AddText(bonus, "Caption", {0.5f, 1}, {560, 50}, {0, -5}, "TrainCore_Options", 32);
    RectTransform* lines = Node("Lines", bonus, {0.5f, 1}, {580, 400}, {0, -250});
    panel->bonusLineParent = lines;
    // The lambda is mutable and counts its own calls, so each new row gets the next index. This
    // stays in step with listBonus only as long as ReloadInfo is the one caller.
    panel->bonusLineTemplate = [count = 0](RectTransform* parent, const std::string& name) mutable {
        return E_ItemCoreBonusLine::Build(parent, name, 560, -40, count++);
    };

    RectTransform* none = Node("NoCore", detail, {0.5f, 1}, {900, 460}, {0, -240});
    AddText(none, "Text", {0.5f, 0.5f}, {860, 120}, {}, "TrainCore_NoCore", 40);
    panel->grNoCoreSelect = none->gameObject();

    RectTransform* actions = Node("Actions", detail, {0.5f, 0}, {940, 200}, {0, 110});
    Button* dismantle = AddButton(actions, "DismantleButton", {0.5f, 0.5f}, {280, 150}, {-310, 0}, ORANGE);
    AddText(dismantle->GetComponent<RectTransform>(), "Caption", {0.5f, 1}, {260, 50}, {0, -35}, "TrainCore_Dismantle",
            32);
    panel->dismantleResultValue =
        AddText(dismantle->GetComponent<RectTransform>(), "Value", {0.5f, 0}, {260, 50}, {0, 35}, {}, 34);
    panel->dismantleBtn = dismantle;
    Button* upgrade = AddButton(actions, "UpgradeButton", {0.5f, 0.5f}, {280, 150}, {0, 0}, BLUE);
    AddText(upgrade->GetComponent<RectTransform>(), "Caption", {0.5f, 1}, {260, 50}, {0, -35}, "TrainCore_RankUp", 32);
    panel->upgradeRequireValue =
        AddText(upgrade->GetComponent<RectTransform>(), "Price", {0.5f, 0}, {260, 50}, {0, 35}, {}, 34);
    panel->upgradeBtn = upgrade;
    panel->equipBtn = AddButton(actions, "EquipButton", {0.5f, 0.5f}, {280, 150}, {310, 0}, GREEN, "TrainCore_Equip");
}

TrainCoreInStationPanel* BuildScreen(RectTransform* canvas) {
    RectTransform* root = popup_ui::PopupRoot("TrainCoreInStationPanel", canvas, SCREEN_ORDER);
    auto* panel = root->gameObject()->AddComponent<TrainCoreInStationPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, 1800});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {600, 100}, {0, -70}, "TrainCore_Title", 56);
    panel->closeBtn = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");

    RectTransform* exp = Node("CoreExp", window, {0, 1}, {330, 70}, {195, -160});
    panel->iconCoreExpTf = Node("Icon", exp, {0, 0.5f}, {60, 60}, {30, 0});
    AddImage(panel->iconCoreExpTf.Get(), BLUE);
    panel->currentExpValue = AddText(exp, "Value", {0, 0.5f}, {250, 70}, {195, 0}, {}, 40);

    RectTransform* equipped = Node("EquippedCore", window, {1, 1}, {200, 110}, {-210, -165});
    AddText(equipped, "Caption", {0, 0.5f}, {90, 40}, {45, 30}, "TrainCore_Equipped", 24);
    panel->crEquipCoreIcon = AddImage(Node("Icon", equipped, {1, 0.5f}, {90, 90}, {-45, 0}), Color::white());
    panel->levelCrChooseTraincore = AddText(equipped, "Level", {0, 0.5f}, {100, 40}, {50, -20}, {}, 28);

    BuildDetails(window, panel);

    // The grid shows five rows at a time and scrolls through the rest.
    RectTransform* grid = Node("Grid", window, {0.5f, 0}, {CELL * GRID_COLUMNS, GRID_VIEW_HEIGHT}, {0, 470});
    AddImage(grid, CARD, true);
    grid->gameObject()->AddComponent<RectMask>();
    auto* scroll = grid->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = Node("Content", grid, {0.5f, 1}, {CELL * GRID_COLUMNS, GRID_VIEW_HEIGHT});
    // With the pivot at the top edge, ReloadInfo can raise the height and the content grows
    // downwards, leaving the first row in place.
    content->pivot = {0.5f, 1};
    content->anchoredPosition = {0, 0};
    scroll->content = content;
    panel->gridScroll = scroll;
    panel->slotParent = content;
    // In the top bar, between the EXP counter and the equipped core.
    panel->waitingCoresTxt = AddText(window, "WaitingCores", {0.5f, 1}, {330, 60}, {0, -160}, {}, 24);
    panel->waitingCoresTxt->gameObject()->SetActive(false);
    // As with the bonus rows, the call count is the slot number and fixes the cell, so widgets
    // must be requested in slot order and never rebuilt one by one.
    panel->slotTemplate = [count = 0](RectTransform* parent, const std::string& name) mutable {
        return BuildSlot(parent, name, count++);
    };

    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (ui) {
        // Gives the shared UI the icon of the EXP counter and a way to reload the core EXP. The
        // callback looks the profile up when called, so it holds no pointer that could go stale.
        ui->coreExpIcon = {Ref<BaseUI>(panel), panel->iconCoreExpTf};
        ui->reloadCoreExp = [] {
            if (TrainCoreProfile* profile = Profile()) profile->ReloadCoreExp();
        };
    }
    root->gameObject()->SetActive(true);
    return panel;
}

}  // namespace

void BuildTrainCoreScreens(Scene& scene) {
    BuildScreen(popup_ui::RootCanvas(scene, "Train core screen"));
    // The station's train core room opens the screen.
    StationHooks::showTrainCores = [] { TrainCorePanel::Show(); };
}

}  // namespace rh
