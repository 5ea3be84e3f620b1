// The train-core screen in the running game: showing, equipping, ranking up and dismantling cores through its
// buttons, with the core EXP, the slot grid and the train's bonus following.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/BonusStatCalculator.h"
#include "shell/GameManager.h"
#include "shell/GameMode.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreData.h"
#include "station/cores/TrainCoreInStationPanel.h"
#include "station/cores/TrainCoreProfile.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

using Status = SlotInventoryTrainCoreStatus;

// Paths to parent nodes end in a slash and paths to nodes under test do not, so a test appends
// "Level" to the first kind and "/Value" to the second. Each constant is built from ones defined
// above it, so their order here matters.
const std::string PANEL = "Canvas/TrainCoreInStationPanel";
const std::string WIN = PANEL + "/Window/";
const std::string DETAIL = WIN + "Detail/";
const std::string ACTIONS = DETAIL + "Actions/";
const std::string DISMANTLE = ACTIONS + "DismantleButton";
const std::string UPGRADE = ACTIONS + "UpgradeButton";
const std::string EQUIP = ACTIONS + "EquipButton";

// SlotPath(2) gives ".../Content/Slot2/Button", the part that takes a press. Passing "Selected" or
// "Equipped" names a marker beside the button, and an empty part names the slot node itself
// without a trailing slash.
std::string SlotPath(int k, const std::string& part = "Button") {
    return WIN + "Grid/Content/Slot" + std::to_string(k) + (part.empty() ? "" : "/" + part);
}

// The rank is fixed at 1, which is why the expected prices and bonuses below are looked up with 1
// as the rank.
SingleInventorySlotTrainCoreInfo Core(int slot, ItemTier rarity, int level, std::vector<int> lines = {},
                                      Status status = Status::HasItem) {
    SingleInventorySlotTrainCoreInfo info;
    info.SlotId = slot;
    info.Status = status;
    info.Rarity = rarity;
    info.Rank = 1;
    info.Level = level;
    info.BonusLineId = std::move(lines);
    return info;
}

// The fixture runs the real game and reads results from two sides: the profile and bonus
// calculator for what is stored, and the node texts for what the player sees. The tests compare
// both, so a screen that is not refreshed fails even when the data is right.
class TrainCoreFlowTest : public GameplayFlowTest {
protected:
    // The game has to reach gameplay before the singletons and the panel are looked up. The
    // assertion wrapper is needed because a fatal failure inside HoldTheLevel would otherwise
    // return from that helper alone and let SetUp go on.
    void SetUp() override {
        ASSERT_TRUE(driver.StartToGameplay());
        // A level that outlasts the test, so that no result pop-up covers the screen.
        ASSERT_NO_FATAL_FAILURE(HoldTheLevel(36000));
        services = ServiceManager::Instance();
        cores = GameManager::Profile<TrainCoreProfile>();
        table = GameManager::Data<TrainCoreData>();
        ASSERT_TRUE(cores && table && services->TrainCoreManager);
        manager = services->TrainCoreManager.get();
        panel = driver.FindPanel<TrainCoreInStationPanel>();
        ASSERT_NE(panel, nullptr);
    }
    // Screen hooks and the time scale are static state that outlives the driver, so they are put
    // back for the next test.
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Puts cores and EXP straight into the profile. The EXP call takes a difference, so the
    // balance ends at exp whatever it was: from 30 to 1000 it adds 970. Init comes last so that
    // the manager starts from the finished contents.
    void Stock(const std::vector<SingleInventorySlotTrainCoreInfo>& list, int exp) {
        for (const auto& c : list)
            cores->AddNewTrainCore(c);
        cores->AddExpTrainCore(exp - cores->currentExpTrainCore);
        manager->Init();
    }
    void Open() {
        ASSERT_TRUE(TrainCorePanel::Show());
        driver.AdvanceSeconds(1.0);  // the fade-in and the EXP counter's count
        ASSERT_TRUE(driver.IsShown(PANEL));
    }
    ::testing::AssertionResult PressAndSettle(const std::string& path, double seconds = 0.3) {
        ::testing::AssertionResult pressed = driver.Press(path);
        // Time advances even when the press is refused; the caller gets the result of the press,
        // not of the wait.
        driver.AdvanceSeconds(seconds);
        return pressed;
    }
    // A missing node, or one without a Button, also reads as disabled, so false alone does not
    // show that the button exists.
    bool Enabled(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->interactable();
    }
    // Asks the bonus calculator rather than the screen, so it shows whether an equip reached the
    // stats.
    BigInteger CoreAttack() const {
        return services->BonusStatCalculator->GetBonusValue(BonusFeatureType::TrainCore, BonusStatsType::Attack);
    }
    // Sets the flag directly without playing the tutorial; the tests select a slot afterwards,
    // before they look at the button again.
    void CompleteTutorial() { GameManager::Profile<TutorialProfile>()->isCompleteTrainCore = true; }

