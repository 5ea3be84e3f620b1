/*
 * Checks how train heads are owned, levelled, priced, unlocked and saved, using a small table of
 * four heads. The fixture hands that table and a new profile to ProfileWorld; once the world is
 * started, the manager is set up and works on the loaded heads. Tests act through the manager, or
 * write saved lists and wallet values directly, then read levels, bonuses and recorded events
 * back. A restart or a second Load shows what survives in the save. Price and skill arithmetic is
 * checked on heads built straight from a row, without a world.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerStores.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadManager.h"
#include "progression/TrainHeadProfile.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// Builds a table row in which only the id, rarity, unlock ways and attack bonus vary; price, skill
// and fuel are equal for each head, so expected numbers can be worked out by hand. The unlock list
// is taken by value and moved into the row.
TrainHeadSingleData Head(int id, ItemTier rarity, std::vector<TrainUnlockInfo> unlock, int bonus = 5, int grow = 2) {
    TrainHeadSingleData h;
    h.Id = id;
    h.Name = "Head" + std::to_string(id);
    h.Rarity = rarity;
    h.BaseBonusType = BonusStatsType::Attack;
    h.BaseBonusValue = bonus;
    h.BaseBonusIncreaseByLevelUp = grow;
    h.UnlockInfos = std::move(unlock);
    h.BaseUpgradeCost = 100;
    h.UpgradeMilestones = {{10, 1.15f}};
    h.skillData.Skill = TrainHeadSkillType::Firework;
    h.skillData.BaseDamage = 30;
    h.skillData.DmgIncreaseByLevelUp = 8;
    h.skillData.AtkSpeed = 0.25f;
    h.skillData.BasePower = 30;
    h.skillData.PowerIncreaseByLevelUp = 8;
    h.Fuel = 100;
    return h;
}

class TrainHeadTest : public ::testing::Test {
protected:
    TrainHeadTest() {
        table = std::make_shared<TrainHeadData>();
        table->defaultTrainHeadId = 1;
        // Ids run from 1 while manager indexes run from 0, so index 3 is head 4. Head 3 has a base
        // bonus of 8 against 5 for the others, which lets a sum show which heads were counted.
        table->TrainHeads = {
            Head(1, ItemTier::Common, {}),
            Head(2, ItemTier::Rare,
                 {{PriceCurrencyType::Iap, 0, "SantaBadass"}, {PriceCurrencyType::Diamond, 300, ""}}),
            Head(3, ItemTier::Common, {{PriceCurrencyType::Diamond, 200, ""}, {PriceCurrencyType::Ads, 3, ""}}, 8, 1),
            Head(4, ItemTier::Epic, {{PriceCurrencyType::ComingSoon, 0, ""}}),
        };
        table->TrainHeads[2].BaseBonusType = BonusStatsType::Attack;
        // Each entry is the level that unlocks it, the bonus type and the value: 10 gold from
        // level 3 and 4 attack from level 5.
        table->TrainHeads[0].ExtraBonus = {{3, BonusStatsType::GoldBonus, 10}, {5, BonusStatsType::Attack, 4}};
        world.extraDatas = {table};
        // Each call builds a new profile and points heads at it. A TrainHeadInfo reference taken
        // before such a call belongs to the former profile, so fetch heads by id again after a
        // restart.
        world.makeExtraProfiles = [this] {
            heads = std::make_shared<TrainHeadProfile>();
            return std::vector<std::shared_ptr<IProfile>>{heads};
        };
    }
    // The hooks are static and outlive a test. The paid unlock test stores lambdas that capture
    // its locals by reference, so without this reset a later call would reach variables that are
    // gone.
    ~TrainHeadTest() override { EquipmentScreenHooks::Reset(); }

    // Tests that must write saved lists or queue a restore before the manager's Init do these
    // steps by hand instead.
    void StartWithManager() {
        world.Start();
        manager = std::make_unique<TrainHeadManager>();
        manager->Init();
    }

    // Members are destroyed in reverse order, so the manager goes first and the world last.
    ProfileWorld world;
    std::shared_ptr<TrainHeadData> table;
    std::shared_ptr<TrainHeadProfile> heads;
    std::unique_ptr<TrainHeadManager> manager;
};

TEST_F(TrainHeadTest, AFreshInstallOwnsTheFreeHeadsAndTheRoundTripKeepsOrderLevelsAndChoices) {
    StartWithManager();
    ASSERT_EQ(heads->TrainHeadInfos.size(), 4u);
    EXPECT_EQ(heads->usingTrainHeadId, 1);
    EXPECT_EQ(heads->GetTrainHeadInfo(1)->level, 1);
    EXPECT_EQ(heads->GetTrainHeadInfo(2)->level, 0);
    EXPECT_EQ(manager->GetTotalUnlockedTrainCount(), 1);
    // Head 4 has ComingSoon as its only unlock way.
    EXPECT_FALSE(manager->GetTrainDataByIndex(3)->isAvaialable);
    EXPECT_TRUE(manager->GetTrainDataByIndex(4)->isUsing);  // index 4 wraps to the first row

    // Head 3 is Common like head 1, which is in use, and it still takes over, as the check after
    // the restart shows: equal rarity is enough.
    manager->UnlockTrainHead(3);
    heads->GetTrainHeadInfo(3)->LevelUp();
    heads->SetAlreadyOfferedFreeIngameTrainHead(2);
    world.Restart();
    // The two lists are paired by position, and a level of 0 stands for a locked head, so locked
    // heads are saved too.
    EXPECT_EQ(*PlayerPrefsExtension::GetListInt("train_head_id", true), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(*PlayerPrefsExtension::GetListInt("train_head_lvl", true), (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(heads->usingTrainHeadId, 3);
    EXPECT_EQ(heads->GetTrainHeadInfo(3)->level, 2);
    EXPECT_TRUE(heads->IsAlreadyOfferedFreeIngameTrainHead(2));
    // Head 34 was never marked: 34 - 32 = 2, so it shares the bit of head 2.
    EXPECT_TRUE(heads->IsAlreadyOfferedFreeIngameTrainHead(34));  // the saved mask has 32 bits
    EXPECT_FALSE(heads->IsAlreadyOfferedFreeIngameTrainHead(3));

    // Saved order first, a head new in the table after; a saved head the table lost is skipped.
    PlayerPrefsExtension::SetListInt("train_head_id", std::vector<int>{3, 9, 1}, true);
    // Skipping head 9 must skip its level 7 as well; otherwise head 1 would load with 7 instead of
    // 2.
    PlayerPrefsExtension::SetListInt("train_head_lvl", std::vector<int>{4, 7, 2}, true);
    heads->Load();
    std::vector<int> order;
    for (const auto& info : heads->TrainHeadInfos)
        order.push_back(info->id);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(heads->GetTrainHeadInfo(1)->level, 2);
    LogCapture log;
    EXPECT_EQ(heads->GetTrainHeadInfo(9), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not found train head info: 9"));
}

TEST_F(TrainHeadTest, BonusesPricesAndSkillFollowTheLevel) {
    struct Case {
        int level, current, next;
    };
    TrainHeadSingleData row = Head(7, ItemTier::Common, {{PriceCurrencyType::Diamond, 1, ""}});
    // The bonus is 5 + 2 x (level - 1), so level 4 gives 5 + 6 = 11 and then 13. A locked head
    // already shows its base of 5 but has no next bonus.
    for (Case c : {Case{0, 5, 0}, Case{1, 5, 7}, Case{4, 11, 13}}) {
        TrainHeadInfo info(&row, c.level);
        info.LoadInfo(true);
        EXPECT_EQ(info.currentBonus, c.current) << c.level;
        EXPECT_EQ(info.nextBonus, c.next) << c.level;
    }
    // One division at the end: 100 x 1.15^2 = 132, 100 x 1.15^3 = 152 (151 when truncated per step).
    TrainHeadInfo one(&row, 1);
    one.LoadInfo(true);
    EXPECT_EQ(one.upgradeCost, BigInteger(132));
    // LevelUp works out the new price itself; LoadInfo is not called again.
    one.LevelUp();
    EXPECT_EQ(one.upgradeCost, BigInteger(152));

    // Damage has no level cap and does not wrap.
    TrainHeadSkillInfo skill(&row.skillData, 1);
    EXPECT_EQ(skill.Damage, BigInteger(30));
    EXPECT_EQ(skill.CalculateSkillPower(), BigInteger(30));
    row.skillData.DmgIncreaseByLevelUp = 2000000000;
    // The argument is the level to reach, not the number of levels to add: 30 + (2000000000 - 1) x
    // 2000000000 gives the figure below. The growth was changed after the skill was built, so it
    // is read from the row again here.
    skill.LevelUp(2000000000);
    EXPECT_EQ(skill.Damage, *BigInteger::TryParse("3999999998000000030"));
    TrainHeadSkillInfo locked(&row.skillData, 0);
    // The row's BasePower of 30 does not count until the head is owned.
    EXPECT_EQ(locked.CalculateSkillPower(), BigInteger(0));
}

TEST_F(TrainHeadTest, UnlockingSumsAndSelectionFollowOwnershipAndRarity) {
    StartWithManager();
    EventRecorder<BuyTrainHeadEvent> bought;
    EventRecorder<UseTrainHeadEvent> used;
    EXPECT_EQ(manager->GetTrainBonus(BonusStatsType::Attack), BigInteger(5));  // a locked head adds nothing

    manager->UnlockTrainHead(2);  // Rare over the Common in use: put in use
    EXPECT_EQ(heads->usingTrainHeadId, 2);
    manager->UnlockTrainHead(3);  // Common under the Rare: stays
    EXPECT_EQ(heads->usingTrainHeadId, 2);
    // Both unlocks raise the buy event, but only the one that changes the head in use raises the
    // use event.
    ASSERT_EQ(bought.Count(), 2u);
    EXPECT_EQ(bought.events[1].unlockedId, 3);
    ASSERT_EQ(used.Count(), 1u);
    EXPECT_EQ(used.events[0].UsedId, 2);
    // Each owned head adds its level 1 bonus, in use or not: 5 from head 1, 5 from head 2 and 8
    // from head 3.
    EXPECT_EQ(manager->GetTrainBonus(BonusStatsType::Attack), BigInteger(5 + 5 + 8));

    // Choosing the head already in use is refused without an event. A choice by hand ignores
    // rarity, so going back from the Rare to Common head 1 works.
    EXPECT_FALSE(manager->CheckUseTrainHead(2));
    EXPECT_EQ(used.Count(), 1u);
    EXPECT_TRUE(manager->CheckUseTrainHead(1));
    EXPECT_TRUE(manager->GetTrainDataByIndex(0)->isUsing);
    EXPECT_FALSE(manager->GetTrainDataByIndex(1)->isUsing);
    EXPECT_EQ(manager->GetCurrentTrainHeadPower(), BigInteger(30));

    // A second free grant of an owned head keeps its level.
    TrainHeadInfo& rare = *heads->GetTrainHeadInfo(2);
    rare.LevelUp();
    manager->UnlockTrainHead(2);
    EXPECT_EQ(rare.level, 2);
    EXPECT_EQ(bought.Count(), 2u);
}

TEST_F(TrainHeadTest, ExtraBonusesUnlockWithLevelsAndRaiseTheirEventOnlyAfterLoad) {
    world.Start();
    PlayerPrefsExtension::SetListInt("train_head_id", std::vector<int>{1}, true);
    // Level 4 lies between the two extra bonuses: past the gold one at 3, short of the attack one
    // at 5.
    PlayerPrefsExtension::SetListInt("train_head_lvl", std::vector<int>{4}, true);
    // Listens from before Load, so an event raised by Load or by the manager's Init would be
    // counted.
    EventRecorder<GoldBonusUpdateEvent> gold;
    heads->Load();
    manager = std::make_unique<TrainHeadManager>();
    manager->Init();
    EXPECT_EQ(gold.Count(), 0u);
    EXPECT_EQ(manager->GetTrainExtraBonus(BonusStatsType::GoldBonus), BigInteger(10));
    EXPECT_EQ(manager->GetTrainExtraBonus(BonusStatsType::Attack), BigInteger(0));

    world.player->AddTrainTicket(BigInteger(100000));
    TrainHeadInfo& head = *heads->GetTrainHeadInfo(1);
    // Copied before the upgrade, because upgradeCost moves on to the next level's price as the
    // head levels up.
    const BigInteger price = head.upgradeCost;
    EventRecorder<UpgradeTrainHeadEvent> upgraded;
    ASSERT_TRUE(manager->UpgradeTrainHead(head));
    EXPECT_EQ(head.level, 5);
    EXPECT_EQ(world.player->trainTicket, BigInteger(100000) - price);
    // The event comes with the upgrade although no new gold bonus was reached; level 5 adds only
    // the attack one.
    EXPECT_EQ(gold.Count(), 1u);
    EXPECT_EQ(upgraded.Count(), 1u);
    EXPECT_EQ(manager->GetTrainExtraBonus(BonusStatsType::Attack), BigInteger(4));
    EXPECT_EQ(head.skillInfo.level, 5);

    // Short of tickets: nothing changes.
    world.player->trainTicket = BigInteger(0);
    EXPECT_FALSE(manager->UpgradeTrainHead(head));
    EXPECT_EQ(head.level, 5);
    EXPECT_EQ(upgraded.Count(), 1u);
}

TEST_F(TrainHeadTest, PaidUnlocksSpendTheirCurrencyOrReportWhyNot) {
    StartWithManager();
    std::vector<std::pair<int, bool>> popUps;
    std::vector<int> offers;
    // The hooks stand in for the screens and record what would have been shown.
    EquipmentScreenHooks::showNewTrainUnlock = [&](int id, bool reward) { popUps.emplace_back(id, reward); };
    EquipmentScreenHooks::showTrainHeadOffer = [&](int id) { offers.push_back(id); };
    TrainHeadInfo& cheap = *heads->GetTrainHeadInfo(3);

    world.player->currentDiamond = BigInteger(150);
    // Head 3 costs 200 diamonds, so 150 must leave both the head and the wallet as they were.
    manager->UnlockTrainHead(cheap, PriceCurrencyType::Diamond);  // short
    EXPECT_FALSE(cheap.IsUnlock());
    EXPECT_EQ(world.player->currentDiamond, BigInteger(150));

    // Exactly the price of 3 ads, so the unlock works and takes the count down to 0.
    world.player->watchedAdsCount = 3;
    manager->UnlockTrainHead(cheap, PriceCurrencyType::Ads);
    EXPECT_TRUE(cheap.IsUnlock());
    EXPECT_EQ(world.player->watchedAdsCount, 0);
    // A single entry also shows that the refused diamond try opened no pop-up.
    EXPECT_EQ(popUps, (std::vector<std::pair<int, bool>>{{3, false}}));

    // The store way only asks for the offer to be shown; the head stays locked until something
    // else grants it.
    manager->UnlockTrainHead(*heads->GetTrainHeadInfo(2), PriceCurrencyType::Iap);
    EXPECT_EQ(offers, std::vector<int>{2});
    EXPECT_FALSE(manager->IsTrainHeadUnlocked(2));

    LogCapture log;
    manager->UnlockTrainHead(cheap, PriceCurrencyType::Diamond);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Head3 is Already Unlocked"));
    // Ads is not among the ways of head 4, so the manager logs an error and leaves it locked.
    manager->UnlockTrainHead(*heads->GetTrainHeadInfo(4), PriceCurrencyType::Ads);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't unlock Head4 by Ads"));
    EXPECT_FALSE(manager->IsTrainHeadUnlocked(4));
}

TEST_F(TrainHeadTest, AHeadRestoredBeforeTheManagerExistsIsUnlockedAtItsSetUpAndSaved) {
    world.Start();
    // The queue is static and needs no manager. Init empties it as it unlocks the heads; ids left
    // behind would reach the next manager made in the same process.
    TrainHeadManager::QueueRestoredTrainHead(2);
    manager = std::make_unique<TrainHeadManager>();
    manager->Init();
    EXPECT_TRUE(manager->IsTrainHeadUnlocked(2));
    EXPECT_TRUE(TrainHeadManager::PendingRestores().empty());
    world.Restart();
    EXPECT_EQ(heads->GetTrainHeadInfo(2)->level, 1);
}

TEST_F(TrainHeadTest, TheGasBonusScalesTheAuthoredFuelByWholeHundredsWithoutCompounding) {
    world.Start();
    heads->Save();  // the bonus applies to saved heads
    // 250 holds two whole hundreds, so the fuel is 100 x 2 = 200, not 250.
    PlayerStores::Progress().SetInt("expedition_gas_bonus", 250);
    heads->Load();
    EXPECT_EQ(table->GetTrainHeadById(1)->Fuel, 200);
    heads->Load();  // a second load scales the authored fuel again, not the scaled one
    EXPECT_EQ(table->GetTrainHeadById(1)->Fuel, 200);

    PlayerStores::Progress().SetInt("expedition_gas_bonus", 0);
    // A new table is needed because the fixture's row already holds the scaled 200. A bonus of 0
    // leaves the authored fuel as it is rather than multiplying it by 0.
    TrainHeadData fresh;
    fresh.TrainHeads = {Head(1, ItemTier::Common, {})};
    heads->LoadFrom(&fresh);
    EXPECT_EQ(fresh.TrainHeads[0].Fuel, 100);
}

}  // namespace
}  // namespace rh
