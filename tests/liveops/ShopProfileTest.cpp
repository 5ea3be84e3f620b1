/*
 * Runs ShopProfile in a started profile world and checks what purchases leave behind: the bought
 * list, the weekly list, the stage of the first purchase and the total spent. A purchase arrives
 * under its store identifier and must be matched to a package id before it is recorded. Purchases
 * stay in memory until a save, so several tests restart the world to see what was kept, while the
 * no-ads flag is written at once. On a resume the current date decides whether free buys refill
 * and the weekly list empties.
 */
#include "liveops/ShopProfile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

class ShopProfileTest : public ::testing::Test {
protected:
    ProfileWorld world;
    // Reads the pointer at every call, so that after a restart the tests look at the shop the
    // world holds then.
    ShopProfile& Shop() { return *world.shop; }
};

TEST_F(ShopProfileTest, APurchaseIsRecordedOnceAndTheFirstOneFixesItsStage) {
    world.Start();
    EXPECT_EQ(Shop().firstIAPAtStage, ShopProfile::NO_PURCHASE_STAGE);
    EXPECT_TRUE(Shop().HasNotPurchasedBefore);
    world.player->currentGameStage = 12;
    // The second argument decides whether the package also joins this week's list: GemPack1 lands
    // in both lists, RemoveAllAds just in the lasting one.
    EXPECT_TRUE(Shop().AddBoughtPackage(ProfileWorld::StoreId("GemPack1"), true));
    world.player->currentGameStage = 15;
    // A repeat returns false and adds no second entry. The first purchase stage stays 12 although
    // the player is now at 15.
    EXPECT_FALSE(Shop().AddBoughtPackage(ProfileWorld::StoreId("GemPack1"), true));
    EXPECT_TRUE(Shop().AddBoughtPackage(ProfileWorld::StoreId("RemoveAllAds"), false));
    EXPECT_EQ(Shop().firstIAPAtStage, 12);
    EXPECT_EQ(Shop().boughtPackages, (std::vector<std::string>{"GemPack1", "RemoveAllAds"}));
    EXPECT_EQ(Shop().boughtThisWeekPackages, (std::vector<std::string>{"GemPack1"}));
    EXPECT_TRUE(Shop().IsBoughtBefore("RemoveAllAds"));
    EXPECT_TRUE(Shop().IsBoughtThisWeek("GemPack1"));
    EXPECT_FALSE(Shop().IsBoughtThisWeek("RemoveAllAds"));
    // The first-purchase reward reads this after the purchase is recorded.
    EXPECT_TRUE(Shop().HasNotPurchasedBefore);
    // Nothing reaches the store before the save.
    EXPECT_FALSE(PlayerStores::Progress().HasKey(ShopProfile::BOUGHT_PACKAGES));

    world.Restart();
    EXPECT_EQ(PlayerStores::Progress().GetString(ShopProfile::BOUGHT_PACKAGES), "GemPack1,RemoveAllAds");
    EXPECT_EQ(Shop().boughtPackages, (std::vector<std::string>{"GemPack1", "RemoveAllAds"}));
    EXPECT_EQ(Shop().firstIAPAtStage, 12);
    // Within the first session the flag stayed true after two purchases. The restart is what turns
    // it false.
    EXPECT_FALSE(Shop().HasNotPurchasedBefore);
}

TEST_F(ShopProfileTest, AStoreIdentifierTheCatalogueDoesNotKnowIsNoPurchase) {
    world.Start();
    world.player->currentGameStage = 4;
    LogCapture log;
    EXPECT_FALSE(Shop().AddBoughtPackage("com.other.game.pack", true));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ConvertStoreIdToPackageId failed : cannot find package id for com.other.game.pack"));
    EXPECT_TRUE(Shop().boughtPackages.empty());
    EXPECT_TRUE(Shop().boughtThisWeekPackages.empty());
    // Not counted as the first purchase either.
    EXPECT_EQ(Shop().firstIAPAtStage, ShopProfile::NO_PURCHASE_STAGE);
    // An identifier without a package adds no price either, so the 9.99 does not reach the total.
    EXPECT_FALSE(Shop().AddRestoredPackage("", 9.99f));
    EXPECT_EQ(Shop().totalIapAmount, 0.0f);
}

