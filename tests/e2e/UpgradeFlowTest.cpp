// The upgrade buttons in the running game: buying wagons until the train is full, merging, the attack and gold
// upgrades at the table's prices, the buttons following the wallet, advertisement buys and a milestone level-up.
#include <gtest/gtest.h>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "liveops/QuestManager.h"
#include "progression/ButtonUpgrade.h"
#include "progression/UpgradeData.h"
#include "progression/UpgradeProfile.h"
#include "progression/UpgradeTrainPanel.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

const std::string PANEL = "Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/";

class UpgradeFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        ScreenHooks::Reset();
    }

    // Boots into a running level with the rewarded video loaded; game time stands still so that no kill pays
    // gold between two readings of the wallet.
    void Boot() {
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(
            [] {
                GameController* c = GameController::Instance();
                AdManager* a = AdManager::Instance();
                return SceneManager::ActiveScene().name() == "Gameplay" && c && c->train && !c->train->wagons.empty() &&
                       a && a->IsRewardAdsLoaded() && Ui::Find("Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel") &&
                       c->state == GameState::Battle && !Ui::IsShown(Ui::Find("Canvas/LoadingUI")) &&
                       !Ui::IsShown(Ui::Find("Canvas/ShopPage"));
            },
            20.0));
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        player = GameManager::Profile<PlayerProfile>();
        upgrades = GameManager::Profile<UpgradeProfile>();
        table = GameManager::Data<UpgradeData>();
        train = GameController::Instance()->train;
        Time::SetTimeScale(0);
    }

    std::string Text(const std::string& path) const {
        GameObject* node = driver.FindNode(PANEL + path);
        const rh::Text* text = node ? node->GetComponent<rh::Text>() : nullptr;
        return text ? text->text() : "<missing " + path + ">";
    }
    bool PriceIsRed(const std::string& type) const {
        return driver.FindNode(PANEL + type + "/Button/Price")->GetComponent<rh::Text>()->color == Color(1, 0, 0, 1);
    }
    // The price of the next gold buy by the table, from the buys made so far.
    std::string TablePrice(UpgradeType type) const {
        return table->CalculateUpgradeCost(type, upgrades->GetUpgradeCount(type) + 1, 0, BigInteger(0)).ToString();
    }
    // Waits for a rewarded video to be ready, presses and waits for it to play out.
    ::testing::AssertionResult PressAndWatch(const std::string& path) {
        if (!driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0))
            return ::testing::AssertionFailure() << "no rewarded video loaded";
        auto pressed = driver.Press(PANEL + path);
        driver.AdvanceFrames(10);
        return pressed;
    }
    std::string Quest(QuestType type) const {
        return ServiceManager::Instance()->QuestManager->GetChainQuestProgress(type, true);
    }

    std::shared_ptr<ScriptedAdsMediation> ads;
    GameDriver driver;
    std::vector<std::string> tooltips;
    PlayerProfile* player = nullptr;
    UpgradeProfile* upgrades = nullptr;
    UpgradeData* table = nullptr;
    Train* train = nullptr;
};

