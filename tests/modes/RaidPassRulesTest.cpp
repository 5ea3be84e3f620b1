/*
 * Follows the raid pass from boss kills to paid rewards, then checks the authored passes against
 * the same rules. Kills collect in the profile, a refresh spends them to raise the level and marks
 * statuses claimable, and a claim pays the rows of one level from the pass table and sets its free
 * or premium taken flag. The profile's idCrDataPass chooses which pass the table lookups read, so
 * the profile and the table have to belong to the same world. The last test needs no profile: it
 * loads the authored sheets and checks every level of every pass.
 */
#include "modes/raid/RaidPassRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

// The pass comes last and defaults to 0, so only the rows of the other pass name it. The tier is
// fixed to Rare, which the free claim test expects back on the claimed item.
RaidRewardLevelData Row(int level, int kills, ItemType type, int quantity, bool isFree, int pass = 0) {
    return {pass, level, kills, type, ItemTier::Rare, 0, quantity, isFree};
}

// Pass 0: level 1 (2 kills), level 2 (0 kills), level 3 (3 kills), each with one free row and premium rows.
// Pass 1 has rows at the same levels that must never be read while pass 0 runs.
class RaidPassRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is filled before the world starts, because a fresh profile sizes its saved
        // statuses by the table's rows.
        world.raidPass->LevelDatas = {
            Row(1, 2, ItemType::Gold, 100, true),       Row(1, 2, ItemType::Diamond, 10, false),
            Row(1, 2, ItemType::TrainTicket, 3, false), Row(2, 0, ItemType::TrainTicket, 4, true),
            Row(2, 0, ItemType::Chip, 7, false),        Row(2, 0, ItemType::ExpeditionKey, 2, false),
            Row(3, 3, ItemType::ChipBonus, 50, true),   Row(3, 3, ItemType::EnergyCube, 20, false),
            Row(1, 99, ItemType::Gold, 1, true, 1),     Row(2, 99, ItemType::Gold, 1, true, 1),
        };
        world.Start();
        raid = world.raid.get();
        // Set after the start because a fresh profile holds -1 here, which matches none of the
        // rows above.
        raid->idCrDataPass = 0;
    }

    RaidRewardPassData& data() { return *world.raidPass; }

    ProfileWorld world;
    // Points into the world, which owns the profile; it is valid only after SetUp has started the
    // world.
    RaidRewardProfile* raid = nullptr;
};

TEST_F(RaidPassRulesTest, TableLookupsReadOnlyTheRunningPass) {
    // The argument is the level already reached and the answer is the cost of the next one: from
    // level 0 it is the 2 kills of level 1.
    EXPECT_EQ(data().GetKillCountByLevel(0), 2);
    EXPECT_EQ(data().GetKillCountByLevel(1), 0);
    EXPECT_EQ(data().GetKillCountByLevel(2), 3);
    EXPECT_EQ(data().GetKillCountByLevel(3), 0);  // no level 4
    ASSERT_EQ(data().TryGetLevelDataFreeByLevel(1).size(), 1u);
    EXPECT_EQ(data().TryGetLevelDataFreeByLevel(1)[0]->Quantity, 100);
    ASSERT_EQ(data().TryGetLevelDataPremiumByLevel(1).size(), 2u);
    EXPECT_EQ(data().TryGetLevelDataPremiumByLevel(1)[1]->RewardType, ItemType::TrainTicket);
    raid->idCrDataPass = 1;
    EXPECT_EQ(data().GetKillCountByLevel(0), 99);
    EXPECT_TRUE(data().TryGetLevelDataPremiumByLevel(1).empty());
}

