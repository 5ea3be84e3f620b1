/*
 * Runs the whole game through GameDriver to check two chains of effects: a booster started from a
 * rewarded video, and equipment slots opened by a level advance. The first test takes baselines,
 * starts the attack booster and the double speed, then compares stats, timers and saved state
 * before and after a restart. The second writes a new position into the player profile and
 * triggers the event that makes the slots follow it. Both wait for gameplay before they touch the
 * services.
 */
#include <gtest/gtest.h>

#include "battle/BattleEvents.h"
#include "battle/BoosterManager.h"
#include "battle/BoostersBaseData.h"
#include "battle/GameSpeedManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "progression/BonusStatCalculator.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/PowerCalculator.h"
#include "progression/WeaponManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Every rewarded video is watched to the end.
struct WatchedAds {
    WatchedAds() {
        // The reward callback runs inside the call, so the effect is in place when the activating
        // method returns and can be checked without advancing frames.
        AdRequests::showRewardedVideo = [](AdRequests::Callback onRewarded, AdRequests::Callback, const std::string&) {
            onRewarded();
            return true;
        };
    }
    // The hook is static and would leak into later tests; the destructor also clears it when an
    // ASSERT leaves the test early.
    ~WatchedAds() { AdRequests::Reset(); }
};

TEST(BoosterFlowTest, AWatchedBoosterRaisesAttackAndPowerRunsInGameTimeAndResumesAfterARestart) {
    GameDriver driver;
    LogCapture log;
    WatchedAds ads;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    ServiceManager* services = ServiceManager::Instance();
    const BonusStatCalculator& stats = *services->BonusStatCalculator;
    EXPECT_EQ(stats.GetBonusCount(), 10);
    PetGetSharedEvent pet(0, 3);
    pet.Trigger();
    PetManager& pets = *services->PetManager;
    pets.AutoEquipPet();
    ASSERT_EQ(pets.currentPetsEquipped().size(), 1u);
    // Baselines are copies taken with the pet already equipped, so the later rises come from the
    // booster alone.
    const BigInteger dps = pets.dpsAverageValue;
    const BigInteger attack = stats.GetBonusAttack();
    const BigInteger power = services->PowerCalculator->TotalPower;
    EXPECT_GT(power, BigInteger(0));
    // Copied by value because it is read again after the restart.
    const BoosterBaseData attackBooster =
        *GameManager::Data<BoostersBaseData>()->GetBoosterData(BoosterType::BonusAttack);

    // The pop-up's button: a watched video starts the booster; the booster group is the last, so it
    // multiplies the total reached by the others.
    services->BoosterManager->ActivateBoosterByAds(BoosterType::BonusAttack);
    // Multiplying before dividing keeps the fraction of the bonus: attack 10 with a bonus of 50
    // gives 10 * 150 / 100 = 15.
    EXPECT_EQ(stats.GetBonusAttack(), attack * (BigInteger(100) + attackBooster.BaseBonus) / 100);
    EXPECT_GT(services->PowerCalculator->TotalPower, power);
    // The pets heard the booster before the calculator was made, yet their damage uses the new total.
    EXPECT_GT(pets.dpsAverageValue, dps);
    EXPECT_EQ(pets.dpsAverageValue, pets.GetPetDps(0));
    services->GameSpeedManager->ActivateX2SpeedByAds();
    EXPECT_EQ(Time::timeScale(), 2.0f);

    driver.AdvanceSeconds(10.0);  // 20 game seconds of booster, 10 real seconds of double speed
    // Counted in real time, the booster would have lost 10 seconds, which is outside the
    // tolerance.
    EXPECT_NEAR(services->BoosterManager->ShowItemBoosterInfos(BoosterType::BonusAttack).durationTotal,
                attackBooster.Duration - 20, 1.5);
    const int x2Left = GameManager::Profile<PlayerProfile>()->x2SpeedTime;
    EXPECT_NEAR(x2Left, 600 - 10, 1);

    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    // The restart builds a new run, so the services are fetched again; stats and pets still refer
    // to the first run and must not be used from here on.
    services = ServiceManager::Instance();
    EXPECT_TRUE(services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack));
    EXPECT_EQ(services->BonusStatCalculator->GetBonusAttack().ToString(),
              (attack * (BigInteger(100) + attackBooster.BaseBonus) / 100).ToString());
    EXPECT_EQ(services->GameSpeedManager->gameSpeed, 2.0f);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    // Not an equality, since the countdown may go on while the second run reaches gameplay.
    EXPECT_LE(GameManager::Profile<PlayerProfile>()->x2SpeedTime, x2Left);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    driver.Quit();
    Time::SetTimeScale(1.0f);  // the double speed outlives the run it was left in
}

TEST(BoosterFlowTest, ALevelAdvanceOpensTheEquipmentSlotsTheNewPositionReaches) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    ServiceManager* services = ServiceManager::Instance();
    PlayerProfile& player = *GameManager::Profile<PlayerProfile>();
    ASSERT_EQ(services->PetManager->GetSlotInfosById(1)->slotStatus, SlotEquipPetStatus::LockStage);
    // Both fields are set before the trigger, so listeners read the new position.
    player.currentGameStage = 4;
    player.currentGameLevel = 5;
    NextLevelEvent advanced;
    advanced.Trigger();
    EXPECT_EQ(services->PetManager->GetSlotInfosById(1)->slotStatus, SlotEquipPetStatus::EquipAble);
    EXPECT_EQ(services->PetManager->GetSlotInfosById(2)->slotStatus, SlotEquipPetStatus::LockStage);
    EXPECT_EQ(services->WeaponManager->GetInfosSlotById(1)->slotStatus, SlotEquipWeaponStatus::LockStage);
    // The level stays at 5; raising the stage from 4 to 8 is enough for the weapon slot.
    player.currentGameStage = 8;
    advanced.Trigger();
    EXPECT_EQ(services->WeaponManager->GetInfosSlotById(1)->slotStatus, SlotEquipWeaponStatus::EquipAble);
    driver.Quit();
}

}  // namespace
}  // namespace rh