    // Borrowed pointers, filled by SetUp and owned by the game; they are not to be used after the
    // driver quits.
    ServiceManager* services = nullptr;
    TrainCoreProfile* cores = nullptr;
    const TrainCoreData* table = nullptr;
    TrainCoreManager* manager = nullptr;
    TrainCoreInStationPanel* panel = nullptr;
};

TEST_F(TrainCoreFlowTest, EquipAndRankUpThroughTheScreenRaiseTheTrainsBonus) {
    Stock({Core(0, ItemTier::Rare, 6), Core(1, ItemTier::Epic, 3)}, 1000);
    Open();
    // Nothing equipped: the no-core group, nothing to act on.
    EXPECT_TRUE(driver.IsShown(DETAIL + "NoCore"));
    EXPECT_FALSE(driver.IsShown(DETAIL + "CoreInfo"));
    EXPECT_FALSE(Enabled(EQUIP));
    EXPECT_FALSE(Enabled(UPGRADE));
    EXPECT_FALSE(Enabled(DISMANTLE));
    EXPECT_EQ(driver.ReadText(DISMANTLE + "/Value"), "+ 0");
    EXPECT_EQ(driver.ReadText(UPGRADE + "/Price"), "0");
    EXPECT_FALSE(driver.IsShown(WIN + "EquippedCore/Level"));
    EXPECT_EQ(driver.ReadText(WIN + "CoreExp/Value"), "1000");
    EXPECT_EQ(driver.ReadText(SlotPath(0, "Button/Level")), "Lv.6");
    EXPECT_FALSE(Enabled(SlotPath(2))) << "an empty slot cannot be chosen";
    EXPECT_EQ(CoreAttack(), BigInteger(0));

    ASSERT_TRUE(PressAndSettle(SlotPath(1)));
    EXPECT_TRUE(driver.IsShown(DETAIL + "CoreInfo"));
    EXPECT_TRUE(driver.IsShown(SlotPath(1, "Selected")));
    EXPECT_FALSE(driver.IsShown(SlotPath(0, "Selected")));
    // The expected value comes from the same table as the game's, so a change to the balance data
    // does not break the test.
    const int epicAttack = table->GetFinalBonus(ItemTier::Epic, 3, BonusStatsType::Attack, 1);
    EXPECT_EQ(driver.ReadText(DETAIL + "CoreInfo/BaseAttack"), "+" + std::to_string(epicAttack) + "%");
    ASSERT_TRUE(Enabled(EQUIP));
    ASSERT_TRUE(PressAndSettle(EQUIP));
    EXPECT_EQ(cores->FindSlot(1)->Status, Status::Equipped);
    EXPECT_EQ(driver.ReadText(WIN + "EquippedCore/Level"), "Lv.3");
    EXPECT_FALSE(Enabled(EQUIP)) << "the details show the equipped core";
    // Equality, not just an increase: the Rare core in slot 0 is owned but not equipped and must
    // add nothing.
    EXPECT_EQ(CoreAttack(), BigInteger(epicAttack));

    // Ranking up a core that is not equipped spends the price; the details go back to the equipped core.
    ASSERT_TRUE(PressAndSettle(SlotPath(0)));
    const int price = table->GetExpToRankUp(ItemTier::Rare, 1);
    EXPECT_EQ(driver.ReadText(UPGRADE + "/Price"), std::to_string(price));
    // The longer wait lets the EXP counter finish counting down before its text is read.
    ASSERT_TRUE(PressAndSettle(UPGRADE, 1.0));
    EXPECT_EQ(cores->FindSlot(0)->Rank, 2);
    EXPECT_EQ(cores->currentExpTrainCore, 1000 - price);
    EXPECT_EQ(driver.ReadText(WIN + "CoreExp/Value"), std::to_string(1000 - price));
    EXPECT_EQ(driver.ReadText(SlotPath(0, "Button/Rank")), "+2");
    EXPECT_TRUE(driver.IsShown(SlotPath(1, "Selected")));

    // A price the EXP does not cover: red and refused.
    cores->ConsumeExpTrainCore(cores->currentExpTrainCore);
    // The details went back to the equipped core after the rank-up, so slot 0 has to be selected
    // again to see its next price against a balance of 0.
    ASSERT_TRUE(PressAndSettle(SlotPath(0)));
    EXPECT_FALSE(Enabled(UPGRADE));
    // Calls the handler directly because a disabled button takes no press. The rank staying at 2
    // shows that the handler checks the price itself.
    panel->OnUpgradeClicked();
    EXPECT_EQ(cores->FindSlot(0)->Rank, 2);
    GameObject* priceNode = driver.FindNode(UPGRADE + "/Price");
    ASSERT_NE(priceNode, nullptr);
    EXPECT_EQ(priceNode->GetComponent<Text>()->color, Color(1, 0, 0, 1));
}

