/*
 * Checks the energy rules that Zombie Capture and Traffic Escape share, and where they differ.
 * Energy changes through play, through time away and through bought maximum bonuses, and each way
 * has its own rule about the maximum. Many tests set the profile fields directly and call one
 * method, while the saving tests go through a restart of the world. The two games keep their data
 * in different stores and count running out of energy at different moments.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/time/QX_DateTime.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// Runs the same table on both games. Without permission to exceed, the result is held between 0
// and the maximum of 5 plus the bonus, so even a gain of 1 at 7 brings the energy down to 5. With
// permission neither end is held: 0 - 1 stays -1.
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
        // The profile lives on through all the cases, so the counter is cleared to see the effect
        // of this one change.
        te.numberOfTimeOutOfEnergy = 0;
        te.ModifyCurrentEnergy(c.amount, c.canExceedMax);
        EXPECT_EQ(te.currentEnergy, c.result) << c.start << " " << c.amount;
        EXPECT_EQ(teEvents.events.back().currentEnergy, c.result);
        EXPECT_EQ(teEvents.events.back().maxEnergy, 5 + c.bonus);
        // Traffic Escape counts every change that leaves nothing.
        EXPECT_EQ(te.numberOfTimeOutOfEnergy, c.result == 0 ? 1 : 0);
    }
    // One event for each call, including the case where 5 stays 5. A listener can't take an event
    // as proof that the energy moved.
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
    // Far above the maximum, so the spending never runs out. It also needs true in the calls
    // below, as false would pull the energy down to 5 at the first spend.
    zc.currentEnergy = 1000;
    for (int spent = 1; spent <= 9; ++spent)
        zc.ModifyCurrentEnergy(-1, true);
    EXPECT_FALSE(zc.requireShowOfferZCPackage);
    zc.ModifyCurrentEnergy(-1, true);
    EXPECT_TRUE(zc.requireShowOfferZCPackage);
    EXPECT_EQ(zc.timeShowOfferZCPackage, 1);
    // Reaching the threshold of 10 exactly leaves no rest, and the next count begins at 0 against
    // 20.
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 0);
    // The profile raises this flag, and whoever shows the offer lowers it. Lowered here, it proves
    // that the next spend raises it anew.
    zc.requireShowOfferZCPackage = false;
    zc.ModifyCurrentEnergy(-25, true);  // 25 against 20: due, 5 carried over
    EXPECT_TRUE(zc.requireShowOfferZCPackage);
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 5);
    zc.ModifyCurrentEnergy(3, true);  // gains count for nothing
    EXPECT_EQ(zc.energySpendForShowOfferZCPackage, 5);

    // The number of offers and the carried 5 are saved, but the flag is not: an offer still
    // waiting at the end of a session is not waiting after the restart.
    world.Restart();
    EXPECT_EQ(world.zombieCapture->timeShowOfferZCPackage, 2);
    EXPECT_EQ(world.zombieCapture->energySpendForShowOfferZCPackage, 5);
    EXPECT_FALSE(world.zombieCapture->requireShowOfferZCPackage);
    EXPECT_EQ(PlayerStores::Progress().GetInt(ZombieCaptureProfile::TIME_SHOW_OFFER_ZC_PACKAGE), 2);
}

// Goes through four stages on one world: a fresh profile, a restart on the same day, a start on
// the next day, and a load of damaged values.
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
    // Given a fraction because it is saved as a whole number: 1234.9 comes back as 1234.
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

    // The keys are written out in full because players' saves depend on them, spelling included.
    // These Zombie Capture values are in the settings store and those of Traffic Escape in the
    // progress store, so looking in the wrong one would find nothing.
    const KeyValueStore& settings = PlayerStores::Settings();
    const KeyValueStore& progress = PlayerStores::Progress();
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_CURRENT_LEVEL"), 4);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_BONUS_D_N_A_PERCENTAGE"), 20);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_LAST_REPLENISHMENT_TIME"), 1234);
    EXPECT_EQ(settings.GetInt("ZOMBIE_CAPTURE_UNLOCKED_QUEUE_SLOT"), 62);
    EXPECT_EQ(progress.GetInt("TRAFFIC_ESCAPE_CURRENT_LEVEL"), 9);
    EXPECT_EQ(progress.GetInt("TRAFFIC_ESCAPE_BONUS_CHIP_PERCENTAGE"), 15);
    // Totals are the base of 100 plus the bonus: 100 + 20 here and 100 + 15 for Traffic Escape
    // below.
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
    // Bought bonuses are no daily counters and outlive the reset.
    EXPECT_EQ(world.zombieCapture->bonusDNAPercentage, 20);

    // A damaged milestone index or slot mask falls back with a log; a level of 0 becomes 1.
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_OUT_OF_ENERGY_MILESTONE_INDEX", 7);
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_UNLOCKED_QUEUE_SLOT", 300);
    PlayerStores::Settings().SetInt("ZOMBIE_CAPTURE_CURRENT_LEVEL", 0);
    // A daily reset in this load would set the milestone index to 0 and hide the fallback to 2
    // that is checked below.
    world.player->lastSessionEndTime = world.clock->LocalNow();  // no day change for this load
    LogCapture log;
    world.zombieCapture->Load();
    EXPECT_EQ(world.zombieCapture->outOfEnergyMilestoneIndex, 2);
    EXPECT_EQ(world.zombieCapture->unlockedQueueSlot, 62);
    EXPECT_EQ(world.zombieCapture->currentLevel, 1);
    // Two errors for three damaged values: the level is corrected without one.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
}

// The argument is the total bonus of the package, not an amount to add. Energy grows by the
// difference to the bonus already held: from 0 to 3 adds 3, 3 again adds 0, and 3 to 5 adds 2. A
// purchase that is reported twice therefore gives nothing extra.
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

// The interval is 1800 s divided by 1 + percent / 100, so 50 gives 1800 / 1.5 = 1200. At -100 the
// divisor would be 0 and below that negative; both fall back to 1800.
TEST(MinigameEnergyTest, RefillIntervalFollowsTheRechargeBonus) {
    const std::pair<double, int> cases[] = {{0, 1800}, {50, 1200}, {100, 900}, {25, 1440}, {-100, 1800}, {-250, 1800}};
    for (const auto& [percent, seconds] : cases)
        EXPECT_EQ(static_cast<int>(EnergyReplenishmentSeconds(percent)), seconds) << percent;
}

// Time away first pays off the saved countdown for one refill, and each further 1800 s gives
// another. In the first case 4000 - 100 = 3900 s hold two more, so 3 + 3 = 6 is held to 5, and the
// countdown is 0 because the energy is full.
TEST(MinigameEnergyTest, OfflineCatchUpAddsTheRefillsEarnedAndKeepsTheCountdownLeft) {
    struct Case {
        int energy;
        // Kept in 64 bits: the last case is away for 2^40 seconds, which a 32-bit int can't hold.
        int64_t away;
        double savedCountdown;
        int energyAfter;
        double countdownAfter;
    } cases[] = {
        {3, 4000, 100, 5, 0},     // two refills plus the one the saved countdown finished, held to 5
        {1, 1000, 1500, 1, 500},  // not enough for the saved countdown: it goes on from 500 s
        {1, 1800, 0, 3, 1800},    // nothing saved counts as a refill due at once
        {4, 100, 100, 5, 0},      // exactly the countdown left
        {2, 0, 300, 2, 300},      // no time away
        {2, -5000, 300, 2, 300},  // a clock set back: no time away, nothing taken
        {5, 99999, 100, 5, 100},  // full: untouched
        {0, 1LL << 40, 5, 5, 0},  // a very long time away
    };
    ProfileWorld world;
    world.Start();
    for (const Case& c : cases) {
        ZombieCaptureProfile& zc = *world.zombieCapture;
        zc.currentEnergy = c.energy;
        zc.lastReplenishmentTime = c.savedCountdown;
        zc.CatchUpOfflineSeconds(c.away, 1800);
        EXPECT_EQ(zc.currentEnergy, c.energyAfter) << c.energy << " " << c.away;
        EXPECT_EQ(zc.lastReplenishmentTime, c.countdownAfter) << c.energy << " " << c.away;
        TrafficEscapeProfile& te = *world.trafficEscape;
        te.currentEnergy = c.energy;
        te.lastReplenishmentTime = c.savedCountdown;
        te.CatchUpOfflineSeconds(c.away, 1800);
        EXPECT_EQ(te.currentEnergy, c.energyAfter) << c.energy << " " << c.away;
        EXPECT_EQ(te.lastReplenishmentTime, c.countdownAfter) << c.energy << " " << c.away;
    }
    // Traffic Escape at 0 with too little time away: nothing added, one more time out of energy.
    world.trafficEscape->currentEnergy = 0;
    world.trafficEscape->numberOfTimeOutOfEnergy = 0;
    world.trafficEscape->lastReplenishmentTime = 1000;
    world.trafficEscape->CatchUpOfflineSeconds(10, 1800);
    EXPECT_EQ(world.trafficEscape->currentEnergy, 0);
    EXPECT_EQ(world.trafficEscape->numberOfTimeOutOfEnergy, 1);
}

// The time away is taken from the last session end in the player profile. The first call finds
// none and must leave the saved countdown of 600 as it is, since the second call builds on it.
TEST(MinigameEnergyTest, OfflineCatchUpAtStartReadsTheLastSessionEnd) {
    ProfileWorld world;
    world.Start();
    ZombieCaptureProfile& zc = *world.zombieCapture;
    zc.currentEnergy = 1;
    zc.lastReplenishmentTime = 600;
    world.player->lastSessionEndTime.reset();
    zc.UpdateDataBasedOnOfflineTime();
    EXPECT_EQ(zc.currentEnergy, 1);  // no last session: nothing to catch up
    // 2460 s away: 600 finish the saved countdown, 1800 make a second refill, and 60 are left
    // over. That takes the energy from 1 to 3.
    world.player->lastSessionEndTime = QX_DateTime::Now().AddSeconds(-(600 + 1800 + 60));
    zc.UpdateDataBasedOnOfflineTime();
    EXPECT_EQ(zc.currentEnergy, 3);
    EXPECT_EQ(zc.lastReplenishmentTime, 1800);  // the countdown due 60 s ago starts a full interval
}

TEST(MinigameEnergyTest, TheExtraEnergyOfferComesAtTheOutOfEnergyMilestones) {
    ProfileWorld world;
    world.Start();
    ZombieCaptureProfile& zc = *world.zombieCapture;
    // Out of energy four times in one day: offered the first, the second and the fourth time.
    std::vector<bool> offered;
    for (int i = 0; i < 4; ++i) {
        zc.currentEnergy = 0;
        zc.TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();
        offered.push_back(zc.ShouldShowExtraEnergyOffer());
        // Reset is called just after an offer, as the code that shows it would do. The third time
        // brings no offer and no reset, so it still counts towards the fourth.
        if (offered.back()) zc.ResetCountdownToShowOfferExtraEnergy();
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, true, false, true}));
    // Traffic Escape counts as its energy reaches 0.
    TrafficEscapeProfile& te = *world.trafficEscape;
    offered.clear();
    for (int i = 0; i < 4; ++i) {
        te.currentEnergy = 1;
        // Spending the last energy is enough here, whereas Zombie Capture needs its own update
        // call to count.
        te.ModifyCurrentEnergy(-1, false);
        offered.push_back(te.ShouldShowExtraEnergyOffer());
        if (offered.back()) te.ResetCountdownToShowOfferExtraEnergy();
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, true, false, true}));
    zc.currentEnergy = 2;
    zc.TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();
    EXPECT_EQ(zc.numberOfTimeOutOfEnergy, 0);  // energy left is not running out
}

// Slots are bits of one number, and bit n stands for slot n. The default 62 is 00111110, which
// unlocks slots 1 to 5; slot 6 adds 64 and gives 126, or 01111110.
TEST(MinigameEnergyTest, QueueSlotBitsUnlockAndLog) {
    ProfileWorld world;
    world.Start();
    ZombieCaptureProfile& zc = *world.zombieCapture;
    EXPECT_FALSE(zc.IsQueueSlotUnlocked(0));
    EXPECT_TRUE(zc.IsQueueSlotUnlocked(3));
    EXPECT_FALSE(zc.IsQueueSlotUnlocked(6));
    LogCapture log;
    zc.UnlockQueueSlot(6);
    // There are eight bits, so 9 is outside the range: it is logged, and the mask printed below
    // shows that no bit changed for it.
    zc.UnlockQueueSlot(9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no waiting-line slot 9"));
    zc.DebugAlreadyUnlockSlot();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "01111110"));
    world.Restart();
    EXPECT_TRUE(world.zombieCapture->IsQueueSlotUnlocked(6));
}

}  // namespace
}  // namespace rh
