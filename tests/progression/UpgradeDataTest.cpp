// The upgrade table's price, bonus and milestone rules, and the upgrade rules of the manager on saved profiles.
#include "progression/UpgradeData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "progression/UpgradeManager.h"
#include "shell/ProfileWorld.h"
#include "shell/WagonData.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

RawUpgradeCost Cost(UpgradeType type, float base, int count, float increase) {
    return {type, base, count, increase};
}
// The count is the number of gold buys after which the row is offered. The wagon level matters
// only to BuyWagon rows, so the others leave it at 0.
RawUpgradeBonus Bonus(UpgradeType type, float base, int count, float bonus, float wagonLevel = 0) {
    return {type, base, count, bonus, wagonLevel};
}

TEST(UpgradeDataTest, PricesStepUpByTheWholePercentOfTheRowThatCoversTheBuy) {
    const auto data = UpgradeData::FromRows(
        {Cost(UpgradeType::AttackBonus, 100, 100000, 1.15f), Cost(UpgradeType::GoldBonus, 100, 100000, 1.05f),
         Cost(UpgradeType::BuyWagon, 100, 10, 1.2f), Cost(UpgradeType::BuyWagon, 0, 20, 1.1f)},
        {});
    // Prices the next buy after the given number of buys, starting from nothing: a starting count
    // of 0 makes the table begin at its base cost and ignore the price passed in.
    auto price = [&](UpgradeType type, int buys) {
        return data->CalculateUpgradeCost(type, buys + 1, 0, BigInteger(0)).ToString();
    };
    // The first price is already one step above the base; 132.25 truncates; 1.05 is 104 percent in floats.
    EXPECT_EQ(price(UpgradeType::AttackBonus, 0), "115");
    // Each step is whole-number arithmetic on the truncated price before it: 100 x 115 / 100 =
    // 115, then 115 x 115 / 100 = 132.
    EXPECT_EQ(price(UpgradeType::AttackBonus, 1), "132");
    EXPECT_EQ(price(UpgradeType::GoldBonus, 0), "104");
    // 104 x 104 / 100 = 108.16, cut to 108. Rounding the factor to 105 percent would give 105 and
    // 110 instead.
    EXPECT_EQ(price(UpgradeType::GoldBonus, 1), "108");

    // Buys 0 to 10 use the first row, 11 on the second, and the last row holds for ever after.
    int64_t expected = 100;
    // Runs well past the second row's count of 20 to show that its factor stays in force. That
    // row's base cost of 0 does not restart the price, which carries on from the row before.
    for (int buy = 0; buy <= 40; ++buy) {
        expected = expected * (buy <= 10 ? 120 : 110) / 100;
        ASSERT_EQ(price(UpgradeType::BuyWagon, buy), std::to_string(expected)) << buy;
        // One step from the cached price gives the same as pricing from zero.
        const BigInteger before = data->CalculateUpgradeCost(UpgradeType::BuyWagon, buy, 0, BigInteger(0));
        // Stepping from a cached price needs a count above 0; at buy 0 the base cost is still the
        // starting point.
        if (buy > 0) {
            ASSERT_EQ(data->CalculateUpgradeCost(UpgradeType::BuyWagon, buy + 1, buy, before).ToString(),
                      std::to_string(expected));
        }
    }
    // A type without rows keeps the price it is given.
    EXPECT_EQ(price(UpgradeType::MergeWagon, 5), "0");
    EXPECT_EQ(data->CalculateUpgradeCost(UpgradeType::None, 9, 0, BigInteger(77)).ToString(), "77");
}