TEST_F(TrainCoreFlowTest, DismantlingCreditsExpOnceAndResortsTheGrid) {
    // The two Rare cores start in the wrong order, level 4 before level 9, so the re-sort is
    // visible. The equipped Common core has the lowest rarity but must stay in slot 0.
    Stock({Core(0, ItemTier::Common, 2, {}, Status::Equipped), Core(1, ItemTier::Legendary, 1),
           Core(2, ItemTier::Rare, 4), Core(3, ItemTier::Rare, 9), Core(4, ItemTier::Uncommon, 5)},
          0);
    Open();
    ASSERT_TRUE(PressAndSettle(SlotPath(2)));
    // Slot 2 holds a core that is not equipped, so the unfinished tutorial is the one reason left
    // for the refusal.
    EXPECT_FALSE(Enabled(DISMANTLE)) << "not before the train-core tutorial";
    CompleteTutorial();
    ASSERT_TRUE(PressAndSettle(SlotPath(0)));
    EXPECT_FALSE(Enabled(DISMANTLE)) << "not the equipped core";

    ASSERT_TRUE(PressAndSettle(SlotPath(1)));
    const int gain = table->GetExpForDismantleResult(ItemTier::Legendary, 1, 1);
    EXPECT_EQ(driver.ReadText(DISMANTLE + "/Value"), "+" + std::to_string(gain));
    // A plain press without settling, so that the checks below see the moment between payment and
    // removal.
    ASSERT_TRUE(driver.Press(DISMANTLE));
    EXPECT_EQ(cores->currentExpTrainCore, gain) << "credited at once";
    // Both actions are locked while the core waits to be removed, so it cannot be equipped or
    // dismantled again.
    EXPECT_FALSE(Enabled(DISMANTLE));
    EXPECT_FALSE(Enabled(EQUIP));
    EXPECT_EQ(cores->FindSlot(1)->Rarity, ItemTier::Legendary) << "the core waits for its effect";
    driver.AdvanceSeconds(0.5);
    std::vector<ItemTier> grid;
    for (int k = 0; k < 5; ++k)
        grid.push_back(cores->FindSlot(k)->Rarity);
    // With the Legendary gone, the Rare cores of level 9 and 4 move to slots 1 and 2 and the
    // Uncommon one to slot 3. The last Common is an empty slot, which reads as that rarity, hence
    // the status check on slot 4.
    EXPECT_EQ(grid, (std::vector<ItemTier>{ItemTier::Common, ItemTier::Rare, ItemTier::Rare, ItemTier::Uncommon,
                                           ItemTier::Common}));
    EXPECT_EQ(cores->FindSlot(1)->Level, 9);
    EXPECT_EQ(cores->FindSlot(4)->Status, Status::Empty);
    EXPECT_EQ(driver.ReadText(SlotPath(1, "Button/Level")), "Lv.9");
    EXPECT_FALSE(driver.IsShown(SlotPath(4, "Button/Icon")));
    EXPECT_TRUE(driver.IsShown(SlotPath(0, "Equipped")));
    EXPECT_TRUE(driver.IsShown(SlotPath(0, "Selected"))) << "the details show the equipped core";
    driver.AdvanceSeconds(1.5);
    EXPECT_EQ(driver.ReadText(WIN + "CoreExp/Value"), std::to_string(gain));

    // Closing the screen while the effect plays still dismantles: the EXP is never paid twice for one core.
    ASSERT_TRUE(PressAndSettle(SlotPath(1)));
    // After the re-sort slot 1 holds the level-9 Rare core, so its value is looked up before it is
    // dismantled.
    const int second = table->GetExpForDismantleResult(ItemTier::Rare, 9, 1);
    ASSERT_TRUE(driver.Press(DISMANTLE));
    ASSERT_TRUE(driver.Press(WIN + "CloseButton"));
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(driver.IsShown(PANEL));
    EXPECT_EQ(cores->currentExpTrainCore, gain + second);
    EXPECT_EQ(cores->FindSlot(1)->Level, 4) << "the level-9 core is gone";
    // -1 means that no dismantle is pending; closing must not leave one behind to run at the next
    // opening.
    EXPECT_EQ(panel->PendingDismantle(), -1);
}

