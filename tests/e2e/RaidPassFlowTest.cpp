// The raid reward pass in the running game: opened from the right column, levels raised by raid boss kills,
// free and premium rewards claimed by pressing them, and the way into a Raid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "liveops/IapOfferManager.h"
#include "liveops/ShopEvents.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "modes/raid/RaidModePanel.h"
#include "services/AdManager.h"
#include "engine/platform/PurchaseStore.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Drives the running game through GameDriver and checks the raid pass both on the screen and in
// the profile behind it. The fixture boots into a battle and keeps pointers to the player, the
// raid profile and the pass data; OpenPass then brings up the panel, which the tests work by node
// path. One test raises a level by kills and claims both reward tracks, another enters a Raid
// through the challenge buttons, and a derived fixture installs a scripted store to test buying.
// Where a test changes a profile while the panel is open, it may also have to raise an event or
// reload the panel before reading it.
constexpr const char* PANEL = "Canvas/RaidModePanel";
constexpr const char* WINDOW = "Canvas/RaidModePanel/Window";
constexpr const char* BUTTON = "Canvas/RightPanel/RaidPassButton";

// RowPath(1, "Free0/Button") gives Canvas/RaidModePanel/Window/Rows/Level1/Free0/Button. Levels in
// these paths count from 1.
std::string RowPath(int level, const std::string& part) {
    return std::string(WINDOW) + "/Rows/Level" + std::to_string(level) + "/" + part;
}

// The controller may not exist yet while the game starts, so it is tested for null before its
// state is read. Having no arguments, the function can be handed straight to AdvanceUntil.
bool InBattle() {
    GameController* c = GameController::ExistingInstance();
    return SceneManager::ActiveScene().name() == "Gameplay" && c && c->state == GameState::Battle;
}

class RaidPassFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(InBattle, 20.0));
        UIMainManager* ui = UIMainManager::ExistingInstance();
        // InBattle looks only at the scene and the controller's state, so the loading screen has
        // to be waited for separately.
        ASSERT_TRUE(driver.AdvanceUntil([ui] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        driver.AdvanceFrames(2);
        player = GameManager::Profile<PlayerProfile>();
        raid = GameManager::Profile<RaidRewardProfile>();
        data = GameManager::Data<RaidRewardPassData>();
        // The hook captures this fixture, so it must not outlive it; TearDown resets the hooks for
        // that reason.
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(raid, nullptr);
        ASSERT_NE(data, nullptr);
    }
    void TearDown() override {
        // The game quits while the hooks are still set, and the fixture they point to is still
        // alive at that moment.
        driver.Quit();
        ScreenHooks::Reset();
    }

    // Reaches the stage that shows the pass and lets the column show its button.
    void OpenPass() {
        // The stage is set before the event is raised, so that a listener reading it finds the new
        // value. Setting it to stageShow itself tests the lowest stage at which the button must
        // appear.
        player->currentGameStage = raid->stageShow;
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceFrames(2);
        ASSERT_NE(raid->idCrDataPass, -1) << "the first season starts with the game";
        ASSERT_TRUE(driver.Press(BUTTON));
        driver.AdvanceSeconds(0.5);
        ASSERT_TRUE(driver.IsShown(PANEL));
    }

    void CloseRewards() {
        // The pop-up may not be there; then only the half second passes.
        if (ShowRewardedPanel* rewards = driver.FindPanel<ShowRewardedPanel>()) rewards->CloseThisPanel();
        driver.AdvanceSeconds(0.5);
    }

    // False covers several cases: no such node, no Button on it, a button that is not
    // interactable, or one that is not shown. A node can therefore be visible, with its lock or
    // taken mark, and still not be pressable.
    bool Pressable(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->IsInteractable() && driver.IsShown(path);
    }

    GameDriver driver;
    PlayerProfile* player = nullptr;
    RaidRewardProfile* raid = nullptr;
    const RaidRewardPassData* data = nullptr;
    std::vector<std::string> tooltips;
};

