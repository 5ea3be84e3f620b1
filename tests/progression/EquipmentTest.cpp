/*
 * Takes pets and weapons from their catalogue rows to the saved profile and back. Shards unlock an
 * item and pay for its levels, slots open with the player's progress and hold it, and its values
 * then become bonuses, damage and power. The managers work on the running world, so Start brings
 * the world up first and Restart drops the managers before the world quits. The catalogue objects
 * outlive a restart, which lets a test edit rows in between and see how saved progress meets a
 * changed catalogue.
 */
#include <gtest/gtest.h>

#include "progression/AttackDamage.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// Bonus and damage grow from level 1 on: the owned bonus is 2 + level and the damage 20 + 4 *
// level. Power stays at its base on every level. A milestone pairs a level with the shards needed
// to reach it, and level 5 has no row, so it costs the last one's 20.
SinglePetData Pet(int id, ItemTier rarity, int power) {
    SinglePetData p;
    p.Id = id;
    p.Bot = "Bot" + std::to_string(id);
    p.MaxLevel = 5;
    p.Rarity = rarity;
    p.OwnedBonus = 2;
    p.OwnedBonusByLevelUp = 1;
    p.Dmg = 20;
    p.DmgBonusByLevelUp = 4;
    p.AtkSpd = 1.5f;
    p.BasePower = power;
    p.PowerBonusByLevelUp = 0;
    p.shareMilestones = {{1, 0}, {2, 10}, {3, 15}, {4, 20}};
    return p;
}

// The owned bonus is 3 + level and the equipped bonus 10 + 2 * level, so level 2 gives 5 and 14.
SingleWeaponData Weapon(int id, ItemTier rarity) {
    SingleWeaponData w;
    w.Id = id;
    w.Gear = "Gear" + std::to_string(id);
    w.Maxlevel = 10;
    w.Rarity = rarity;
    w.OwnedBonus = 3;
    w.OwnedBonusByLevelUp = 1;
    w.EquippedBonus = 10;
    w.EquippedBonusByLevelUp = 2;
    w.BasePower = 10 * id;
    w.shareMilestones = {{1, 0}, {2, 5}};
    return w;
}

class EquipmentTest : public ::testing::Test {
protected:
    EquipmentTest() {
        pets = std::make_shared<PetData>();
        // Pets 0 to 7 are Common and 8 to 11 Rare. No other rarity has an item, which the test of
        // the picks relies on.
        for (int id = 0; id < 12; ++id)
            pets->petsData[id] = Pet(id, id < 8 ? ItemTier::Common : ItemTier::Rare, 10);
        weapons = std::make_shared<WeaponData>();
        for (int id = 0; id < 25; ++id)
            weapons->weaponsData[id] = Weapon(id, ItemTier::Common);
        petSlots = std::make_shared<SlotEquipPetBaseData>();
        weaponSlots = std::make_shared<SlotEquipWeaponBaseData>();
        for (int slot = 0; slot < 5; ++slot) {
            // Slot n asks for stage n + 1 and level 4, so even slot 0 has a condition of its own.
            petSlots->slotsUnlockData[slot] = {slot + 1, 4};
            weaponSlots->unlockDataSlotEquipWeapon[slot] = {slot + 1, 4};
        }
        // These slots are open from the first start whatever the stage is. The counts differ, so
        // slot 1 starts open for pets but locked for weapons.
        world.config->numPreOpenSlotEquipPet = 2;
        world.config->numPreOpenSlotEquipWeapon = 1;
        world.extraDatas = {pets, weapons, petSlots, weaponSlots};
        // Given as a function so that new profile objects can be built for each run, while the
        // fixture keeps pointers to the latest ones. Items read back after a restart then come
        // from the save and not from objects left in memory.
        world.makeExtraProfiles = [this] {
            petProfile = std::make_shared<PetProfile>();
            weaponProfile = std::make_shared<WeaponProfile>();
            return std::vector<std::shared_ptr<IProfile>>{petProfile, weaponProfile};
        };
    }
    // The attack function is static, so a test that replaces it would otherwise change the damage
    // in the next one.
    ~EquipmentTest() override { AttackDamage::Reset(); }

