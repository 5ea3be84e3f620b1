// The Raid's rules apart from the scene: the boss spots on the loop, the stop points crossed on a loop, the
// loot of a boss level drawn from its group's table, the chest's bonus share and the chest's reveal order.
#include "modes/raid/RaidRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "modes/BossHuntData.h"
#include "shell/ServiceManager.h"

namespace rh {
namespace {

TEST(RaidRulesTest, SpotsStandEveryFifteenUnitsToTheRightWithTheirStopTwoUnitsBefore) {
    const float length = 120.0f;
    // The arguments are the count, the spacing, the stop's offset from its spot and the track's
    // length. Positions come back as fractions of the track: the first spot is at 15 / 120 = 0.125
    // and its stop at 13 / 120, about 0.108.
    const auto spots = raid_rules::PlaceSpots(5, 15.0f, -2.0f, length);
    ASSERT_EQ(spots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(spots[i].samplePercent * length, 15.0 * (i + 1), 1e-4) << i;
        EXPECT_NEAR(spots[i].triggerPercent * length, 15.0 * (i + 1) - 2.0, 1e-4) << i;
    }
    // A track without length has no fractions to give, so the answer is an empty list and callers
    // must cope with having no spots.
    EXPECT_TRUE(raid_rules::PlaceSpots(5, 15.0f, -2.0f, 0.0f).empty());

    SplineSample sample;
    sample.position = {3.0f, 2.0f, 15.0f};
    sample.right = {1, 0, 0};
    // The spot is moved 5 units along the sample's right vector, from x 3 to 8, and put on the
    // ground: the track's height of 2 is dropped.
    const Vector3 p = raid_rules::SpotPosition(sample, 5.0f);
    EXPECT_FLOAT_EQ(p.x, 8.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 15.0f);

    // After the fifth spot the first one comes again.
    const int next[] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(raid_rules::NextSpot(i, 5), next[i]);
}

TEST(RaidRulesTest, AStopPointIsCrossedOnEveryLapIncludingAcrossTheTracksEnd) {
    struct Case {
        double before, now, point;
        bool crossed;
    };
    // A step covers the points after its start up to and including its end. Landing exactly on
    // 0.15 counts, and the next step from 0.15 does not count it again. When the end is smaller
    // than the start the step has wrapped: 0.95 to 0.05 covers what lies above 0.95 or up to 0.05.
    // A step of no length crosses nothing.
    const Case cases[] = {
        {0.10, 0.20, 0.15, true}, {0.10, 0.15, 0.15, true}, {0.15, 0.20, 0.15, false}, {0.20, 0.30, 0.15, false},
        {0.95, 0.05, 0.98, true}, {0.95, 0.05, 0.02, true}, {0.95, 0.05, 0.50, false}, {0.40, 0.40, 0.40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raid_rules::Crossed(c.before, c.now, c.point), c.crossed)
            << c.before << " -> " << c.now << " past " << c.point;
}

TEST(RaidRulesTest, TheBonusKeepsTheWholePartOfTheShareAndTheChestRevealsInDiagonals) {
    struct Case {
        float percentage;
        int count, kept;
    };
    // Half of 7 is 3.5 and keeps 3, so a single item at half share gives no bonus. A negative
    // share counts as none instead of giving a negative count.
    const Case cases[] = {{0.5f, 7, 3}, {0.5f, 1, 0}, {1.0f, 4, 4}, {0.0f, 5, 0}, {-0.5f, 5, 0}, {0.5f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(raid_rules::BonusCount(c.percentage, c.count), c.kept) << c.percentage << " of " << c.count;

    // Cells are numbered from 1 in rows of 3, and the delay grows by 0.1 with each step right or
    // down. Cell 4 starts the second row and so appears together with cell 2, and cell 5 with cell
    // 3.
    const float delays[] = {0.1f, 0.2f, 0.3f, 0.2f, 0.3f};
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(raid_rules::CellDelay(i, 3, 1.0f), delays[i - 1], 1e-6) << i;

    std::vector<ItemData> items = {{1, ItemType::Diamond, BigInteger(1), ItemTier::Common},
                                   {2, ItemType::PetShard, BigInteger(1), ItemTier::Epic},
                                   {3, ItemType::Diamond, BigInteger(1), ItemTier::Common},
                                   {4, ItemType::PetShard, BigInteger(1), ItemTier::Rare}};
    raid_rules::SortByTierDescending(items);
    std::vector<int> ids;
    for (const ItemData& item : items)
        ids.push_back(item.Id);
    // Items 1 and 3 have the same tier and must keep their order, so the sort has to be stable;
    // std::sort would not promise that.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3}));
}

// The rate comes before the tier here, the reverse of the struct's order, so that the tier can be
// left out.
RaidLevelMilestone Row(int level, int stage, int reward, ItemType type, int rate, ItemTier tier = ItemTier::Common) {
    return {level, stage, reward, type, tier, rate};
}

// Each drop is a row of quantity 1 with multiplier 1, so counting rows is the same as counting
// items. The helper checks this on every row it counts.
std::map<ItemType, int> CountKinds(const std::vector<RawReward>& rows) {
    std::map<ItemType, int> kinds;
    for (const RawReward& r : rows) {
        EXPECT_EQ(r.BaseQuantity, BigInteger(1));
        EXPECT_EQ(r.RewardMultiplier, 1);
        ++kinds[r.RewardType];
    }
    return kinds;
}

TEST(RaidDataTest, ABossLevelDropsItsCountFromTheTableOfItsMilestoneGroup) {
    RaidData data;
    data.baseReward = 2;
    data.baseBossStageData = 1;
    data.milestones = {Row(1, 1, 0, ItemType::Diamond, 60), Row(1, 1, 0, ItemType::TrainTicket, 40),
                       Row(4, 2, 1, ItemType::ZombieDNA, 100)};
    // One randomizer serves all the cases, so entries left over from one level's table would show
    // up as wrong kinds at the next level.
    WeightedRandomizer<RaidData::LootPair> randomizer(10, 0);
    struct Case {
        int level, stage, count;
        std::vector<ItemType> kinds;
    };
    // Stage and count add up level by level over their bases. Level 3 has stage 1 + 3 * 1 = 4 and
    // still 2 drops; level 6 has stage 1 + 3 * 1 + 3 * 2 = 10 and 2 + 3 * 1 = 5 drops. The kinds
    // do not add up: from level 4 on only that group's row is drawn from.
    const Case cases[] = {
        {0, 1, 2, {ItemType::Diamond, ItemType::TrainTicket}},  // before any row: the first row alone
        {3, 4, 2, {ItemType::Diamond, ItemType::TrainTicket}},
        {4, 6, 3, {ItemType::ZombieDNA}},
        {6, 10, 5, {ItemType::ZombieDNA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(data.GetEquivalentStage(c.level), c.stage);
        int total = 0;
        std::map<ItemType, int> seen;
        // For the group weighted 60 to 40, 40 runs of 2 drops make 80 draws, so missing one of its
        // kinds by chance is practically impossible.
        for (int run = 0; run < 40; ++run) {
            const auto rows = data.GetLevelReward(c.level, randomizer);
            EXPECT_EQ(static_cast<int>(rows.size()), c.count);
            for (const auto& [kind, n] : CountKinds(rows)) {
                seen[kind] += n;
                total += n;
            }
        }
        // Level 0 sits before every row, so only the first row drops there.
        if (c.level == 0) {
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[ItemType::Diamond], total);
            continue;
        }
        for (const auto& [kind, n] : seen)
            EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), kind), c.kinds.end()) << static_cast<int>(kind);
        // The loop above shows that no foreign kind dropped; the equal size shows that none of the
        // expected ones is missing.
        EXPECT_EQ(seen.size(), c.kinds.size());
    }
}

TEST(RaidDataTest, ShardsWaitForTheirFeatureAndATableWithNothingAvailableDropsNothing) {
    // Without the pet and weapon services (their features cannot be open) shards are left out of the draw.
    ASSERT_EQ(ServiceManager::ExistingInstance(), nullptr);
    EXPECT_FALSE(RaidData::IsFeatureUnlockedForRewardType(ItemType::PetShard));
    EXPECT_FALSE(RaidData::IsFeatureUnlockedForRewardType(ItemType::WeaponShard));
    EXPECT_TRUE(RaidData::IsFeatureUnlockedForRewardType(ItemType::Diamond));

    RaidData data;
    data.baseReward = 3;
    // The shard outweighs the diamond 1000 to 1, so three diamonds in every run can only mean that
    // the shard was left out before the draw. The number of drops does not shrink when a row is
    // left out.
    data.milestones = {Row(1, 1, 0, ItemType::Diamond, 1), Row(1, 1, 0, ItemType::PetShard, 1000),
                       Row(5, 1, 0, ItemType::PetShard, 100), Row(5, 1, 0, ItemType::WeaponShard, 100)};
    WeightedRandomizer<RaidData::LootPair> randomizer(10, 0);
    for (int run = 0; run < 20; ++run) {
        const auto kinds = CountKinds(data.GetLevelReward(1, randomizer));
        EXPECT_EQ(kinds.at(ItemType::Diamond), 3);
    }
    // The group of level 5 has only shards: nothing drops, rather than a default item of the empty table,
    // and the weights of the level drawn before do not linger.
    LogCapture log;
    EXPECT_TRUE(data.GetLevelReward(5, randomizer).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the boss drops nothing"));
    // The total must be 0 although level 1 was drawn with the same randomizer: the old entries are
    // cleared even when nothing can be drawn.
    EXPECT_EQ(randomizer.TotalWeight(), 0);
    // No rows at all: nothing either.
    RaidData bare;
    EXPECT_TRUE(bare.GetLevelReward(3, randomizer).empty());
}

// The test's name and the process id in the file name keep parallel runs apart. The removal takes
// an error code, so a file that is already gone does not throw.
class RaidDataFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    std::shared_ptr<RaidData> Load(const std::string& json) {
        std::ofstream(file) << json;
        return RaidData::LoadAuthored(file.string());
    }
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("rh_raid_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".json");
};

TEST_F(RaidDataFileTest, AuthoredValuesAreReadAndBadOnesReportedWithTheirFallback) {
    LogCapture log;
    // Of the five rows, two are good, and they are written with level 2 before level 1 to show
    // that loading sorts them.
    auto data = Load(R"({"bossGroupPerLevel": 0, "bossPerGroup": 2, "bonusTimeOnKillBoss": 20,
        "bonusRewardPercentage": 0.25, "levelTimeOut": 90, "baseReward": 4, "lootBoxMinScale": 3,
        "lootBoxAnimCurve": [[0, 0.5], [2, 1]],
        "milestones": [
          {"level": 2, "stageDataIncrease": 1, "rewardIncrease": 1, "rewardType": "TrainTicket", "rarity": "Rare", "dropRate": 5},
          {"level": 1, "stageDataIncrease": 1, "rewardIncrease": 0, "rewardType": "Diamond", "rarity": "Common", "dropRate": 10},
          {"level": 3, "stageDataIncrease": 1, "rewardIncrease": 0, "rewardType": "NoAds", "rarity": "Common", "dropRate": 10},
          {"level": 3, "stageDataIncrease": 1, "rewardIncrease": 0, "rewardType": "Diamond", "rarity": "Common", "dropRate": -1},
          {"level": 3, "stageDataIncrease": 1, "rewardIncrease": 0, "rewardType": "Diamond", "rarity": "Mythic", "dropRate": 1}
        ]})");
    // A value below the minimum is raised to 1; it does not fall back to the default, which is 5
    // as the missing file shows below.
    EXPECT_EQ(data->bossGroupPerLevel, 1);
    EXPECT_EQ(data->bossPerGroup, 2);
    EXPECT_EQ(data->bonusTimeOnKillBoss, 20);
    EXPECT_FLOAT_EQ(data->bonusRewardPercentage, 0.25f);
    EXPECT_EQ(data->levelTimeOut, 90);
    EXPECT_EQ(data->baseReward, 4);
    EXPECT_FLOAT_EQ(data->lootBoxMinScale, 0.5f);
    EXPECT_FLOAT_EQ(data->lootBoxAnimCurve.Evaluate(2.0f), 1.0f);
    // Sorted by level; the kind that cannot be given, the negative weight and the unknown rarity are skipped.
    ASSERT_EQ(data->milestones.size(), 2u);
    EXPECT_EQ(data->milestones[0].rewardType, ItemType::Diamond);
    EXPECT_EQ(data->milestones[1].rarity, ItemTier::Rare);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bossGroupPerLevel"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be given as loot"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must not be negative"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mythic"));

    // A missing file keeps every default.
    std::filesystem::remove(file);
    // The path is the one just loaded from, now deleted. The loader still returns an object, with
    // defaults and no milestones.
    auto defaults = RaidData::LoadAuthored(file.string());
    EXPECT_EQ(defaults->bossGroupPerLevel, 5);
    EXPECT_EQ(defaults->bonusTimeOnKillBoss, 15);
    EXPECT_FLOAT_EQ(defaults->bonusRewardPercentage, 0.5f);
    EXPECT_TRUE(defaults->milestones.empty());
}

}  // namespace
}  // namespace rh
