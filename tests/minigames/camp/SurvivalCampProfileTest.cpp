// Survival Camp's rules without a scene: gold scaling, the offline catch-up, the saved state and its text
// forms, and the table's checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampData.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// Drives the camp rules at two levels. Plain tests build table rows with Row, pass them through
// SurvivalCampData::FromRows or straight to a static rule, and compare the result with hand-worked
// numbers. Profile tests run inside a ProfileWorld whose hook stores the profile it builds in
// camp, so state written before a restart is read back through that member afterwards. Log checks
// need a LogCapture created before the call under test, because refused input shows up as an error
// message beside the fallback value.
RawSurvivalCamp Row(int island, int building, int level, ItemType type, int cost, const char* value, int seconds,
                    const char* capacity) {
    RawSurvivalCamp row;
    row.IslandId = island;
    row.StageUnlock = 1;
    row.BuildingId = building;
    row.BuildingLevel = level;
    row.UnlockCost = cost;
    row.ProductType = type;
    row.ProductValue = value;
    row.ProductionTime = seconds;
    row.Capacity = capacity;
    return row;
}

// The multiplier is a percentage: 10 * 4 * 150 / 100 gives 60. Dividing last matters for rounding,
// since 7 * 3 * 110 is 2310 and gives 23. The other product types return the value unchanged.
TEST(SurvivalCampRulesTest, OnlyGoldIsScaledByTheZombieGoldAndTheStageMultiplier) {
    struct Case {
        ItemType type;
        int value, baseGold, multiplier;
        int expected;
    } cases[] = {
        {ItemType::Gold, 10, 4, 150, 60},
        {ItemType::Gold, 7, 3, 110, 23},  // 2310 / 100, rounded down
        {ItemType::Diamond, 10, 4, 150, 10},
        {ItemType::TrainTicket, 3, 4, 150, 3},
    };
    for (const Case& c : cases) {
        // The row's own product value is "0", so a correct result shows that the amount comes from
        // the argument and the row supplies the type.
        RawSurvivalCamp row = Row(1, 1, 1, c.type, 10, "0", 60, "0");
        EXPECT_EQ(SurvivalCampController::CalculateProductionAmount(row, BigInteger(c.value), BigInteger(c.baseGold),
                                                                    BigInteger(c.multiplier)),
                  BigInteger(c.expected));
    }
}

// With 1000 s away and a 300 s cycle, 3 whole cycles leave 100 s over. If the running cycle had 50
// s left it ends too, so 4 * 20 = 80 is stored and the timer restarts at the full 300; the spare
// 50 s are not carried over. With 150 s left it goes on at 50. Reaching the capacity sets the
// timer to 0.
TEST(SurvivalCampRulesTest, CatchUpAddsWholeCyclesAndTheRunningOneAndCapsTheStore) {
    struct Case {
        const char* what;
        double offline;
        int cycle;
        int store, output, capacity;
        double savedLeft;
        int expectedStore;
        double expectedLeft;
    } cases[] = {
        {"3 cycles and the running one", 1000, 300, 0, 20, 1000, 50, 80, 300},
        {"3 cycles, the running one goes on", 1000, 300, 0, 20, 1000, 150, 60, 50},
        {"capped at the capacity", 1000, 300, 90, 20, 100, 50, 100, 0},
        {"a full store gains nothing", 5000, 300, 100, 20, 100, 0, 100, 0},
        {"less than one cycle", 30, 300, 10, 20, 1000, 100, 10, 70},
        {"the running cycle just ends", 30, 300, 10, 20, 1000, 30, 30, 300},
        {"a clock set back takes nothing", -5000, 300, 40, 20, 1000, 120, 40, 120},
    };
    for (const Case& c : cases) {
        SavedBuildingData saved;
        saved.CurrentResourceAmount = BigInteger(c.store);
        // Despite its name, this field holds the seconds left in the running cycle, not a point in
        // time.
        saved.LastReplenishmentTime = c.savedLeft;
        SurvivalCampProfile::CatchUpBuilding(saved, c.cycle, BigInteger(c.output), BigInteger(c.capacity), c.offline);
        EXPECT_EQ(saved.CurrentResourceAmount, BigInteger(c.expectedStore)) << c.what;
        EXPECT_DOUBLE_EQ(saved.LastReplenishmentTime, c.expectedLeft) << c.what;
    }
}