    void Start() {
        world.Start();
        petManager = std::make_unique<PetManager>();
        petManager->Init();
        weaponManager = std::make_unique<WeaponManager>();
        weaponManager->Init();
    }
    void Restart() {
        // The managers go first because quitting ends the world they work on. Start then builds
        // new ones.
        petManager.reset();
        weaponManager.reset();
        world.Quit();
        Start();
    }
    void Own(int petId, int level = 1) {
        // Writes straight into the profile and skips shards and events, so it needs a manager from
        // Start and an id that exists.
        ItemPetProfileData* pet = petManager->GetPetInfosById(petId);
        pet->petStatus = PetStatus::Unlocked;
        pet->petCurrentLevel = level;
    }

    ProfileWorld world;
    std::shared_ptr<PetData> pets;
    std::shared_ptr<WeaponData> weapons;
    std::shared_ptr<SlotEquipPetBaseData> petSlots;
    std::shared_ptr<SlotEquipWeaponBaseData> weaponSlots;
    std::shared_ptr<PetProfile> petProfile;
    std::shared_ptr<WeaponProfile> weaponProfile;
    std::unique_ptr<PetManager> petManager;
    std::unique_ptr<WeaponManager> weaponManager;
};

TEST_F(EquipmentTest, AFirstStartHasEveryItemLockedAndOnlyThePreOpenedSlotsOpen) {
    Start();
    ASSERT_EQ(petManager->currentPets().size(), 12u);
    for (int id = 0; id < 12; ++id) {
        // The list is in id order, so the position can stand for the id. A slot id of -1 means
        // that the pet is not equipped.
        const ItemPetProfileData& pet = petManager->currentPets()[static_cast<size_t>(id)];
        EXPECT_EQ(pet.petId, id);
        EXPECT_EQ(pet.petCurrentLevel, 1);
        EXPECT_EQ(pet.petStatus, PetStatus::Lock);
        EXPECT_EQ(pet.shardCount, 0);
        EXPECT_EQ(pet.slotEquipId, -1);
    }
    std::vector<SlotEquipPetStatus> states;
    for (const auto& slot : petManager->currentEquipPetSlot())
        states.push_back(slot.slotStatus);
    // Two slots are open as configured, and the other three wait for the player's stage.
    EXPECT_EQ(states, (std::vector<SlotEquipPetStatus>{SlotEquipPetStatus::EquipAble, SlotEquipPetStatus::EquipAble,
                                                       SlotEquipPetStatus::LockStage, SlotEquipPetStatus::LockStage,
                                                       SlotEquipPetStatus::LockStage}));
    EXPECT_EQ(weaponManager->currentEquipWeaponSlot()[1].slotStatus, SlotEquipWeaponStatus::LockStage);
    std::unordered_set<int> locked;
    petManager->GetNotYetUnlockedItemIds(locked);
    EXPECT_EQ(locked.size(), 12u);
}

TEST_F(EquipmentTest, ShardsUnlockWithTheFirstOneAndLevelsRiseAsFarAsTheShardsGo) {
    Start();
    EventRecorder<PetUpdateInfosEvent> updates;
    PetGetSharedEvent grant(3, 5);
    grant.Trigger();  // reward code may raise the event instead of calling the service
    const ItemPetProfileData& pet = *petManager->GetPetInfosById(3);
    // The first of the five shards is spent on unlocking, so 4 remain. The event is passed by
    // reference and comes back with the count that is left, which is why it reads 4 as well.
    EXPECT_EQ(pet.petStatus, PetStatus::Unlocked);
    EXPECT_EQ(pet.shardCount, 4);
    EXPECT_EQ(grant.shardCount, 4);
    EXPECT_EQ(petManager->GetPetBonusValue(BonusStatsType::Attack), BigInteger(3));  // 2 + 1 x level 1
    EXPECT_EQ(petManager->GetPetBonusValue(BonusStatsType::GoldBonus), BigInteger(0));
    EXPECT_EQ(updates.Count(), 1u);

    // 4 - 9 would be -5. The whole change is refused instead of being cut off at zero.
    PetGetSharedEvent take(3, -9);
    petManager->UpdatePetShared(take);  // would go below zero: ignored
    EXPECT_EQ(pet.shardCount, 4);

    PetGetSharedEvent more(3, 26);
    petManager->UpdatePetShared(more);
    EXPECT_EQ(pet.petCurrentLevel, 1);  // grants never level up
    EXPECT_TRUE(petManager->CheckPetUpgradeable(3));
    petManager->UpgradePet(3);  // 30 shards: 10 to level 2, 15 to level 3
    EXPECT_EQ(pet.petCurrentLevel, 3);
    EXPECT_EQ(pet.shardCount, 5);
    // 5 shards are left and level 4 costs 20.
    EXPECT_FALSE(petManager->CheckPetUpgradeable(3));

    PetGetSharedEvent lots(3, 500);
    petManager->UpdatePetShared(lots);
    petManager->UpgradeAllPetsAble();
    EXPECT_EQ(pet.petCurrentLevel, 5);  // the cap
    // The 505 shards pay 20 for level 4 and 20 for level 5. The other 465 stay on the pet, as the
    // cap stops the spending and not the collecting.
    EXPECT_EQ(pet.shardCount, 500 + 5 - 20 - 20);

    // An id without a pet is ignored, and its bonus reads as zero.
    PetGetSharedEvent unknown(99, 1);
    petManager->UpdatePetShared(unknown);
    EXPECT_EQ(petManager->GetPetOwnerBonus(99), BigInteger(0));
}

