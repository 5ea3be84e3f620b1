#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

TEST(MinigameEnergyTest, ModifyCurrentEnergyHoldsToTheMaximumUnlessAllowedAndReportsTheChange) {
    struct Case {
        int start, bonus, amount;
        bool canExceedMax;
        int result;
    } cases[] = {
        {3, 0, 1, false, 4},  {5, 0, 2, false, 5},  {5, 0, 2, true, 7},   {7, 0, 1, false, 5},
        {1, 0, -3, false, 0}, {2, 3, 10, false, 8}, {2, 3, 10, true, 12}, {0, 0, -1, true, -1},
    };
    ProfileWorld world;
    world.Start();
    EventRecorder<ZombieCaptureEnergyChangeEvent> zcEvents;
    EventRecorder<TrafficEscapeEnergyChangeEvent> teEvents;
    for (const auto& c : cases) {
        ZombieCaptureProfile& zc = *world.zombieCapture;
        zc.currentEnergy = c.start;
        zc.bonusMaxEnergy = c.bonus;
        zc.ModifyCurrentEnergy(c.amount, c.canExceedMax);
        EXPECT_EQ(zc.currentEnergy, c.result) << c.start << " " << c.amount;
        EXPECT_EQ(zcEvents.events.back().currentEnergy, c.result);
        EXPECT_EQ(zcEvents.events.back().maxEnergy, 5 + c.bonus);

        TrafficEscapeProfile& te = *world.trafficEscape;
        te.currentEnergy = c.start;
        te.bonusMaxEnergy = c.bonus;
        te.numberOfTimeOutOfEnergy = 0;
        te.ModifyCurrentEnergy(c.amount, c.canExceedMax);
        EXPECT_EQ(te.currentEnergy, c.result) << c.start << " " << c.amount;
        EXPECT_EQ(teEvents.events.back().currentEnergy, c.result);
        EXPECT_EQ(teEvents.events.back().maxEnergy, 5 + c.bonus);
        // Traffic Escape counts every change that leaves nothing.
        EXPECT_EQ(te.numberOfTimeOutOfEnergy, c.result == 0 ? 1 : 0);
    }
    EXPECT_EQ(zcEvents.Count(), std::size(cases));
    EXPECT_EQ(teEvents.Count(), std::size(cases));

    // A catch-up that adds nothing at 0 still counts.
    world.trafficEscape->currentEnergy = 0;
    world.trafficEscape->numberOfTimeOutOfEnergy = 0;
    world.trafficEscape->ModifyCurrentEnergy(0, false);
    EXPECT_EQ(world.trafficEscape->numberOfTimeOutOfEnergy, 1);
}

TEST(MinigameEnergyTest, SpentZombieCaptureEnergyCallsForThePackageOfferAtEachThreshold) {
    ProfileWorld world;  // thresholds 10, then 20
    world.Start();
    ZombieCaptureProfile& zc = *world.zombieCapture;
    zc.currentEnergy = 1000;
    for (int spent = 1; spent <= 9; ++spent)
        zc.ModifyCurrentEnergy(-1, true);
    EXPECT_FALSE(zc.requireShowOfferZCPackage);
    zc.ModifyCurrentEnergy(-1, true);
    EXPECT_TRUE(zc.requireShowOfferZCPackage);
    EXPECT_EQ(zc.timeShowOfferZCPackage, 1);
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 0);
    zc.requireShowOfferZCPackage = false;
    zc.ModifyCurrentEnergy(-25, true);  // 25 against 20: due, 5 carried over
    EXPECT_TRUE(zc.requireShowOfferZCPackage);
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 5);
    zc.ModifyCurrentEnergy(3, true);  // gains count for nothing
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 5);

    world.Restart();
    EXPECT_EQ(world.zombieCapture->timeShowOfferZCPackage, 2);
    EXPECT_EQ(world.zombieCapture->energySpendForShowOfferZCPackage, 5);
    EXPECT_FALSE(world.zombieCapture->requireShowOfferZCPackage);
    EXPECT_EQ(PlayerStores::Progress().GetInt(ZombieCaptureProfile::TIME_SHOW_OFFER_ZC_PACKAGE), 2);
}

