// The offer rules: the train-head offer order, the raid pass choice, the membership period and its rewards,
// and which shop tab a category opens.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/time/QX_DateTime.h"
#include "liveops/IapOfferManager.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/ShopScreens.h"
#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"
#include "shell/sheets/RawRows.h"

namespace rh {
namespace {

using Ids = std::vector<std::string>;

// Bought offers drop out first. Each priority offer is then moved to the very front in authored
// order, so the later one ends up ahead: SantaBadass goes first, then DragonTrain is put before
// it, and BigBoy stays last.
TEST(IapOfferManagerTest, TrainOffersSkipBoughtAndPutPriorityFirst) {
    const Ids authored{"SantaBadass", "BigBoy", "DragonTrain"};
    struct Case {
        const char* name;
        std::set<std::string> bought;
        std::set<std::string> priority;
        Ids expected;
    };
    const Case cases[] = {
        {"authored order", {}, {}, {"SantaBadass", "BigBoy", "DragonTrain"}},
        {"bought left out", {"SantaBadass"}, {}, {"BigBoy", "DragonTrain"}},
        {"event head first", {}, {"DragonTrain"}, {"DragonTrain", "SantaBadass", "BigBoy"}},
        {"both: the later one first", {}, {"SantaBadass", "DragonTrain"}, {"DragonTrain", "SantaBadass", "BigBoy"}},
        {"bought beats priority", {"DragonTrain"}, {"DragonTrain"}, {"SantaBadass", "BigBoy"}},
        {"all bought", {"SantaBadass", "BigBoy", "DragonTrain"}, {}, {}},
    };
    for (const Case& c : cases) {
        // Both questions are passed in as functions, so the ordering is tested without a shop
        // profile or a running event.
        const Ids got = IapOfferManager::OrderTrainOffers(
            authored, [&](const std::string& id) { return c.bought.count(id) > 0; },
            [&](const std::string& id) { return c.priority.count(id) > 0; });
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The result is an index into the two parallel lists, not a pass id: with pass 10 current, the
// next is index 1, which is pass 11. The current pass is chosen again only when it is the last one
// not bought, and -1 means that nothing is left.
TEST(IapOfferManagerTest, NextRaidPassPrefersAnotherUnboughtPass) {
    const std::vector<int> passIds{10, 11, 12};
    const Ids packages{"PassA", "PassB", "PassC"};
    struct Case {
        const char* name;
        int current;
        std::set<std::string> bought;
        int expected;
    };
    const Case cases[] = {
        {"first that differs", 10, {}, 1},
        {"from none", -1, {}, 0},
        {"bought skipped", 10, {"PassB"}, 2},
        {"only the current one left", 12, {"PassA", "PassB"}, 2},
        {"every package bought", 10, {"PassA", "PassB", "PassC"}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IapOfferManager::ChooseNextPass(passIds, packages, c.current,
                                                  [&](const std::string& id) { return c.bought.count(id) > 0; }),
                  c.expected)
            << c.name;
    }
    // Lists of different lengths count only their common part.
    EXPECT_EQ(IapOfferManager::ChooseNextPass({1, 2}, {"PassA"}, 1, nullptr), 0);
}

// The period includes its first moment and excludes its last: bought on March 1 at 12:00, it holds
// until March 29 at 11:59:59 and is over one second later. Without the purchase flag the dates do
// not matter.
TEST(IapOfferManagerTest, MembershipLastsTwentyEightDaysFromItsPurchase) {
    const DateTime bought = DateTime::FromCivil(2026, 3, 1, 12, 0, 0);
    EXPECT_TRUE(IapOfferManager::IsMembershipActive(true, bought, bought));
    EXPECT_TRUE(IapOfferManager::IsMembershipActive(true, bought, bought.AddDays(28).AddSeconds(-1)));
    EXPECT_FALSE(IapOfferManager::IsMembershipActive(true, bought, bought.AddDays(28)));
    EXPECT_FALSE(IapOfferManager::IsMembershipActive(false, bought, bought.AddDays(1)));
    // A purchase date in the future (the clock was set back) holds no membership.
    EXPECT_FALSE(IapOfferManager::IsMembershipActive(true, bought, bought.AddDays(-1)));
}

// Gold is authored in hours and turned into an amount by the idle income per minute, while the
// other types pay their quantity as written. The quick sweep row gives no item reward, so the list
// is shorter than the rows and later entries move up by one.
TEST(IapOfferManagerTest, MembershipRewardsPayIdleGoldHoursAndSkipQuickSweep) {
    std::vector<RawMembershipSubscription> rows(4);
    rows[0].BonusType = ItemType::Gold;
    rows[0].BonusQuantity = 2;
    rows[1].BonusType = ItemType::Diamond;
    rows[1].BonusQuantity = 50;
    rows[2].BonusType = ItemType::QuickSweepMission;
    rows[2].BonusQuantity = 1;
    rows[3].BonusType = ItemType::BossHuntKey;
    rows[3].BonusQuantity = 1;
    const std::vector<RawReward> rewards = IapOfferManager::MembershipRewards(rows, BigInteger(7));
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].RewardType, ItemType::Gold);
    // An income of 7 a minute over 2 hours is 7 * 2 * 60 = 840 gold.
    EXPECT_EQ(rewards[0].BaseQuantity, BigInteger(7 * 2 * 60));  // two hours of idle gold
    EXPECT_EQ(rewards[1].BaseQuantity, BigInteger(50));
    EXPECT_EQ(rewards[2].RewardType, ItemType::BossHuntKey);
    for (const RawReward& r : rewards) {
        // The quantity already holds the full amount, so a multiplier other than 1 would pay it
        // more than once.
        EXPECT_EQ(r.RewardMultiplier, 1);
        EXPECT_EQ(r.Rarity, ItemTier::Epic);
    }
}

TEST(IapOfferManagerTest, ShopCategoryOpensItsTab) {
    // Gems and gold share one tab. Categories without a tab of their own fall back to the first,
    // index 0, which is also the summon tab.
    const std::pair<ShopCategory, int> cases[] = {
        {ShopCategory::Summon, 0},
        {ShopCategory::Package, 1},
        {ShopCategory::Gem, 2},
        {ShopCategory::Gold, 2},
        {ShopCategory::Special, 3},
        {ShopCategory::SpecialOffer, 0},
        {ShopCategory::BigBoyTrainOffer, 0},
        {ShopCategory::MembershipSubscription, 0},
        {ShopCategory::Other, 0},
    };
    for (const auto& [category, tab] : cases)
        EXPECT_EQ(ShopPanel::GetIndex(category), tab) << EnumToString(category);
}

// Sets up two passes with one package each in a started world. The tests set the running pass on
// the raid profile, let the offer manager decide, and read the profile again. Start comes first
// because the constructor then writes through the profiles that the world holds.
class RaidPassRotationTest : public ::testing::Test {
protected:
    RaidPassRotationTest() {
        world.Start();
        world.raidPass->listPassId = {0, 1};
        world.raidPass->listPackagePassId = {"PassA", "PassB"};
        world.raid->passDuration = 20;
        // Each flag starts as true, so a rotation that fails to clear the claims shows up at once.
        world.raid->ItemStatus = {{1, true, true, true}};
        // Records every package the manager asks the screen to show, in order, so tests can tell a
        // repeated display from none at all.
        offers.onRaidPassPackageChanged = [this](const std::string& id) { shownPackages.push_back(id); };
    }
    // The end is stored as text and the parsed result is dereferenced without a check, so call
    // this only after a rotation has written a readable date.
    DateTime EndOf() const { return *ProfileDataUtils::ParseDateText(world.raid->timeEndCrPass); }