TEST_F(EquipmentTest, AutomaticEquipFillsOpenSlotsAndSwapsInStrongerFreeItems) {
    pets->petsData[0].BasePower = 50;
    pets->petsData[1].BasePower = 90;
    pets->petsData[2].BasePower = 20;
    // With a single slot the three pets have to compete for it.
    world.config->numPreOpenSlotEquipPet = 1;
    Start();
    for (int id : {0, 1, 2})
        Own(id);
    EXPECT_EQ(petManager->TryFindBetterPet(-1), 2);  // the last free one
    // Pet 1 with a power of 90 beats pet 0 with 50.
    EXPECT_EQ(petManager->TryFindBetterPet(0), 1);
    petManager->AutoEquipPet();
    ASSERT_EQ(petManager->currentPetsEquipped().size(), 1u);
    // Whatever the order in which the pets were tried, the strongest one ends up in the slot and
    // the others are free.
    EXPECT_EQ(petManager->currentPetsEquipped()[0]->petId, 1);
    EXPECT_EQ(petManager->GetInfosPetBySlotId(0)->petId, 1);
    EXPECT_EQ(petManager->GetPetInfosById(2)->slotEquipId, -1);
    EXPECT_EQ(petManager->GetSlotInfosById(0)->slotStatus, SlotEquipPetStatus::Equipped);

    // Equal power: the first in list order wins.
    pets->petsData[0].BasePower = 90;
    // The argument is the slot id: pet 1 sat in slot 0. The raised power of pet 0 counts at once,
    // without a restart, because the row itself is read again.
    petManager->CheckUnequippedPet(0);
    EXPECT_EQ(petManager->GetSlotInfosById(0)->slotStatus, SlotEquipPetStatus::EquipAble);
    // Pets 0 and 1 now both have 90 against pet 2's 20, so the tie is between these two.
    EXPECT_EQ(petManager->TryFindBetterPet(2), 0);
}

TEST_F(EquipmentTest, EquippingIntoAHeldSlotOrEquippingTwiceNeverDoublesAnItem) {
    Start();
    Own(4);
    Own(5);
    petManager->EquipNewPet(4, 0);
    // Equipping the same pet into the same slot again must not add a second entry to the equipped
    // list.
    petManager->EquipNewPet(4, 0);
    EXPECT_EQ(petManager->currentPetsEquipped().size(), 1u);
    petManager->EquipNewPet(5, 0);  // the slot's pet is taken off first
    ASSERT_EQ(petManager->currentPetsEquipped().size(), 1u);
    EXPECT_EQ(petManager->GetPetInfosById(4)->slotEquipId, -1);
    // Pet 5 still sits in slot 0 here, so this call has to clear that slot as well as fill slot 1.
    petManager->EquipNewPet(5, 1);  // moving frees the old slot
    EXPECT_EQ(petManager->GetSlotInfosById(0)->slotStatus, SlotEquipPetStatus::EquipAble);
    EXPECT_EQ(petManager->currentPetsEquipped().size(), 1u);
}

