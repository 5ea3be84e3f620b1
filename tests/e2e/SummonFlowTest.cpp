// The summon page of the shop in the running game: diamond and advertisement summons, the staged result
// panel, the first-unlock pop-up and its claims, pressed through the driver with scripted advertisements.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "framework/events/EventManager.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/NewItemUnlockedPanel.h"
#include "progression/PetManager.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonInfoPanels.h"
#include "progression/SummonResultPanel.h"
#include "services/AdManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/ItemRewarded.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Plays the shop's summon page as a player would: buttons are pressed by their canvas path, the
// game clock is moved on by hand, and the outcome is read from the shown text, the panels and the
// profiles. The fixture boots a game for each of its tests and scripts the rewarded
// advertisements, so a test decides whether one counts as watched. A draw passes through three
// places that the tests compare: the result panel's cells, the summon profile's level and count,
// and the queue of the first-unlock pop-up, whose claims pay into the player's wallet. The last
// test needs no game, as it checks the reveal delays as plain arithmetic.
const std::string PETS = "Canvas/ShopPage/SummonShop/PetGroup/";
const std::string WEAPONS = "Canvas/ShopPage/SummonShop/WeaponGroup/";
const std::string RESULT = "Canvas/SummonResultPanel";
const std::string NEW_ITEM = "Canvas/NewItemUnlockedPanel";

