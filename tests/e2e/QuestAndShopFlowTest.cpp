// Quests and the shop in the running game, pressed through the driver: a won level moves the chain quest on
// and its claim pays once; the daily missions count and claim; a shop package bought through the local store
// credits the wallet once per purchase.
#include <gtest/gtest.h>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/WinPanel.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "liveops/QuestManager.h"
#include "liveops/ShopEvents.h"
#include "liveops/ShopProfile.h"
#include "liveops/quests/QuestScreens.h"
#include "progression/UpgradeTrainPanel.h"
#include "shell/BottomPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

constexpr const char* STRIP = "Canvas/ChainQuestPanel/Content";
constexpr const char* WIN_CLAIM = "Canvas/WinPanel/Frame/ClaimButton";
constexpr const char* DAILY = "Canvas/DailyMissionPanel/Frame/Rows";

bool InBattle() {
    GameController* c = GameController::ExistingInstance();
    return SceneManager::ActiveScene().name() == "Gameplay" && c && c->state == GameState::Battle;
}

class QuestAndShopFlowTest : public ::testing::Test, public EventListenerOwner {
protected:
    void Boot() {
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
        ui = UIMainManager::ExistingInstance();
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        driver.AdvanceFrames(2);
        player = GameManager::Profile<PlayerProfile>();
        quests = ServiceManager::Instance()->QuestManager.get();
    }

    GameDriver driver;
    UIMainManager* ui = nullptr;
    PlayerProfile* player = nullptr;
    QuestManager* quests = nullptr;

    // The text with its colour mark-up.
    std::string RawText(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->text() : "(missing)";
    }
};

TEST_F(QuestAndShopFlowTest, AWonLevelCompletesTheChainQuestWhoseClaimPaysOnceAndMovesOn) {
    Boot();
    // The first chain quest: win one level.
    EXPECT_EQ(driver.ReadText(std::string(STRIP) + "/Description"), "Win 1 levels");
    EXPECT_EQ(RawText(std::string(STRIP) + "/Progress"), "(<color=red>0</color>/1)");
    EXPECT_FALSE(driver.FindNode(std::string(STRIP) + "/ClaimButton")->GetComponent<Button>()->interactable());

    ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(WIN_CLAIM); }, 240.0)) << "1-1 is won with no input";
    EXPECT_EQ(quests->GetChainQuestProgress(QuestType::ClearLevelQuantity, true), "1");
    EXPECT_EQ(quests->GetChainQuestProgress(QuestType::ClearStage, true), "1-1");
    EXPECT_EQ(quests->GetDailyQuestProgress(QuestType::ClearLevelQuantity), "1");
    const std::string kills = quests->GetChainQuestProgress(QuestType::KillZombies, true);
    EXPECT_GE(std::stoi(kills), 10);
    ASSERT_TRUE(driver.Press(WIN_CLAIM));
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 10.0));
    driver.AdvanceSeconds(3.5);  // the next level's mission pop-up goes by itself

    EXPECT_EQ(RawText(std::string(STRIP) + "/Progress"), "(<color=green>1/1</color>)");
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver.Press(std::string(STRIP) + "/ClaimButton"));
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(20));
    // The next quest counts kills from the claim on.
    EXPECT_EQ(driver.ReadText(std::string(STRIP) + "/Description"), "Defeat 30 zombies");
    EXPECT_EQ(driver.ReadText(std::string(STRIP) + "/Progress"), "(0/30)");
    EXPECT_FALSE(driver.FindNode(std::string(STRIP) + "/ClaimButton")->GetComponent<Button>()->interactable());
    EXPECT_FALSE(quests->ClaimChainQuest(false));
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(20));
    EXPECT_EQ(quests->GetCompletedChainQuestCount(), 1);

    // The progress is saved with the game and read back at the next start.
    driver.Restart();
    ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
    QuestManager* again = ServiceManager::Instance()->QuestManager.get();
    EXPECT_EQ(again->GetCompletedChainQuestCount(), 1);
    EXPECT_EQ(again->GetChainQuestProgress(QuestType::ClearLevelQuantity, true), "1");
    EXPECT_EQ(again->GetCurrentChainQuest().QuestType, QuestType::KillZombies);
}