    test::ProfileWorld world;
    IapOfferManager offers;
    std::vector<std::string> shownPackages;
};

TEST_F(RaidPassRotationTest, ARunningPassStaysUntilItsEndOrItsLastLevel) {
    RaidRewardProfile& raid = *world.raid;
    // With three days left and level 20, neither reason to rotate applies. The pass and its level
    // must stay, yet its package is still announced, so that the screen can show it after a start.
    raid.timeEndCrPass = ProfileDataUtils::FormatDateText(QX_DateTime::Now().AddDays(3));
    raid.idCrDataPass = 1;
    raid.crLevelPass = 20;
    offers.CheckNeedChangeToNextSeasonPass();
    EXPECT_EQ(raid.idCrDataPass, 1);
    EXPECT_EQ(raid.crLevelPass, 20);
    EXPECT_EQ(shownPackages, Ids{"PassB"}) << "the running pass is shown again";

    // At the last level it rotates before its end date: a fresh pass, nothing claimed, no premium.
    raid.crLevelPass = IapOfferManager::MAX_PASS_LEVEL;
    // Premium is switched on first so that the reset to false below proves something.
    raid.ChangePassStatus(true);
    offers.CheckNeedChangeToNextSeasonPass();
    // Pass 1 was running, and the other unbought one is pass 0.
    EXPECT_EQ(raid.idCrDataPass, 0);
    EXPECT_EQ(raid.crLevelPass, 0);
    EXPECT_FALSE(raid.isPremiumPassAble);
    EXPECT_FALSE(raid.ItemStatus[0].claimAble || raid.ItemStatus[0].alreadyTakeFree ||
                 raid.ItemStatus[0].alreadyTakeNotFree);
    // Date() cuts off the time of day, so a pass that starts during the day lasts somewhat less
    // than 20 full days.
    EXPECT_EQ(EndOf(), QX_DateTime::Now().AddDays(20).Date()) << "ends at a midnight, 20 days on";

    // Past its end it rotates too.
    world.clock->Advance(21 * 86400.0);
    // 21 days is more than the 20 the new pass was given. The choice goes back to pass 1, since
    // pass 0 is now the current one.
    offers.CheckNeedChangeToNextSeasonPass();
    EXPECT_EQ(raid.idCrDataPass, 1);
    EXPECT_EQ(shownPackages.back(), "PassB");
}

TEST_F(RaidPassRotationTest, AFirstPassStartsOnTheGameClockAndEveryPassBoughtLeavesNone) {
    RaidRewardProfile& raid = *world.raid;
    // Without the New Year event the first pass is simply the next one.
    offers.CheckNeedChangeToNextSeasonPass();
    EXPECT_EQ(raid.idCrDataPass, 0);

    // During the event the first pass starts now and runs its full duration from the game clock.
    raid.timeEndCrPass.clear();
    // An empty end date together with id -1 puts the profile back to having no pass, which is what
    // selects the event's first-pass path below.
    raid.idCrDataPass = -1;
    offers.isNewYearEventShowing = [] { return true; };
    offers.CheckNeedChangeToNextSeasonPass();
    EXPECT_EQ(raid.idCrDataPass, 0);
    // Unlike a normal rotation, this end is not cut to midnight. One second of tolerance covers
    // the fraction lost when the date is written as text.
    EXPECT_NEAR(EndOf().SecondsSince(QX_DateTime::Now()), 20 * 86400.0, 1.0);

    // Every pass package bought: no pass, and the screen is left as it was.
    world.shop->boughtPackages = {"PassA", "PassB"};
    const size_t shown = shownPackages.size();
    // Called directly, since the check would first ask whether the running pass has ended. With
    // nothing left to choose the id becomes -1 and no package is announced.
    offers.ChangeToNextSeasonPass();
    EXPECT_EQ(raid.idCrDataPass, -1);
    EXPECT_EQ(shownPackages.size(), shown);
}

}  // namespace
}  // namespace rh