class SummonFlowTest : public ::testing::Test {
protected:
    // The scripted mediation is installed before the game starts, so that the game finds it when
    // it first asks for advertisements. The wait for a loaded rewarded one lets a test press an
    // advertisement button at once. A fatal failure here makes GoogleTest skip the test body,
    // which uses the pointers below without checking them.
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        ASSERT_TRUE(driver.StartToGameplay());
        ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
        player = GameManager::Profile<PlayerProfile>();
        petSummons = GameManager::Profile<ShopSummonProfile>();
        result = driver.FindPanel<SummonResultPanel>();
        newItem = driver.FindPanel<NewItemUnlockedPanel>();
        ASSERT_NE(result, nullptr);
        ASSERT_NE(newItem, nullptr);
        // A tooltip asked for through this hook now does nothing, so none can come up during a
        // test. The hook is static and outlives the test, which is why TearDown resets it.
        ScreenHooks::showTooltip = [](const std::string&) {};
    }
    // The game quits first, while its hooks are still in place, and only then are the static hooks
    // put back for the next test.
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        AdRequests::Reset();
        EquipmentScreenHooks::Reset();
    }

    // Reaches the weapons' stage (the shop and pets open before) and opens the shop tab.
    void OpenShop() {
        // Setting the field alone tells nobody. The event makes the listeners look at the stage
        // again, and the short advance gives them time to open the tab before it is pressed.
        player->currentGameStage = 7;
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceSeconds(0.3);
        ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
        driver.AdvanceSeconds(0.5);
        ASSERT_TRUE(driver.IsShown(PETS + "Option1Button"));
    }
    // Counts by each cell's own active flag and skips empty entries, because the list can hold
    // cells that the current draw does not use.
    int ShownCells() const {
        int shown = 0;
        for (const auto& cell : result->listItemReward)
            shown += cell && cell->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
    // Claims every queued first-unlock pop-up once, returning the diamonds the rows list.
    BigInteger ClaimAllNewItems(int& presented) {
        // The front row's rewards are added up before the press, since the claim takes that row
        // off the queue. Quantities are summed whatever their item type, so the total matches the
        // diamonds gained only while the drawn pets pay in diamonds. The count starts again at
        // zero on each call.
        BigInteger listed;
        presented = 0;
        while (driver.IsShown(NEW_ITEM) && !newItem->queueNewlyUnlockedItemData.empty()) {
            for (const RewardOnUnlock& r : newItem->queueNewlyUnlockedItemData.front().row->I_RewardOnUnlocked())
                listed += BigInteger(r.RewardQuantity);
            // These checks are EXPECT because GoogleTest's ASSERT macros return without a value
            // and so cannot be used in a method that returns one.
            EXPECT_EQ(driver.ReadText(NEW_ITEM + "/Window/TypeText"), "NEW Bot");
            EXPECT_TRUE(driver.Press(NEW_ITEM + "/Window/ClaimX1Button"));
            ++presented;
            // Gives the next queued item time to show before the loop looks at the pop-up again;
            // checked too early, the loop could end with items left.
            driver.AdvanceSeconds(0.4);
        }
        return listed;
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    // Borrowed from the running game and filled in by SetUp; the fixture owns none of them, so
    // they are not to be used after the driver has quit.
    PlayerProfile* player = nullptr;
    ShopSummonProfile* petSummons = nullptr;
    SummonResultPanel* result = nullptr;
    NewItemUnlockedPanel* newItem = nullptr;
};

TEST_F(SummonFlowTest, DiamondsBuyASummonWhoseCellsRevealBeforeItsButtonsAndNewPetsPayTheirRewards) {
    OpenShop();
    // The starting values that later steps count from: level 1, nothing drawn out of 30, and all
    // three advertisements left.
    EXPECT_EQ(driver.ReadText(PETS + "Option1Button/Price"), "300");
    EXPECT_EQ(driver.ReadText(PETS + "Option1Button/Count"), "Summon x10");
    EXPECT_EQ(driver.ReadText(PETS + "Option2Button/Count"), "Summon x35");
    EXPECT_EQ(driver.ReadText(PETS + "Level"), "1");
    EXPECT_EQ(driver.ReadText(PETS + "LevelProgressText"), "0 / 30");
    EXPECT_EQ(driver.ReadText(PETS + "AdsButton/Price"), "(3/3)");

    // Too few diamonds: nothing is spent and nothing shows.
    player->currentDiamond = BigInteger(100);
    ASSERT_TRUE(driver.Press(PETS + "Option1Button"));
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(driver.IsShown(RESULT));
    EXPECT_EQ(player->currentDiamond, BigInteger(100));

    // Red dots follow the wallet; the weapons' first option waits for their tutorial.
    player->AddDiamond(BigInteger(900));  // 1000
    EXPECT_TRUE(driver.IsShown(PETS + "Option1Button/Noti"));
    EXPECT_TRUE(driver.IsShown(PETS + "Option2Button/Noti"));
    EXPECT_FALSE(driver.IsShown(WEAPONS + "Option1Button/Noti"));
    EXPECT_TRUE(driver.IsShown(WEAPONS + "Option2Button/Noti"));
    ASSERT_TRUE(driver.Press(PETS + "Option1Button"));
    EXPECT_EQ(player->currentDiamond, BigInteger(700));
    // The dot was on at 1000 diamonds and is off at 700, so the second option's price lies between
    // the two.
    EXPECT_FALSE(driver.IsShown(PETS + "Option2Button/Noti"));
    EXPECT_TRUE(driver.IsShown(RESULT));
    EXPECT_EQ(ShownCells(), 10);
    // Ten cells in rows of five: the fifth of the second row is the last to appear, at 0.6 s.
    EXPECT_FLOAT_EQ(result->lastDelayValue, 0.6f);
    // The two samples stand on either side of 0.6 s: after 0.5 s the buttons are still locked,
    // after 0.5 + 0.2 = 0.7 s they are open.
    EXPECT_FALSE(result->ButtonsInteractable());
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(result->ButtonsInteractable());
    driver.AdvanceSeconds(0.2);
    EXPECT_TRUE(result->ButtonsInteractable());
    EXPECT_EQ(driver.ReadText(RESULT + "/Window/SummonOption1Button/Price"), "300");

    // Each pet unlocked for the first time is presented once, in draw order, and pays its rewards.
    std::set<int> distinct;
    // Ten cells can show the same pet more than once, so the ids go into a set; three cells of one
    // pet count as one unlock.
    for (const auto& cell : result->listItemReward) {
        if (cell && cell->gameObject()->activeSelf()) distinct.insert(cell->thisItemInfos.Id);
    }
    ASSERT_TRUE(driver.IsShown(NEW_ITEM));
    int presented = 0;
    const BigInteger listed = ClaimAllNewItems(presented);
    // This holds only while every drawn pet was still locked before the draw and has an unlock
    // reward, since other pets are not queued.
    EXPECT_EQ(presented, static_cast<int>(distinct.size()));
    EXPECT_EQ(player->currentDiamond, BigInteger(700) + listed);
    EXPECT_FALSE(driver.IsShown(NEW_ITEM));
    for (int id : distinct)
        EXPECT_EQ(ServiceManager::Instance()->PetManager->GetPetInfosById(id)->petStatus, PetStatus::Unlocked);

    // Closing lets the page show the summon counted.
    ASSERT_TRUE(driver.Press(RESULT + "/Window/CloseButton"));
    driver.AdvanceSeconds(0.4);
    EXPECT_FALSE(driver.IsShown(RESULT));
    EXPECT_EQ(driver.ReadText(PETS + "LevelProgressText"), "10 / 30");
    EXPECT_EQ(petSummons->petSummonCount, 10);

    // The repeat button of the second option: 35 more items reach level 2 and keep the rest.
    player->AddDiamond(BigInteger(2000));
    ASSERT_TRUE(driver.Press(PETS + "Option1Button"));
    driver.AdvanceSeconds(1.0);
    // Clears whatever this second draw unlocked before going on to the result's own button. If it
    // brought only known pets, the loop does not run, so the number presented is not checked here.
    ClaimAllNewItems(presented);
    ASSERT_TRUE(driver.Press(RESULT + "/Window/SummonOption2Button"));
    EXPECT_EQ(ShownCells(), 35);
    // 35 cells make seven rows of five, and the last cell appears at 0.1 x (6 + 4 + 1) = 1.1 s, so
    // the buttons are locked again right after the press.
    EXPECT_FALSE(result->ButtonsInteractable());
    // The count is the progress within the current level, not a lifetime total, so it can fall
    // when a draw raises the level.
    EXPECT_EQ(petSummons->petSummonLevel, 2);
    EXPECT_EQ(petSummons->petSummonCount, 25);  // 20 + 35 - 30

    // The main screen's pop-up sweep closes the result as its close button does.
    UIMainManager::ExistingInstance()->CloseOtherPanelOpened();
    driver.AdvanceSeconds(0.4);
    EXPECT_FALSE(driver.IsShown(RESULT));
}

TEST_F(SummonFlowTest, AdvertisementSummonsGrowAndRunOutForTheDayAndTheFirstWeaponSummonIsFree) {
    OpenShop();
    ASSERT_TRUE(driver.Press(PETS + "AdsButton"));
    driver.AdvanceSeconds(0.3);
    const std::string popup = "Canvas/SummonPetAdsPanel/Window/";
    EXPECT_EQ(driver.ReadText(popup + "Current"), "x5");
    EXPECT_EQ(driver.ReadText(popup + "Max"), "(Up to 15)");
    EXPECT_EQ(driver.ReadText(popup + "Next"), "x6");
    ASSERT_TRUE(driver.Press(popup + "WatchButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(RESULT); }, 5.0));
    EXPECT_EQ(ShownCells(), 5);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown("Canvas/SummonPetAdsPanel"));
    EXPECT_EQ(petSummons->summonAdsTimeTodayRemain, 2);
    EXPECT_EQ(driver.ReadText(PETS + "AdsButton/Count"), "Summon x6");
    EXPECT_EQ(driver.ReadText(PETS + "AdsButton/Price"), "(2/3)");

    // Two more use up the day: the button stops taking presses and its cover shows.
    for (int i = 0; i < 2; ++i) {
        // The unlock pop-ups are dropped without being claimed, as this test does not look at
        // their rewards. The diamonds it compares later are read only after the last of them is
        // gone.
        newItem->queueNewlyUnlockedItemData.clear();
        newItem->Hide();
        result->CloseThisPanel();
        driver.AdvanceSeconds(0.5);
        // Each round needs a loaded advertisement of its own, so the loop waits for one before it
        // opens the pop-up.
        ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
        ASSERT_TRUE(driver.Press(PETS + "AdsButton"));
        driver.AdvanceSeconds(0.3);
        ASSERT_TRUE(driver.Press(popup + "WatchButton"));
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown("Canvas/SummonPetAdsPanel"); }, 5.0));
    }
    EXPECT_EQ(petSummons->summonAdsTimeTodayRemain, 0);
    // The size grows by one with each advertisement watched, 5 + 3 = 8, even though none is left
    // for today.
    EXPECT_EQ(petSummons->NumberSummonAds(), 8);
    EXPECT_TRUE(driver.IsShown(PETS + "AdsDisable"));
    newItem->queueNewlyUnlockedItemData.clear();
    newItem->Hide();
    result->CloseThisPanel();
    driver.AdvanceSeconds(0.5);
    const int drawnBefore = petSummons->petSummonCount;
    // The press itself must still land; what matters is that no advertisement pop-up follows it.
    ASSERT_TRUE(driver.Press(PETS + "AdsButton"));
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(driver.IsShown("Canvas/SummonPetAdsPanel"));
    // A pop-up still open from before cannot summon past the day's limit either.
    driver.FindPanel<InfosSummonPetAdsPanel>()->SetInfosAndShow(0, 8, nullptr);
    driver.AdvanceSeconds(0.3);
    // The pop-up was opened directly, past the page's button, so this press tests the limit inside
    // the pop-up itself. It closes, yet nothing may be drawn.
    ASSERT_TRUE(driver.Press(popup + "WatchButton"));
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(driver.IsShown("Canvas/SummonPetAdsPanel"));
    EXPECT_FALSE(driver.IsShown(RESULT));
    // Comparing the count also catches a draw that happened without showing its result.
    EXPECT_EQ(petSummons->petSummonCount, drawnBefore);

    // The weapons' first summon, before their tutorial is done, costs nothing.
    EXPECT_EQ(driver.ReadText(WEAPONS + "Option1Button/Price"), "Free");
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver.Press(WEAPONS + "Option1Button"));
    EXPECT_EQ(player->currentDiamond, diamonds);
    EXPECT_EQ(ShownCells(), 10);
    // The free summon is used up by one press, and the price goes back to 300. Weapons keep a
    // count of their own, untouched by the pets drawn above, and their progress text has no spaces
    // around the slash.
    EXPECT_EQ(driver.ReadText(WEAPONS + "Option1Button/Price"), "300");
    EXPECT_EQ(driver.ReadText(WEAPONS + "LevelProgressText"), "10/30");
}