TEST_F(EquipmentTest, ASlotOpensOnceThePlayersStageAndLevelReachItsOwnAsOnePosition) {
    // Slot 1 asks for stage 2, level 4.
    struct Case {
        int stage, level;
        bool open;
    };
    // Stage 3 level 1 opens the slot because the stage is already past 2, while stage 1 level 9
    // does not, however high the level. On stage 2 itself the level decides.
    for (Case c : {Case{2, 4, true}, Case{3, 4, true}, Case{3, 1, true}, Case{2, 3, false}, Case{1, 9, false}}) {
        Start();
        world.player->currentGameStage = c.stage;
        world.player->currentGameLevel = c.level;
        // Pet slot 1 is open from the start, and a slot opened in an earlier round may come back
        // from the save. Both are locked by hand so that the check alone decides the result.
        petManager->currentEquipPetSlot()[1].slotStatus = SlotEquipPetStatus::LockStage;
        weaponManager->currentEquipWeaponSlot()[1].slotStatus = SlotEquipWeaponStatus::LockStage;
        petManager->CheckUnlockSlotEquipPet();
        weaponManager->CheckUnlockSlotEquipWeapon();
        EXPECT_EQ(petManager->GetSlotInfosById(1)->slotStatus == SlotEquipPetStatus::EquipAble, c.open)
            << c.stage << "-" << c.level;
        EXPECT_EQ(weaponManager->GetInfosSlotById(1)->slotStatus == SlotEquipWeaponStatus::EquipAble, c.open)
            << c.stage << "-" << c.level;
        // Slot 4 asks for stage 5.
        EXPECT_EQ(petManager->GetSlotInfosById(4)->slotStatus, SlotEquipPetStatus::LockStage);
        // Each round starts the world again, so it has to be closed here first.
        world.Quit();
    }
}

