/*
 * Draws the pet and weapon tabs from the managers' lists and turns presses into manager calls.
 * PetScreen and WeaponScreen answer the same questions for their kind, and the cell, slot, detail
 * and tab templates are written once against them. A press goes through the kind's function to its
 * manager; the change comes back by the update event or the reload hook into ReloadInfos, which
 * redraws cells, slots and totals. Equipping by hand takes two presses that share the panel's
 * idItemChoose: the first stores the item and lights the slot buttons, the second, on a slot,
 * equips it.
 */
#include "progression/EquipmentPanels.h"

#include <fmt/format.h>

#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/utils/NumberConverter.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SlotEquipBaseData.h"
#include "shell/SpriteCollection.h"
#include "shell/WeaponData.h"

namespace rh {

namespace {

const Color ENOUGH_SHARDS(0, 1, 0, 1);

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

// Compares with the object's own flag, so SetActive is called only on a real change, and an object
// under an inactive parent still gets its own flag set. Null is ignored, which lets optional
// authored parts be left out.
void Shown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
void Shown(const Ref<GameObject>& go, bool shown) {
    Shown(go.Get(), shown);
}
// Switches the whole game object the component sits on, not just the component.
template <class T>
void Shown(const Ref<T>& c, bool shown) {
    if (c) Shown(c->gameObject(), shown);
}

// A null sprite name empties the image's name, so a redrawn image does not keep the picture of the
// item it showed before.
void Sprite(const Ref<Image>& image, const std::string* sprite) {
    if (image) image->sprite = sprite ? *sprite : std::string();
}

const SpriteCollection* Sprites() {
    return GameManager::Data<SpriteCollection>();
}

// Without a profile the player counts as being at stage 1, so a tab with a higher gate stays
// locked.
int CurrentStage() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentGameStage : 1;
}

// A template because the pet and weapon slot tables have their own row types. With stageUnlock 3
// and levelUnlock 5 the translated words are followed by "3-5"; without a row the text is empty.
template <class Row>
std::string StageText(const Row* row) {
    if (!row) return {};
    return fmt::format("{0} {1}-{2}", Localization::Get("Text_UnlockAtStage"), row->stageUnlock, row->levelUnlock);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Pets

PetManager* PetScreen::Get() {
    // Null while there is no service manager or it holds no pet manager; the templates below test
    // the result before they use it.
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->PetManager.get() : nullptr;
}
// Without a config the gate is 0, so a player at stage 1 finds the tab open.
int PetScreen::GateStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageEnableEquipPet : 0;
}
// Hands out the manager's own list by reference, so each redraw reads the current state and no
// copy has to be kept in step.
std::vector<ItemPetProfileData>& PetScreen::Items(PetManager& m) {
    return m.currentPets();
}
std::vector<SlotEquipPetProfileData>& PetScreen::Slots(PetManager& m) {
    return m.currentEquipPetSlot();
}
ItemPetProfileData* PetScreen::ItemById(PetManager& m, int id) {
    return m.GetPetInfosById(id);
}
std::string PetScreen::Name(PetManager& m, int id) {
    const ItemPetProfileData* pet = m.GetPetInfosById(id);
    const SinglePetData* row = pet ? m.RowOf(*pet) : nullptr;
    return row ? row->Bot : std::string();
}
// Falls back to Common when the entry or its catalogue row is missing, so the views still have a
// border to ask for.
ItemTier PetScreen::Rarity(PetManager& m, int id) {
    const ItemPetProfileData* pet = m.GetPetInfosById(id);
    const SinglePetData* row = pet ? m.RowOf(*pet) : nullptr;
    return row ? row->Rarity : ItemTier::Common;
}
const std::string* PetScreen::Icon(const SpriteCollection& sprites, int id) {
    return sprites.GetPetIconSprite(id);
}
// Looks up the milestone of the level after the given one: for an item at level 4 it reads the row
// of level 5. The result is 0 when there is no table or no such row.
int PetScreen::NextRequirement(PetManager& m, int id, int level) {
    const PetSharedMilestone* next = m.petData ? m.petData->GetPetDataByIdAndLevel(id, level + 1) : nullptr;
    return next ? next->RequireShard : 0;
}
// Adds up the percentages of unlocked pets only; the list also holds locked ones, which must not
// count towards the total.
std::string PetScreen::OwnedTotalText(PetManager& m) {
    BigInteger total;
    for (const ItemPetProfileData& pet : m.currentPets()) {
        if (Unlocked(pet)) total += m.GetPetOwnerBonus(pet.petId);
    }
    return "ATK +" + Short(total) + "%";
}
// Sums damage rather than a bonus, which is why this text has no percent sign, unlike the owned
// total.
std::string PetScreen::EquippedTotalText(PetManager& m) {
    BigInteger total;
    for (const ItemPetProfileData* pet : m.currentPetsEquipped()) {
        if (pet) total += m.GetPetDps(pet->petId);
    }
    return Short(total);
}
// The first line of the detail group differs by kind: damage for a pet, the equipped bonus in
// percent for a weapon.
std::string PetScreen::DetailFirstText(PetManager& m, int id) {
    return Short(m.GetPetDps(id));
}
std::string PetScreen::DetailOwnedText(PetManager& m, int id) {
    return Short(m.GetPetOwnerBonus(id)) + "%";
}
bool PetScreen::Upgradeable(PetManager& m, int id) {
    return m.CheckPetUpgradeable(id);
}
void PetScreen::Equip(PetManager& m, int id, int slot) {
    m.EquipNewPet(id, slot);
}
void PetScreen::Unequip(PetManager& m, int slot) {
    m.CheckUnequippedPet(slot);
}
void PetScreen::Upgrade(PetManager& m, int id) {
    m.UpgradePet(id);
}
void PetScreen::UpgradeAll(PetManager& m) {
    m.UpgradeAllPetsAble();
}
void PetScreen::AutoEquip(PetManager& m) {
    m.AutoEquipPet();
}
std::string PetScreen::SlotUnlockText(int slotId) {
    const auto* table = GameManager::Data<SlotEquipPetBaseData>();
    return StageText(table ? table->GetSlotUnlockData(slotId) : nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Weapons

WeaponManager* WeaponScreen::Get() {
    // Follows the same null rule as the pet version.
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->WeaponManager.get() : nullptr;
}
int WeaponScreen::GateStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageEnableEquipWeapon : 0;
}
std::vector<ItemWeaponProfileData>& WeaponScreen::Items(WeaponManager& m) {
    return m.currentWeapons();
}
std::vector<SlotEquipWeaponProfileData>& WeaponScreen::Slots(WeaponManager& m) {
    return m.currentEquipWeaponSlot();
}
ItemWeaponProfileData* WeaponScreen::ItemById(WeaponManager& m, int id) {
    return m.GetInfosWeaponById(id);
}
std::string WeaponScreen::Name(WeaponManager& m, int id) {
    const ItemWeaponProfileData* weapon = m.GetInfosWeaponById(id);
    const SingleWeaponData* row = weapon ? m.RowOf(*weapon) : nullptr;
    return row ? row->Gear : std::string();
}
ItemTier WeaponScreen::Rarity(WeaponManager& m, int id) {
    const ItemWeaponProfileData* weapon = m.GetInfosWeaponById(id);
    const SingleWeaponData* row = weapon ? m.RowOf(*weapon) : nullptr;
    return row ? row->Rarity : ItemTier::Common;
}
const std::string* WeaponScreen::Icon(const SpriteCollection& sprites, int id) {
    return sprites.GetWeaponIconSprite(id);
}
// Same next-level lookup as for pets, in the weapon table, with 0 for a missing row.
int WeaponScreen::NextRequirement(WeaponManager& m, int id, int level) {
    const WeaponSharedMilestone* next = m.weaponData ? m.weaponData->GetWeaponDataByIdAndLevel(id, level + 1) : nullptr;
    return next ? next->RequireShard : 0;
}
// The weapon manager returns the attack total ready summed, so there is no loop here as there is
// for pets.
std::string WeaponScreen::OwnedTotalText(WeaponManager& m) {
    return fmt::format("ATK +{}%", m.GetOwnerWeaponBonusValue(BonusStatsType::Attack));
}
std::string WeaponScreen::EquippedTotalText(WeaponManager& m) {
    return fmt::format("ATK +{}%", m.GetEquipWeaponBonusValue(BonusStatsType::Attack));
}
std::string WeaponScreen::DetailFirstText(WeaponManager& m, int id) {
    return Short(m.GetWeaponEquippedBonusValue(id)) + "%";
}
std::string WeaponScreen::DetailOwnedText(WeaponManager& m, int id) {
    return Short(m.GetWeaponOwnerBonusValue(id)) + "%";
}
bool WeaponScreen::Upgradeable(WeaponManager& m, int id) {
    return m.CheckWeaponUpgradeAble(id);
}
void WeaponScreen::Equip(WeaponManager& m, int id, int slot) {
    m.EquipNewWeapon(id, slot);
}
void WeaponScreen::Unequip(WeaponManager& m, int slot) {
    m.CheckUnequippedWeapon(slot);
}
void WeaponScreen::Upgrade(WeaponManager& m, int id) {
    m.UpgradeWeapon(id);
}
void WeaponScreen::UpgradeAll(WeaponManager& m) {
    m.UpgradeAllWeaponsAble();
}
void WeaponScreen::AutoEquip(WeaponManager& m) {
    m.AutoEquipWeapon();
}
std::string WeaponScreen::SlotUnlockText(int slotId) {
    const auto* table = GameManager::Data<SlotEquipWeaponBaseData>();
    return StageText(table ? table->GetSlotUnlockData(slotId) : nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Cell

template <class Kind>
bool ItemInventoryCell<Kind>::SetInfos(int id) {
    // Redraws the cell for an id and tells the tab whether the shards reach the next requirement.
    // The id is stored before the lookup because the press handlers use it; when the manager or
    // the entry is missing, the result is false and the former drawing stays.
    thisId = id;
    auto* m = Kind::Get();
    const typename Kind::Item* item = m ? Kind::ItemById(*m, id) : nullptr;
    if (!item) return false;
    const bool unlocked = Kind::Unlocked(*item);
    Shown(groupLock, !unlocked);
    if (itemNameText) itemNameText->SetText(Kind::Name(*m, id));
    if (levelItemTxt) levelItemTxt->SetText("Lv." + std::to_string(Kind::Level(*item)));
    Shown(groupIsEquip, item->slotEquipId != -1);
    // Also asks for an unlocked item, so a locked one, which has no slot either, does not get the
    // part meant for items that can be equipped.
    Shown(groupIsNotEquip, unlocked && item->slotEquipId == -1);
    const int required = Kind::NextRequirement(*m, id, Kind::Level(*item));
    // With 12 shards and a requirement of 10 the text is "12/10" in green; with 7 it is "7/10" in
    // white.
    const bool enough = item->shardCount >= required;
    if (countTxt) {
        countTxt->SetText(std::to_string(item->shardCount) + "/" + std::to_string(required));
        countTxt->color = enough ? ENOUGH_SHARDS : Color::white();
    }
    Shown(iconUpgradeAble, enough);
    if (const SpriteCollection* sprites = Sprites()) {
        Sprite(borderItem, sprites->GetItemBorderSprite(Kind::Rarity(*m, id)));
        Sprite(iconItem, Kind::Icon(*sprites, id));
    }
    return enough;
}

template <class Kind>
void ItemInventoryCell<Kind>::OnThisItemClicked() {
    auto* m = Kind::Get();
    const typename Kind::Item* item = m ? Kind::ItemById(*m, thisId) : nullptr;
    // A press on a locked item does nothing, so the detail group opens only for unlocked ones.
    if (!item || !Kind::Unlocked(*item) || !panel) return;
    panel->ShowItemChooseInfos(thisId);
}

template <class Kind>
void ItemInventoryCell<Kind>::OnEquipClicked() {
    if (!panel) return;
    // Has to be set before the slots light up, since EquipIntoThisSlot reads the chosen id from
    // the panel. Nothing is equipped yet at this point.
    panel->idItemChoose = thisId;
    panel->EquipChooseItem();
}

template <class Kind>
void ItemInventoryCell<Kind>::OnUnequipClicked() {
    auto* m = Kind::Get();
    const typename Kind::Item* item = m ? Kind::ItemById(*m, thisId) : nullptr;
    // The manager's call takes a slot id, not an item id, so the item's current slot is looked up
    // at the moment of the press.
    if (item && item->slotEquipId != -1) Kind::Unequip(*m, item->slotEquipId);
}

// ---------------------------------------------------------------------------------------------------------------
// Slot

template <class Kind>
void SlotEquipView<Kind>::SetInfos(int slotId) {
    using Status = typename Kind::SlotStatus;
    // Redraws one slot from its saved status. The status is kept in thisSlotStatus, which the tab
    // and the press handlers read later, so they see the state as of the last redraw.
    thisSlotId = slotId;
    auto* m = Kind::Get();
    if (!m) return;
    const typename Kind::Slot* slot = nullptr;
    for (const auto& s : Kind::Slots(*m)) {
        if (s.slotId == slotId) slot = &s;
    }
    if (!slot) return;
    thisSlotStatus = slot->slotStatus;
    Shown(iconLock, thisSlotStatus == Status::LockStage);
    Shown(iconAds, thisSlotStatus == Status::LockAds);
    // All optional parts are hidden first and the switch turns on what the status needs, so
    // nothing remains from the former status. Hiding the slot button also ends a pending choice of
    // slot that EquipChooseItem started.
    Shown(unlockInfosText, false);
    Shown(slotItemIcon, false);
    Shown(itemLevelText, false);
    Shown(thisSlotButton, false);
    const SpriteCollection* sprites = Sprites();
    switch (thisSlotStatus) {
        case Status::Equipped: {
            // The slot entry does not name its item; the link is the item's slotEquipId, so the
            // list is searched for the entry that points at this slot.
            const typename Kind::Item* held = nullptr;
            for (const auto& item : Kind::Items(*m)) {
                if (item.slotEquipId == slotId) held = &item;
            }
            if (!held) break;
            const int id = Kind::Id(*held);
            if (sprites) {
                Sprite(slotBorder, sprites->GetItemBorderSprite(Kind::Rarity(*m, id)));
                Sprite(slotItemIcon, Kind::Icon(*sprites, id));
            }
            Shown(slotItemIcon, true);
            Shown(itemLevelText, true);
            if (itemLevelText) itemLevelText->SetText("Lv." + std::to_string(Kind::Level(*held)));
            break;
        }
        case Status::EquipAble:
            // An open, empty slot goes back to the Common border, or it would keep the rarity
            // border of the item that left.
            if (sprites) Sprite(slotBorder, sprites->GetItemBorderSprite(ItemTier::Common));
            break;
        case Status::LockStage:
            Shown(unlockInfosText, true);
            if (unlockInfosText) unlockInfosText->SetText(Kind::SlotUnlockText(slotId));
            break;
        // The advertisement mark was already switched on above the switch; this status needs
        // nothing more.
        case Status::LockAds:
            break;
    }
}

template <class Kind>
void SlotEquipView<Kind>::OnEnable() {
    languageRevision_ = Localization::Revision();
}

template <class Kind>
void SlotEquipView<Kind>::Update() {
    // For a kind without the flag, Update compiles to an empty body. Otherwise the revision is
    // compared each frame and the text is rewritten only after a change, and only while the slot
    // waits for its stage.
    if constexpr (Kind::LOCK_TEXT_FOLLOWS_LANGUAGE) {
        if (Localization::Revision() == languageRevision_) return;
        languageRevision_ = Localization::Revision();
        if (thisSlotStatus == Kind::SlotStatus::LockStage && unlockInfosText) {
            unlockInfosText->SetText(Kind::SlotUnlockText(thisSlotId));
        }
    }
}

template <class Kind>
void SlotEquipView<Kind>::EquipIntoThisSlot() {
    auto* m = Kind::Get();
    if (!m || !panel) return;
    // Copied before the unequip call, which reloads the tab on its way, so the equip that follows
    // does not depend on what the reload does to the panel.
    const int chosen = panel->idItemChoose;
    // The slot gives up what it holds, then takes the chosen item; the service reloads the tab.
    Kind::Unequip(*m, thisSlotId);
    // The chosen item may sit in another slot at this moment; the shared equip rule then frees
    // that slot, so the item moves and is not held twice.
    Kind::Equip(*m, chosen, thisSlotId);
}

template <class Kind>
void SlotEquipView<Kind>::UnequipFromThisSlot() {
    // The service opens any slot it empties; a slot that holds nothing is left as it is, so that a press on
    // one still waiting for its stage does not open it.
    if (thisSlotStatus != Kind::SlotStatus::Equipped) return;
    if (auto* m = Kind::Get()) Kind::Unequip(*m, thisSlotId);
}

// ---------------------------------------------------------------------------------------------------------------
// Detail group

template <class Kind>
void ChooseInfosGroup<Kind>::SetInfos(int id) {
    // Fills the group for one item but does not show it; the tab does that. For an unknown id the
    // former contents stay.
    auto* m = Kind::Get();
    const typename Kind::Item* item = m ? Kind::ItemById(*m, id) : nullptr;
    if (!item) return;
    // The two buttons test opposite conditions, so exactly one of them is offered: -1 means the
    // item is in no slot.
    Shown(equipBtn, item->slotEquipId == -1);
    Shown(unEquipBtn, item->slotEquipId != -1);
    if (const SpriteCollection* sprites = Sprites()) {
        Sprite(borderImg, sprites->GetItemBorderSprite(Kind::Rarity(*m, id)));
        Sprite(iconImg, Kind::Icon(*sprites, id));
    }
    // Uses the manager's answer, the same test UpgradeChooseItem makes before it levels up, so the
    // mark and the button agree.
    Shown(notiUpgradeIcon, Kind::Upgradeable(*m, id));
    const int level = Kind::Level(*item);
    if (levelText) levelText->SetText("Lv." + std::to_string(level));
    if (cardCountText) {
        cardCountText->SetText(std::to_string(item->shardCount) + "/" +
                               std::to_string(Kind::NextRequirement(*m, id, level)));
    }
    if (firstValueText) firstValueText->SetText(Kind::DetailFirstText(*m, id));
    if (ownedEffectValueText) ownedEffectValueText->SetText(Kind::DetailOwnedText(*m, id));
}

template <class Kind>
void ChooseInfosGroup<Kind>::CloseThisGroup() {
    Shown(gameObject(), false);
}

// ---------------------------------------------------------------------------------------------------------------
// Tab

template <class Kind>
void EquipmentTabPanel<Kind>::Start() {
    // Subscribes first and draws last, so a change raised after the subscriptions is followed by a
    // reload. The listeners capture a plain `this`, which OnDestroy has to match by removing them.
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener<typename Kind::UpdateEvent>(this, [this](typename Kind::UpdateEvent&) { ReloadInfos(); });
    bus.AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { CheckUnlockTab(); });
    if constexpr (Kind::RELOADS_ON_BOOSTER) {
        // After the bonus totals have taken the change in.
        bus.AddListener<BoosterStatusChange>(this, [this](BoosterStatusChange&) {
            // The tab can be destroyed during the delay. The callback therefore holds a Ref and
            // tests it before the reload, and the link ties the delayed call to this object's
            // lifetime.
            Ref<EquipmentTabPanel> self(this);
            Tween::DelayedCall(
                BOOSTER_RELOAD_DELAY,
                [self] {
                    if (self) self->ReloadInfos();
                },
                true)
                .SetLink(LifeToken());
        });
    }
    Ref<EquipmentTabPanel> self(this);
    // There is one hook per kind, so the tab started last is the one it reloads. The Ref is tested
    // because the hook can be called from outside this object.
    Kind::ReloadHook() = [self] {
        if (self) self->ReloadInfos();
    };
    languageRevision_ = Localization::Revision();
    CheckUnlockTab();
    // CheckUnlockTab reloads only an open tab; this call also fills the lists of one that is still
    // behind its lock.
    ReloadInfos();
}

template <class Kind>
void EquipmentTabPanel<Kind>::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    // Cleared so that no later call goes through a hook left by a destroyed tab.
    Kind::ReloadHook() = nullptr;
}

template <class Kind>
void EquipmentTabPanel<Kind>::Update() {
    if constexpr (Kind::LOCK_TEXT_FOLLOWS_LANGUAGE) {
        if (Localization::Revision() == languageRevision_) return;
        languageRevision_ = Localization::Revision();
        // The revision is recorded even when the tab is open, so the comparison above returns
        // early again on the next frame.
        if (IsFeatureLocked()) WriteLockText();
    }
}

template <class Kind>
bool EquipmentTabPanel<Kind>::IsFeatureLocked() const {
    // The lock group's own active flag is the only record of the lock, so CheckUnlockTab has to
    // run before this answer means anything. Without a lock group the tab counts as open.
    return lockGroup && lockGroup->activeSelf();
}

template <class Kind>
void EquipmentTabPanel<Kind>::WriteLockText() {
    if (lockGroupDetailText) {
        lockGroupDetailText->SetText(Localization::Get("Text_UnlockAtStage") + " " + std::to_string(Kind::GateStage()));
    }
}

template <class Kind>
void EquipmentTabPanel<Kind>::CheckUnlockTab() {
    // The gate stage itself is open: with a gate of 5, stage 4 is locked and stage 5 is not. Start
    // and each NextLevelEvent repeat this test.
    const bool locked = CurrentStage() < Kind::GateStage();
    Shown(lockGroup, locked);
    if (locked) {
        WriteLockText();
    } else {
        ReloadInfos();
    }
}

template <class Kind>
void EquipmentTabPanel<Kind>::ReloadInfos() {
    // Items must come before slots: this call sets haveItemNotEquip, which ReloadSlotsInfos reads
    // for the automatic-equip dot. In the other order the dot would follow the previous state.
    ReloadItemInfos();
    ReloadSlotsInfos();
    if (auto* m = Kind::Get()) {
        if (ownerEffectText) ownerEffectText->SetText(Kind::OwnedTotalText(*m));
        if (equippedEffectText) equippedEffectText->SetText(Kind::EquippedTotalText(*m));
    }
    // A reload closes the detail group, which is why the unequip and upgrade handlers below open
    // it again after their manager call.
    Shown(groupChooseInfos, false);
}

template <class Kind>
void EquipmentTabPanel<Kind>::ReloadItemInfos() {
    auto* m = Kind::Get();
    if (!m) return;
    const auto& items = Kind::Items(*m);
    // Destroyed cells go first, so that the size comparison counts live ones only and the loop can
    // use a cell without testing it. Cells added by makeCells have to be live for the same reason.
    std::erase_if(listItemInventory, [](const auto& cell) { return !cell; });
    // The callback gets the total wanted, not the number missing: with 10 cells and 14 items it is
    // called with 14. Without a callback, items beyond the last cell are not drawn.
    if (makeCells && listItemInventory.size() < items.size()) makeCells(*this, static_cast<int>(items.size()));
    haveItemNotEquip = false;
    bool anyUpgradeable = false;
    for (size_t i = 0; i < listItemInventory.size(); ++i) {
        ItemInventoryCell<Kind>* cell = listItemInventory[i].Get();
        if (i >= items.size()) {
            // Cells beyond the item count are hidden and stay in the list.
            Shown(cell->gameObject(), false);
            continue;
        }
        const auto& item = items[i];
        if (Kind::Unlocked(item) && item.slotEquipId == -1) haveItemNotEquip = true;
        // SetInfos also draws the cell, so it has to run for every item. Putting it behind a test
        // of anyUpgradeable would leave the cells after the first upgradeable one undrawn.
        if (cell->SetInfos(Kind::Id(item))) anyUpgradeable = true;
    }
    if (NotiNeuralPoint* dot = notiUpgradeAbleIcon.Get()) dot->ChangeThisStatusNoti(anyUpgradeable);
}

template <class Kind>
void EquipmentTabPanel<Kind>::ReloadSlotsInfos() {
    auto* m = Kind::Get();
    if (!m) return;
    const auto& slots = Kind::Slots(*m);
    bool anyEquipAble = false;
    // Views and slots are paired by position in their lists. A missing view is skipped but keeps
    // its index, so the ones after it still show their own slot.
    for (size_t i = 0; i < listSlotEquip.size(); ++i) {
        SlotEquipView<Kind>* view = listSlotEquip[i].Get();
        if (!view) continue;
        if (i >= slots.size()) {
            Shown(view->gameObject(), false);
            continue;
        }
        view->SetInfos(slots[i].slotId);
        if (slots[i].slotStatus == Kind::SlotStatus::EquipAble) anyEquipAble = true;
    }
    // The dot needs both halves: an unlocked item in no slot and an open slot to put it in. A free
    // item with all slots taken does not light it.
    if (NotiNeuralPoint* dot = notiAutoEquipAbleIcon.Get()) dot->ChangeThisStatusNoti(haveItemNotEquip && anyEquipAble);
}

template <class Kind>
void EquipmentTabPanel<Kind>::ShowItemChooseInfos(int idItem) {
    // Stored even when there is no detail group, because the equip, unequip and upgrade handlers
    // work on this id. The group is filled before it is shown, so the former item does not appear
    // first.
    idItemChoose = idItem;
    if (ChooseInfosGroup<Kind>* group = groupChooseInfos.Get()) {
        group->SetInfos(idItem);
        Shown(group->gameObject(), true);
    }
}

template <class Kind>
void EquipmentTabPanel<Kind>::CloseItemChooseInfos() {
    Shown(groupChooseInfos, false);
}

template <class Kind>
void EquipmentTabPanel<Kind>::EquipChooseItem() {
    // Despite its name this equips nothing: it lights the button of each slot that can take the
    // chosen item. Occupied slots count, since their item is replaced, while both locked states
    // are left out. The next redraw of a slot hides its button again.
    for (const auto& ref : listSlotEquip) {
        SlotEquipView<Kind>* view = ref.Get();
        if (!view) continue;
        const bool takes =
            view->thisSlotStatus == Kind::SlotStatus::EquipAble || view->thisSlotStatus == Kind::SlotStatus::Equipped;
        if (takes) Shown(view->thisSlotButton, true);
    }
}

template <class Kind>
void EquipmentTabPanel<Kind>::UnequippedChooseItem() {
    auto* m = Kind::Get();
    const typename Kind::Item* item = m ? Kind::ItemById(*m, idItemChoose) : nullptr;
    if (!item) return;
    // An item that is in no slot skips the manager call, and the detail group is simply refreshed.
    if (item->slotEquipId != -1) Kind::Unequip(*m, item->slotEquipId);
    ShowItemChooseInfos(idItemChoose);
}

template <class Kind>
void EquipmentTabPanel<Kind>::UpgradeChooseItem() {
    auto* m = Kind::Get();
    // The test comes before the call so that a press without enough shards leaves the group as it
    // is and does not reach the manager.
    if (!m || !Kind::Upgradeable(*m, idItemChoose)) return;
    Kind::Upgrade(*m, idItemChoose);
    ShowItemChooseInfos(idItemChoose);
}

template <class Kind>
void EquipmentTabPanel<Kind>::AutoEquip() {
    auto* m = Kind::Get();
    if (!m) return;
    Kind::AutoEquip(*m);
    // The trigger is sent after the manager call and only while this kind's tutorial is running.
    // It is sent whether or not a slot changed.
    if (ScreenHooks::RunningTutorial() == Kind::AUTO_EQUIP_TUTORIAL) {
        ScreenHooks::ReportTutorialTrigger(Kind::AUTO_EQUIP_TRIGGER);
    }
}

template <class Kind>
void EquipmentTabPanel<Kind>::UpgradeAll() {
    if (auto* m = Kind::Get()) Kind::UpgradeAll(*m);
}

template <class Kind>
void EquipmentTabPanel<Kind>::SummonNewItem() {
    EquipmentScreenHooks::ShowSummonShop(Kind::SUMMON);
}

void PetPanel::TestGetSharedPet(int idPet, int shardCount) {
    // Sends the grant as an event, the way shards are normally announced, instead of calling the
    // manager. The event is a local, mutable object because its handler may lower shardCount by
    // the unlocking shard.
    PetGetSharedEvent grant(idPet, shardCount);
    grant.Trigger();
}

// The template bodies live in this source file, so other files can link only against the kinds
// instantiated here. A further kind would need its own four lines.
template class ItemInventoryCell<PetScreen>;
template class ItemInventoryCell<WeaponScreen>;
template class SlotEquipView<PetScreen>;
template class SlotEquipView<WeaponScreen>;
template class ChooseInfosGroup<PetScreen>;
template class ChooseInfosGroup<WeaponScreen>;
template class EquipmentTabPanel<PetScreen>;
template class EquipmentTabPanel<WeaponScreen>;

}  // namespace rh