TEST_F(UpgradeFlowTest, GoldBuysFillTheTrainMergeItAndRaiseAttackAndGoldAtTheTablesPrices) {
    Boot();
    player->AddGold(BigInteger(100000));
    EXPECT_EQ(Text("BuyWagon/Button/Value"), "+1 Wagon Lv1");
    EXPECT_EQ(Text("MergeWagon/Button/Value"), "Merge x1");
    EXPECT_EQ(Text("AttackBonus/Button/Value"), "+0%<sprite=3><color=#12FF00>+5%</color>");
    EXPECT_FALSE(driver.IsShown(PANEL + "BuyWagon/Button/Count"));

    // Wagons until the wagon limit: each press pays the shown price, which then moves one step up the table.
    const int limit = player->maxWagonCount;
    ASSERT_GT(limit, static_cast<int>(train->wagons.size()));
    while (static_cast<int>(train->wagons.size()) < limit) {
        const std::string price = Text("BuyWagon/Button/Price");
        ASSERT_EQ(price, TablePrice(UpgradeType::BuyWagon));
        const BigInteger gold = player->currentGold;
        ASSERT_TRUE(driver.Press(PANEL + "BuyWagon/Button"));
        EXPECT_EQ((gold - player->currentGold).ToString(), price);
        EXPECT_EQ(player->wagons, train->WagonLevels());
    }
    EXPECT_EQ(train->WagonLevels(), std::vector<int>(limit, 1));
    EXPECT_EQ(Quest(QuestType::BuyWagon), std::to_string(limit - 2));
    // A full train refuses the buy and keeps the gold.
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(driver.Press(PANEL + "BuyWagon/Button"));
    EXPECT_EQ(tooltips, std::vector<std::string>{"The train is full"});
    EXPECT_EQ(player->currentGold, gold);
    EXPECT_EQ(static_cast<int>(train->wagons.size()), limit);

    // One merge of the first pair; the train glides in game time.
    const std::string mergePrice = Text("MergeWagon/Button/Price");
    ASSERT_TRUE(driver.Press(PANEL + "MergeWagon/Button"));
    EXPECT_EQ((gold - player->currentGold).ToString(), mergePrice);
    EXPECT_EQ(Text("MergeWagon/Button/Price"), TablePrice(UpgradeType::MergeWagon));
    Time::SetTimeScale(1);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !train->isMerging; }, 5.0));
    Time::SetTimeScale(0);
    std::vector<int> merged(limit - 1, 1);
    merged[0] = 2;
    EXPECT_EQ(train->WagonLevels(), merged);
    EXPECT_EQ(player->wagons, merged);
    EXPECT_EQ(Quest(QuestType::MergeWagon), "1");

    // Attack twice and gold once, each at the table's price, each adding its step.
    for (const auto& [type, name, value] :
         {std::tuple{UpgradeType::AttackBonus, "AttackBonus", "+5%<sprite=3><color=#12FF00>+10%</color>"},
          std::tuple{UpgradeType::AttackBonus, "AttackBonus", "+10%<sprite=3><color=#12FF00>+15%</color>"},
          std::tuple{UpgradeType::GoldBonus, "GoldBonus", "+5%<sprite=3><color=#12FF00>+10%</color>"}}) {
        const std::string name_ = name;
        const std::string price = Text(name_ + "/Button/Price");
        ASSERT_EQ(price, TablePrice(type));
        const BigInteger before = player->currentGold;
        ASSERT_TRUE(driver.Press(PANEL + name_ + "/Button"));
        EXPECT_EQ((before - player->currentGold).ToString(), price);
        EXPECT_EQ(Text(name_ + "/Button/Value"), value);
        EXPECT_EQ(Text(name_ + "/Button/Price"), TablePrice(type));
    }
    EXPECT_EQ(Quest(QuestType::UpgradeAtk), "2");
    EXPECT_EQ(Quest(QuestType::UpgradeGoldBonus), "1");

    // The prices follow the wallet: with 100 gold only the merge is affordable; nothing more is spent.
    ASSERT_TRUE(player->ConsumeGold(player->currentGold - BigInteger(100)));
    EXPECT_FALSE(PriceIsRed("MergeWagon"));
    EXPECT_TRUE(PriceIsRed("AttackBonus"));
    EXPECT_TRUE(PriceIsRed("GoldBonus"));
    ASSERT_TRUE(driver.Press(PANEL + "AttackBonus/Button"));
    EXPECT_EQ(tooltips.back(), "Not enough gold");
    EXPECT_EQ(player->currentGold, BigInteger(100));
    player->AddGold(BigInteger(1000));
    EXPECT_FALSE(PriceIsRed("AttackBonus"));

    // The counts survive a restart, and so do the prices they give.
    Time::SetTimeScale(1);
    ASSERT_TRUE(driver.Restart());
    Boot();
    EXPECT_EQ(upgrades->GetUpgradeCount(UpgradeType::BuyWagon), limit - 2);
    EXPECT_EQ(Text("BuyWagon/Button/Price"), TablePrice(UpgradeType::BuyWagon));
    EXPECT_EQ(Text("AttackBonus/Button/Value"), "+10%<sprite=3><color=#12FF00>+15%</color>");
}