TEST_F(TrainCoreFlowTest, OptionRowsGrowForTheLongestCoreAndHideWhatAShorterOneLacks) {
    Stock({Core(0, ItemTier::Epic, 5, {0, 1, 3, 5, 7}, Status::Equipped), Core(1, ItemTier::Rare, 5, {1, 4})}, 0);
    Open();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(driver.IsShown(DETAIL + "CoreBonus/Lines/Line" + std::to_string(i))) << i;
    EXPECT_FALSE(driver.ReadText(DETAIL + "CoreBonus/Lines/Line0/Value").empty());
    ASSERT_TRUE(PressAndSettle(SlotPath(1)));
    EXPECT_TRUE(driver.IsShown(DETAIL + "CoreBonus/Lines/Line1"));
    // Two bonus lines fill rows 0 and 1, so rows 2 to 4 are left over from the five-line core.
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(driver.IsShown(DETAIL + "CoreBonus/Lines/Line" + std::to_string(i))) << i;
    // The row list keeps its longest length; surplus rows are hidden, not removed.
    EXPECT_EQ(panel->listBonus.size(), 5u);
}

TEST_F(TrainCoreFlowTest, TheExpeditionsTemporaryCoreAddsToTheBonusOnlyWhileAnExpeditionRuns) {
    Stock({Core(0, ItemTier::Rare, 4, {}, Status::Equipped)}, 0);
    // The core was stocked as equipped without a press on the equip button, so the totals are
    // calculated here by hand.
    services->BonusStatCalculator->CalculateAllBonusStat();
    const BigInteger equipped = CoreAttack();
    ASSERT_GT(equipped, BigInteger(0));
    GameController* battle = GameController::Instance();
    battle->gameMode = GameMode::Expedition;
    // The arguments are level and rarity number; in the full-inventory test, 20 and 4 give a
    // level-20 Legendary core.
    manager->CreatNewCorePreBattle(10, 2);
    // The temporary core must exist to be dereferenced, so its bonus is read after creation and
    // before CompleteNewCore stores it.
    const BigInteger temporary = manager->GetFinalBonusFromCore(&*manager->TempNewCore(), BonusStatsType::Attack);
    EXPECT_EQ(CoreAttack(), equipped + temporary);
    battle->gameMode = GameMode::Normal;
    manager->CompleteNewCore();
    EXPECT_EQ(CoreAttack(), equipped) << "stored, it no longer counts until it is equipped";
    EXPECT_TRUE(cores->FindSlot(1)->HasCore());
}

