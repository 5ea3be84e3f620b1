#pragma once
// The pet and weapon tabs of the equipment screen. Both show the whole collection as item cells, the five
// equip slots, a detail group for the chosen item, the two bonus totals, and buttons for automatic
// equipping, upgrading everything and summoning. The two tabs are the same screen over different services:
// the templates here hold that screen once, and `PetScreen` / `WeaponScreen` say how each kind reads its
// service. Every rule belongs to PetManager and WeaponManager; the screens read them and call them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "progression/EquipmentAccess.h"
#include "progression/EquipmentProfileData.h"
#include "progression/EquipmentScreenHooks.h"

namespace rh {

class Button;
class GameObject;
class Image;
class NotiNeuralPoint;
class PetManager;
class RectTransform;
class SpriteCollection;
class Text;
class WeaponManager;
class PetUpdateInfosEvent;
class WeaponUpdateInfosEvent;
enum class ItemTier : uint8_t;

// How the pet tab reads its service (the items, slots and kind name as the pet rules read them).
struct PetScreen : PetAccess {
    using Manager = PetManager;
    using UpdateEvent = PetUpdateInfosEvent;
    static constexpr const char* AUTO_EQUIP_TUTORIAL = "EquipPet";
    static constexpr const char* AUTO_EQUIP_TRIGGER = "EquipNewPet";
    static constexpr SummonKind SUMMON = SummonKind::Pet;
    // Booster changes move the pets' damage per second; the lock texts follow the language.
    static constexpr bool RELOADS_ON_BOOSTER = true;
    static constexpr bool LOCK_TEXT_FOLLOWS_LANGUAGE = true;
    static constexpr bool CELL_SHOWS_NAME = true;

    static Manager* Get();
    static int GateStage();
    static std::vector<Item>& Items(Manager& m);
    static std::vector<Slot>& Slots(Manager& m);
    static bool Unlocked(const Item& item) { return State(item) == Status::Unlocked; }
    static Item* ItemById(Manager& m, int id);
    static std::string Name(Manager& m, int id);
    static ItemTier Rarity(Manager& m, int id);
    static const std::string* Icon(const SpriteCollection& sprites, int id);
    // The shards the next level asks for.
    static int NextRequirement(Manager& m, int id, int level);
    static std::string OwnedTotalText(Manager& m);
    static std::string EquippedTotalText(Manager& m);
    // The detail group's two figures: the pet's damage per second and its owned bonus.
    static std::string DetailFirstText(Manager& m, int id);
    static std::string DetailOwnedText(Manager& m, int id);
    static bool Upgradeable(Manager& m, int id);
    static void Equip(Manager& m, int id, int slot);
    static void Unequip(Manager& m, int slot);
    static void Upgrade(Manager& m, int id);
    static void UpgradeAll(Manager& m);
    static void AutoEquip(Manager& m);
    // "Text_UnlockAtStage S-L" for a slot that waits for its stage.
    static std::string SlotUnlockText(int slotId);
    static std::function<void()>& ReloadHook() { return EquipmentScreenHooks::reloadPetPanel; }
};

// How the weapon tab reads its service (the items, slots and kind name as the weapon rules read them).
struct WeaponScreen : WeaponAccess {
    using Manager = WeaponManager;
    using UpdateEvent = WeaponUpdateInfosEvent;
    static constexpr const char* AUTO_EQUIP_TUTORIAL = "SummonWeapon";
    static constexpr const char* AUTO_EQUIP_TRIGGER = "EquipNewWeapon";
    static constexpr SummonKind SUMMON = SummonKind::Weapon;
    static constexpr bool RELOADS_ON_BOOSTER = false;
    static constexpr bool LOCK_TEXT_FOLLOWS_LANGUAGE = false;
    static constexpr bool CELL_SHOWS_NAME = false;

    static Manager* Get();
    static int GateStage();
    static std::vector<Item>& Items(Manager& m);
    static std::vector<Slot>& Slots(Manager& m);
    static bool Unlocked(const Item& item) { return State(item) == Status::Unlocked; }
    static Item* ItemById(Manager& m, int id);
    static std::string Name(Manager& m, int id);
    static ItemTier Rarity(Manager& m, int id);
    static const std::string* Icon(const SpriteCollection& sprites, int id);
    static int NextRequirement(Manager& m, int id, int level);
    static std::string OwnedTotalText(Manager& m);
    static std::string EquippedTotalText(Manager& m);
    // The detail group's two figures: the weapon's equipped bonus and its owned bonus.
    static std::string DetailFirstText(Manager& m, int id);
    static std::string DetailOwnedText(Manager& m, int id);
    static bool Upgradeable(Manager& m, int id);
    static void Equip(Manager& m, int id, int slot);
    static void Unequip(Manager& m, int slot);
    static void Upgrade(Manager& m, int id);
    static void UpgradeAll(Manager& m);
    static void AutoEquip(Manager& m);
    static std::string SlotUnlockText(int slotId);
    static std::function<void()>& ReloadHook() { return EquipmentScreenHooks::reloadWeaponPanel; }
};

template <class Kind>
class EquipmentTabPanel;

// One cell of the collection.
template <class Kind>
class ItemInventoryCell : public Component {
public:
    Ref<Image> borderItem;
    Ref<Image> iconItem;
    Ref<Text> levelItemTxt;
    Ref<Text> countTxt;      // the shards towards the next level
    Ref<Text> itemNameText;  // pets only
    int thisId = -1;
    Ref<GameObject> groupIsEquip;
    Ref<GameObject> groupIsNotEquip;
    Ref<GameObject> groupLock;
    Ref<GameObject> iconUpgradeAble;
    Ref<EquipmentTabPanel<Kind>> panel;