// Follows level 1 from no kills to both tracks claimed. The steps build on each other: the free
// reward is taken before the premium pass is switched on, so the test also shows that the two
// tracks are claimed separately.
TEST_F(RaidPassFlowTest, KillsRaiseTheLevelAndTheRewardsAreClaimedOnceByTrack) {
    OpenPass();
    // The count is asked for by the level the player is on, so 0 gives the kills that lead from
    // level 0 to level 1.
    const int need = data->GetKillCountByLevel(0);
    ASSERT_GT(need, 0);
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/CurrentLevel"), "0");
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/KillProgressText"), "Boss killed : 0/" + std::to_string(need));
    EXPECT_EQ(driver.ReadText(RowPath(1, "LevelText")), "1");
    // The running season's premium package is offered, and its time left reads in days and hours.
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/PremiumPackage").rfind("Lunar New Year Pass", 0), 0u);
    // Searching backwards from position 0 can match only at the start of the text, so a result of
    // 0 means that the text begins with this prefix. The time after it is left out of the
    // comparison.
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/TimeRemaining").rfind("Time remaining : ", 0), 0u);
    EXPECT_TRUE(driver.IsShown(RowPath(1, "NotReached")));
    EXPECT_FALSE(Pressable(RowPath(1, "Free0/Button")));
    EXPECT_TRUE(driver.IsShown(RowPath(1, "Free0/Button/Lock")));

    // Each kill refreshes the open screen; the last one needed reaches level 1.
    for (int i = 0; i < need; ++i)
        raid->AddBossKillCount();
    driver.AdvanceFrames(1);
    EXPECT_EQ(raid->crLevelPass, 1);
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/CurrentLevel"), "1");
    EXPECT_FALSE(driver.IsShown(RowPath(1, "NotReached")));
    ASSERT_TRUE(Pressable(RowPath(1, "Free0/Button")));
    EXPECT_TRUE(driver.IsShown(RowPath(1, "Free0/Button/Noti")));
    // Without the premium pass its rewards stay locked.
    EXPECT_FALSE(Pressable(RowPath(1, "Premium0/Button")));

    // The button Free0 stands for the first entry of the level's free list. Its type is checked
    // first, because only a gold reward can be seen in currentGold.
    const RaidRewardLevelData& free = *data->TryGetLevelDataFreeByLevel(1).front();
    ASSERT_EQ(free.RewardType, ItemType::Gold);
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(driver.Press(RowPath(1, "Free0/Button")));
    driver.AdvanceFrames(1);
    EXPECT_EQ(player->currentGold, gold + BigInteger(free.Quantity));
    // ItemStatus is indexed by the level itself, not by level minus one, and holds one taken flag
    // for each track.
    EXPECT_TRUE(raid->ItemStatus[1].alreadyTakeFree);
    EXPECT_FALSE(Pressable(RowPath(1, "Free0/Button")));
    EXPECT_TRUE(driver.IsShown(RowPath(1, "Free0/Button/Taken")));
    // The reward pop-up shows what was given; closing it uncovers the pass.
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/ShowRewardedPanel"));
    CloseRewards();

    // Bought: the premium rewards of the reached level open, and pay every premium row once.
    raid->ChangePassStatus(true);
    // The pass is already premium when the event goes out, so a listener that redraws the rows
    // finds them open. No frame is advanced before the next check, so the open panel has to react
    // within Trigger.
    IAPEvent bought;
    bought.packageId = "LunaNewYearPass";
    bought.purchaseStatus = IAPOperationStatus::Success;
    bought.Trigger();
    ASSERT_TRUE(Pressable(RowPath(1, "Premium0/Button")));
    EXPECT_FALSE(Pressable(RowPath(2, "Premium0/Button")));  // level 2 not reached
    const BigInteger diamonds = player->currentDiamond;
    const BigInteger tickets = player->trainTicket;
    // Only the second premium button is pressed, yet both the diamonds and the tickets are paid.
    // One flag covers the whole premium track of a level, which is why Premium0 can no longer be
    // pressed afterwards either.
    ASSERT_TRUE(driver.Press(RowPath(1, "Premium1/Button")));
    driver.AdvanceFrames(1);
    EXPECT_TRUE(raid->ItemStatus[1].alreadyTakeNotFree);
    EXPECT_EQ(player->currentDiamond, diamonds + BigInteger(100));
    EXPECT_EQ(player->trainTicket, tickets + BigInteger(2));
    EXPECT_FALSE(Pressable(RowPath(1, "Premium0/Button")));
    EXPECT_FALSE(Pressable(RowPath(1, "Premium1/Button")));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/ShowRewardedPanel"));
    CloseRewards();

    ASSERT_TRUE(driver.Press(std::string(WINDOW) + "/CloseButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(PANEL));
}

// With keys left the free button is offered; with none the advertisement button takes its place.
// The test goes through both states on one open panel and then enters the Raid by the second.
TEST_F(RaidPassFlowTest, TheChallengeButtonsFollowTheRaidKeys) {
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ASSERT_NE(keys, nullptr);
    // Set before the panel opens, so that the first drawing already shows 2 of 5.
    keys->raidKeyCount = 2;
    OpenPass();
    EXPECT_TRUE(driver.IsShown(std::string(WINDOW) + "/FreeChallengeButton"));
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/FreeChallengeButton/Remain"), "2 / 5");

    keys->raidKeyCount = 0;
    GameObject* panelNode = driver.FindNode(PANEL);
    ASSERT_NE(panelNode, nullptr);
    // The key count was written straight into the profile while the panel was open, so the panel
    // is told to read it again.
    panelNode->GetComponent<RaidModePanel>()->ReloadPassProcessInfos();
    EXPECT_FALSE(driver.IsShown(std::string(WINDOW) + "/FreeChallengeButton"));
    // This counter shows the advertisements left, not those watched: 5 of 5 before the press, when
    // none has been used.
    EXPECT_EQ(driver.ReadText(std::string(WINDOW) + "/AdsChallengeButton/Remain"), "5 / 5");

    // The ad challenge counts the advertisement and enters the Raid without adding a key.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    ASSERT_TRUE(driver.Press(std::string(WINDOW) + "/AdsChallengeButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return GameController::ExistingInstance()->gameMode == GameMode::Raid; }, 10.0));
    EXPECT_EQ(keys->raidAdsWatched, 1);
    // The count was 0 before the press, so it shows that entry by advertisement neither hands out
    // a key nor takes one below zero.
    EXPECT_EQ(keys->raidKeyCount, 0);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(PANEL));
}

// Reuses the whole pass fixture with a store whose answers the test sets. The test keeps a shared
// pointer to it, so it can change the next answer while the game runs.
class RaidPassPurchaseTest : public RaidPassFlowTest {
protected:
    void SetUp() override {
        store = std::make_shared<ScriptedPurchaseStore>();
        // The store is installed before the base SetUp starts the game, so start-up already meets
        // the scripted one.
        PurchaseStore::SetService(store);
        RaidPassFlowTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the game quits first, and only then is its store taken away.
        RaidPassFlowTest::TearDown();
        PurchaseStore::SetService(nullptr);
    }
    std::shared_ptr<ScriptedPurchaseStore> store;
};

// Presses the same button three times with different store answers. Only the last may grant the
// pass, and the row must stay usable after each of the first two.
TEST_F(RaidPassPurchaseTest, ThePremiumPassIsGrantedOnlyForASuccessfulStoreAnswer) {
    OpenPass();
    const std::string buy = std::string(WINDOW) + "/PremiumRow/LunaNewYearPass/BuyButton";
    ASSERT_TRUE(driver.IsShown(buy));
    ASSERT_FALSE(raid->IsPremiumPassAble());

    // A refused purchase and one without a receipt leave the pass as it was.
    store->purchaseStatus = StoreOperationStatus::Fail;
    ASSERT_TRUE(driver.Press(buy));
    // The answer is given a few frames to come back before the profile is checked.
    driver.AdvanceFrames(3);
    EXPECT_FALSE(raid->IsPremiumPassAble());
    store->purchaseStatus = StoreOperationStatus::Success;
    store->purchaseReceipt = std::string();
    ASSERT_TRUE(driver.Press(buy));
    driver.AdvanceFrames(3);
    EXPECT_FALSE(raid->IsPremiumPassAble());

    // Bought: the pass is premium and the row goes away.
    store->purchaseReceipt.reset();
    // The status is still Success from the step before; clearing the receipt set by the test is
    // all that changes, and the purchase now goes through.
    ASSERT_TRUE(driver.Press(buy));
    driver.AdvanceFrames(3);
    EXPECT_TRUE(raid->IsPremiumPassAble());
    EXPECT_FALSE(driver.IsShown(buy));
    // Three presses make three requests, so the two failed attempts did reach the store and were
    // turned down by its answer.
    EXPECT_EQ(store->purchaseRequests.size(), 3u);
}

}  // namespace
}  // namespace rh