TEST_F(SummonFlowTest, TheFirstUnlockPopUpQueuesEachNewRewardedItemOnceAndPaysGoldByTheLevel) {
    PetData* pets = GameManager::Data<PetData>();
    ASSERT_NE(pets, nullptr);
    // Pet 4 has no unlock reward; pet 5 pays gold.
    const_cast<SinglePetData*>(pets->GetPetDataById(4))->rewardOnUnlocked.clear();
    // The cast allows the rows that the running game reads to be edited in place. This has to come
    // before the call that fills the queue, because that call leaves out items without a reward.
    const_cast<SinglePetData*>(pets->GetPetDataById(5))->rewardOnUnlocked = {{ItemType::Gold, 5}};
    // Of the draw 3, 3, 4, 3, 5, 7, pet 3 is queued once and its repeats are dropped, 4 is left
    // out for lack of a reward, 5 is queued, and 7 is left out because it is not in this list.
    // That leaves 3 and then 5.
    newItem->notYetUnlockedItemIds = {3, 4, 5};
    newItem->SetInfoOfPetAndTryShow({3, 3, 4, 3, 5, 7});
    ASSERT_EQ(newItem->queueNewlyUnlockedItemData.size(), 2u);
    EXPECT_EQ(newItem->queueNewlyUnlockedItemData[0].row->I_Id(), 3);
    EXPECT_EQ(newItem->queueNewlyUnlockedItemData[1].row->I_Id(), 5);
    driver.AdvanceSeconds(0.4);
    ASSERT_TRUE(driver.IsShown(NEW_ITEM));
    EXPECT_EQ(driver.ReadText(NEW_ITEM + "/Window/RarityText"), "UNCOMMON");
    EXPECT_TRUE(driver.IsShown(NEW_ITEM + "/Window/Stars/Star2"));
    EXPECT_FALSE(driver.IsShown(NEW_ITEM + "/Window/Stars/Star3"));

    // An advertisement that is not watched claims nothing and keeps the item in front.
    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = ScriptedAdsMediation::ShowOutcome::Skipped;
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(driver.Press(NEW_ITEM + "/Window/ClaimX3Button"));
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(player->currentDiamond, diamonds);
    ASSERT_EQ(newItem->queueNewlyUnlockedItemData.size(), 2u);

    // The skipped advertisement left pet 3 in front, so this claim pays its 20 diamonds and brings
    // pet 5, the one that pays gold, to the front.
    ASSERT_TRUE(driver.Press(NEW_ITEM + "/Window/ClaimX1Button"));
    driver.AdvanceSeconds(0.4);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(20));
    ASSERT_TRUE(driver.IsShown(NEW_ITEM));

    // Gold grows with the level's gold multiplier and the gold bonus; x3 pays three times, after an ad.
    const BigInteger one = NewItemUnlockedPanel::GetGoldRewardAmount(1);
    EXPECT_GT(one, BigInteger(0));
    // The amount is proportional to the quantity, so the tripled claim can be checked below as 5 x
    // 3 = 15 times the single amount, without writing the level's multiplier into the test.
    EXPECT_EQ(NewItemUnlockedPanel::GetGoldRewardAmount(5), one * BigInteger(5));
    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = ScriptedAdsMediation::ShowOutcome::Completed;
    // The advertisement skipped earlier may have to be replaced, so the test waits for a loaded
    // one before pressing x3 again.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(driver.Press(NEW_ITEM + "/Window/ClaimX3Button"));
    // The claim goes through only when the advertisement has ended, so the test waits for the
    // queue to empty before it reads the gold.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return newItem->queueNewlyUnlockedItemData.empty(); }, 5.0));
    EXPECT_EQ(player->currentGold, gold + one * BigInteger(15));
    driver.AdvanceSeconds(0.4);
    EXPECT_FALSE(driver.IsShown(NEW_ITEM));
}