TEST(UpgradeDataTest, BonusStepsAreValuesForWagonsAndAddedPercentsForAttackAndGold) {
    const auto data = UpgradeData::FromRows(
        {}, {Bonus(UpgradeType::AttackBonus, 2, 5, 3), Bonus(UpgradeType::AttackBonus, 0, 10, 4.9f),
             Bonus(UpgradeType::MergeWagon, 1, 60, 2), Bonus(UpgradeType::BuyWagon, 1, 15, 1, 2)});
    // A milestone of -1 means none taken and selects the base bonus of the first row; 0 and up
    // select a row's own bonus. Attack adds the step to the current bonus, 10 + 3 = 13, while the
    // wagon types replace it, so a current 5 becomes 2. A type without rows gives 0, not the
    // current bonus.
    struct Case {
        UpgradeType type;
        int current, milestone, expected;
    } cases[] = {
        {UpgradeType::AttackBonus, 10, -1, 12},  // the base step before any level-up
        {UpgradeType::AttackBonus, 10, 0, 13},  {UpgradeType::AttackBonus, 10, 1, 14},  // 4.9 truncated
        {UpgradeType::AttackBonus, 10, 7, 14},  // past the last milestone: the last
        {UpgradeType::MergeWagon, 5, -1, 1},    // a value, whatever the current bonus
        {UpgradeType::MergeWagon, 5, 0, 2},     {UpgradeType::BuyWagon, 3, 0, 1},
        {UpgradeType::GoldBonus, 10, 0, 0},  // no rows
        {UpgradeType::None, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data->CalculateUpgradeBonus(c.type, c.current, c.milestone), c.expected)
            << EnumName(c.type) << " " << c.milestone;
}

TEST(UpgradeDataTest, MilestonesAreOfferedOneAtATimeInOrderAfterTheirGoldBuys) {
    const auto data =
        UpgradeData::FromRows({}, {Bonus(UpgradeType::GoldBonus, 5, 5, 6), Bonus(UpgradeType::GoldBonus, 5, 10, 8)});
    // taken is the index of the last milestone already claimed, so at most the row right after it
    // can be offered, once its count of gold buys is reached. With 12 buys and none taken, that is
    // still row 0 even though row 1 also qualifies.
    struct Case {
        int buys, taken, offered;  // offered: the row index, -1 for none
    } cases[] = {
        {0, -1, -1}, {4, -1, -1}, {5, -1, 0},  {9, -1, 0}, {12, -1, 0},  // the first first, however many buys
        {5, 0, -1},  {9, 0, -1},  {10, 0, 1},  {30, 0, 1},               // the second at 10, or at once past it
        {10, 1, -1}, {99, 1, -1}, {99, 5, -1},                           // nothing after the last
        {7, -9, 0},                                                      // a broken saved milestone: none taken
    };
    const auto& rows = data->UpgradeBonuses.at(UpgradeType::GoldBonus);
    for (const Case& c : cases) {
        const RawUpgradeBonus* row = data->FindLevelUpBonus(UpgradeType::GoldBonus, c.buys, c.taken);
        // Subtracting the start of the rows turns the pointer into an index. This works because
        // the returned row lies inside the table's own vector, which data keeps alive.
        EXPECT_EQ(row ? static_cast<int>(row - rows.data()) : -1, c.offered) << c.buys << " buys, " << c.taken;
    }
    EXPECT_EQ(data->FindLevelUpBonus(UpgradeType::AttackBonus, 50, -1), nullptr);
    EXPECT_EQ(data->GetBonusMilestone(UpgradeType::GoldBonus, -1), nullptr);
    // An index past the end gives the last row, but -1 gives none.
    EXPECT_EQ(data->GetBonusMilestone(UpgradeType::GoldBonus, 4), &rows[1]);
}

TEST(UpgradeDataTest, RowsAreUsedInCountOrderAndVariantsFallBackToThePlainBonusSheet) {
    LogCapture log;
    // The rows are given in the wrong order on purpose. Sorted, the first price is 60 x 1.2 = 72;
    // used as given, it would be 50 x 1.1 = 55. The last argument is the name that the warning
    // starts with.
    const auto data = UpgradeData::FromRows(
        {Cost(UpgradeType::MergeWagon, 50, 20, 1.1f), Cost(UpgradeType::MergeWagon, 60, 10, 1.2f)}, {}, "sheet");
    // The row of count 10 comes first, so its BaseCost is the base and its factor covers buys 0 to 10.
    EXPECT_EQ(data->CalculateUpgradeCost(UpgradeType::MergeWagon, 1, 0, BigInteger(0)).ToString(), "72");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sheet: the MergeWagon rows are not in ascending UpgradeCount"));

    test::TempFolder folder;
    const auto dir = folder.Path();
    test::WriteText(dir / "RawUpgradeCostData.csv",
                    "UpgradeType,BaseCost,UpgradeCount,IncreaseParam\n"
                    "GoldBonus,100,100000,1.1\n");
    test::WriteText(dir / "RawUpgradeBonusData.csv",
                    "UpgradeType,BaseBonus,UpgradeCount,Bonus,WagonLevel\n"
                    "GoldBonus,5,30,6,0\n");
    // Variant 1 has a cost sheet but no bonus sheet of its own, so its bonuses must come from the
    // plain one.
    test::WriteText(dir / "RawUpgradeCostData.1.csv",
                    "UpgradeType,BaseCost,UpgradeCount,IncreaseParam\n"
                    "GoldBonus,1000,100000,1.5\n");
    const auto variants = UpgradeData::LoadVariants(dir.string());
    // Asserted because the checks below index both variants.
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0]->CalculateUpgradeCost(UpgradeType::GoldBonus, 1, 0, BigInteger(0)).ToString(), "110");
    EXPECT_EQ(variants[1]->CalculateUpgradeCost(UpgradeType::GoldBonus, 1, 0, BigInteger(0)).ToString(), "1500");
    // The 5 is the plain sheet's base bonus, while the price of 1500 came from the variant's own
    // sheet: the fallback works sheet by sheet.
    EXPECT_EQ(variants[1]->CalculateUpgradeBonus(UpgradeType::GoldBonus, 0, -1), 5);
}