TEST_F(ShopProfileTest, APurchaseRestoredAtEveryLaunchCountsItsPriceOnce) {
    world.Start();
    for (int launch = 0; launch < 3; ++launch) {
        // True at the first launch alone. Later the package is already in the loaded list, so
        // three launches still total 4.99.
        EXPECT_EQ(Shop().AddRestoredPackage(ProfileWorld::StoreId("RemoveAllAds"), 4.99f), launch == 0) << launch;
        EXPECT_EQ(world.zombieCapture->bonusMaxEnergy, launch == 0 ? 0 : 3);
        // Applied at every launch, but just the first one raises the energy, from 5 to 8. By the
        // second launch the saved bonus is already 3 and there is nothing to add.
        world.zombieCapture->ApplyMaxEnergyBonus(3);
        world.Restart();
        EXPECT_EQ(Shop().boughtPackages, std::vector<std::string>{"RemoveAllAds"}) << launch;
        EXPECT_FLOAT_EQ(Shop().totalIapAmount, 4.99f) << launch;
        // The package's maximum-energy bonus adds its energy once, not at every launch.
        EXPECT_EQ(world.zombieCapture->currentEnergy, 5 + 3) << launch;
    }
}

TEST_F(ShopProfileTest, SavedStateRoundTripsAndTheSpentTotalIsWorkedOutWhenAbsent) {
    world.Start();
    Shop().AddBoughtPackage(ProfileWorld::StoreId("RemoveAllAds"), false);
    Shop().AddBoughtPackage(ProfileWorld::StoreId("GemPack1"), true);
    Shop().freeGemBuyCount = 1;
    Shop().isNoAds = true;
    // Differs on purpose from the 5.98 the two packages cost together, so the reload shows that a
    // saved total wins over the sum.
    Shop().totalIapAmount = 12.5f;
    Shop().membershipPurchaseDate = DateTime::FromCivil(2026, 2, 20, 18, 30, 5);
    Shop().lastTimeClaimedMembershipReward = DateTime::FromCivil(2026, 3, 1, 8, 0, 0);
    world.Restart();
    EXPECT_EQ(Shop().freeGemBuyCount, 1);
    EXPECT_EQ(Shop().freeGoldBuyCount, 2);  // FreeGold: 1 free and 1 for an advertisement
    EXPECT_TRUE(Shop().isNoAds);
    EXPECT_EQ(PlayerStores::Progress().GetInt(ShopProfile::NO_ADS), 1);
    EXPECT_FLOAT_EQ(Shop().totalIapAmount, 12.5f);
    EXPECT_EQ(Shop().membershipPurchaseDate, DateTime::FromCivil(2026, 2, 20, 18, 30, 5));
    // The saved text puts the month before the day, without leading zeros, and uses a twelve-hour
    // clock: 18:30:05 becomes 6:30:05 PM.
    EXPECT_EQ(PlayerStores::Progress().GetString(ShopProfile::MEMBERSHIP_PURCHASE_DATE), "2/20/2026 6:30:05 PM");
    EXPECT_EQ(Shop().lastTimeClaimedMembershipReward, DateTime::FromCivil(2026, 3, 1, 8, 0, 0));
    EXPECT_EQ(Shop().boughtThisWeekPackages, std::vector<std::string>{"GemPack1"});

    // Without a saved total it is the sum of the store prices of the bought packages.
    world.Quit();
    // The world is down, so the stores are opened by hand to change the saved data. They are
    // flushed and closed again before the next start opens the same folder.
    PlayerStores::Open(world.folder.Path());
    // The total is kept in Settings and the package list in Progress, so removing the total leaves
    // the list it can be worked out from.
    PlayerStores::Settings().DeleteKey(ShopProfile::TOTAL_IAP);
    PlayerStores::Progress().SetString(ShopProfile::MEMBERSHIP_PURCHASE_DATE, "not a date");
    PlayerStores::Flush();
    PlayerStores::Close();
    LogCapture log;
    world.Start();
    EXPECT_FLOAT_EQ(Shop().totalIapAmount, 4.99f + 0.99f);
    // A date that cannot be read falls back to the minimum date, and the error names the key.
    EXPECT_EQ(Shop().membershipPurchaseDate, ProfileDataUtils::MinDate());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"membership_purchase_date\""));
}

TEST_F(ShopProfileTest, ListsOfStoreIdentifiersFromAnOlderSaveAreConvertedOnce) {
    // The list is written before the first start and without the converted mark, so the load takes
    // its entries for store identifiers.
    PlayerStores::Open(world.folder.Path());
    PlayerPrefsExtension::SetList<std::string>(
        ShopProfile::BOUGHT_PACKAGES,
        std::vector<std::string>{ProfileWorld::StoreId("RemoveAllAds"), "com.gone.package",
                                 ProfileWorld::StoreId("GemPack1")},
        true);
    PlayerStores::Flush();
    PlayerStores::Close();

    world.Start();
    // The identifier that matches no package is dropped, and the others keep their order.
    EXPECT_EQ(Shop().boughtPackages, (std::vector<std::string>{"RemoveAllAds", "GemPack1"}));
    world.Restart();
    // With this mark set, the second load keeps the entries as they are. Converting again would
    // look up "GemPack1" as if it were a store identifier.
    EXPECT_EQ(PlayerStores::Settings().GetInt(ShopProfile::ID_CONVERTED), 1);
    EXPECT_EQ(Shop().boughtPackages, (std::vector<std::string>{"RemoveAllAds", "GemPack1"}));
}