TEST_F(UpgradeFlowTest, ShortOfGoldTheAdvertisementBuysAFewTimesADayAndAMilestoneLevelsUpForAnAdvertisement) {
    Boot();
    // Gold buys of the gold bonus up to one short of its first milestone, from a stage with advertisement buys.
    const RawUpgradeBonus& first = table->UpgradeBonuses.at(UpgradeType::GoldBonus).front();
    upgrades->upgradeCount[UpgradeType::GoldBonus] = first.UpgradeCount - 1;
    player->currentGameStage = GameManager::Data<GameConfig>()->stageShowBuyUpgradeAdsBtn;
    Time::SetTimeScale(1);
    ASSERT_TRUE(driver.Restart());
    Boot();
    EXPECT_FALSE(driver.IsShown(PANEL + "GoldBonus/OfferLevelUp"));
    player->AddGold(BigInteger(10000000));
    ASSERT_TRUE(driver.Press(PANEL + "GoldBonus/Button"));
    ASSERT_TRUE(driver.IsShown(PANEL + "GoldBonus/OfferLevelUp/LevelUpButton"));
    EXPECT_EQ(Text("GoldBonus/OfferLevelUp/LevelUpButton/LevelUpText"), "5%<sprite=3><color=#12FF00>6%</color>");
    UpgradeTrainPanel* panel = driver.FindPanel<UpgradeTrainPanel>();
    EXPECT_FLOAT_EQ(panel->GetMaxHeight(), panel->extraButtonHeight);

    // The level-up plays an advertisement; from then on a buy adds the milestone's step.
    ASSERT_TRUE(PressAndWatch("GoldBonus/OfferLevelUp/LevelUpButton"));
    EXPECT_EQ(upgrades->GetBonusMilestone(UpgradeType::GoldBonus), 0);
    EXPECT_FALSE(driver.IsShown(PANEL + "GoldBonus/OfferLevelUp"));
    EXPECT_EQ(Text("GoldBonus/Button/Value"), "+5%<sprite=3><color=#12FF00>+11%</color>");

    // No gold: the advertisement offer appears with today's count (the first authored look).
    ASSERT_TRUE(player->ConsumeGold(player->currentGold));
    EXPECT_TRUE(driver.IsShown(PANEL + "AttackBonus/OfferAds/AdsButton"));
    EXPECT_FALSE(driver.IsShown(PANEL + "AttackBonus/OfferAds/AdsButtonAlt"));
    EXPECT_EQ(Text("AttackBonus/OfferAds/AdsButton/AdsCount"), "(3/3)");
    const std::string price = Text("AttackBonus/Button/Price");

    ASSERT_TRUE(PressAndWatch("AttackBonus/OfferAds/AdsButton"));
    EXPECT_EQ(upgrades->GetCurrentBonus(UpgradeType::AttackBonus), 5);
    EXPECT_EQ(Text("AttackBonus/OfferAds/AdsButton/AdsCount"), "(2/3)");
    EXPECT_EQ(Text("AttackBonus/Button/Price"), price);
    EXPECT_EQ(player->currentGold, BigInteger(0));
    // A video closed early grants nothing.
    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = ScriptedAdsMediation::ShowOutcome::Skipped;
    ASSERT_TRUE(PressAndWatch("AttackBonus/OfferAds/AdsButton"));
    EXPECT_EQ(upgrades->GetCurrentBonus(UpgradeType::AttackBonus), 5);
    EXPECT_EQ(Text("AttackBonus/OfferAds/AdsButton/AdsCount"), "(2/3)");
    // With this look the main button plays the advertisement too while the gold is short.
    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = ScriptedAdsMediation::ShowOutcome::Completed;
    ASSERT_TRUE(PressAndWatch("AttackBonus/Button"));
    ASSERT_TRUE(PressAndWatch("AttackBonus/OfferAds/AdsButton"));
    EXPECT_EQ(upgrades->GetCurrentBonus(UpgradeType::AttackBonus), 15);
    EXPECT_EQ(upgrades->GetAdsCount(UpgradeType::AttackBonus), 3);
    // Today's buys are used up: the offer goes and the main button asks for gold again.
    EXPECT_FALSE(driver.IsShown(PANEL + "AttackBonus/OfferAds/AdsButton"));
    ASSERT_TRUE(PressAndWatch("AttackBonus/Button"));
    EXPECT_EQ(tooltips.back(), "Not enough gold");
    EXPECT_EQ(upgrades->GetCurrentBonus(UpgradeType::AttackBonus), 15);
    EXPECT_EQ(upgrades->GetUpgradeCount(UpgradeType::AttackBonus), 0);
    // The other buttons keep their own daily count.
    EXPECT_EQ(Text("GoldBonus/OfferAds/AdsButton/AdsCount"), "(3/3)");

    // A wagon bought by advertisement is checked again when the video ends: a train filled meanwhile refuses it.
    ASSERT_TRUE(driver.IsShown(PANEL + "BuyWagon/OfferAds/AdsButton"));
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    driver.FindNode(PANEL + "BuyWagon")->GetComponent<ButtonUpgrade>()->OnUpgradeByAdsClicked();
    const std::vector<int> full(player->maxWagonCount, 1);
    player->wagons = full;
    driver.AdvanceFrames(10);
    EXPECT_EQ(tooltips.back(), "The train is full");
    EXPECT_EQ(player->wagons, full);
    EXPECT_EQ(upgrades->GetAdsCount(UpgradeType::BuyWagon), 0);
}

}  // namespace
}  // namespace rh
