// Reward claiming in the running game: each kind of row credits where it belongs and gives the entries a
// screen shows; a kind that cannot be credited is logged and shown nowhere.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ShowRewardedPanel.h"
#include "station/cores/TrainCoreProfile.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Fills in what most rows leave alone, a multiplier of 1 and the Common tier, so that a test
// spells out just what it is about.
RawReward Row(ItemType type, int base, int multiplier = 1, ItemTier rarity = ItemTier::Common) {
    return RawReward{type, rarity, BigInteger(base), multiplier};
}

class ClaimRewardCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Up to the main screen, the loading cover of the first map lifted.
        ASSERT_TRUE(driver.StartToGameplay(20.0));
    }
    GameDriver driver;
};

TEST_F(ClaimRewardCommandTest, EachKindIsCreditedWhereItBelongsAndShownBeforeItsMultiplier) {
    PlayerProfile& player = *GameManager::Profile<PlayerProfile>();
    BossHuntProfile& keys = *GameManager::Profile<BossHuntProfile>();
    ZombieCaptureProfile& capture = *GameManager::Profile<ZombieCaptureProfile>();
    // Copies taken before the claim. The profiles are references to live objects, so reading them
    // afterwards would give the new balances.
    const BigInteger gold = player.currentGold, dna = player.currentZombieDNA;
    const int bossKeys = keys.bossHuntKeyCount, rescueKeys = keys.rescueCitizenKeyCount;
    // Starts from a full store, so the 4 claimed below can only be credited by going past the
    // maximum.
    capture.currentEnergy = capture.MaxEnergy();

    const std::vector<ItemData> shown = ClaimRewardCommand::Execute(
        {Row(ItemType::Gold, 100, 3), Row(ItemType::ZombieDNA, 5), Row(ItemType::BossHuntKey, 2),
         Row(ItemType::RescueKey, 1, 2), Row(ItemType::CaptureEnergy, 4)},
        false, 0.0f);

    // The balance gets base times multiplier, 100 x 3 = 300, while the entry for the screen keeps
    // 100 and 3 apart. A caller that shows the entry has to apply the multiplier itself.
    EXPECT_EQ(player.currentGold, gold + BigInteger(300));
    EXPECT_EQ(player.currentZombieDNA, dna + BigInteger(5));
    EXPECT_EQ(keys.bossHuntKeyCount, bossKeys + 2);
    EXPECT_EQ(keys.rescueCitizenKeyCount, rescueKeys + 2);
    EXPECT_EQ(capture.currentEnergy, capture.MaxEnergy() + 4) << "energy from a reward may pass the maximum";
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].type, ItemType::Gold);
    EXPECT_EQ(shown[0].value, BigInteger(100));
    EXPECT_EQ(shown[0].rewardMultiplier, 3);
    EXPECT_EQ(shown[3].value, BigInteger(1));
    EXPECT_EQ(shown[3].rewardMultiplier, 2);
}

TEST_F(ClaimRewardCommandTest, AShardRowSummonsOneEntryPerDrawnItem) {
    const std::vector<ItemData> pets =
        ClaimRewardCommand::Execute(std::vector<RawReward>{Row(ItemType::PetShard, 3, 1, ItemTier::Rare)}, false, 0.0f);
    // A quantity of 3 means three draws, so there are three entries worth 1 each and not one entry
    // worth 3. The tier of the row decides the tier of what is drawn.
    ASSERT_EQ(pets.size(), 3u);
    for (const ItemData& e : pets) {
        EXPECT_EQ(e.type, ItemType::PetShard);
        EXPECT_EQ(e.value, BigInteger(1));
        EXPECT_EQ(e.tier, ItemTier::Rare);
        EXPECT_GT(e.Id, 0);
    }
    // The single-row form returns the first entry as an optional. A quantity of 0 draws nothing,
    // and the caller must cope with no value.
    EXPECT_FALSE(ClaimRewardCommand::Execute(Row(ItemType::WeaponShard, 0), false, 0.0f).has_value())
        << "a shard row that draws nothing has no first entry";
}

TEST_F(ClaimRewardCommandTest, AKindThatCannotBeCreditedIsLoggedAndNeverShownAsReceived) {
    LogCapture log;
    const BigInteger chips = GameManager::Profile<PlayerProfile>()->currentChip;
    // The unsupported row comes first on purpose: it must not stop the diamond row after it.
    const std::vector<ItemData> shown =
        ClaimRewardCommand::Execute({Row(ItemType::Chip, 4), Row(ItemType::Diamond, 2)}, false, 0.0f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ItemType::Diamond);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "<color=red>Claim Reward for type: Chip is not supported. Consider adding it!</color>"));
    // The balance is unchanged, so the log and the empty place in the list agree with what the
    // player really has.
    EXPECT_EQ(GameManager::Profile<PlayerProfile>()->currentChip, chips);
}