TEST_F(ShopProfileTest, WeeksStartOnMondayAndAWeekAcrossTheNewYearCountsAsTwo) {
    // Both the year and the week number have to match. 31 December 2025 and 1 January 2026 lie
    // between the same Monday and Sunday but count as two weeks.
    struct Case {
        DateTime a, b;
        bool sameWeek;
    } cases[] = {
        {DateTime::FromCivil(2026, 3, 2), DateTime::FromCivil(2026, 3, 8, 23, 59, 59), true},  // Monday..Sunday
        {DateTime::FromCivil(2026, 3, 8), DateTime::FromCivil(2026, 3, 9), false},             // Sunday, Monday
        {DateTime::FromCivil(2025, 12, 31), DateTime::FromCivil(2026, 1, 1), false},           // years differ
        {DateTime::FromCivil(2021, 1, 1), DateTime::FromCivil(2021, 1, 3), true},              // week 53 of 2020
        {DateTime::FromCivil(2021, 1, 3), DateTime::FromCivil(2021, 1, 4), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopProfile::AreDatesInSameWeek(c.a, c.b), c.sameWeek) << c.a.ToString() << " " << c.b.ToString();
    EXPECT_EQ(ShopProfile::WeekOfYear(DateTime::FromCivil(2021, 1, 1)), 53);
    EXPECT_EQ(ShopProfile::WeekOfYear(DateTime::FromCivil(2021, 1, 4)), 1);
    EXPECT_EQ(ShopProfile::WeekOfYear(DateTime::FromCivil(2026, 1, 1)), 1);  // a Thursday: week 1
    // ISO 8601 gives this Monday to week 1 of 2025. Here a date is numbered within its own year,
    // so it is week 53.
    EXPECT_EQ(ShopProfile::WeekOfYear(DateTime::FromCivil(2024, 12, 30)), 53);
}

TEST_F(ShopProfileTest, AResumeOnAnotherDayRefillsTheFreeBuysAndInAnotherWeekEmptiesTheWeeklyList) {
    world.Start();
    Shop().AddBoughtPackage(ProfileWorld::StoreId("GemPack1"), true);
    Shop().freeGemBuyCount = 0;
    Shop().freeGoldBuyCount = 0;
    // Each round saves, moves the clock and then resumes, the player's profile before the shop.
    world.gm->SaveProfileData();  // pause on Monday 10:00

    world.clock->Advance(3600);
    world.player->ProcessApplicationPause(false);
    Shop().ProcessApplicationPause(false);
    // An hour later is still Monday, so the used-up buys are not refilled.
    EXPECT_EQ(Shop().freeGemBuyCount, 0);
    EXPECT_EQ(Shop().boughtThisWeekPackages.size(), 1u);

    world.gm->SaveProfileData();
    world.clock->Advance(86400);  // Tuesday
    world.player->ProcessApplicationPause(false);
    Shop().ProcessApplicationPause(false);
    // A new day refills both counts, but Tuesday is in the same week, so the weekly list below
    // keeps its entry.
    EXPECT_EQ(Shop().freeGemBuyCount, 5);
    EXPECT_EQ(Shop().freeGoldBuyCount, 2);
    EXPECT_EQ(Shop().boughtThisWeekPackages.size(), 1u);

    world.gm->SaveProfileData();
    world.clock->Advance(6 * 86400);  // the next Monday
    // Passing true stands for going into the pause and clears nothing, even though the week has
    // changed. The call with false, the resume, does the clearing.
    Shop().ProcessApplicationPause(true);
    EXPECT_EQ(Shop().boughtThisWeekPackages.size(), 1u);
    world.player->ProcessApplicationPause(false);
    Shop().ProcessApplicationPause(false);
    EXPECT_TRUE(Shop().boughtThisWeekPackages.empty());
    // The lasting list is not touched by the change of week.
    EXPECT_TRUE(Shop().IsBoughtBefore("GemPack1"));
}

TEST_F(ShopProfileTest, NoAdsIsWrittenAtOnceAndTurnsTheBannerOff) {
    world.Start();
    world.config->showBannerAds = true;
    Shop().SetNoAds();
    EXPECT_TRUE(Shop().isNoAds);
    EXPECT_FALSE(world.config->showBannerAds);
    // Read with no save in between, unlike an ordinary purchase, which reaches the store with the
    // next save.
    EXPECT_EQ(PlayerStores::Progress().GetInt(ShopProfile::NO_ADS), 1);
}

}  // namespace
}  // namespace rh