TEST(MinigameEnergyTest, SavedKeysDefaultsAndTheDailyReset) {
    ProfileWorld world;
    world.Start();
    EXPECT_EQ(world.zombieCapture->currentEnergy, 5);
    EXPECT_EQ(world.zombieCapture->unlockedQueueSlot, 62);
    EXPECT_EQ(world.trafficEscape->currentEnergy, 5);

    ZombieCaptureProfile& zc = *world.zombieCapture;
    zc.currentLevel = 4;
    zc.bonusMaxEnergy = 3;
    zc.bonusDNAPercentage = 20;
    zc.lastReplenishmentTime = 1234.9;
    zc.adsWatchedReplenishmentEnergy = 2;
    zc.numberOfTimeOutOfEnergy = 1;
    zc.outOfEnergyMilestoneIndex = 2;
    TrafficEscapeProfile& te = *world.trafficEscape;
    te.currentLevel = 9;
    te.currentEnergy = 2;
    te.bonusMaxEnergy = 1;
    te.adsWatchedTimes = 3;
    te.bonusChipPercentage = 15;
    world.Restart();

    const KeyValueStore& settings = PlayerStores::Settings();
    const KeyValueStore& progress = PlayerStores::Progress();
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_CURRENT_LEVEL"), 4);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_BONUS_D_N_A_PERCENTAGE"), 20);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_LAST_REPLENISHMENT_TIME"), 1234);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_UNLOCKED_QUEUE_SLOT"), 62);
    EXPECT_EQ(progress.GetInt("TRAFFIC_ESCAPE_CURRENT_LEVEL"), 9);
    EXPECT_EQ(progress.GetInt("TRAFFIC_ESCAPE_BONUS_CHIP_PERCENTAGE"), 15);
    EXPECT_EQ(world.zombieCapture->TotalRewardDNAPercentage(), 120);
    EXPECT_EQ(world.zombieCapture->MaxEnergy(), 8);
    EXPECT_EQ(world.zombieCapture->lastReplenishmentTime, 1234);
    EXPECT_EQ(world.zombieCapture->adsWatchedReplenishmentEnergy, 2);  // the same day
    EXPECT_EQ(world.trafficEscape->currentEnergy, 2);
    EXPECT_EQ(world.trafficEscape->MaxEnergy(), 6);
    EXPECT_EQ(world.trafficEscape->TotalRewardChipPercentage(), 115);

    // A start on a later day clears the daily counters (and Zombie Capture's out-of-energy milestones).
    world.Quit();
    world.clock->Advance(86400);
    world.Start();
    EXPECT_EQ(world.zombieCapture->adsWatchedReplenishmentEnergy, 0);
    EXPECT_EQ(world.zombieCapture->numberOfTimeOutOfEnergy, 0);
    EXPECT_EQ(world.zombieCapture->outOfEnergyMilestoneIndex, 0);
    EXPECT_EQ(world.trafficEscape->adsWatchedTimes, 0);
    EXPECT_EQ(world.zombieCapture->bonusDNAPercentage, 20);

    // A damaged milestone index or slot mask falls back with a log; a level of 0 becomes 1.
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_OUT_OF_ENERGY_MILESTONE_INDEX", 7);
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_UNLOCKED_QUEUE_SLOT", 300);
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_CURRENT_LEVEL", 0);
    world.player->lastSessionEndTime = world.clock->LocalNow();  // no day change for this load
    LogCapture log;
    world.zombieCapture->Load();
    EXPECT_EQ(world.zombieCapture->outOfEnergyMilestoneIndex, 2);
    EXPECT_EQ(world.zombieCapture->unlockedQueueSlot, 62);
    EXPECT_EQ(world.zombieCapture->currentLevel, 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
}

TEST(MinigameEnergyTest, ABoughtMaximumEnergyBonusAddsOnlyWhatItGrew) {
    ProfileWorld world;
    world.Start();
    ZombieCaptureProfile& zc = *world.zombieCapture;
    zc.currentEnergy = 2;
    zc.ApplyMaxEnergyBonus(3);
    EXPECT_EQ(zc.bonusMaxEnergy, 3);
    EXPECT_EQ(zc.currentEnergy, 5);
    zc.ApplyMaxEnergyBonus(3);  // the same purchase reported again
    EXPECT_EQ(zc.currentEnergy, 5);
    zc.ApplyMaxEnergyBonus(5);  // a bigger package
    EXPECT_EQ(zc.currentEnergy, 7);

    TrafficEscapeProfile& te = *world.trafficEscape;
    te.ApplyMaxEnergyBonus(2);
    te.ApplyMaxEnergyBonus(2);
    EXPECT_EQ(te.bonusMaxEnergy, 2);
    EXPECT_EQ(te.currentEnergy, 7);
}

}  // namespace
}  // namespace rh
