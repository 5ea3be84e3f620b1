/*
 * Sends upgrade counters through a save and a restart of the game world, then checks the daily
 * reset of ad purchases and, on its own, the experience needed per player level. The first test
 * writes the public maps, restarts the world and reads both the stored keys and the reloaded
 * profile. The level test needs no world.
 */
#include "progression/UpgradeProfile.h"

#include <gtest/gtest.h>

#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

TEST(UpgradeProfileTest, CountsAndBonusesAreSavedPerTypeNumberAndAdBuysResetOnANewDay) {
    ProfileWorld world;
    world.Start();
    UpgradeProfile& up = *world.upgrade;
    EXPECT_EQ(up.levelWagonBuy, 1);
    EXPECT_EQ(up.upgradeBonuses.at(UpgradeType::BuyWagon), 1);
    EXPECT_EQ(up.upgradeBonuses.at(UpgradeType::MergeWagon), 1);
    EXPECT_EQ(up.upgradeBonuses.at(UpgradeType::AttackBonus), 0);
    EXPECT_EQ(up.upgradeBonusMilestones.at(UpgradeType::GoldBonus), -1);

    up.levelWagonBuy = 4;
    up.upgradeCount[UpgradeType::GoldBonus] = 17;
    up.adsCountPerDay[UpgradeType::AttackBonus] = 2;
    up.upgradeBonuses[UpgradeType::AttackBonus] = 12;
    up.upgradeBonusMilestones[UpgradeType::BuyWagon] = 1;
    world.Restart();
    const KeyValueStore& settings = PlayerStores::Settings();
    EXPECT_EQ(settings.GetInt("level_wagon_buy_"), 4);
    EXPECT_EQ(settings.GetInt("upgrade_count_3"), 17);
    EXPECT_EQ(settings.GetInt("ads_2"), 2);
    EXPECT_EQ(settings.GetInt("upgrade_bonus_2"), 12);
    EXPECT_EQ(settings.GetInt("upgrade_bonus_milestone_0"), 1);
    // The fallback of -5 would come back if the key were absent, so 0 proves a stored value.
    EXPECT_EQ(settings.GetInt("upgrade_bonus_127", -5), 0);
    EXPECT_EQ(world.upgrade->GetLevelWagonBuy(), 4);
    EXPECT_EQ(world.upgrade->adsCountPerDay.at(UpgradeType::AttackBonus), 2);

    // Resumed on the next day (the last session ended with the save at pause).
    world.gm->SaveProfileData();
    world.clock->Advance(86400);
    world.player->ProcessApplicationPause(false);
    // Pausing must leave the count at 2; the reset to 0 belongs to the resume on the later day.
    world.upgrade->ProcessApplicationPause(true);
    EXPECT_EQ(world.upgrade->adsCountPerDay.at(UpgradeType::AttackBonus), 2);
    world.upgrade->ProcessApplicationPause(false);
    EXPECT_EQ(world.upgrade->adsCountPerDay.at(UpgradeType::AttackBonus), 0);
    EXPECT_EQ(world.upgrade->upgradeCount.at(UpgradeType::GoldBonus), 17);
}

TEST(PlayerLevelDataTest, RequirementsComeFromTheTableAndGrowBy50PastIt) {
    PlayerLevelData data;
    // Level 3 ends the table at 45, so level 4 needs 45 + 50 = 95 and level 6 needs 45 + 3 * 50 =
    // 195.
    data.playerLevels = {{0, 0}, {1, 10}, {2, 25}, {3, 45}};
    struct Case {
        int level, exp;
    } cases[] = {{-1, 0}, {0, 0}, {1, 10}, {3, 45}, {4, 95}, {6, 195}};
    for (const auto& c : cases)
        EXPECT_EQ(data.GetLevelExpRequire(c.level), c.exp) << c.level;

    PlayerLevelData empty;
    // The two lookups in the empty table log one error between them.
    LogCapture log;
    EXPECT_EQ(empty.GetLevelExpRequire(1), 100);
    EXPECT_EQ(empty.GetLevelExpRequire(2), 150);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
}

}  // namespace
}  // namespace rh