TEST_F(ClaimRewardCommandTest, CoreExpAndTrainCoresGoToTheCoreInventoryAndShowAsGiven) {
    TrainCoreProfile& cores = *GameManager::Profile<TrainCoreProfile>();
    const int exp = cores.currentExpTrainCore;
    // The slot the next core will go into; a negative result means that no slot is free. It is
    // read before the claim because afterwards the same call would name another slot.
    const int free = cores.CheckAddNewTrainCoreAble();
    ASSERT_GE(free, 0);
    const std::vector<ItemData> shown = ClaimRewardCommand::Execute(
        {Row(ItemType::CoreExp, 40, 2), Row(ItemType::CoreItem, 7, 1, ItemTier::Epic)}, true, 0.0f);
    EXPECT_EQ(cores.currentExpTrainCore, exp + 80);
    ASSERT_TRUE(cores.FindSlot(free)->HasCore());
    EXPECT_EQ(cores.FindSlot(free)->Rarity, ItemTier::Epic);
    // For a train core the quantity of the row is the level of one core, not a number of cores: 7
    // gives a single core at level 7.
    EXPECT_EQ(cores.FindSlot(free)->Level, 7);
    EXPECT_EQ(cores.FindSlot(free)->Rank, 1);
    // Written at once, so that a crash does not take the reward back.
    EXPECT_EQ(PlayerStores::Progress().GetInt(TrainCoreProfile::EXP_KEY, -1), exp + 80);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].type, ItemType::CoreExp);
    EXPECT_EQ(shown[0].value, BigInteger(40));
    EXPECT_EQ(shown[1].type, ItemType::CoreItem);
    EXPECT_EQ(shown[1].tier, ItemTier::Epic);
    // The panel needs time to open and fill its cells. Item1 is the second cell, counting from 0,
    // and so shows the core and its level.
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(driver.ReadText("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/Content/Item1"), "Lv.7");

    // With every slot taken a core waits for one instead of being lost.
    while (cores.CheckAddNewTrainCoreAble() >= 0)
        ClaimRewardCommand::Execute(Row(ItemType::CoreItem, 1), false, 0.0f);
    // Both claims still return an entry although no slot is free, because the core is kept for
    // later.
    ASSERT_TRUE(ClaimRewardCommand::Execute(Row(ItemType::CoreItem, 2), false, 0.0f).has_value());
    ASSERT_TRUE(ClaimRewardCommand::Execute(Row(ItemType::CoreItem, 3), false, 0.0f).has_value());
    EXPECT_EQ(cores.WaitingCoreCount(), 2);

    // EXP that would take the counter past its range is refused and not shown.
    LogCapture log;
    // The counter already holds at least the 80 from above, so adding INT_MAX would pass the range
    // of an int. The whole claim is refused; it is not cut down to what would fit.
    EXPECT_FALSE(ClaimRewardCommand::Execute(Row(ItemType::CoreExp, INT_MAX), false, 0.0f).has_value());
    EXPECT_EQ(cores.currentExpTrainCore, exp + 80);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
}

TEST_F(ClaimRewardCommandTest, KeyAmountsBeyondACountAreClampedNotWrapped) {
    BossHuntProfile& keys = *GameManager::Profile<BossHuntProfile>();
    keys.expeditionKeyCount = 5;
    // The amount is parsed from text because it is larger than an int can hold. With 5 keys
    // already there, both the conversion and the addition have to stop at INT_MAX.
    RawReward huge{ItemType::ExpeditionKey, ItemTier::Common, BigInteger::ParseOr("99999999999", 0), 1};
    ClaimRewardCommand::Execute(huge, false, 0.0f);
    EXPECT_EQ(keys.expeditionKeyCount, INT_MAX);
    // A negative amount within range passes through unchanged; clamping is for the ends of the int
    // range.
    EXPECT_EQ(ClaimRewardCommand::ToCount(BigInteger(-7)), -7);
}

TEST_F(ClaimRewardCommandTest, TheRewardPopUpShowsTheClaimAfterItsDelayAndClosesItself) {
    ShowRewardedPanel* popup = ShowRewardedPanel::Find();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    popup->SetOnHideAction([&] { ++closed; });
    ClaimRewardCommand::Execute(Row(ItemType::Gold, 20), true, 0.5f);
    // Two checks around the half second of delay: at 0.3 seconds the panel is still hidden, and at
    // 0.3 + 0.4 = 0.7 it is shown.
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(popup->IsVisible());
    driver.AdvanceSeconds(0.4);
    EXPECT_TRUE(driver.IsShown("Canvas/ShowRewardedPanel/Frame/GroupOneItem/BigItem"));
    EXPECT_FALSE(driver.IsShown("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/ButtonOK"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !popup->IsVisible(); }, 3.0)) << "a single reward closes by itself";
    EXPECT_EQ(closed, 1);

    // A grid of four after a grid of six leaves the last two cells out.
    std::vector<ItemData> six(6, ItemData(0, ItemType::Gold, BigInteger(5), ItemTier::Common));
    popup->SetInfosAndShow(six, 0.0f);
    driver.AdvanceSeconds(0.5);
    // Unlike a single reward, a grid is closed here with its button.
    ASSERT_TRUE(driver.Press("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/ButtonOK"));
    driver.AdvanceSeconds(0.5);
    popup->SetInfosAndShow(std::vector<ItemData>(4, ItemData(0, ItemType::Diamond, BigInteger(3), ItemTier::Common)),
                           0.0f);
    driver.AdvanceSeconds(1.0);
    EXPECT_TRUE(driver.IsShown("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/Content/Item3"));
    // Cells count from 0, so the four rewards fill Item0 to Item3, and Item4 was last used by the
    // grid of six.
    EXPECT_FALSE(driver.IsShown("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/Content/Item4"));
    // Reads 3 from the new claim. A cell that was reused without being refreshed would still say
    // 5.
    EXPECT_EQ(driver.ReadText("Canvas/ShowRewardedPanel/Frame/GroupMultiItem/Content/Item0"), "3");
    // The grid of six has been closed as well, yet the count is still 1: the hide action runs for
    // one closing and must be set again for the next.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace rh
