/*
 * Plays two sessions of one game: the first gains a head, an upgrade, a pet and a weapon, and
 * after a restart the second looks for the same state. What must survive is either a fixed number
 * or copied into a local before the restart, so the later checks compare old values with freshly
 * read ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progression/PetManager.h"
#include "progression/TrainHeadManager.h"
#include "progression/TrainHeadProfile.h"
#include "progression/WeaponManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

TEST(EquipmentFlowTest, HeadsPetsAndWeaponsWonInOneRunAreOwnedAndEquippedInTheNext) {
    GameDriver driver;
    LogCapture log;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    ServiceManager* services = ServiceManager::Instance();
    TrainHeadManager& heads = *services->TrainHeadManager;
    const int defaultId = GameManager::Data<TrainHeadData>()->defaultTrainHeadId;
    EXPECT_TRUE(heads.IsTrainHeadUnlocked(defaultId));
    EXPECT_EQ(GameManager::Profile<TrainHeadProfile>()->usingTrainHeadId, defaultId);

    // A free head, a first upgrade of the head in use, shards of a pet and a weapon, then automatic equip.
    TrainHeadInfo& inUse = *heads.GetTrainHeadInfoById(defaultId);
    // The full cost is added to whatever the wallet holds, so the upgrade can be paid.
    GameManager::Profile<PlayerProfile>()->AddTrainTicket(inUse.upgradeCost);
    ASSERT_TRUE(heads.UpgradeTrainHead(inUse));
    heads.UnlockTrainHead(3);
    // Three shards of pet 0: it ends unlocked with 2 left, so the unlock uses up one.
    PetGetSharedEvent pet(0, 3);
    pet.Trigger();
    WeaponGetSharedEvent weapon(1, 2);
    weapon.Trigger();
    services->PetManager->AutoEquipPet();
    services->WeaponManager->AutoEquipWeapon();
    const BigInteger weaponBonus = services->WeaponManager->GetTotalBonusValue(BonusStatsType::Attack);
    EXPECT_GT(weaponBonus, BigInteger(0));
    // Whether a slot was open is not asserted, just that the restart leaves the answer unchanged.
    const bool petEquipped = !services->PetManager->currentPetsEquipped().empty();
    const bool weaponEquipped = !services->WeaponManager->currentWeaponsEquipped().empty();

    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    // Fetched again, so that the checks read the new session's managers.
    services = ServiceManager::Instance();
    EXPECT_EQ(services->TrainHeadManager->GetTrainHeadInfoById(defaultId)->level, 2);
    EXPECT_TRUE(services->TrainHeadManager->IsTrainHeadUnlocked(3));
    const ItemPetProfileData* savedPet = services->PetManager->GetPetInfosById(0);
    ASSERT_NE(savedPet, nullptr);
    EXPECT_EQ(savedPet->petStatus, PetStatus::Unlocked);
    EXPECT_EQ(savedPet->shardCount, 2);
    EXPECT_EQ(services->WeaponManager->GetTotalBonusValue(BonusStatsType::Attack), weaponBonus);
    EXPECT_EQ(!services->PetManager->currentPetsEquipped().empty(), petEquipped);
    EXPECT_EQ(!services->WeaponManager->currentWeaponsEquipped().empty(), weaponEquipped);
    // The capture began before the first start, so this covers both sessions.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    driver.Quit();
}

}  // namespace
}  // namespace rh