TEST(SurvivalCampRulesTest, CatchUpOverTheTableSkipsUnbuiltBuildingsAndHoldsLevelsToTheTable) {
    std::vector<RawSurvivalCamp> rows = {
        Row(1, 1, 1, ItemType::Diamond, 100, "2", 300, "50"),
        Row(1, 1, 2, ItemType::Diamond, 200, "5", 100, "90"),
        Row(1, 2, 1, ItemType::Diamond, 100, "9", 300, "50"),
    };
    auto data = SurvivalCampData::FromRows(rows, R"({"islands":[{"id":1,"unlockStage":1}]})", "test");
    SurvivalCampProfile profile;
    SavedBuildingData built;  // saved at a level the table no longer has: the top level serves
    // 100 is exactly the level 1 cost, and it counts as built even though level 2, which ends up
    // serving, costs 200.
    built.FilledZombieCount = 100;
    built.BuildingLevel = 7;
    built.LastReplenishmentTime = 20;
    SavedBuildingData unbuilt;
    // One zombie short of the cost. With 1 s left on its timer, the building would gain output at
    // once if it were taken for a built one.
    unbuilt.FilledZombieCount = 99;
    unbuilt.LastReplenishmentTime = 1;
    profile.islandData[1][1] = built;
    profile.islandData[1][2] = unbuilt;
    profile.islandData[9][1] = built;  // an island the table does not know is left as it is

    LogCapture log;
    profile.UpdateDataBasedOnOfflineTime(250, *data);
    EXPECT_EQ(profile.islandData[1][1].BuildingLevel, 2);
    // This also proves which row was used: level 2 gives 3 * 5 = 15, while level 1, with its 300 s
    // cycle, would have given a single output of 2.
    EXPECT_EQ(profile.islandData[1][1].CurrentResourceAmount, BigInteger(15));  // 2 cycles of 100 s + the running one
    EXPECT_DOUBLE_EQ(profile.islandData[1][1].LastReplenishmentTime, 100);
    EXPECT_EQ(profile.islandData[1][2], unbuilt);
    EXPECT_EQ(profile.islandData[9][1], built);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "level 7 of 2"));

    // The clock moved backward since the last session: nothing is produced and nothing taken.
    const SurvivalCampProfile::IslandMap before = profile.islandData;
    // The first call has already lowered the level to 2, so the whole map can be compared for
    // equality here.
    profile.UpdateDataBasedOnOfflineTime(-3600, *data);
    EXPECT_EQ(profile.islandData, before);
}

// Levels must run from 1 without a gap, and a cycle needs a time above 0, since catch-up counts
// how many cycles fit into the time away.
TEST(SurvivalCampRulesTest, TheTableLeavesOutRowsThatWouldBreakProduction) {
    std::vector<RawSurvivalCamp> rows = {
        Row(1, 1, 1, ItemType::Gold, 100, "10", 60, "100"),
        Row(1, 1, 3, ItemType::Gold, 300, "30", 60, "300"),  // level 2 is missing
        Row(1, 2, 1, ItemType::Gold, 100, "10", 0, "100"),   // no cycle time
        Row(2, 3, 1, ItemType::Diamond, 50, "1", 120, "5"),  // island not in the table file
    };
    LogCapture log;
    auto data = SurvivalCampData::FromRows(rows, R"({"maxAdsPerDay":4,"islands":[{"id":1,"unlockStage":2}]})", "t");
    EXPECT_EQ(data->maxAdsPerDay, 4);
    // The JSON text does not name this setting, so this is the default.
    EXPECT_EQ(data->watchAdsBonusZombieCount, 350);
    ASSERT_NE(data->GetIslandDataById(1), nullptr);
    // The JSON stage 2 wins over the 1 that Row writes into StageUnlock.
    EXPECT_EQ(data->GetIslandDataById(1)->unlockStage, 2);
    EXPECT_EQ(data->GetIslandDataById(1)->GetMaxLevel(1), 1);
    // A maximum level of 0 means the building has no usable row left.
    EXPECT_EQ(data->GetIslandDataById(1)->GetMaxLevel(2), 0);
    ASSERT_NE(data->GetIslandDataById(2), nullptr);
    EXPECT_EQ(data->GetIslandDataById(2)->unlockStage, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cycle time of 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not follow level 1"));

    // A failed lookup returns null and logs one of two messages: one for a level missing from a
    // known building, one for an unknown building.
    EXPECT_EQ(data->GetBuildingLevelData(1, 1, 2), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "<color=red>Could not find building level data with level 2</color>"));
    EXPECT_EQ(data->GetBuildingLevelData(1, 8, 1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "<color=red>Could not find building level data with ID 8</color>"));
}

