/*
 * Keeps the totals that the player's pets contribute and turns summons into shards. Init binds the
 * pet table and the profile's lists first, because the totals and the event handlers work on those
 * lists. RecalculatePetOwnerBonus then refreshes both totals and announces a change, and
 * LoadInfosIntoPanel reloads the pet panel after it. Summons draw ids through the shared
 * Randomizer or the tier rates and grant one shard for each id drawn.
 */
#include "progression/PetManager.h"

#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "progression/AttackDamage.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "shell/ServiceManager.h"

namespace rh {

void PetManager::Init() {
    PetManagerInit();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &PetManager::UpdatePetShared);
    bus.AddListener<BoosterStatusChange>(this, [this](BoosterStatusChange&) { OnBoosterStatusChanged(); });
    // The slots that the new stage and level open.
    bus.AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { CheckUnlockSlotEquipPet(); });
}

void PetManager::PetManagerInit() {
    petData = GameManager::Data<PetData>();
    petProfile = GameManager::Profile<PetProfile>();
    if (!petProfile) Log::Error("PetManager: no pet profile");
    Bind(petData, petProfile ? &petProfile->itemPetData : nullptr,
         petProfile ? &petProfile->slotEquipPetData : nullptr);
    // Starting from the sum of the loaded pets keeps the first recalculation from reporting the
    // saved bonus as a change.
    bonusValue = SumOwnedBonus();
}

void PetManager::OnBoosterStatusChanged() {
    LoadInfosIntoPanel();
}

// Recalculates before reloading, so that the panel reads the new totals.
void PetManager::LoadInfosIntoPanel() {
    RecalculatePetOwnerBonus();
    EquipmentScreenHooks::ReloadPetPanel();
}

void PetManager::UpdatePetShared(PetGetSharedEvent& e) {
    GrantShards(e.idPet, e.shardCount);
}

// Counts every unlocked pet, equipped or not, unlike the damage total, which takes equipped pets
// only.
BigInteger PetManager::SumOwnedBonus() const {
    BigInteger total;
    for (const ItemPetProfileData& pet : *items_) {
        if (IsUnlocked(pet)) total += OwnedBonusOf(pet);
    }
    return total;
}

// Keeps the old totals to compare with, and triggers the update event only if one of them differs,
// so repeated calls without a change stay silent. Despite its name, dpsAverageValue is a sum over
// the equipped pets: two pets with 30 and 50 give 80.
void PetManager::RecalculatePetOwnerBonus() {
    lastBonusValue = bonusValue;
    lastDpsAverageValue = dpsAverageValue;
    dpsAverageValue = BigInteger();
    for (const ItemPetProfileData* pet : equipped_) {
        if (IsUnlocked(*pet)) dpsAverageValue += GetPetDps(pet->petId);
    }
    bonusValue = SumOwnedBonus();
    if (bonusValue != lastBonusValue || dpsAverageValue != lastDpsAverageValue) petUpdateInfosEvent_.Trigger();
}

// Owned pets add to Attack only; for any other stat the answer is 0.
BigInteger PetManager::GetPetBonusValue(BonusStatsType stat) const {
    return stat == BonusStatsType::Attack ? bonusValue : BigInteger();
}

BigInteger PetManager::GetPetOwnerBonus(int idPet) const {
    const ItemPetProfileData* pet = FindItem(idPet);
    return pet ? OwnedBonusOf(*pet) : BigInteger();
}

BigInteger PetManager::GetPetPower(int idPet) const {
    const ItemPetProfileData* pet = FindItem(idPet);
    return pet ? PowerOf(*pet) : BigInteger();
}

// Adds the level bonus for every level, the first included: a damage of 10 with 2 per level is 20
// at level 5. AttackDamage then turns this into the final damage, which is scaled by the attack
// speed. If that result were 40, a speed of 1.5 would give 40 * 150 / 100 = 60.
BigInteger PetManager::GetPetDps(int idPet) const {
    const ItemPetProfileData* pet = FindItem(idPet);
    const SinglePetData* row = pet ? RowOf(*pet) : nullptr;
    if (!row) return BigInteger();
    const BigInteger damage =
        BigInteger(row->Dmg) + BigInteger(static_cast<long>(pet->petCurrentLevel)) * BigInteger(row->DmgBonusByLevelUp);
    const float speed = row->AtkSpd * 100.0f;
    // The speed becomes a whole percentage because the calculation uses integers; 1.255 counts as
    // 125. Converting an infinite or NaN float to long is undefined, so such a speed counts as 0.
    const long speedPercent = std::isfinite(speed) ? static_cast<long>(speed) : 0;
    return AttackDamage::Calculate(damage) * BigInteger(speedPercent) / BigInteger(100);
}

void PetManager::UpgradeAllPetsAble() {
    UpgradeAllAble([this](int id) { UpgradePet(id); });
}

ItemPetProfileData* PetManager::GetPetInfosById(int id) const {
    ItemPetProfileData* pet = FindItem(id);
    if (!pet) Log::Infof("Not found item with id: {}", id);
    return pet;
}

ItemPetProfileData* PetManager::GetInfosPetBySlotId(int slotId) const {
    if (ItemPetProfileData* pet = FindItemInSlot(slotId)) return GetPetInfosById(pet->petId);
    Log::Infof("Not found item with slotId: {}", slotId);
    return nullptr;
}

// Draws by the tier rates of the summon level and grants the result. Without a table it returns
// before the quest or the summon count is touched.
std::vector<int> PetManager::GetResultSummon(int levelSummon, int summonNumber) {
    const SummonPetData* table = GameManager::Data<SummonPetData>();
    if (!table) {
        Log::Error("PetManager: no summon table; nothing is summoned");
        return {};
    }
    if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
        // The quest advances by the number asked for, while the profile further down counts the
        // ids actually drawn.
        services->QuestManager->AddOrSetQuestProgress(QuestType::SummonBot, std::to_string(summonNumber));
    }
    std::vector<int> result = DrawByRates(table->GetItemTierRates(levelSummon), summonNumber);
    for (int id : result) {
        // The event object only carries the arguments to the handler; it is not raised on the bus
        // here. An id drawn twice is granted twice.
        PetGetSharedEvent grant(id, 1);
        UpdatePetShared(grant);
    }
    if (ShopSummonProfile* profile = GameManager::Profile<ShopSummonProfile>()) {
        profile->AddSummonPetCount(static_cast<int>(result.size()));
    } else {
        Log::Error("PetManager: no summon profile; the summon is not counted");
    }
    return result;
}

// Draws from one rarity only. Shards are granted as in GetResultSummon, but neither the quest nor
// the summon count advances.
std::vector<int> PetManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
    FillRandomizer(rarity);
    std::vector<int> result;
    for (int i = 0; i < summonNumber; ++i)
        result.push_back(Randomizer.GetRandom());
    for (int id : result) {
        PetGetSharedEvent grant(id, 1);
        UpdatePetShared(grant);
    }
    return result;
}

int PetManager::GetRandomOfferPetSharedByRarity(ItemTier rarity) {
    // Randomizer is shared with the summon by rarity, so it has to be filled for this rarity
    // before each draw. The drawn pet is only named here, not granted.
    FillRandomizer(rarity);
    return Randomizer.GetRandom();
}

// The stage limit is inclusive: with a limit of 3, stage 3 already opens the feature. Without a
// player profile or a configuration it counts as locked.
bool PetManager::IsFeatureUnlocked() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageEnableEquipPet;
}

}  // namespace rh