// The strip over the battle view sits above the upgrade buttons and rises with the offer rows shown over them;
// over a full page it sits low, above the bottom bar, and leaves the page's own tab bar in view.
TEST_F(QuestAndShopFlowTest, TheChainStripFollowsTheUpgradeRowsAndKeepsClearOfThePagesTabBar) {
    Boot();
    const auto strip = [&] {
        return driver.FindNode("Canvas/ChainQuestPanel")->GetComponent<RectTransform>()->CanvasRect();
    };
    const auto rectOf = [&](const char* path) {
        return driver.FindNode(path)->GetComponent<RectTransform>()->CanvasRect();
    };
    const Rect resting = strip();
    EXPECT_LE(resting.yMax(), rectOf("Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/BuyWagon/Button").yMin());
    // Short of gold from the advertisement buys' stage on, an offer row shows over the upgrade buttons.
    UpgradeTrainPanel* upgrades = driver.FindPanel<UpgradeTrainPanel>();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_FLOAT_EQ(upgrades->GetMaxHeight(), 0.0f);
    player->currentGameStage = GameManager::Data<GameConfig>()->stageShowBuyUpgradeAdsBtn;
    ASSERT_TRUE(player->ConsumeGold(player->currentGold));
    const float rows = upgrades->GetMaxHeight();
    ASSERT_GT(rows, 0.0f);
    EXPECT_FLOAT_EQ(strip().y, resting.y - rows);

    player->currentGameStage = 30;
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    driver.AdvanceSeconds(2.5);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(STRIP));
    EXPECT_FALSE(strip().Overlaps(rectOf("Canvas/ShopPage/Tabs")));
    EXPECT_LE(strip().yMax(), rectOf("Canvas/BottomPanel").yMin());
    // Its buttons (claim, island) cover none of the page's.
    std::vector<Button*> pageButtons;
    driver.FindNode("Canvas/ShopPage")->GetComponentsInChildren<Button>(pageButtons, false);
    ASSERT_FALSE(pageButtons.empty());
    for (const char* own : {"Canvas/ChainQuestPanel/Content/ClaimButton", "Canvas/ChainQuestPanel/GoToIslandButton"}) {
        const Rect mine = rectOf(own);
        for (Button* b : pageButtons)
            EXPECT_FALSE(mine.Overlaps(b->GetComponent<RectTransform>()->CanvasRect()))
                << own << " over " << b->gameObject()->name();
    }
    EXPECT_TRUE(driver.Press("Canvas/ShopPage/Tabs/TabPackages"));
    // Back on the battle view it takes its place there again, over the offer rows still shown.
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(strip().y, resting.y - upgrades->GetMaxHeight());
}