TEST(SurvivalCampRulesTest, TimeSpanTextReadsBackWhatItWritesAndRefusesOtherText) {
    struct Case {
        // Days appear once the span reaches 24 hours, and a fraction is written with seven digits:
        // 90061.5 is 86400 + 3600 + 60 + 1.5, hence "1.01:01:01.5000000".
        double seconds;
        const char* text;
    } written[] = {{0, "00:00:00"}, {250, "00:04:10"}, {3723, "01:02:03"}, {90061.5, "1.01:01:01.5000000"}};
    for (const Case& c : written) {
        EXPECT_EQ(SurvivalCampProfile::FormatTimeSpan(c.seconds), c.text);
        // Asserted rather than expected, because the next line dereferences the optional.
        ASSERT_TRUE(SurvivalCampProfile::ParseTimeSpan(c.text).has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*SurvivalCampProfile::ParseTimeSpan(c.text), c.seconds);
    }
    // Reading is looser than writing: a fraction may have fewer than seven digits.
    EXPECT_DOUBLE_EQ(*SurvivalCampProfile::ParseTimeSpan("2.00:00:00.25"), 172800.25);
    // Hours stop at 23, minutes and seconds at 59, and trailing characters spoil the whole text.
    for (const char* bad : {"", "abc", "4:10", "24:00:00", "00:60:00", "00:00:60", "00:04:10x", "1.:00:00:00"})
        EXPECT_FALSE(SurvivalCampProfile::ParseTimeSpan(bad).has_value()) << bad;
}

TEST(SurvivalCampRulesTest, IslandDataJsonKeepsHugeStoresAndMemberOrderAndRepairsDamagedFields) {
    SurvivalCampProfile::IslandMap islands;
    SavedBuildingData big;
    // Thirty digits exceed a 64-bit integer and the precision of a double, so the amount must stay
    // a BigInteger through both writing and reading, although the JSON holds it as a bare number.
    big.CurrentResourceAmount = *BigInteger::TryParse("123456789012345678901234567890");
    big.BuildingLevel = 2;
    big.FilledZombieCount = 250;
    big.LastReplenishmentTime = 250;
    islands[1][2] = big;
    // Inserted after building 2 but expected first in the text, so the output follows the ids and
    // not the order of insertion.
    islands[1][1] = SavedBuildingData{};
    const std::string text = SurvivalCampProfile::IslandDataToJson(islands);
    EXPECT_EQ(text,
              R"({"1":{"1":{"CurrentResourceAmount":0,"BuildingLevel":1,"FilledZombieCount":0,)"
              R"("LastReplenishmentTime":"00:00:00"},"2":{"CurrentResourceAmount":123456789012345678901234567890,)"
              R"("BuildingLevel":2,"FilledZombieCount":250,"LastReplenishmentTime":"00:04:10"}}})");
    EXPECT_EQ(SurvivalCampProfile::IslandDataFromJson(text), islands);

    LogCapture log;
    // Repair works field by field. Building 1 has four bad values and ends up as a default record;
    // building 2 loses just its fractional amount. Keys that are not numbers ("b", "x") and an
    // island that is not an object ("4") are dropped whole.
    const auto repaired = SurvivalCampProfile::IslandDataFromJson(
        R"({"3":{"1":{"CurrentResourceAmount":-5,"BuildingLevel":0,"FilledZombieCount":"x",)"
        R"("LastReplenishmentTime":"soon"},"2":{"CurrentResourceAmount":12.5,"BuildingLevel":3,)"
        R"("FilledZombieCount":40,"LastReplenishmentTime":"00:01:00"},"b":{}},"x":{"1":{}},"4":[]})");
    ASSERT_EQ(repaired.size(), 1u);
    ASSERT_EQ(repaired.at(3).size(), 2u);
    EXPECT_EQ(repaired.at(3).at(1), SavedBuildingData{});
    SavedBuildingData second;
    second.BuildingLevel = 3;
    second.FilledZombieCount = 40;
    second.LastReplenishmentTime = 60;
    EXPECT_EQ(repaired.at(3).at(2), second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"CurrentResourceAmount\" is unreadable"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved island \"x\" is unreadable"));

    for (const char* broken : {"", "not json", "[1,2]", "{\"1\":"})
        EXPECT_TRUE(SurvivalCampProfile::IslandDataFromJson(broken).empty()) << broken;
}