TEST_F(RaidPassRulesTest, KillsRaiseOneLevelPerRefreshAndStopAtTheTop) {
    test::EventRecorder<OnBossRaidKilledEvent> kills;
    // Fresh: nothing reached, one kill is not enough for level 1.
    raid->AddBossKillCount();
    EXPECT_EQ(kills.Count(), 1u);
    // The refresh returns the kills needed for the level after the one it ends on. With 1 kill of
    // 2 the level stays 0, so the answer is still level 1's cost.
    EXPECT_EQ(raid_pass::CheckLevelUpPass(*raid, data()), 2);
    EXPECT_EQ(raid->crLevelPass, 0);
    EXPECT_FALSE(raid->ItemStatus[1].claimAble);

    // Five kills in store: level 1 costs 2, and level 2 (needing 0) comes only with the next refresh.
    for (int i = 0; i < 4; ++i)
        raid->AddBossKillCount();
    // 5 kills less level 1's 2 leave 3. The returned 0 is the cost of level 2, not a sign that the
    // top is reached.
    EXPECT_EQ(raid_pass::CheckLevelUpPass(*raid, data()), 0);
    EXPECT_EQ(raid->crLevelPass, 1);
    EXPECT_EQ(raid->crBossKillCount, 3);
    // Status 0 becomes claimable together with status 1, so a status is indexed by its level and
    // index 0 stands before the first one.
    EXPECT_TRUE(raid->ItemStatus[0].claimAble);
    EXPECT_TRUE(raid->ItemStatus[1].claimAble);
    EXPECT_FALSE(raid->ItemStatus[2].claimAble);

    // Level 2 costs nothing, so the 3 stored kills stay, and the answer is now the 3 kills of
    // level 3.
    EXPECT_EQ(raid_pass::CheckLevelUpPass(*raid, data()), 3);
    EXPECT_EQ(raid->crLevelPass, 2);
    EXPECT_EQ(raid->crBossKillCount, 3);

    // Level 3 uses up the 3 kills. There is no level 4, so the cost returned is 0.
    EXPECT_EQ(raid_pass::CheckLevelUpPass(*raid, data()), 0);
    EXPECT_EQ(raid->crLevelPass, 3);
    EXPECT_EQ(raid->crBossKillCount, 0);

    // The top: kills keep counting against 0 while the level stays.
    raid->AddBossKillCount();
    raid->AddBossKillCount();
    // A free level and a level that does not exist both cost 0, so the refresh must tell them
    // apart by more than the cost; otherwise the level would climb past 3 here.
    EXPECT_EQ(raid_pass::CheckLevelUpPass(*raid, data()), 0);
    EXPECT_EQ(raid->crLevelPass, 3);
    EXPECT_EQ(raid->crBossKillCount, 2);
}

TEST_F(RaidPassRulesTest, ItemStatusFollowsReachTakenAndPremium) {
    struct Case {
        bool claimAble, takenFree, takenPremium, premium;
        ItemRewardStatus free, prem;
    };
    using S = ItemRewardStatus;
    // A level not reached outranks the premium flag, and a reward already taken outranks the lack
    // of it, as the last row shows. The free status does not depend on premium at all.
    const Case cases[] = {
        {false, false, false, false, S::NextReward, S::NextReward},
        {false, false, false, true, S::NextReward, S::NextReward},
        {true, false, false, false, S::ClaimRewardAble, S::NextReward},
        {true, false, false, true, S::ClaimRewardAble, S::ClaimRewardAble},
        {true, true, false, true, S::AlreadyClaim, S::ClaimRewardAble},
        {true, true, true, false, S::AlreadyClaim, S::AlreadyClaim},
    };
    for (const Case& c : cases) {
        raid->ItemStatus[1] = {1, c.claimAble, c.takenFree, c.takenPremium};
        raid->isPremiumPassAble = c.premium;
        EXPECT_EQ(raid_pass::FreeItemStatus(*raid, 1), c.free);
        EXPECT_EQ(raid_pass::PremiumItemStatus(*raid, 1), c.prem);
    }
    // A level past the saved statuses is never claimable.
    EXPECT_EQ(raid_pass::FreeItemStatus(*raid, 50), S::NextReward);
}

TEST_F(RaidPassRulesTest, FreeClaimPaysOnceAndOnlyWhenReached) {
    const BigInteger gold = world.player->currentGold;
    EXPECT_FALSE(raid_pass::ClaimFree(*raid, data(), 1).claimed);  // not reached
    EXPECT_EQ(world.player->currentGold, gold);

    // Set directly instead of through kills, so that this test depends on the claim alone.
    raid->ItemStatus[1].claimAble = true;
    const raid_pass::ClaimResult first = raid_pass::ClaimFree(*raid, data(), 1);
    ASSERT_TRUE(first.claimed);
    ASSERT_EQ(first.items.size(), 1u);
    EXPECT_EQ(first.items[0].type, ItemType::Gold);
    EXPECT_EQ(first.items[0].value, BigInteger(100));
    EXPECT_EQ(first.items[0].tier, ItemTier::Rare);
    EXPECT_EQ(world.player->currentGold, gold + BigInteger(100));
    EXPECT_TRUE(raid->ItemStatus[1].alreadyTakeFree);

    // The level is still claimable; it is the taken flag that refuses the second claim and keeps
    // the gold from being paid twice.
    EXPECT_FALSE(raid_pass::ClaimFree(*raid, data(), 1).claimed);
    EXPECT_EQ(world.player->currentGold, gold + BigInteger(100));

    // A level past the saved statuses is refused, logged, and changes nothing.
    LogCapture log;
    EXPECT_FALSE(raid_pass::ClaimFree(*raid, data(), 40).claimed);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no saved status"));
}