TEST_F(QuestAndShopFlowTest, DailyMissionsOpenFromTheRightColumnAndClaimOnceADay) {
    Boot();
    player->currentGameStage = 3;  // the missions show from stage 3
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    driver.AdvanceFrames(2);
    ASSERT_TRUE(driver.Press("Canvas/RightPanel/DailyMissionButton"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown("Canvas/DailyMissionPanel"));
    EXPECT_EQ(driver.ReadText(std::string(DAILY) + "/0/Description"), "Win 3 levels");
    EXPECT_EQ(driver.ReadText(std::string(DAILY) + "/0/Progress"), "(0/3)");
    EXPECT_FALSE(driver.IsShown(std::string(DAILY) + "/4"));  // Boss Hunt missions from stage 5
    driver.AdvanceSeconds(1.5);
    // 14 hours to midnight at the start, counted down every second.
    EXPECT_EQ(driver.ReadText("Canvas/DailyMissionPanel/Frame/Countdown").substr(0, 6), "13:59:");

    quests->AddOrSetQuestProgress(QuestType::ClearLevelQuantity, "3");
    EXPECT_EQ(RawText(std::string(DAILY) + "/0/Progress"), "(<color=green>3/3</color>)");
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver.Press(std::string(DAILY) + "/0/ClaimButton"));
    driver.AdvanceFrames(2);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(10));
    EXPECT_EQ(driver.ReadText(std::string(DAILY) + "/0/ClaimButton/Label"), "Claimed");
    driver.AdvanceSeconds(3.0);                                        // the rewards pop-up closes by itself
    ASSERT_TRUE(driver.Press(std::string(DAILY) + "/0/ClaimButton"));  // refused: greyed
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(10));

    // Midnight during play opens the missions again at once.
    TodayMidnightEvent midnight;
    midnight.Trigger();
    EXPECT_EQ(driver.ReadText(std::string(DAILY) + "/0/Progress"), "(0/3)");
    EXPECT_EQ(driver.ReadText(std::string(DAILY) + "/0/ClaimButton/Label"), "Claim");
    ASSERT_TRUE(driver.Press("Canvas/DailyMissionPanel/Frame/CloseButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown("Canvas/DailyMissionPanel"));

    // Opened again, it closes with the other pop-ups (as when a battle is set up).
    ASSERT_TRUE(driver.Press("Canvas/RightPanel/DailyMissionButton"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown("Canvas/DailyMissionPanel"));
    UIMainManager::ExistingInstance()->CloseOtherPanelOpened();
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown("Canvas/DailyMissionPanel"));
}

TEST_F(QuestAndShopFlowTest, APackageBoughtThroughTheStoreCreditsTheWalletOncePerPurchase) {
    Boot();
    GameManager::Data<GameConfig>()->stageUnlockShop = 1;
    ui->GetPanel<BottomPanel>()->CheckUnlockTabs();
    driver.AdvanceSeconds(2.5);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.Press("Canvas/ShopPage/Tabs/TabCurrency"));
    driver.AdvanceSeconds(0.5);
    const std::string row = "Canvas/ShopPage/CurrencyShop/GemRows/GemPackSmall";
    ASSERT_TRUE(driver.IsShown(row));
    EXPECT_EQ(driver.ReadText(row + "/Title"), "HandfulofGems");
    EXPECT_EQ(driver.ReadText(row + "/BuyButton/Price"), "0.99 USD");

    int successes = 0;
    EventManager::Instance().AddListener<IAPEvent>(this, [&](IAPEvent& e) {
        if (e.purchaseStatus == IAPOperationStatus::Success && e.packageId == "GemPackSmall") ++successes;
    });
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver.Press(row + "/BuyButton"));
    driver.AdvanceFrames(5);
    EXPECT_FALSE(driver.IsShown("Canvas/IapLoadingPanel"));
    // 100 and the weekly bonus of 20 on the first purchase of the week.
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(120));
    EXPECT_EQ(successes, 1);
    driver.AdvanceSeconds(3.0);  // the rewards pop-up closes by itself
    // The first store purchase's gift, a train head, is presented after it.
    const std::string giftClose = "Canvas/NewTrainUnlockPanel/Window/CloseButton";
    ASSERT_TRUE(driver.IsShown(giftClose));
    ASSERT_TRUE(driver.Press(giftClose));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.Press(row + "/BuyButton"));
    driver.AdvanceFrames(5);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(220));
    EXPECT_EQ(successes, 2);
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    EXPECT_EQ(shop->boughtPackages, std::vector<std::string>{"GemPackSmall"});
    EXPECT_FLOAT_EQ(shop->totalIapAmount, 0.99f * 2);
    EventManager::Instance().RemoveAllListeners(this);
}

}  // namespace
}  // namespace rh
