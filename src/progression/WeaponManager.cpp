/*
 * Keeps the sums of the equipped and the owned weapon bonuses and turns summons into shard grants,
 * on top of the item and slot lists that EquipmentCollection handles. Init hands the profile's
 * lists to Bind, fills the sums and only then starts listening. Shards from the event bus and from
 * summons both pass through UpdateWeaponShared. The stat getters read the stored sums, so a change
 * to the weapons shows there only after RecalculateWeaponOwnerAndEquippedBonus.
 */
#include "progression/WeaponManager.h"

#include "battle/BattleEvents.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "shell/ServiceManager.h"

namespace rh {

void WeaponManager::Init() {
    // Comes before the listeners are added, so that a grant or a new stage finds the lists already
    // bound.
    WeaponManagerInit();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &WeaponManager::UpdateWeaponShared);
    // The slots that the new stage and level open.
    bus.AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { CheckUnlockSlotEquipWeapon(); });
}

void WeaponManager::WeaponManagerInit() {
    weaponData = GameManager::Data<WeaponData>();
    weaponProfile = GameManager::Profile<WeaponProfile>();
    if (!weaponProfile) Log::Error("WeaponManager: no weapon profile");
    Bind(weaponData, weaponProfile ? &weaponProfile->itemWeaponData : nullptr,
         weaponProfile ? &weaponProfile->slotEquipWeaponData : nullptr);
    // Calls Sum directly, so loading raises no update event and both `last` values stay as they
    // were.
    Sum(ownerBonusValue, equipBonusValue);
}

// The sums are renewed before the panel reloads, so that it can read the new values.
void WeaponManager::LoadInfosIntoPanel() {
    RecalculateWeaponOwnerAndEquippedBonus();
    EquipmentScreenHooks::ReloadWeaponPanel();
}

void WeaponManager::UpdateWeaponShared(WeaponGetSharedEvent& e) {
    GrantShards(e.idWeapon, e.shardCount);
}

// Base bonus plus one step per level: a base of 20 with a step of 5 gives 35 at level 3. The
// product is taken in BigInteger, so a high level cannot overflow an int. A weapon without a table
// row gives 0.
BigInteger WeaponManager::EquippedBonusOf(const ItemWeaponProfileData& weapon) const {
    const SingleWeaponData* row = RowOf(weapon);
    if (!row) return BigInteger();
    return BigInteger(row->EquippedBonus) +
           BigInteger(static_cast<long>(weapon.weaponCurrentLevel)) * BigInteger(row->EquippedBonusByLevelUp);
}

// Both results are reset first, so the arguments may hold old sums. An equipped weapon that is not
// locked counts in both: once with its equipped bonus and once with its owned bonus. The owned sum
// comes first in the arguments; swapping the two would compile without complaint.
void WeaponManager::Sum(BigInteger& owned, BigInteger& equipped) const {
    owned = BigInteger();
    equipped = BigInteger();
    for (const ItemWeaponProfileData* weapon : equipped_)
        equipped += EquippedBonusOf(*weapon);
    for (const ItemWeaponProfileData& weapon : *items_) {
        if (weapon.weaponStatus != WeaponStatus::Lock) owned += OwnedBonusOf(weapon);
    }
}

// The `last` values hold the sums from before the latest recalculation, even when that one changed
// nothing.
void WeaponManager::RecalculateWeaponOwnerAndEquippedBonus() {
    lastEquipBonusValue = equipBonusValue;
    lastOwnerBonusValue = ownerBonusValue;
    Sum(ownerBonusValue, equipBonusValue);
    // The event is raised only for a real change, so repeated recalculations do not make listeners
    // refresh for nothing.
    if (equipBonusValue != lastEquipBonusValue || ownerBonusValue != lastOwnerBonusValue) {
        weaponUpdateInfosEvent_.Trigger();
    }
}

// With 35 percent equipped and 12 percent owned the total is 47.
BigInteger WeaponManager::GetTotalBonusValue(BonusStatsType stat) const {
    return stat == BonusStatsType::Attack ? equipBonusValue + ownerBonusValue : BigInteger();
}

// Goes through double to float, so large sums lose their last digits: 16777217 comes back as
// 16777216. GetTotalBonusValue stays exact.
float WeaponManager::GetEquipWeaponBonusValue(BonusStatsType stat) const {
    return stat == BonusStatsType::Attack ? static_cast<float>(equipBonusValue.ToDouble()) : 0.0f;
}

float WeaponManager::GetOwnerWeaponBonusValue(BonusStatsType stat) const {
    return stat == BonusStatsType::Attack ? static_cast<float>(ownerBonusValue.ToDouble()) : 0.0f;
}

