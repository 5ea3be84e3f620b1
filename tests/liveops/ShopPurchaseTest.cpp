/*
 * Drives the shop from a click on a package row to the credited reward, with a scripted store and
 * a fixed clock in place of real ones. Store purchases pass through the store, the shop manager's
 * transaction check and then the grant, and are answered some frames later; free and diamond
 * purchases are settled inside the click. The fixture edits the shop data first, and Start() then
 * builds the profiles, the services and the store catalogue from it, so a test that adds packages
 * or profiles must do so before Start(). The expected balances are absolute, so the order of
 * claims within a test matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerStores.h"
#include "engine/platform/PurchaseStore.h"
#include "engine/ui/Graphic.h"
#include "liveops/ShopManager.h"
#include "liveops/shop/PackageRewardItem.h"
#include "liveops/shop/PackageRewards.h"
#include "liveops/shop/PurchaseRows.h"
#include "liveops/shop/ShopGrantSink.h"
#include "shell/ProfileWorld.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// One step of the engine at 60 frames a second. Tests wait in steps, so a result that needs the
// store is checked after Frames(3), not straight after the click.
constexpr float FRAME = 1.0f / 60.0f;

// Stands in for the parts of the game that price idle gold and take event coins. The fixed rate of
// 7 a minute makes gold rewards predictable: a reward of 2 hours gives 2 x 60 x 7 = 840.
class FixedGoldSink : public IShopGrantSink {
public:
    BigInteger GetGoldPerIdleMinute() const override { return BigInteger(7); }
    bool AddSock(int amount) override {
        socks += amount;
        return true;
    }
    // Running total of what AddSock received. The EventCoin case reads it back, since that reward
    // ends here and not in a profile.
    int socks = 0;
};

// Takes the package by value and returns the changed copy, so a test can build a package with its
// rewards in one expression and leave the shop data as it was.
ShopPackageData WithRewards(ShopPackageData p, std::vector<RewardItemData> rewards) {
    p.RewardItems = std::move(rewards);
    return p;
}

// Holds one world and one scripted store for each test. The sink and the store are shared pointers
// because both the fixture and the global slots they are set into use them, and the tests go on
// reading their counters and changing their script after that.
class ShopPurchaseTest : public ::testing::Test {
protected:
    ShopPurchaseTest() {
        // The third field of this reward, "100", is the extra for the first purchase of a week:
        // the weekly test gets 500 + 100 = 600 once and 500 after that.
        world.shopData->AddPackage(WithRewards(
            ProfileWorld::Package("GemBundle", PackageType::Consumable, PriceCurrencyType::Iap, 0.99f, true),
            {{ItemType::Diamond, 500, "100"}}));
        // The price has a fraction on purpose: the diamond test shows that 50.9 is charged as 50.
        // The 2 is hours of idle gold, not an amount of gold.
        world.shopData->AddPackage(
            WithRewards(ProfileWorld::Package("GoldBag", PackageType::Consumable, PriceCurrencyType::Diamond, 50.9f),
                        {{ItemType::Gold, 2, ""}}));
        // These packages are already in the world's shop data, so just their rewards are replaced
        // here; their prices and types stay those of the world.
        world.shopData->ShopPackagesById["RemoveAllAds"].RewardItems = {{ItemType::NoAds, 1, ""}};
        world.shopData->ShopPackagesById["ZombieCapturePackage"].RewardItems = {{ItemType::ZombieDNABonus, 20, ""},
                                                                                {ItemType::CaptureEnergyMax, 3, ""}};
        world.shopData->ShopPackagesById["FreeGem"].RewardItems = {{ItemType::Diamond, 5, ""}};
        sink = std::make_shared<FixedGoldSink>();
        ShopGrantSink::Set(sink);
        // Tooltips are collected as text, so that a test can count what the player was told
        // without a screen.
        ScreenHooks::showTooltip = [this](const std::string& t) { tooltips.push_back(t); };
        store = std::make_shared<ScriptedPurchaseStore>();
        PurchaseStore::SetService(store);
    }
    ~ShopPurchaseTest() override {
        // Both slots are global and outlive the fixture. Emptied here, they don't carry this
        // test's sink and store into the next one.
        ShopGrantSink::Set(nullptr);
        PurchaseStore::SetService(nullptr);
    }
    // The order counts: the profiles exist before ServiceManager is added, two frames let its
    // services come up, and then the shop manager is fetched and the store gets its catalogue. The
    // last two frames let the store finish its setup before a test buys anything.
    void Start() {
        world.Start();
        GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
        Frames(2);
        // A plain pointer to an object that ServiceManager owns; the fixture must not delete it.
        shop = ServiceManager::Instance()->ShopManager.get();
        catalogue.clear();
        for (const std::string& id : world.shopData->packageIdList) {
            const ShopPackageData& p = world.shopData->ShopPackagesById[id];
            // The package type is carried over by its number, so PackageType and IapProductType
            // must keep the same values in the same order. A value inserted into just one of them
            // would turn consumables into another product type without a compile error.
            catalogue.push_back({p.PackageId,
                                 static_cast<IapProductType>(static_cast<int>(p.PackageType)),
                                 {p.PackageIdAndroid, p.PackageIdIOS},
                                 p.Price});
        }
        store->Initialize(catalogue, nullptr);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.engine->Step(FRAME);
    }
    // Builds a row the way a screen would, but with no text fields attached. A test that checks a
    // label sets the field and then calls RefreshInfo(), because SetInfo() has already run. An
    // unknown package id throws from at() and fails the test at once.
    template <class Row>
    Row* MakeRow(const std::string& packageId) {
        Row* row = GameObject::Create("Row " + packageId)->AddComponent<Row>();
        row->SetInfo(world.shopData->ShopPackagesById.at(packageId));
        return row;
    }
    // A product as the store reports it once bought. The transaction id is made from the package
    // id, so two calls for "GemBundle" both give "t-GemBundle" and count as the same transaction;
    // the tests for repeated answers depend on that.
    StoreProduct Owned(const std::string& id) {
        StoreProduct p(id, true, {ProfileWorld::StoreId(id), "ios." + id});
        p.receipt = "r";
        p.transactionId = "t-" + id;
        return p;
    }

    ProfileWorld world;
    std::shared_ptr<FixedGoldSink> sink;
    std::shared_ptr<ScriptedPurchaseStore> store;
    std::vector<StoreProductDefinition> catalogue;
    std::vector<std::string> tooltips;
    ShopManager* shop = nullptr;
};

// Walks the five uses of a day: with 5 and 4 left the package is free, with 3, 2 and 1 left it
// costs an advertisement, and with 0 left it has its price.
TEST_F(ShopPurchaseTest, FreePackagesGoFreeThenAdvertisementThenPriceAndRefillOnANewDay) {
    Start();
    const ShopPackageData& gem = world.shopData->ShopPackagesById["FreeGem"];
    std::vector<ShopPackageState> states;
    for (int i = 0; i < 6; ++i) {
        states.push_back(shop->GetPackageState(gem));
        // The sixth pass finds Buy and uses nothing, so the count is checked at exactly 0
        // afterwards.
        if (states.back() != ShopPackageState::Buy) shop->UseFreeBuy("FreeGem");
    }
    using S = ShopPackageState;
    EXPECT_EQ(states, (std::vector<S>{S::Free, S::Free, S::Ads, S::Ads, S::Ads, S::Buy}));
    EXPECT_EQ(shop->GetFreeBuy("FreeGem"), 0);
    EXPECT_EQ(shop->GetMaxFreeBuy("FreeGem"), 5);
    // Other packages are always bought; their counts are none.
    EXPECT_EQ(shop->GetPackageState(world.shopData->ShopPackagesById["GemBundle"]), S::Buy);
    // Using a free buy of a package that has none must change nothing; in particular the count
    // must not drop below 0.
    shop->UseFreeBuy("GemBundle");
    EXPECT_EQ(shop->GetFreeBuy("GemBundle"), 0);
    EXPECT_EQ(shop->GetMaxFreeBuy("GemBundle"), 0);

    // The session ends before the clock moves, so the next start sees a last session on the day
    // before and refills the count to 5.
    world.Quit();
    world.clock->Set(ProfileWorld::START.AddDays(1));
    world.Start();
    EXPECT_EQ(world.shop->freeGemBuyCount, 5);
}

TEST_F(ShopPurchaseTest, EveryRewardKindIsCreditedToItsOwnerAndShownAsGiven) {
    Start();
    // The expected values below are totals, so both key counts start from 0 to make them equal to
    // the amounts granted.
    world.bossHunt->bossHuntKeyCount = 0;
    world.bossHunt->rescueCitizenKeyCount = 0;
    struct Case {
        RewardItemData reward;
        // Read through a function because the value is wanted after the claim, not when the table
        // is built.
        std::function<std::string()> read;
        std::string expected;
        bool shown;
    };
    auto& w = world;
    // The cases share one world and run in order. Traffic Escape starts with 5 energy; the energy
    // reward lifts it to 7, above the base maximum of 5, and the maximum reward of 5 then adds its
    // growth, which gives 12. Moved or removed, the first case would change what the second must
    // expect.
    const std::vector<Case> cases = {
        // Gold is hours of idle gold: 2 x 60 minutes x 7.
        {{ItemType::Gold, 2, ""}, [&] { return w.player->currentGold.ToString(); }, "840", true},
        {{ItemType::TrainTicket, 3, ""}, [&] { return w.player->trainTicket.ToString(); }, "3", true},
        {{ItemType::Chip, 40, ""}, [&] { return w.player->currentChip.ToString(); }, "40", true},
        {{ItemType::BossHuntKey, 2, ""}, [&] { return std::to_string(w.bossHunt->bossHuntKeyCount); }, "2", true},
        {{ItemType::RescueKey, 4, ""}, [&] { return std::to_string(w.bossHunt->rescueCitizenKeyCount); }, "4", true},
        {{ItemType::ZombieDNABonus, 20, ""},
         [&] { return std::to_string(w.zombieCapture->bonusDNAPercentage); },
         "20",
         true},
        {{ItemType::CaptureEnergyMax, 3, ""},
         [&] {
             return std::to_string(w.zombieCapture->bonusMaxEnergy) + "/" +
                    std::to_string(w.zombieCapture->currentEnergy);
         },
         "3/8",
         true},
        {{ItemType::TrafficEscapeEnergy, 2, ""},
         [&] { return std::to_string(w.trafficEscape->currentEnergy); },
         "7",
         true},
        {{ItemType::TrafficEscapeEnergyMax, 5, ""},
         [&] {
             return std::to_string(w.trafficEscape->bonusMaxEnergy) + "/" +
                    std::to_string(w.trafficEscape->currentEnergy);
         },
         "5/12",
         true},
        {{ItemType::ChipBonus, 15, ""},
         [&] { return std::to_string(w.trafficEscape->bonusChipPercentage); },
         "15",
         true},
        {{ItemType::LNYPass, 1, ""}, [&] { return std::to_string(w.raid->isPremiumPassAble); }, "1", true},
        {{ItemType::EventCoin, 9, ""}, [&] { return std::to_string(sink->socks); }, "9", true},
        // Features not in this build credit nothing and show nothing.
        {{ItemType::EnergyCube, 5, ""}, [] { return std::string("-"); }, "-", false},
        {{ItemType::DiceRollTurn, 5, ""}, [] { return std::string("-"); }, "-", false},
        // An id that is no number grants nothing, after the player paid: logged, not thrown.
        {{ItemType::PetShard, 5, "dragon"}, [] { return std::string("-"); }, "-", false},
    };
    // Each reward is claimed alone, in a throwaway package that borrows the GoldBag id. The
    // returned list is what the player is shown, so a reward that was not credited must also be
    // missing from it.
    for (const Case& c : cases) {
        const auto shown = PackageRewards::ClaimRewards(
            WithRewards(ProfileWorld::Package("GoldBag", PackageType::Consumable, PriceCurrencyType::Diamond, 1),
                        {c.reward}),
            false);
        EXPECT_EQ(c.read(), c.expected) << EnumToString(c.reward.RewardType);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u) << EnumToString(c.reward.RewardType);
    }
    // The gold entry shows the gold given, not the hours.
    const auto gold = PackageRewards::ClaimRewards(world.shopData->ShopPackagesById["GoldBag"], false);
    // Stops the test here if the list has another size; the lines below index into it.
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].value, BigInteger(840));
    EXPECT_EQ(gold[0].tier, ItemTier::Uncommon);
    // What changed is written at once.
    EXPECT_EQ(PlayerStores::Progress().GetString(ShopProfile::BOUGHT_PACKAGES), "GoldBag");
}

// The rewards are claimed directly, without the store, so this checks just the weekly rule. Seven
// days later is in the next week whatever weekday the start falls on.
TEST_F(ShopPurchaseTest, TheWeeklyBonusIsAddedOnTheFirstPurchaseOfEachWeek) {
    Start();
    const ShopPackageData& gems = world.shopData->ShopPackagesById["GemBundle"];
    std::vector<std::string> given;
    for (int i = 0; i < 2; ++i)
        given.push_back(PackageRewards::ClaimRewards(gems, false)[0].value.ToString());
    EXPECT_EQ(given, (std::vector<std::string>{"600", "500"}));
    EXPECT_EQ(world.player->currentDiamond, BigInteger(1100));
    // The amount spent grows by the price at each claim, with or without the bonus. The sum is
    // made in floats, so it is compared with a tolerance.
    EXPECT_FLOAT_EQ(world.shop->totalIapAmount, 0.99f * 2);
    world.Quit();
    world.clock->Set(ProfileWorld::START.AddDays(7));
    world.Start();
    EXPECT_EQ(PackageRewards::ClaimRewards(gems, false)[0].value, BigInteger(600));
}

// Covers two kinds of repeat: a second tap before the answer, which the row stops, and a second
// answer to one request, which must not be granted again.
TEST_F(ShopPurchaseTest, AStorePurchaseIsGrantedOnceEvenWhenTheStoreAnswersTwice) {
    Start();
    store->completionsPerPurchase = 2;
    EventRecorder<IAPEvent> events;
    auto* row = MakeRow<IapPackageItem>("GemBundle");
    row->OnPurchaseClick();
    row->OnPurchaseClick();  // a second tap while the store works starts nothing
    EXPECT_TRUE(row->IsPurchasePending());
    Frames(3);
    // One request for two taps, and 600 diamonds for two answers. A second grant would have left
    // 1100, as the weekly bonus is spent by the first.
    EXPECT_EQ(store->purchaseRequests, std::vector<std::string>{"GemBundle"});
    EXPECT_EQ(world.player->currentDiamond, BigInteger(600));
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.events[0].purchaseStatus, IAPOperationStatus::Success);
    EXPECT_TRUE(world.shop->IsBoughtBefore("GemBundle"));

    // A later purchase is a new transaction; a transaction reported again is refused wherever it arrives.
    store->completionsPerPurchase = 1;
    // A true second purchase must still work: it adds 500 without the weekly bonus, 600 + 500 =
    // 1100.
    row->OnPurchaseClick();
    Frames(3);
    EXPECT_EQ(world.player->currentDiamond, BigInteger(1100));
    const StoreProduct again = Owned("GemBundle");
    EXPECT_TRUE(shop->AcceptPurchase("GemBundle", again));
    EXPECT_FALSE(shop->AcceptPurchase("GemBundle", again));
    // The transaction "t-GemBundle" was accepted for another package above, yet it is refused here
    // too: the check goes by the transaction, not by the package it is claimed for.
    EXPECT_FALSE(shop->AcceptPurchase("RemoveAllAds", Owned("GemBundle")));
}

// Two ways to get nothing: the store reports a failure, or it reports success without a receipt.
// Both must end in a Fail event, an error in the log and a tooltip, so that the player is never
// left waiting.
TEST_F(ShopPurchaseTest, FailedOrUnreceiptedStorePurchasesGrantNothing) {
    Start();
    EventRecorder<IAPEvent> events;
    auto* row = MakeRow<IapPackageItem>("GemBundle");
    store->purchaseStatus = StoreOperationStatus::Fail;
    // Opened before the first click so that it holds the errors of both attempts.
    LogCapture log;
    row->OnPurchaseClick();
    Frames(3);
    store->purchaseStatus = StoreOperationStatus::Success;
    store->purchaseReceipt = std::string();
    row->OnPurchaseClick();
    Frames(3);
    EXPECT_EQ(world.player->currentDiamond, BigInteger(0));
    ASSERT_EQ(events.Count(), 2u);
    EXPECT_EQ(events.events[0].purchaseStatus, IAPOperationStatus::Fail);
    EXPECT_EQ(events.events[1].purchaseStatus, IAPOperationStatus::Fail);
    // The row must be released after a failure too; were it still pending, its next click would
    // start nothing.
    EXPECT_FALSE(row->IsPurchasePending());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Purchase failed: Scripted purchase"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "came without a receipt"));
    EXPECT_EQ(tooltips.size(), 2u);
    EXPECT_FALSE(world.shop->IsBoughtBefore("GemBundle"));
}

// At 49 diamonds both balances stay as they were, so nothing is taken in part. At exactly 50 the
// purchase goes through, which would fail if 50.9 were rounded up to 51. No frames are stepped,
// since no store takes part.
TEST_F(ShopPurchaseTest, ADiamondPurchaseSpendsTheWholePriceOrNothing) {
    Start();
    auto* row = MakeRow<GemCurrencyPackageItem>("GoldBag");
    world.player->currentDiamond = BigInteger(49);
    row->OnPurchaseClick();
    EXPECT_EQ(world.player->currentGold, BigInteger(0));
    EXPECT_EQ(world.player->currentDiamond, BigInteger(49));
    world.player->currentDiamond = BigInteger(50);  // 50.9 costs 50
    row->OnPurchaseClick();
    EXPECT_EQ(world.player->currentDiamond, BigInteger(0));
    EXPECT_EQ(world.player->currentGold, BigInteger(840));
}

TEST_F(ShopPurchaseTest, AFreeRowCountsDownItsTitleAndABoughtNonConsumableIsActivated) {
    Start();
    auto* row = MakeRow<IapPackageItem>("FreeGem");
    auto* title = GameObject::Create("Title")->AddComponent<Text>();
    row->titleTxt = title;
    // The title was attached after SetInfo(), so it stays without text until the row is refreshed.
    row->RefreshInfo();
    EXPECT_EQ(title->text(), "FreeGem (5/5)");
    // The first use of the day is free, so the reward and the new count are there as soon as the
    // click returns.
    row->OnPurchaseClick();
    EXPECT_EQ(title->text(), "FreeGem (4/5)");
    EXPECT_EQ(world.player->currentDiamond, BigInteger(5));

    auto* ads = MakeRow<IapPackageItem>("RemoveAllAds");
    auto* price = GameObject::Create("Price")->AddComponent<Text>();
    ads->priceTxt = price;
    ads->RefreshInfo();
    EXPECT_TRUE(ads->canPurchase);
    EXPECT_EQ(price->text(), "4.99 USD");
    ads->OnPurchaseClick();
    // This package has a real price, so the row changes only after the store has answered. It then
    // can't be bought again, and the price gives way to the activated text.
    Frames(3);
    EXPECT_TRUE(world.shop->isNoAds);
    EXPECT_FALSE(ads->canPurchase);
    EXPECT_EQ(price->text(), "Text_Activated");
}

// A restore may report one package several times and can be run again by the player. All that must
// leave one grant, one event and one price of 2.99 in the total spent.
TEST_F(ShopPurchaseTest, ARestoredPurchaseIsGrantedAndCountedOnce) {
    Start();
    EventRecorder<RestorePurchaseSuccessEvent> restored;
    store->restored = std::vector<std::pair<StoreOperationStatus, StoreProduct>>{
        {StoreOperationStatus::Success, Owned("ZombieCapturePackage")},
        {StoreOperationStatus::Success, Owned("ZombieCapturePackage")},
        {StoreOperationStatus::Success, Owned("GemBundle")},  // consumables are never restored
        {StoreOperationStatus::Fail, StoreProduct()},
    };
    shop->RestorePurchases();
    Frames(3);
    shop->RestorePurchases();
    Frames(3);
    EXPECT_EQ(restored.Count(), 1u);
    EXPECT_EQ(world.shop->boughtPackages, std::vector<std::string>{"ZombieCapturePackage"});
    EXPECT_FLOAT_EQ(world.shop->totalIapAmount, 2.99f);
    EXPECT_EQ(world.zombieCapture->bonusDNAPercentage, 20);
    // The starting energy of 5 plus the growth of the maximum by 3. A second grant would show up
    // here or in the total spent.
    EXPECT_EQ(world.zombieCapture->currentEnergy, 5 + 3);
    EXPECT_EQ(world.player->currentDiamond, BigInteger(0));
    // Tooltips follow the store's answers, not the grants: each pass has three successes and one
    // failure, so two passes give 6 and 2.
    EXPECT_EQ(std::count(tooltips.begin(), tooltips.end(), "Tooltip_RestorePurchaseFailed"), 2);
    EXPECT_EQ(std::count(tooltips.begin(), tooltips.end(), "Tooltip_RestorePurchaseSuccess"), 6);
}

// Here the core profile is present, so the energy cubes that credit nothing in the reward table
// above are credited. The test goes from a purchase to a restore on an emptied profile and then to
// an overflow.
TEST_F(ShopPurchaseTest, CorePackagesCreditTheCoreInventoryAndARestoreGivesBackOnlyTheBonusLevel) {
    // Set before Start(), which creates the profiles and the catalogue; the package is added
    // before it for the same reason.
    world.makeExtraProfiles = [] {
        return std::vector<std::shared_ptr<IProfile>>{std::make_shared<TrainCoreProfile>()};
    };
    world.shopData->AddPackage(WithRewards(
        ProfileWorld::Package("CoreSupportPackage", PackageType::NonConsumable, PriceCurrencyType::Iap, 4.99f),
        {{ItemType::EnergyCube, 500, ""}, {ItemType::CoreBonusLevel, 2, ""}}));
    Start();
    TrainCoreProfile* cores = GameManager::Profile<TrainCoreProfile>();
    ASSERT_NE(cores, nullptr);
    const auto shown = PackageRewards::ClaimRewards(world.shopData->ShopPackagesById["CoreSupportPackage"], false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].type, ItemType::EnergyCube);
    EXPECT_EQ(shown[0].value, BigInteger(500));
    EXPECT_EQ(shown[1].type, ItemType::CoreBonusLevel);
    EXPECT_EQ(cores->currentExpTrainCore, 500);
    EXPECT_EQ(cores->trainCoreBonusLevel, 2);
    // Written at once.
    EXPECT_EQ(PlayerStores::Progress().GetInt(TrainCoreProfile::EXP_KEY, 0), 500);
    EXPECT_EQ(PlayerStores::Progress().GetInt(TrainCoreProfile::BONUS_LEVEL_KEY, 0), 2);

    // On a new device the store restores the pack: the level comes back, the consumed EXP does not.
    world.shop->boughtPackages.clear();
    cores->currentExpTrainCore = 0;
    cores->trainCoreBonusLevel = 0;
    store->restored = std::vector<std::pair<StoreOperationStatus, StoreProduct>>{
        {StoreOperationStatus::Success, Owned("CoreSupportPackage")}};
    shop->RestorePurchases();
    Frames(3);
    EXPECT_EQ(cores->trainCoreBonusLevel, 2);
    EXPECT_EQ(cores->currentExpTrainCore, 0);

    // EXP past the counter's range is refused whole, and not shown as given.
    cores->currentExpTrainCore = INT_MAX - 10;
    LogCapture log;
    EXPECT_TRUE(PackageRewards::ClaimRewards(
                    WithRewards(ProfileWorld::Package("Cubes", PackageType::Consumable, PriceCurrencyType::Iap, 1),
                                {{ItemType::EnergyCube, 500, ""}}),
                    false)
                    .empty());
    EXPECT_EQ(cores->currentExpTrainCore, INT_MAX - 10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
}

// Needs no world, just the word table. That table is global, so it is cleared before the test and
// again after it, to keep these words out of other tests.
TEST(PackageRewardItemTest, AQuantityReadsInTheWordsOfItsKind) {
    Localization::Clear();
    Localization::SetWord("PackageItem_CoreLevelBonus", "New cores +{0} Lv.");
    Localization::SetWord("PackageItem_ZCDNABonus", "+{0}% DNA");
    Localization::SetWord("PackageItem_NoAds", "No ads");
    Localization::SetWord("Rarity_Legend", "Legendary");
    const struct {
        RewardItemData reward;
        const char* text;
    } cases[] = {
        {{ItemType::Diamond, 800, "100"}, "800"},
        {{ItemType::EnergyCube, 500, ""}, "500"},
        {{ItemType::CoreBonusLevel, 2, ""}, "New cores +2 Lv."},
        {{ItemType::ZombieDNABonus, 20, ""}, "+20% DNA"},
        {{ItemType::NoAds, 1, ""}, "No ads"},
        {{ItemType::TrainHead, 1, "2"}, "Legendary"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageRewardItem::QuantityText(c.reward), c.text) << EnumToString(c.reward.RewardType);
    Localization::Clear();
}

}  // namespace
}  // namespace rh