// The manager on saved profiles, with no battle: prices, spending, ad buys and milestones.
class UpgradeManagerTest : public ::testing::Test {
protected:
    // Tables and config are put in place before the world starts, and the manager is set up last,
    // on profiles that are already loaded.
    void SetUp() override {
        auto wagons = std::make_shared<WagonData>();
        // Only levels 1 to 4 exist, although the bonus rows below name wagon level 5 as well. The
        // level-up test relies on this gap to reach the top of the table.
        for (int level = 1; level <= 4; ++level) {
            RawWagon row;
            row.Level = level;
            wagons->rawData.rawWagons.push_back(row);
        }
        world.extraDatas = {
            UpgradeData::FromRows(
                {Cost(UpgradeType::AttackBonus, 100, 100000, 1.15f), Cost(UpgradeType::BuyWagon, 100, 100000, 1.1f)},
                {Bonus(UpgradeType::AttackBonus, 2, 3, 3), Bonus(UpgradeType::MergeWagon, 1, 2, 3),
                 Bonus(UpgradeType::BuyWagon, 1, 1, 1, 2), Bonus(UpgradeType::BuyWagon, 1, 1, 1, 3),
                 Bonus(UpgradeType::BuyWagon, 1, 1, 1, 4), Bonus(UpgradeType::BuyWagon, 1, 1, 1, 5)}),
            wagons};
        // Ad buys are on from stage 3, with three a day for each upgrade type.
        world.config->showBuyUpgradeAdsBtn = true;
        world.config->stageShowBuyUpgradeAdsBtn = 3;
        world.config->adsUpgradePerDay = 3;
        world.Start();
        manager.Init();
    }

    ProfileWorld world;
    // Held by value and built before the world starts, so it is of use only after Init. It is
    // declared after the world and therefore destroyed before it.
    UpgradeManager manager;
};

TEST_F(UpgradeManagerTest, AGoldBuySpendsThePriceOnceAndAnAdBuyAddsTheSameStepForFree) {
    EventRecorder<AttackBonusUpdateEvent> attackEvents;
    world.player->currentGold = BigInteger(1000);
    std::string message;
    // CanUpgrade does more than ask: for a gold buy it also takes the price, 1000 - 115 = 885.
    // ApplyUpgrade then adds the bonus and the count without charging, so each successful gold
    // check must be followed by exactly one apply.
    ASSERT_TRUE(manager.CanUpgrade(UpgradeType::AttackBonus, message, false));
    EXPECT_EQ(message, "");
    EXPECT_EQ(world.player->currentGold.ToString(), "885");
    manager.ApplyUpgrade(UpgradeType::AttackBonus, false);
    EXPECT_EQ(manager.GetUpgradeCost(UpgradeType::AttackBonus).ToString(), "132");
    EXPECT_EQ(manager.GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 2);
    EXPECT_EQ(world.upgrade->GetUpgradeCount(UpgradeType::AttackBonus), 1);

    ASSERT_TRUE(manager.CanUpgrade(UpgradeType::AttackBonus, message, true));
    manager.ApplyUpgrade(UpgradeType::AttackBonus, true);
    EXPECT_EQ(world.player->currentGold.ToString(), "885");
    // The price follows gold buys alone. An ad buy raises the bonus from 2 to 4 and its own count,
    // but leaves the upgrade count at 1 and the price at 132.
    EXPECT_EQ(manager.GetUpgradeCost(UpgradeType::AttackBonus).ToString(), "132");
    EXPECT_EQ(manager.GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 4);
    EXPECT_EQ(manager.GetAdsCount(UpgradeType::AttackBonus), 1);
    EXPECT_EQ(world.upgrade->GetUpgradeCount(UpgradeType::AttackBonus), 1);
    EXPECT_EQ(attackEvents.Count(), 2u);

    // Short of gold: refused with the reason, nothing spent. A restart prices the next buy from the saved count.
    world.player->currentGold = BigInteger(131);
    // 131 is one short of the price of 132.
    EXPECT_FALSE(manager.CanUpgrade(UpgradeType::AttackBonus, message, false));
    EXPECT_EQ(message, "Tooltip_NotEnoughGold");
    EXPECT_EQ(world.player->currentGold.ToString(), "131");
    world.Restart();
    // The manager outlives the restart, so it has to be set up again on the reloaded profiles.
    manager.Init();
    EXPECT_EQ(manager.GetUpgradeCost(UpgradeType::AttackBonus).ToString(), "132");
    EXPECT_EQ(manager.GetUpgradeCost(UpgradeType::None).ToString(), "0");
}

