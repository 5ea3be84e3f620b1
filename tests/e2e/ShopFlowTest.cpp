// The shop window, the offers and the membership in the running game, pressed through the driver with the
// local purchase store: each tab shows its own page; bought packages are credited once and their rows follow;
// the membership pays once per day from its purchase and runs out after its period.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/PurchaseStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/time/QX_DateTime.h"
#include "framework/ui/LoadingUI.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/IapOfferManager.h"
#include "liveops/IdleRewardManager.h"
#include "liveops/NewYearEventManager.h"
#include "liveops/ShopData.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/IapLoadingPanel.h"
#include "liveops/shop/ShopScreens.h"
#include "modes/BossHuntProfile.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/ShopSummonProfile.h"
#include "progression/TrainHeadProfile.h"
#include "shell/BottomPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreProfile.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

const std::string SHOP = "Canvas/ShopPage/";
const std::string MEMBER = "Canvas/OfferMembershipSubscriptionPanel/Window/";
const std::string NEW_HEAD = "Canvas/NewTrainUnlockPanel";
const std::string NEW_HEAD_CLOSE = NEW_HEAD + "/Window/CloseButton";

bool InBattle() {
    GameController* c = GameController::ExistingInstance();
    return SceneManager::ActiveScene().name() == "Gameplay" && c && c->state == GameState::Battle;
}