TEST_F(TrainCoreFlowTest, TheGridScrollsToTheSlotsBelowItsFiveRows) {
    // Slots 30 to 47 get empty entries before Stock runs, so that the core for slot 47 replaces an
    // empty entry and Init sees the enlarged grid.
    cores->currentNumberSlotOpened = 48;
    for (int k = 30; k < 48; ++k)
        cores->AddNewTrainCore(SingleInventorySlotTrainCoreInfo::EmptySlot(k));
    Stock({Core(47, ItemTier::Legendary, 8)}, 0);
    Open();
    ASSERT_NE(driver.FindNode(SlotPath(47)), nullptr) << "a widget for every opened slot";
    EXPECT_FALSE(driver.Press(SlotPath(47))) << "below the grid's view";
    GameObject* grid = driver.FindNode(WIN + "Grid");
    ASSERT_NE(grid, nullptr);
    const Vector2 centre = grid->GetComponent<RectTransform>()->CanvasCenter();
    // Each drag covers 600 canvas units around the grid's centre; two are made to bring the last
    // row into view.
    driver.Drag(centre + Vector2{0, 300}, centre - Vector2{0, 300}, 8);
    driver.Drag(centre + Vector2{0, 300}, centre - Vector2{0, 300}, 8);
    driver.AdvanceFrames(2);
    ASSERT_TRUE(PressAndSettle(SlotPath(47)));
    EXPECT_TRUE(driver.IsShown(SlotPath(47, "Selected")));
    EXPECT_EQ(driver.ReadText(DETAIL + "CoreInfo/BaseAttack"),
              "+" + std::to_string(table->GetFinalBonus(ItemTier::Legendary, 8, BonusStatsType::Attack, 1)) + "%");
    EXPECT_FALSE(driver.Press(SlotPath(0))) << "the first row has scrolled out of view";
}

TEST_F(TrainCoreFlowTest, CoresThatFindEverySlotTakenAreKeptAndJoinTheGridWhenOneIsFreed) {
    std::vector<SingleInventorySlotTrainCoreInfo> full;
    // Fills the opened slots with equal Common cores, the first equipped, so that no new core can
    // find room.
    for (int k = 0; k < cores->currentNumberSlotOpened; ++k)
        full.push_back(Core(k, ItemTier::Common, 1, {}, k == 0 ? Status::Equipped : Status::HasItem));
    Stock(full, 0);
    // Two expedition runs end with the inventory full.
    for (int rarity : {4, 3}) {
        manager->CreatNewCorePreBattle(20, rarity);
        manager->CompleteNewCore();
    }
    Open();
    EXPECT_EQ(driver.ReadText(WIN + "WaitingCores"), "Waiting for a free slot: 2");

    CompleteTutorial();
    ASSERT_TRUE(PressAndSettle(SlotPath(5)));
    ASSERT_TRUE(PressAndSettle(DISMANTLE, 0.6));
    // The re-sort takes the waiting cores in by rarity, after the equipped core; the weakest core waits now.
    EXPECT_EQ(cores->FindSlot(1)->Rarity, ItemTier::Legendary);
    EXPECT_EQ(cores->FindSlot(1)->Level, 20);
    EXPECT_EQ(cores->FindSlot(2)->Rarity, ItemTier::Epic);
    EXPECT_EQ(driver.ReadText(SlotPath(1, "Button/Level")), "Lv.20");
    // 30 cores plus 2 waiting minus 1 dismantled leaves 31 for 30 slots, so one still waits.
    EXPECT_EQ(cores->WaitingCoreCount(), 1);
    // Waiting cores sit in the same map under negative keys, starting at -1.
    EXPECT_EQ(cores->FindSlot(-1)->Rarity, ItemTier::Common);
    EXPECT_EQ(driver.ReadText(WIN + "WaitingCores"), "Waiting for a free slot: 1");

    ASSERT_TRUE(PressAndSettle(SlotPath(6)));
    ASSERT_TRUE(PressAndSettle(DISMANTLE, 0.6));
    EXPECT_EQ(cores->WaitingCoreCount(), 0);
    EXPECT_FALSE(driver.IsShown(WIN + "WaitingCores"));
    int kept = 0;
    // The map also holds waiting cores, so this count stands for filled slots because the waiting
    // count was found to be 0 above.
    for (const auto& [key, slot] : cores->slotTrainCoreInfos)
        kept += slot.HasCore() ? 1 : 0;
    EXPECT_EQ(kept, cores->currentNumberSlotOpened) << "32 cores, two dismantled: every slot holds one";
}

}  // namespace
}  // namespace rh