    // Shows the item; true when its shards reach the next level's requirement (the level cap is not asked).
    bool SetInfos(int id);
    void OnThisItemClicked();
    void OnEquipClicked();
    void OnUnequipClicked();
};

// One of the five equip slots.
template <class Kind>
class SlotEquipView : public Component {
public:
    int thisSlotId = 0;
    typename Kind::SlotStatus thisSlotStatus{};
    Ref<Image> slotBorder;
    Ref<Image> slotItemIcon;
    Ref<GameObject> iconLock;
    Ref<GameObject> iconAds;
    Ref<Text> unlockInfosText;
    Ref<Text> itemLevelText;
    Ref<Button> thisSlotButton;  // puts the chosen item into this slot
    Ref<EquipmentTabPanel<Kind>> panel;

    void SetInfos(int slotId);
    void EquipIntoThisSlot();
    void UnequipFromThisSlot();

protected:
    void OnEnable() override;
    void Update() override;

private:
    long long languageRevision_ = -1;
};

// The detail group of the chosen item.
template <class Kind>
class ChooseInfosGroup : public Component {
public:
    Ref<GameObject> notiUpgradeIcon;
    Ref<GameObject> equipBtn;
    Ref<GameObject> unEquipBtn;
    Ref<Image> borderImg;
    Ref<Image> iconImg;
    Ref<Text> levelText;
    Ref<Text> cardCountText;
    Ref<Text> firstValueText;  // pets: damage per second; weapons: equipped bonus
    Ref<Text> ownedEffectValueText;

    void SetInfos(int id);
    void CloseThisGroup();
};

template <class Kind>
class EquipmentTabPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr float BOOSTER_RELOAD_DELAY = 0.1f;

    std::vector<Ref<SlotEquipView<Kind>>> listSlotEquip;
    std::vector<Ref<ItemInventoryCell<Kind>>> listItemInventory;
    Ref<Text> ownerEffectText;
    Ref<Text> equippedEffectText;
    Ref<ChooseInfosGroup<Kind>> groupChooseInfos;
    int idItemChoose = -1;
    Ref<NotiNeuralPoint> notiUpgradeAbleIcon;
    Ref<NotiNeuralPoint> notiAutoEquipAbleIcon;
    Ref<GameObject> lockGroup;
    Ref<Text> lockGroupDetailText;
    bool haveItemNotEquip = false;
    // Makes the cells the collection still lacks (the authored grid holds one per catalogue item).
    std::function<void(EquipmentTabPanel&, int count)> makeCells;

    void ReloadInfos();
    void ShowItemChooseInfos(int idItem);
    void CloseItemChooseInfos();
    // Shows the equip button of every slot that can take the chosen item.
    void EquipChooseItem();
    void UnequippedChooseItem();
    void UpgradeChooseItem();
    void AutoEquip();
    void UpgradeAll();
    void SummonNewItem();
    // Covers the tab until its stage; the tab reloads once the stage is reached.
    void CheckUnlockTab();
    bool IsFeatureLocked() const;

    void OnOpen() { ReloadInfos(); }
    void OnInAnimationStart() override { OnOpen(); }

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ReloadItemInfos();
    void ReloadSlotsInfos();
    void WriteLockText();
    long long languageRevision_ = -1;
};

// The pet tab's classes.
class ItemPetInventory : public ItemInventoryCell<PetScreen> {};
class SlotEquipPet : public SlotEquipView<PetScreen> {};
class PetChooseInfosGroup : public ChooseInfosGroup<PetScreen> {};
class PetPanel : public EquipmentTabPanel<PetScreen> {
public:
    void UnequippedChoosePet() { UnequippedChooseItem(); }
    void UpgradeChoosePet() { UpgradeChooseItem(); }
    void SummonNewPet() { SummonNewItem(); }
    void EquipChoosePet() { EquipChooseItem(); }
    // A developer hook: grants shards of a pet as a summon would.
    void TestGetSharedPet(int idPet, int shardCount);
};

// The weapon tab's classes.
class ItemWeaponInventory : public ItemInventoryCell<WeaponScreen> {};
class SlotEquipWeapon : public SlotEquipView<WeaponScreen> {
public:
    void UnequipThisSlot() { UnequipFromThisSlot(); }
};
class WeaponChooseInfosGroup : public ChooseInfosGroup<WeaponScreen> {};
class WeaponPanel : public EquipmentTabPanel<WeaponScreen> {
public:
    void UnequippedChooseWeapon() { UnequippedChooseItem(); }
    void UpgradeChooseWeapon() { UpgradeChooseItem(); }
    void SummonNewWeapon() { SummonNewItem(); }
    void EquipChooseWeapon() { EquipChooseItem(); }
};

extern template class ItemInventoryCell<PetScreen>;
extern template class ItemInventoryCell<WeaponScreen>;
extern template class SlotEquipView<PetScreen>;
extern template class SlotEquipView<WeaponScreen>;
extern template class ChooseInfosGroup<PetScreen>;
extern template class ChooseInfosGroup<WeaponScreen>;
extern template class EquipmentTabPanel<PetScreen>;
extern template class EquipmentTabPanel<WeaponScreen>;

}  // namespace rh