TEST_F(EquipmentTest, TheSavedCollectionsComeBackAndTheWeaponSumsAreReadyAtStart) {
    Start();
    WeaponGetSharedEvent first(2, 1);
    weaponManager->UpdateWeaponShared(first);
    // The first shard unlocks weapon 7 and the other 5 are exactly the price of level 2.
    WeaponGetSharedEvent second(7, 6);
    weaponManager->UpdateWeaponShared(second);
    weaponManager->UpgradeWeapon(7);  // 5 shards to level 2
    weaponManager->EquipNewWeapon(7, 0);
    PetGetSharedEvent pet(9, 3);
    petManager->UpdatePetShared(pet);
    petManager->EquipNewPet(9, 1);
    // Owned: (3 + 1) + (3 + 2); equipped: 10 + 2 x 2.
    EXPECT_EQ(weaponManager->GetTotalBonusValue(BonusStatsType::Attack), BigInteger(4 + 5 + 14));
    // Only the equipped part is read here: 10 + 2 * 2 = 14, without the 9 from owned weapons.
    EXPECT_FLOAT_EQ(weaponManager->GetEquipWeaponBonusValue(BonusStatsType::Attack), 14.0f);

    Restart();
    // Levels are saved as one list with the position as the id: only entry 7 stands at level 2,
    // and locked weapons are saved with level 1.
    EXPECT_EQ(*PlayerPrefsExtension::GetListInt("weaponCurrentLevel", false),
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // The sum is right directly after the restart, before any event could have triggered a new
    // calculation.
    EXPECT_EQ(weaponManager->GetTotalBonusValue(BonusStatsType::Attack), BigInteger(4 + 5 + 14));
    EXPECT_EQ(weaponManager->GetOwnerWeaponBonusValue(BonusStatsType::Attack), 9.0f);
    ASSERT_EQ(weaponManager->currentWeaponsEquipped().size(), 1u);
    EXPECT_EQ(weaponManager->currentWeaponsEquipped()[0]->weaponId, 7);
    EXPECT_EQ(weaponManager->GetInfosSlotById(0)->slotStatus, SlotEquipWeaponStatus::Equipped);
    ASSERT_EQ(petManager->currentPetsEquipped().size(), 1u);
    EXPECT_EQ(petManager->currentPetsEquipped()[0]->petId, 9);
    // Of the three shards granted, one went into unlocking.
    EXPECT_EQ(petManager->GetPetInfosById(9)->shardCount, 2);
    EXPECT_EQ(petManager->GetPetBonusValue(BonusStatsType::Attack), BigInteger(3));

    LogCapture log;
    // An unknown id is reported in the log and counts as zero power, so a sum over several items
    // can carry on.
    EXPECT_EQ(weaponManager->GetWeaponPower(40), BigInteger(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetWeaponPower by id 40 : Weapon not found !"));
}

TEST_F(EquipmentTest, ACatalogueOfAnotherSizeKeepsTheSavedProgressOfEveryKnownItem) {
    Start();
    WeaponGetSharedEvent grant(3, 4);
    weaponManager->UpdateWeaponShared(grant);
    PetGetSharedEvent petGrant(11, 2);
    petManager->UpdatePetShared(petGrant);
    // Saves the progress with the old catalogue before its size changes.
    Restart();

    // The catalogue grows by five weapons and loses its last pet.
    for (int id = 25; id < 30; ++id)
        weapons->weaponsData[id] = Weapon(id, ItemTier::Common);
    pets->petsData.erase(11);
    Restart();
    ASSERT_EQ(weaponManager->currentWeapons().size(), 30u);
    EXPECT_EQ(weaponManager->GetInfosWeaponById(3)->weaponStatus, WeaponStatus::Unlocked);
    // 4 shards granted, 1 used to unlock. The five added rows must not shift or reset this count,
    // and they start locked themselves.
    EXPECT_EQ(weaponManager->GetInfosWeaponById(3)->shardCount, 3);
    EXPECT_EQ(weaponManager->GetInfosWeaponById(29)->weaponStatus, WeaponStatus::Lock);
    // The pet without a row is kept as saved but counts for nothing until its row is back.
    EXPECT_EQ(petManager->GetPetInfosById(11)->shardCount, 1);
    EXPECT_EQ(petManager->GetPetBonusValue(BonusStatsType::Attack), BigInteger(0));
    // With the row back, the saved pet counts again at level 1, giving 2 + 1 = 3.
    pets->petsData[11] = Pet(11, ItemTier::Rare, 10);
    Restart();
    EXPECT_EQ(petManager->GetPetInfosById(11)->petStatus, PetStatus::Unlocked);
    EXPECT_EQ(petManager->GetPetBonusValue(BonusStatsType::Attack), BigInteger(3));
}

TEST_F(EquipmentTest, PicksOfARarityGrantOneShardEachAndAnEmptyRarityFallsOnItemZero) {
    Start();
    // The draw also credits the shards, so nothing has to be granted afterwards.
    const std::vector<int> drawn = petManager->GetResultSummonByRarity(ItemTier::Rare, 6);
    ASSERT_EQ(drawn.size(), 6u);
    int shards = 0;
    for (int id : drawn) {
        EXPECT_GE(id, 8);
        EXPECT_LE(id, 11);
    }
    for (int id = 8; id < 12; ++id) {
        const ItemPetProfileData& pet = *petManager->GetPetInfosById(id);
        // Unlocking uses up one shard, so an unlocked pet counts one more than it holds. The sum
        // is 6 however the random picks fall, even if one pet is drawn several times.
        shards += pet.shardCount + (pet.petStatus == PetStatus::Unlocked ? 1 : 0);
    }
    EXPECT_EQ(shards, 6);

    LogCapture log;
    EXPECT_EQ(weaponManager->GetResultSummonByRarity(ItemTier::Legendary, 3), (std::vector<int>{0, 0, 0}));
    // Three shards went to item 0: one unlocked it and two are left.
    EXPECT_EQ(weaponManager->GetInfosWeaponById(0)->shardCount, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No Weapon of rarity Legendary"));
    // The offer for pets falls back to id 0 in the same way, as there is no Epic pet.
    EXPECT_EQ(petManager->GetRandomOfferPetSharedByRarity(ItemTier::Epic), 0);
}

TEST_F(EquipmentTest, PetDamagePerSecondGoesThroughTheAttackBonusAndWholeHundredthsOfSpeed) {
    Start();
    Own(6, 3);  // 20 + 3 x 4 = 32 damage
    petManager->EquipNewPet(6, 0);
    // The speed of 1.5 is used as 150 hundredths, which keeps the whole calculation in integers.
    EXPECT_EQ(petManager->GetPetDps(6), BigInteger(48));  // 32 x 150 / 100
    // The bonus is applied to the damage before the speed: 32 * 250 / 100 = 80.
    AttackDamage::calculate = [](const BigInteger& d) { return d * BigInteger(250) / BigInteger(100); };
    EXPECT_EQ(petManager->GetPetDps(6), BigInteger(120));  // 80 x 150 / 100
    EventRecorder<PetUpdateInfosEvent> updates;
    // Called directly instead of through an event. It computes the average again with the new
    // attack function and raises one update, so the count of 1 excludes any other source.
    petManager->OnBoosterStatusChanged();
    // Only one pet is equipped, so the average equals its own figure.
    EXPECT_EQ(petManager->dpsAverageValue, BigInteger(120));
    EXPECT_EQ(updates.Count(), 1u);
    EXPECT_EQ(petManager->GetPetPower(6), BigInteger(10));
    // A pet that does not exist deals no damage.
    EXPECT_EQ(petManager->GetPetDps(40), BigInteger(0));
}

}  // namespace
}  // namespace rh