// Tests using this fixture must reach the profile through camp after a restart, not through a
// pointer kept from before.
class SurvivalCampProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, so that the camp profile is there when the world comes up.
        world.makeExtraProfiles = [this]() -> std::vector<std::shared_ptr<IProfile>> {
            camp = std::make_shared<SurvivalCampProfile>();
            return {camp};
        };
        world.Start();
    }
    ProfileWorld world;
    std::shared_ptr<SurvivalCampProfile> camp;
};

TEST_F(SurvivalCampProfileTest, SavedStateRoundTripsUnderItsKeysAndBadValuesFallBack) {
    camp->zombieKilled = *BigInteger::TryParse("98765432109876543210");
    camp->adsWatchedTimesBonusZombie = 3;
    camp->islandData[1][1].FilledZombieCount = 100;
    camp->islandData[1][1].LastReplenishmentTime = 250;
    // A copy, taken before the restart can replace the profile that camp points to.
    const auto saved = camp->islandData;
    world.Restart();
    EXPECT_EQ(camp->zombieKilled.ToString(), "98765432109876543210");
    EXPECT_EQ(camp->adsWatchedTimesBonusZombie, 3);
    EXPECT_EQ(camp->islandData, saved);
    // The literal keys pin the storage format: renaming one would leave existing saves unread.
    KeyValueStore& progress = PlayerStores::Progress();
    EXPECT_EQ(progress.GetString("SURVIVAL_CAMP_ZOMBIE_KILLED"), "98765432109876543210");
    EXPECT_EQ(progress.GetInt("SURVIVAL_CAMP_ADS_WATCHED_TIMES_BONUS_ZOMBIE"), 3);
    EXPECT_NE(progress.GetString("SURVIVAL_CAMP_ISLAND_DATA").find("\"LastReplenishmentTime\":\"00:04:10\""),
              std::string::npos);

    progress.SetString("SURVIVAL_CAMP_ZOMBIE_KILLED", "-40");
    progress.SetInt("SURVIVAL_CAMP_ADS_WATCHED_TIMES_BONUS_ZOMBIE", -2);
    progress.SetString("SURVIVAL_CAMP_ISLAND_DATA", "{broken");
    LogCapture log;
    // The profile still holds the good values from above, so loading has to overwrite them with
    // the fallbacks and not merely skip bad input.
    camp->Load();
    EXPECT_EQ(camp->zombieKilled, BigInteger(0));
    EXPECT_EQ(camp->adsWatchedTimesBonusZombie, 0);
    EXPECT_TRUE(camp->islandData.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "zombie count below 0"));
}

TEST_F(SurvivalCampProfileTest, TheAdvertisementCountResetsOnlyOnALaterCalendarDay) {
    camp->adsWatchedTimesBonusZombie = 4;
    world.Quit();
    world.clock->Advance(3 * 3600.0);  // 13:00 the same day
    world.Start();
    EXPECT_EQ(camp->adsWatchedTimesBonusZombie, 4);
    world.Quit();
    // Just 15 hours have passed since the count was set, so the reset depends on the date changing
    // and not on a full 24 hours.
    world.clock->Advance(12 * 3600.0);  // 01:00 the next day
    world.Start();
    EXPECT_EQ(camp->adsWatchedTimesBonusZombie, 0);
}

TEST_F(SurvivalCampProfileTest, SpendingAndEarningZombiesRaisesTheNewCountAndNeverGoesBelowZero) {
    EventRecorder<SurvivalCampZombieChangeEvent> events;
    camp->ModifyCurrentZombieKillCount(BigInteger(5));
    camp->ModifyCurrentZombieKillCount(BigInteger(-3));
    // 2 - 9 would be -7; the count stops at 0, and the event still fires with the clamped value.
    camp->ModifyCurrentZombieKillCount(BigInteger(-9));
    ASSERT_EQ(events.Count(), 3u);
    EXPECT_EQ(events.events[0].curZombieKilledCount, BigInteger(5));
    EXPECT_EQ(events.events[1].curZombieKilledCount, BigInteger(2));
    EXPECT_EQ(events.events[2].curZombieKilledCount, BigInteger(0));

    LogCapture log;
    // An unknown island is refused before the map is touched, so no empty entry for 7 is left
    // behind to be saved.
    camp->SetSavedBuildingData(7, 1, SavedBuildingData{});
    EXPECT_TRUE(camp->islandData.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "<color=red>Island ID 7 doesn't exist!</color>"));
}

}  // namespace
}  // namespace rh