TEST_F(SummonFlowTest, TheEquipmentScreensOpenThePageAndTheRatesPopUpWalksTheLevelsOfItsKind) {
    player->currentGameStage = 7;
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    driver.AdvanceSeconds(0.3);
    // OpenShop is not used here because it presses the shop tab; the hook has to bring up the page
    // by itself.
    EquipmentScreenHooks::ShowSummonShop(SummonKind::Weapon);
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(WEAPONS + "LevelInfoButton"));
    EXPECT_FALSE(driver.IsShown(WEAPONS + "LockStage"));
    ASSERT_TRUE(driver.Press(WEAPONS + "LevelInfoButton"));
    driver.AdvanceSeconds(0.3);
    const std::string rates = "Canvas/SummonRatesPanel/Window/";
    EXPECT_EQ(driver.ReadText(rates + "Title"), "Level 1");
    EXPECT_EQ(driver.ReadText(rates + "Common/Rate"), "70%");
    EXPECT_EQ(driver.ReadText(rates + "Legendary/Rate"), "0%");
    // Level 1 is the lowest, so going back from it must leave the title as it is.
    ASSERT_TRUE(driver.Press(rates + "PreviousButton"));
    EXPECT_EQ(driver.ReadText(rates + "Title"), "Level 1");
    // Five presses lead from level 1 to level 6; the other three check that the pop-up stops at
    // the last level.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(driver.Press(rates + "NextButton"));
    EXPECT_EQ(driver.ReadText(rates + "Title"), "Level 6");
    EXPECT_EQ(driver.ReadText(rates + "Legendary/Rate"), "5%");
    ASSERT_TRUE(driver.Press(rates + "CloseButton"));
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(driver.IsShown("Canvas/SummonRatesPanel"));
}