TEST_F(RaidPassRulesTest, PremiumClaimCreditsEveryRowInOrder) {
    raid->ItemStatus[2].claimAble = true;
    const BigInteger chips = world.player->currentChip;
    // Expedition keys are counted on the Boss Hunt profile, not on the player, so both balances
    // are noted before the claim.
    const int keys = world.bossHunt->expeditionKeyCount;
    const raid_pass::ClaimResult result = raid_pass::ClaimPremium(*raid, data(), 2);
    ASSERT_TRUE(result.claimed);
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_EQ(result.items[0].type, ItemType::Chip);
    EXPECT_EQ(result.items[1].type, ItemType::ExpeditionKey);
    EXPECT_EQ(world.player->currentChip, chips + BigInteger(7));
    EXPECT_EQ(world.bossHunt->expeditionKeyCount, keys + 2);
    // The two taken flags are independent: a premium claim must leave the free reward of the same
    // level open.
    EXPECT_TRUE(raid->ItemStatus[2].alreadyTakeNotFree);
    EXPECT_FALSE(raid->ItemStatus[2].alreadyTakeFree);
    EXPECT_FALSE(raid_pass::ClaimPremium(*raid, data(), 2).claimed);
    EXPECT_EQ(world.player->currentChip, chips + BigInteger(7));
}

TEST_F(RaidPassRulesTest, ARewardThatCannotBeCreditedIsTakenWithoutAnItem) {
    raid->ItemStatus[3].claimAble = true;
    LogCapture log;
    // claimed can be true with no items, so a caller must not read items[0] on the strength of
    // claimed alone. The level counts as taken all the same, so it cannot be claimed again.
    const raid_pass::ClaimResult result = raid_pass::ClaimFree(*raid, data(), 3);  // ChipBonus
    EXPECT_TRUE(result.claimed);
    EXPECT_TRUE(result.items.empty());
    EXPECT_TRUE(raid->ItemStatus[3].alreadyTakeFree);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be credited"));
}

TEST_F(RaidPassRulesTest, MissedTrainTicketsComeBackOnce) {
    // Level 1 premium taken (3 tickets), level 2 free taken (4 tickets), level 3 reached but nothing taken.
    raid->ItemStatus[1] = {1, true, true, true};
    raid->ItemStatus[2] = {2, true, true, false};
    raid->ItemStatus[3] = {3, true, false, false};
    const BigInteger tickets = world.player->trainTicket;
    ASSERT_TRUE(raid->ShouldReclaimMissedReward());
    // Only ticket rows whose reward was taken count: 3 from level 1's premium rows and 4 from
    // level 2's free row make 7. The second call must find the reclaim already marked as done and
    // pay 0.
    EXPECT_EQ(raid_pass::ReclaimMissedTrainTickets(*raid, data(), 3), 7);
    EXPECT_EQ(world.player->trainTicket, tickets + BigInteger(7));
    EXPECT_FALSE(raid->ShouldReclaimMissedReward());
    EXPECT_EQ(raid_pass::ReclaimMissedTrainTickets(*raid, data(), 3), 0);
    EXPECT_EQ(world.player->trainTicket, tickets + BigInteger(7));
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// The authored passes fit the screen: levels run from 1 without gaps, each with exactly one free reward and the
// two premium rewards a level row shows, every reward one the pass can credit, and a premium package per pass.
TEST(RaidPassContentTest, TheAuthoredPassesFitTheLevelRows) {
    // Has to exist before the sheets are loaded, since the final check looks for warnings written
    // during the load.
    LogCapture log;
    const auto data =
        RaidRewardPassData::FromSheet(std::string(RAVELHORN_DEFAULT_CONTENT_DIR) + "/sheets", {"LunaNewYearPass"});
    ASSERT_FALSE(data->listPassId.empty());
    // The two lists run in parallel: the loop below reads a pass and its package with the same
    // index, so their sizes must match first.
    ASSERT_EQ(data->listPackagePassId.size(), data->listPassId.size());
    for (size_t p = 0; p < data->listPassId.size(); ++p) {
        const int pass = data->listPassId[p];
        EXPECT_FALSE(data->listPackagePassId[p].empty()) << "pass " << pass;
        int top = 0;
        for (const RaidRewardLevelData& row : data->LevelDatas)
            if (row.idPass == pass) top = std::max(top, row.Level);
        ASSERT_GT(top, 0);
        // Visiting every number up to the top exposes gaps: a missing level has 0 rows and fails
        // both counts.
        for (int level = 1; level <= top; ++level) {
            EXPECT_EQ(data->LevelRows(pass, level, true).size(), 1u) << "pass " << pass << " level " << level;
            EXPECT_EQ(data->LevelRows(pass, level, false).size(), 2u) << "pass " << pass << " level " << level;
            // The lookup takes the level already reached, hence level - 1. Authored levels must
            // cost at least one kill, unlike level 2 of the table used in the tests above.
            EXPECT_GT(data->KillCountToNextLevel(pass, level - 1), 0) << "pass " << pass << " level " << level;
        }
    }
    for (const RaidRewardLevelData& row : data->LevelDatas) {
        // A claim cannot credit this kind: the player would lose the reward and get no item for
        // it.
        EXPECT_NE(row.RewardType, ItemType::ChipBonus);
        EXPECT_GT(row.Quantity, 0);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Raid pass"));
}

}  // namespace
}  // namespace rh