BigInteger WeaponManager::GetWeaponOwnerBonusValue(int id) const {
    const ItemWeaponProfileData* weapon = FindItem(id);
    if (!weapon) {
        Log::Errorf("GetWeaponOwnerBonusValue by id {} : Weapon not found !", id);
        return BigInteger();
    }
    return OwnedBonusOf(*weapon);
}

// Does not ask whether the weapon is equipped, so it also tells what an unequipped one would give.
BigInteger WeaponManager::GetWeaponEquippedBonusValue(int id) const {
    const ItemWeaponProfileData* weapon = FindItem(id);
    if (!weapon) {
        Log::Errorf("GetWeaponEquippedBonusValue by id {} : Weapon not found !", id);
        return BigInteger();
    }
    return EquippedBonusOf(*weapon);
}

BigInteger WeaponManager::GetWeaponPower(int id) const {
    const ItemWeaponProfileData* weapon = FindItem(id);
    if (!weapon) {
        Log::Errorf("GetWeaponPower by id {} : Weapon not found !", id);
        return BigInteger();
    }
    return PowerOf(*weapon);
}

void WeaponManager::UpgradeAllWeaponsAble() {
    UpgradeAllAble([this](int id) { UpgradeWeapon(id); });
}

// The miss is logged here, but the result is still null and the caller has to check it. The slot
// lookups below work the same way.
ItemWeaponProfileData* WeaponManager::GetInfosWeaponById(int id) const {
    ItemWeaponProfileData* weapon = FindItem(id);
    if (!weapon) Log::Errorf("Not found weapon with id: {}", id);
    return weapon;
}

ItemWeaponProfileData* WeaponManager::GetInfosWeaponBySlotId(int slotId) const {
    ItemWeaponProfileData* weapon = FindItemInSlot(slotId);
    if (!weapon) Log::Errorf("Not found weapon with slot id: {}", slotId);
    return weapon;
}

SlotEquipWeaponProfileData* WeaponManager::GetInfosSlotById(int id) const {
    SlotEquipWeaponProfileData* slot = FindSlot(id);
    if (!slot) Log::Errorf("Not found slot with id: {}", id);
    return slot;
}

std::vector<int> WeaponManager::GetResultSummon(int levelSummon, int summonNumber) {
    const SummonWeaponData* table = GameManager::Data<SummonWeaponData>();
    // Checked before anything is counted, so a summon without a table moves no quest and grants
    // nothing.
    if (!table) {
        Log::Error("WeaponManager: no summon table; nothing is summoned");
        return {};
    }
    if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
        // The quest moves by the number asked for, while the summon profile further down counts
        // the ids really drawn.
        services->QuestManager->AddOrSetQuestProgress(QuestType::SummonWeapon, std::to_string(summonNumber));
    }
    std::vector<int> result = DrawByRates(table->GetItemTierRate(levelSummon), summonNumber);
    for (int id : result) {
        // The handler is called directly and not through the bus, so other listeners to this event
        // hear nothing of a summon. An id drawn twice is granted one shard each time.
        WeaponGetSharedEvent grant(id, 1);
        UpdateWeaponShared(grant);
    }
    // The shards are already granted at this point; a missing profile loses only the count.
    if (ShopSummonWeaponProfile* profile = GameManager::Profile<ShopSummonWeaponProfile>()) {
        profile->AddSummonWeaponCount(static_cast<int>(result.size()));
    } else {
        Log::Error("WeaponManager: no summon profile; the summon is not counted");
    }
    return result;
}

// Unlike GetResultSummon, this moves no quest and counts no summon. A number of 0 or less gives an
// empty list.
std::vector<int> WeaponManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
    // Randomizer is shared with the single offer pick below, so it is filled anew for the rarity
    // of each request.
    FillRandomizer(rarity);
    std::vector<int> result;
    for (int i = 0; i < summonNumber; ++i)
        result.push_back(Randomizer.GetRandom());
    for (int id : result) {
        WeaponGetSharedEvent grant(id, 1);
        UpdateWeaponShared(grant);
    }
    return result;
}

// Only picks an id; granting the shard is left to the caller.
int WeaponManager::GetRandomOfferWeaponSharedByRarity(ItemTier rarity) {
    FillRandomizer(rarity);
    return Randomizer.GetRandom();
}

// Needs both the profile and the config; without either the feature counts as locked. The weapon
// tab in WeaponGroupPanel uses the same stage but takes a missing config as stage 1.
bool WeaponManager::IsFeatureUnlocked() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageEnableEquipWeapon;
}

}  // namespace rh