TEST(SummonResultDelayTest, CellsRevealAlongTheGridsDiagonalsAndTheButtonsWaitForTheSlowest) {
    const float row1[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(SummonResultPanel::RevealDelay(i, 5, 1.0f), row1[i]);
    // The delay is 0.1 s x (row + column + 1) x the last argument. Index 11 in rows of five is row
    // 2, column 1, which gives 0.4 s; index 1 with a factor of 2 gives 0.1 x 2 x 2 = 0.4 s.
    EXPECT_FLOAT_EQ(SummonResultPanel::RevealDelay(5, 5, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(SummonResultPanel::RevealDelay(9, 5, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ(SummonResultPanel::RevealDelay(11, 5, 1.0f), 0.4f);
    EXPECT_FLOAT_EQ(SummonResultPanel::RevealDelay(1, 5, 2.0f), 0.4f);
    struct Case {
        int count;
        float slowest;
    };
    // The slowest cell is not always the last one. With 6 items, the sixth starts a new row and
    // appears at 0.2 s, while the fifth takes 0.5 s; with 12, index 9 at 0.6 s outlasts index 11
    // at 0.4 s. No items means no wait.
    for (const Case c : {Case{0, 0.0f}, Case{1, 0.1f}, Case{3, 0.3f}, Case{5, 0.5f}, Case{6, 0.5f}, Case{12, 0.6f},
                         Case{15, 0.7f}, Case{35, 1.1f}}) {
        SCOPED_TRACE(c.count);
        EXPECT_FLOAT_EQ(SummonResultPanel::SlowestRevealDelay(c.count, 5, 1.0f), c.slowest);
    }
}

}  // namespace
}  // namespace rh