class ShopFlowTest : public ::testing::Test {
protected:
    void Boot(GameDriver::Options options = {}) {
        driver = std::make_unique<GameDriver>(options);
        ASSERT_TRUE(driver->Start());
        ASSERT_TRUE(driver->AdvanceUntil(InBattle, 20.0));
        ui = UIMainManager::ExistingInstance();
        ASSERT_TRUE(driver->AdvanceUntil([this] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        driver->AdvanceFrames(2);
        player = GameManager::Profile<PlayerProfile>();
        shop = GameManager::Profile<ShopProfile>();
        config = GameManager::Data<GameConfig>();
        offers = ServiceManager::Instance()->IapOfferManager.get();
        ScreenHooks::showTooltip = [](const std::string&) {};
    }
    void TearDown() override {
        if (driver) driver->Quit();
        ScreenHooks::Reset();
        EquipmentScreenHooks::Reset();
        PurchaseStore::SetService(nullptr);
    }
    void ReachStage(int stage) {
        player->currentGameStage = stage;
        EventManager::Instance().Raise(*std::make_unique<CompleteLoadLevelEvent>());
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver->AdvanceFrames(2);
    }
    void OpenShopTab(const std::string& tab) {
        config->stageUnlockShop = 1;
        ui->GetPanel<BottomPanel>()->CheckUnlockTabs();
        if (!driver->IsShown(SHOP + "Tabs")) {
            ASSERT_TRUE(driver->Press("Canvas/BottomPanel/Tabs/TabShop"));
            driver->AdvanceSeconds(0.5);
        }
        if (!tab.empty()) {
            ASSERT_TRUE(driver->Press(SHOP + "Tabs/" + tab));
            driver->AdvanceSeconds(0.5);
        }
    }
    // Buys through a row and closes the rewards pop-up (one reward closes by itself, several with OK).
    void Buy(const std::string& row) {
        ASSERT_TRUE(driver->Press(row + "/BuyButton"));
        driver->AdvanceFrames(5);
        CloseRewards();
    }
    // Closes the rewards pop-up, then each new-head pop-up behind it (a bought head, and the first store
    // purchase's reward head).
    void CloseRewards() {
        driver->AdvanceSeconds(3.0);
        const std::string ok = "Canvas/ShowRewardedPanel/Frame/GroupMultiItem/ButtonOK";
        if (driver->IsShown(ok)) {
            ASSERT_TRUE(driver->Press(ok));
            driver->AdvanceSeconds(1.0);
        }
        for (int i = 0; i < 4 && driver->IsShown(NEW_HEAD_CLOSE); ++i) {
            ASSERT_TRUE(driver->Press(NEW_HEAD_CLOSE));
            driver->AdvanceSeconds(0.5);
        }
    }
    bool Interactable(const std::string& path) const {
        GameObject* node = driver->FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->interactable();
    }

    std::unique_ptr<GameDriver> driver;
    UIMainManager* ui = nullptr;
    PlayerProfile* player = nullptr;
    ShopProfile* shop = nullptr;
    GameConfig* config = nullptr;
    IapOfferManager* offers = nullptr;
};

TEST_F(ShopFlowTest, EachTabShowsItsOwnPageAndTheCountersOpenTheCurrencyPage) {
    Boot();
    OpenShopTab("");
    struct Page {
        const char* tab;
        const char* row;  // a node only that page shows
    };
    const Page pages[] = {
        {"TabSummon", "SummonShop/PetGroup"},
        {"TabPackages", "PackageShop/Rows/LegendaryBotPackage"},
        {"TabCurrency", "CurrencyShop/GemRows/GemPackSmall"},
        {"TabSpecial", "SpecialShop/Rows/RemoveAllAds"},
    };
    EXPECT_TRUE(driver->IsShown(SHOP + pages[0].row)) << "the summon page is the first tab";
    for (int chosen : {1, 2, 3, 0}) {
        ASSERT_TRUE(driver->Press(SHOP + "Tabs/" + pages[chosen].tab));
        driver->AdvanceSeconds(0.5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(driver->IsShown(SHOP + pages[i].row), i == chosen) << pages[i].row;
    }
    // Gold and gems are one page, below the gem rows; the diamond counter opens it from the main screen.
    EXPECT_TRUE(driver->IsShown(SHOP + "CurrencyShop/GoldRows/GoldPackSmall") == false);
    ASSERT_TRUE(driver->Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver->AdvanceSeconds(0.5);
    ASSERT_TRUE(driver->Press("Canvas/CurencyPanel/DiamondButton"));
    driver->AdvanceSeconds(0.5);
    EXPECT_TRUE(driver->IsShown(SHOP + "CurrencyShop/GemRows/GemPackLarge"));
    EXPECT_TRUE(driver->IsShown(SHOP + "CurrencyShop/GoldRows/GoldPackSmall"));
    EXPECT_TRUE(driver->Press(SHOP + "CurrencyShop/GoldRows/GoldPackSmall/BuyButton"))
        << "the gold rows sit clear of the gem rows";
}

// Gold is sold in hours of what the idle reward earns a minute, the crowd's pace included.
TEST_F(ShopFlowTest, AGoldBagGivesItsHoursOfIdleGold) {
    Boot();
    player->AddDiamond(BigInteger(50));
    OpenShopTab("TabCurrency");
    const BigInteger perMinute = ServiceManager::Instance()->IdleRewardManager->GetGoldPerIdleMinute();
    ASSERT_GT(perMinute, BigInteger(0));
    const BigInteger gold = player->currentGold;
    Buy(SHOP + "CurrencyShop/GoldRows/GoldPackSmall");
    // The battle goes on meanwhile and its kills pay a little too.
    const BigInteger gained = player->currentGold - gold;
    const BigInteger bag = perMinute * BigInteger(5000 * 60);
    EXPECT_GE(gained, bag);
    EXPECT_LT(gained, bag + perMinute * BigInteger(60));
}

TEST_F(ShopFlowTest, ABoughtBundleIsCreditedOnceAndItsRowShowsActivatedAtTheEnd) {
    Boot();
    OpenShopTab("TabPackages");
    const std::string row = SHOP + "PackageShop/Rows/LegendaryBotPackage";
    ASSERT_TRUE(driver->IsShown(row));
    const BigInteger diamonds = player->currentDiamond;
    Buy(row);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(800));
    EXPECT_EQ(driver->ReadText(row + "/BuyButton/Price"), "Activated");
    EXPECT_FALSE(Interactable(row + "/BuyButton"));
    // Moved behind the rows still for sale, and laid out there.
    Transform* node = &driver->FindNode(row)->transform();
    EXPECT_EQ(node->GetSiblingIndex(), node->parent()->childCount() - 1);
    ASSERT_TRUE(driver->Press(SHOP + "PackageShop/Rows/LegendaryWeaponPackage/BuyButton"))
        << "the row now first is not covered";
    driver->AdvanceFrames(5);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(1600));
    EXPECT_TRUE(shop->IsBoughtBefore("LegendaryBotPackage"));
}

TEST_F(ShopFlowTest, TheFirstPurchaseBadgeShowsOffTheSummonTabUntilTheFirstStorePurchase) {
    Boot();
    config->enable1stTimeIAPReward = true;
    const std::string badge = SHOP + "FirstTimeIAPReward";
    OpenShopTab("");
    EXPECT_FALSE(driver->IsShown(badge)) << "never over the summon page";
    ASSERT_TRUE(driver->Press(SHOP + "Tabs/TabCurrency"));
    driver->AdvanceSeconds(0.5);
    EXPECT_TRUE(driver->IsShown(badge));
    // The badge previews the head it promises.
    ASSERT_TRUE(driver->Press(badge));
    driver->AdvanceSeconds(0.5);
    EXPECT_TRUE(driver->IsShown(NEW_HEAD + "/Window/TitleFirstPurchase"));
    ASSERT_TRUE(driver->Press(NEW_HEAD_CLOSE));
    driver->AdvanceSeconds(0.5);
    ASSERT_TRUE(driver->Press(SHOP + "CurrencyShop/GemRows/GemPackSmall/BuyButton"));
    driver->AdvanceFrames(5);
    EXPECT_FALSE(driver->IsShown(badge)) << "the head it advertised is now the player's";
    EXPECT_FALSE(ShopPanel::ShouldShowFirstPurchaseBadge());
}

TEST_F(ShopFlowTest, BuyingNoAdsBringsTheAutoBoosterIntoTheSpecialList) {
    Boot();
    OpenShopTab("TabSpecial");
    const std::string booster = SHOP + "SpecialShop/Rows/AutoBoosterPackage";
    EXPECT_EQ(driver->FindNode(booster), nullptr) << "parked outside the list";
    Buy(SHOP + "SpecialShop/Rows/RemoveAllAds");
    EXPECT_TRUE(shop->isNoAds);
    EXPECT_TRUE(driver->IsShown(booster));
    EXPECT_TRUE(driver->Press(booster + "/BuyButton"));
}

TEST_F(ShopFlowTest, TheTrainHeadOfferOpensOnceByItselfAndABoughtHeadLeavesTheColumn) {
    GameDriver::Options options;
    options.selfOpeningOffers = true;
    Boot(options);
    const int unlock = config->stageUnlockOfferTrainHeadPackage;
    EXPECT_FALSE(driver->IsShown("Canvas/RightPanel/OfferSantaBadass"));
    ReachStage(unlock);
    driver->AdvanceSeconds(0.5);
    EXPECT_TRUE(driver->IsShown("Canvas/OfferSantaPackPanel")) << "opens by itself the first time";
    const std::string row = "Canvas/OfferSantaPackPanel/Window/Rows/SantaBadass";
    Buy(row);
    EXPECT_TRUE(shop->IsBoughtBefore("SantaBadass"));
    EXPECT_EQ(driver->ReadText(row + "/BuyButton/Price"), "Activated");
    ASSERT_TRUE(driver->Press("Canvas/OfferSantaPackPanel/Window/CloseButton"));
    driver->AdvanceSeconds(0.5);
    // The next offer takes the column's place and does not open by itself again in this run.
    ScreenHooks::Reset();
    ScreenHooks::showTooltip = [](const std::string&) {};
    ReachStage(unlock + 1);
    EXPECT_FALSE(driver->IsShown("Canvas/RightPanel/OfferSantaBadass"));
    EXPECT_TRUE(driver->IsShown("Canvas/RightPanel/OfferDragonTrain"));
    EXPECT_FALSE(driver->IsShown("Canvas/OfferNewYearPackPanel"));
    ASSERT_TRUE(driver->Press("Canvas/RightPanel/OfferDragonTrain"));
    driver->AdvanceSeconds(0.5);
    EXPECT_TRUE(driver->IsShown("Canvas/OfferNewYearPackPanel/Window/Rows/DragonTrain"));
}

// A head bought through the store is presented at once as a new head. The first store purchase also gives the
// first-purchase head, which waits for the rewards pop-up and for the head on screen, and comes with its own title.
TEST_F(ShopFlowTest, ABoughtHeadIsPresentedAndTheFirstPurchaseHeadWaitsBehindTheRewardsAndIt) {
    Boot();
    config->enable1stTimeIAPReward = true;
    ASSERT_TRUE(shop->HasNotPurchasedBefore);
    ReachStage(config->stageUnlockOfferTrainHeadPackage);
    ASSERT_TRUE(driver->Press("Canvas/RightPanel/OfferSantaBadass"));
    driver->AdvanceSeconds(0.5);
    ASSERT_TRUE(driver->Press("Canvas/OfferSantaPackPanel/Window/Rows/SantaBadass/BuyButton"));
    driver->AdvanceFrames(5);
    auto* heads = ServiceManager::Instance()->TrainHeadManager.get();
    const int santa = 2;
    const int firstPurchase = ShopPanel::FirstPurchaseHeadId();
    ASSERT_GE(firstPurchase, 0);
    EXPECT_TRUE(heads->IsTrainHeadUnlocked(santa));
    EXPECT_TRUE(heads->IsTrainHeadUnlocked(firstPurchase));
    EXPECT_FALSE(shop->HasNotPurchasedBefore);

    const std::string name = NEW_HEAD + "/Window/TrainHeadName";
    auto shownHead = [&] { return driver->IsShown(NEW_HEAD) ? driver->ReadText(name) : std::string(); };
    const std::string santaName = shownHead();
    EXPECT_FALSE(santaName.empty()) << "the bought head shows at once";
    EXPECT_TRUE(driver->IsShown(NEW_HEAD + "/Window/TitleNew"));
    EXPECT_FALSE(driver->IsShown(NEW_HEAD + "/Window/TitleFirstPurchase"));
    EXPECT_TRUE(driver->IsShown("Canvas/ShowRewardedPanel"));

    // The rewards pop-up goes: the first-purchase head queues behind the bought one.
    const std::string ok = "Canvas/ShowRewardedPanel/Frame/GroupMultiItem/ButtonOK";
    driver->AdvanceSeconds(1.0);
    ASSERT_TRUE(driver->Press(ok)) << "the rewards pop-up stands above the head";
    driver->AdvanceSeconds(0.5);
    ASSERT_FALSE(driver->IsShown("Canvas/ShowRewardedPanel"));
    EXPECT_EQ(shownHead(), santaName);
    ASSERT_TRUE(driver->Press(NEW_HEAD_CLOSE));
    driver->AdvanceSeconds(0.5);
    const std::string giftName = shownHead();
    EXPECT_FALSE(giftName.empty());
    EXPECT_NE(giftName, santaName);
    EXPECT_TRUE(driver->IsShown(NEW_HEAD + "/Window/TitleFirstPurchase"));
    EXPECT_FALSE(driver->IsShown(NEW_HEAD + "/Window/TitleNew"));
    ASSERT_TRUE(driver->Press(NEW_HEAD_CLOSE));
    driver->AdvanceSeconds(0.5);
    EXPECT_FALSE(driver->IsShown(NEW_HEAD));

    // A second purchase gives no second gift.
    ASSERT_TRUE(driver->Press("Canvas/OfferSantaPackPanel/Window/CloseButton"));
    driver->AdvanceSeconds(0.5);
    OpenShopTab("TabCurrency");
    ASSERT_TRUE(driver->Press(SHOP + "CurrencyShop/GemRows/GemPackSmall/BuyButton"));
    driver->AdvanceSeconds(3.5);
    EXPECT_FALSE(driver->IsShown(NEW_HEAD));
}

TEST_F(ShopFlowTest, TheLegendaryPetOfferClosesWhenItsPackageIsBoughtAndIsCreditedOnce) {
    GameDriver::Options options;
    options.selfOpeningOffers = true;
    Boot(options);
    auto* summons = GameManager::Profile<ShopSummonProfile>();
    summons->requireShowOfferIAP = true;
    EquipmentScreenHooks::ShowPetPackageOffer();
    driver->AdvanceSeconds(0.5);
    const std::string panel = "Canvas/OfferPetPakagePanel";
    ASSERT_TRUE(driver->IsShown(panel + "/Window/Rows/LegendaryBotPackage"));
    EXPECT_FALSE(driver->IsShown(panel + "/Window/Rows/ZombieCapturePackage")) << "only its own package";
    const BigInteger diamonds = player->currentDiamond;
    Buy(panel + "/Window/Rows/LegendaryBotPackage");
    EXPECT_FALSE(driver->IsShown(panel));
    EXPECT_FALSE(summons->requireShowOfferIAP);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(800));
    // Opened again, it offers nothing more to buy.
    EquipmentScreenHooks::ShowPetPackageOffer();
    driver->AdvanceSeconds(0.5);
    EXPECT_FALSE(Interactable(panel + "/Window/Rows/LegendaryBotPackage/BuyButton"));
}

TEST_F(ShopFlowTest, TheMembershipPaysOncePerDayFromItsPurchaseAndRunsOutAfterItsPeriod) {
    Boot();
    config->stageShowIAPMembership = 1;
    ReachStage(1);
    ASSERT_TRUE(driver->Press("Canvas/LeftPanel/MembershipButton"));
    driver->AdvanceSeconds(0.5);
    EXPECT_FALSE(driver->IsShown(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_FALSE(driver->IsShown(MEMBER + "Bottom/TimeRemaining"));
    EXPECT_EQ(driver->ReadText(MEMBER + "Reward2/Description"), "1 Boss Hunt key\n1 Rescue key");
    // Each benefit's amount beside its picture: hours of idle gold, diamonds, nothing for the others.
    EXPECT_EQ(driver->ReadText(MEMBER + "Reward0/Quantity"), "2h");
    EXPECT_EQ(driver->ReadText(MEMBER + "Reward1/Quantity"), "50");
    EXPECT_EQ(driver->ReadText(MEMBER + "Reward2/Quantity"), "");
    EXPECT_EQ(driver->FindNode(MEMBER + "Reward1/Icon")->GetComponent<Image>()->sprite, "icon_gem");

    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    const BigInteger diamonds = player->currentDiamond;
    const int bossKeys = keys->bossHuntKeyCount;
    // The purchase pays the first day at once.
    Buy(MEMBER + "Bottom/Purchase/MembershipSubscription");
    EXPECT_TRUE(offers->IsMember());
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(50));
    EXPECT_EQ(keys->bossHuntKeyCount, bossKeys + 1);
    EXPECT_TRUE(driver->IsShown(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_FALSE(Interactable(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_FALSE(driver->IsShown(MEMBER + "Bottom/Purchase"));
    EXPECT_NE(driver->ReadText(MEMBER + "Bottom/TimeRemaining").find("Time remaining: 27"), std::string::npos)
        << driver->ReadText(MEMBER + "Bottom/TimeRemaining");
    EXPECT_FALSE(offers->ClaimMembershipRewards(false)) << "one claim a day";

    // The next day opens the claim again, once; the main screen's button tells of it.
    const DateTime now = QX_DateTime::Now();
    driver->MoveClock(now.Date().AddDays(1).SecondsSince(now) + 1);
    TodayMidnightEvent midnight;
    midnight.Trigger();
    driver->AdvanceFrames(2);
    EXPECT_TRUE(Interactable(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_TRUE(driver->IsShown("Canvas/LeftPanel/MembershipButton/Noti"));
    ASSERT_TRUE(driver->Press(MEMBER + "Bottom/ClaimAllButton"));
    driver->AdvanceFrames(2);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(100));
    EXPECT_FALSE(Interactable(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_FALSE(driver->IsShown("Canvas/LeftPanel/MembershipButton/Noti"));
    CloseRewards();

    // After its 28 days the membership is over: nothing to claim, and it can be bought again.
    driver->MoveClock(28 * 86400.0);
    midnight.Trigger();
    driver->AdvanceFrames(2);
    EXPECT_FALSE(offers->IsMember());
    EXPECT_FALSE(offers->ClaimMembershipRewards(false));
    EXPECT_FALSE(driver->IsShown(MEMBER + "Bottom/ClaimAllButton"));
    EXPECT_TRUE(driver->IsShown(MEMBER + "Bottom/Purchase"));
    EXPECT_TRUE(Interactable(MEMBER + "Bottom/Purchase/MembershipSubscription/BuyButton"));
    EXPECT_FALSE(driver->IsShown("Canvas/LeftPanel/MembershipButton/Noti"));
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(100));
}

TEST_F(ShopFlowTest, ABundlePreviewsWhatItGivesAndTheLocalStoreCreditsItOnce) {
    Boot();
    OpenShopTab("TabPackages");
    const std::string row = SHOP + "PackageShop/Rows/CoreSupportPackage";
    ASSERT_TRUE(driver->IsShown(row));
    // One preview row per reward, in the package's order; the tags and the sale label of the package.
    EXPECT_EQ(driver->ReadText(row + "/Items/Item0/Quantity"), "500");
    EXPECT_EQ(driver->ReadText(row + "/Items/Item1/Quantity"), "New cores +2 Lv.");
    EXPECT_FALSE(driver->IsShown(row + "/Items/Item2"));
    EXPECT_EQ(driver->ReadText(row + "/Tags/Tag0"), "new");
    EXPECT_EQ(driver->ReadText(row + "/Tags/Tag1"), "best");
    EXPECT_FALSE(driver->IsShown(row + "/Tags/Tag2"));
    EXPECT_EQ(driver->ReadText(row + "/Sale"), "-40%");
    // The pet pack previews its diamonds and its shards.
    EXPECT_TRUE(driver->IsShown(SHOP + "PackageShop/Rows/LegendaryBotPackage/Items/Item1"));
    EXPECT_EQ(driver->ReadText(SHOP + "PackageShop/Rows/LegendaryBotPackage/Items/Item0/Quantity"), "800");

    TrainCoreProfile* cores = GameManager::Profile<TrainCoreProfile>();
    const int exp = cores->currentExpTrainCore;
    ASSERT_TRUE(driver->Press(row + "/BuyButton"));
    driver->AdvanceSeconds(1.0);
    // The rewards pop-up shows what the preview promised, and that is what the inventory holds.
    const std::string popup = "Canvas/ShowRewardedPanel/Frame/GroupMultiItem/Content/";
    EXPECT_EQ(driver->ReadText(popup + "Item0"), "500");
    EXPECT_EQ(driver->ReadText(popup + "Item1"), "Level +2");
    EXPECT_FALSE(driver->IsShown(popup + "Item2"));
    CloseRewards();
    EXPECT_EQ(cores->currentExpTrainCore, exp + 500);
    EXPECT_EQ(cores->trainCoreBonusLevel, 2);
    EXPECT_EQ(driver->ReadText(row + "/BuyButton/Price"), "Activated");
    EXPECT_FALSE(Interactable(row + "/BuyButton"));
    // The next expedition's core gets the bought levels.
    TrainCoreManager* manager = ServiceManager::Instance()->TrainCoreManager.get();
    manager->CreatNewCorePreBattle(5);
    EXPECT_EQ(manager->TempNewCore()->Level, 7);

    // The next start restores the owned pack: its bonus level stays, its EXP is not given again.
    ASSERT_TRUE(driver->Restart());
    ASSERT_TRUE(driver->AdvanceUntil(InBattle, 20.0));
    driver->AdvanceSeconds(1.0);
    cores = GameManager::Profile<TrainCoreProfile>();
    EXPECT_EQ(cores->currentExpTrainCore, exp + 500);
    EXPECT_EQ(cores->trainCoreBonusLevel, 2);
    EXPECT_TRUE(GameManager::Profile<ShopProfile>()->IsBoughtBefore("CoreSupportPackage"));
}

TEST_F(ShopFlowTest, TheSpinnerTurnsWhileTheStoreWorksAndHidesOnEitherAnswer) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    store->timing = ScriptedTiming::After(2.0);
    PurchaseStore::SetService(store);
    Boot();
    ASSERT_TRUE(driver->AdvanceUntil([&] { return store->IsInitialized(); }, 5.0));
    OpenShopTab("TabCurrency");
    const std::string row = SHOP + "CurrencyShop/GemRows/GemPackSmall";
    // The gem pack's preview: its diamonds and, until bought this week, its weekly bonus.
    EXPECT_EQ(driver->ReadText(row + "/Value"), "100");
    EXPECT_TRUE(driver->IsShown(row + "/WeeklyBonus"));
    EXPECT_EQ(driver->ReadText(row + "/WeeklyBonus/Value"), "+20");

    auto* spinner = driver->FindPanel<IapLoadingPanel>();
    ASSERT_NE(spinner, nullptr);
    const std::string cover = "Canvas/IapLoadingPanel";
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver->Press(row + "/BuyButton"));
    driver->AdvanceSeconds(1.0);
    EXPECT_TRUE(driver->IsShown(cover));
    EXPECT_NEAR(spinner->Angle(), 60.0f, 3.0f) << "a sixth of a turn a second";
    EXPECT_FALSE(driver->Press(row + "/BuyButton")) << "the cover takes the touches";
    driver->AdvanceSeconds(1.5);
    EXPECT_FALSE(driver->IsShown(cover));
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(120)) << "100 and the weekly 20, as shown";
    CloseRewards();
    EXPECT_FALSE(driver->IsShown(row + "/WeeklyBonus")) << "bought this week";

    // A failed purchase hides the cover as well, and grants nothing; the spinner starts upright again.
    store->purchaseStatus = StoreOperationStatus::Fail;
    ASSERT_TRUE(driver->Press(row + "/BuyButton"));
    driver->AdvanceFrames(3);
    EXPECT_TRUE(driver->IsShown(cover));
    EXPECT_LT(spinner->Angle(), 5.0f);
    driver->AdvanceSeconds(2.5);
    EXPECT_FALSE(driver->IsShown(cover));
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(120));
}

// The column's walk over the head offers: the newest unbought head first, each at most once a day; Santa only once
// the heads before it are bought and older offers are switched on.
TEST_F(ShopFlowTest, TheHeadOfferWalkOpensOneUnboughtOfferADay) {
    Boot();
    RightPanel* column = driver->FindPanel<RightPanel>();
    ASSERT_NE(column, nullptr);
    std::vector<std::string> opened;
    column->showTrainIapOffer = [&opened](const std::string& id) { opened.push_back(id); };
    GameConfig* config = const_cast<GameConfig*>(GameManager::Data<GameConfig>());
    auto* christmas = GameManager::Profile<ChristmasEventProfile>();
    auto* newYear = GameManager::Profile<NewYearEventProfile>();
    auto* heads = GameManager::Profile<TrainHeadProfile>();
    ASSERT_TRUE(config && christmas && newYear && heads);

    config->offerOlderPackageTrainHead = true;
    column->CheckCanShowAnotherOfferPackage();
    column->CheckCanShowAnotherOfferPackage();
    EXPECT_EQ(opened, std::vector<std::string>{"DragonTrain"}) << "the dragon first, once";
    EXPECT_TRUE(newYear->todayShowOffer);

    // The dragon bought: Santa waits for Big Boy as well.
    shop->boughtPackages.push_back("DragonTrain");
    opened.clear();
    column->CheckCanShowAnotherOfferPackage();
    const bool sellsBigBoy = [] {
        const ShopData* data = GameManager::Data<ShopData>();
        for (const std::string& id : data->offerTrainHeadPackageIdList)
            if (id == "BigBoy") return true;
        return false;
    }();
    EXPECT_EQ(opened, sellsBigBoy ? std::vector<std::string>{"BigBoy"} : std::vector<std::string>{});
    shop->boughtPackages.push_back("BigBoy");
    opened.clear();
    config->offerOlderPackageTrainHead = false;
    column->CheckCanShowAnotherOfferPackage();
    EXPECT_TRUE(opened.empty()) << "older offers switched off";
    config->offerOlderPackageTrainHead = true;
    column->CheckCanShowAnotherOfferPackage();
    column->CheckCanShowAnotherOfferPackage();
    EXPECT_EQ(opened, std::vector<std::string>{"SantaBadass"});
    EXPECT_TRUE(christmas->todayShowOffer);
}

}  // namespace
}  // namespace rh