TEST_F(UpgradeManagerTest, AWagonBatchNeedsRoomForAllOfItBeforeAnyGoldIsSpent) {
    world.player->currentGold = BigInteger(100000);
    world.player->maxWagonCount = 5;
    world.player->wagons = {1, 1, 1};
    // The BuyWagon bonus is the number of wagons in one buy. Three owned out of five leaves room
    // for two, so a batch of three is refused as a whole, whether paid in gold or by ad.
    world.upgrade->upgradeBonuses[UpgradeType::BuyWagon] = 3;
    std::string message;
    for (bool byAds : {false, true}) {
        EXPECT_FALSE(manager.CanUpgrade(UpgradeType::BuyWagon, message, byAds));
        EXPECT_EQ(message, "Tooltip_MaxWagon");
    }
    EXPECT_EQ(world.player->currentGold.ToString(), "100000");
    world.upgrade->upgradeBonuses[UpgradeType::BuyWagon] = 2;
    EXPECT_TRUE(manager.CanUpgrade(UpgradeType::BuyWagon, message, false));
    // The batch costs one price, 100 x 1.1 = 110, however many wagons it holds; two wagons fill
    // the last two places exactly.
    EXPECT_EQ(world.player->currentGold.ToString(), "99890");
    // Without a train nothing can be merged.
    EXPECT_FALSE(manager.CanUpgrade(UpgradeType::MergeWagon, message, true));
    EXPECT_EQ(message, "Tooltip_NoWagonToMerge");
}

TEST_F(UpgradeManagerTest, AdBuysNeedTheSwitchTheStageAndADailyBuyLeft) {
    world.player->currentGameStage = 2;
    EXPECT_FALSE(manager.CanUpgradeBuyAds(UpgradeType::GoldBonus));
    // The stage limit is inclusive: stage 3 itself is enough.
    world.player->currentGameStage = 3;
    EXPECT_TRUE(manager.CanUpgradeBuyAds(UpgradeType::GoldBonus));
    // GoldBonus has no rows in this table, so these buys have no step to add, yet each one still
    // uses up a daily ad buy.
    for (int i = 0; i < 3; ++i)
        manager.ApplyUpgrade(UpgradeType::GoldBonus, true);
    EXPECT_FALSE(manager.CanUpgradeBuyAds(UpgradeType::GoldBonus));
    EXPECT_TRUE(manager.CanUpgradeBuyAds(UpgradeType::AttackBonus));  // counted per type
    // The switch is changed after Init and takes effect at once. AttackBonus still has ad buys
    // left, so only the switch can refuse it.
    world.config->showBuyUpgradeAdsBtn = false;
    EXPECT_FALSE(manager.CanUpgradeBuyAds(UpgradeType::AttackBonus));
}

TEST_F(UpgradeManagerTest, LevelUpsSetTheMergeBonusAndRaiseTheWagonLevelNoFurtherThanTheTable) {
    EventRecorder<OnLevelWagonBuyChange> levelEvents;
    // The first level-up moves the milestone from -1 to 0, and the row's 3 replaces the old merge
    // bonus.
    manager.LevelUpUpgrade(UpgradeType::MergeWagon, false);
    EXPECT_EQ(manager.GetCurrentUpgradeBonus(UpgradeType::MergeWagon), 3);
    EXPECT_EQ(world.upgrade->GetBonusMilestone(UpgradeType::MergeWagon), 0);

    // Each wagon level-up is one level, whatever the row offers; the table's top is level 4.
    LogCapture log;
    // The last of these would pass the top of the table: the level stays at 4 and a warning is
    // logged, but the milestone still advances to index 3 and the event is still raised.
    for (int i = 0; i < 4; ++i)
        manager.LevelUpUpgrade(UpgradeType::BuyWagon, true);
    EXPECT_EQ(world.upgrade->GetLevelWagonBuy(), 4);
    EXPECT_EQ(world.upgrade->GetBonusMilestone(UpgradeType::BuyWagon), 3);
    // This stays at 1 because each BuyWagon row sets the batch size to 1; the bonus is not added
    // up over the four level-ups.
    EXPECT_EQ(manager.GetCurrentUpgradeBonus(UpgradeType::BuyWagon), 1);
    ASSERT_EQ(levelEvents.Count(), 4u);
    EXPECT_EQ(levelEvents.events.back().levelWagonBuy, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "top level 4"));

    // A saved level past the table is brought back within it.
    world.upgrade->levelWagonBuy = 9;
    // The manager is not set up again afterwards, so the level is brought back to 4 without its
    // help.
    world.Restart();
    EXPECT_EQ(world.upgrade->GetLevelWagonBuy(), 4);
}

}  // namespace
}  // namespace rh
