// The pet, weapon and train-head tables: lookups and their fallbacks, the texts of the summon screens, the
// upgrade price curve, and the import of the sheets into the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "shell/ItemTables.h"

namespace rh {
namespace {

// The texts of every message at `level` or above, in order.
std::vector<std::string> Messages(const LogCapture& log, LogLevel level = LogLevel::Warning) {
    std::vector<std::string> out;
    for (const LogEntry& e : log.Entries()) {
        // Relies on the LogLevel values rising with severity, so the default of Warning lets
        // errors through as well.
        if (e.level >= level) out.push_back(e.message);
    }
    return out;
}

// Builds a pet whose milestones run from level 1 upwards without gaps: shards[i] belongs to level
// i + 1, and MaxLevel is the length of the list. The other numbers differ from each other, so a
// field copied into the wrong place shows in a test.
SinglePetData Pet(int id, std::vector<int> shards) {
    SinglePetData pet;
    pet.Id = id;
    pet.Bot = "Bolt";
    pet.MaxLevel = static_cast<int>(shards.size());
    pet.Dmg = 100;
    pet.DmgBonusByLevelUp = 20;
    pet.AtkSpd = 1.25f;
    pet.AttackRange = 11;
    pet.DmgType = DamageType::Aoe;
    pet.AoeRange = 2.5f;
    pet.BasePower = 50;
    pet.PowerBonusByLevelUp = 7;
    for (size_t i = 0; i < shards.size(); ++i)
        pet.shareMilestones.push_back({static_cast<int>(i) + 1, shards[i]});
    return pet;
}

// Pet 3 needs 1, 10, 20, 30 and 40 shards for levels 1 to 5, and weapon 0 needs 100 to 500. Both
// tables are meant to follow the same index rules, which the shared loops below check side by
// side.
class PetTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        pets.petsData.emplace(3, Pet(3, {1, 10, 20, 30, 40}));
        SingleWeaponData weapon;
        weapon.Id = 0;
        for (int level = 1; level <= 5; ++level)
            weapon.shareMilestones.push_back({level, level * 100});
        weapons.weaponsData.emplace(0, weapon);
    }
    PetData pets;
    WeaponData weapons;
};

// The lists count from 0 and levels from 1, so the milestone of level L sits at index L - 1 and
// index L is already the next level. GetRequiredShard uses the level itself as index, held to 0 to
// 4: level 1 reads index 1 and gives 10, level 9 reads index 4 and gives 40.
TEST_F(PetTableTest, ShardLookupsIndexByLevelAndHoldTheIndexInTheMilestoneList) {
    // The shards to leave a level are those of the next level's milestone.
    const std::vector<std::pair<int, int>> requiredShard = {{0, 1}, {1, 10}, {4, 40}, {9, 40}, {-3, 1}, {INT_MAX, 40}};
    for (auto [level, shards] : requiredShard) {
        EXPECT_EQ(pets.GetRequiredShard(3, level), shards) << "level " << level;
        // The clamp comes before the + 1, so INT_MAX does not overflow in the expected value
        // either.
        EXPECT_EQ(weapons.GetRequiredShard(0, level), (std::clamp(level, 0, 4) + 1) * 100) << "weapon level " << level;
    }
    // A level's own milestone: levels 0 and 1 both read the first one.
    const std::vector<std::pair<int, int>> ownMilestone = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {100, 5}, {INT_MIN, 1}};
    // Here the index is level - 1, held to the same range: level 2 reads index 1, level 100 reads
    // index 4. INT_MIN is in the list because subtracting 1 from it would overflow an int, so low
    // levels have to be caught before the subtraction.
    for (auto [level, milestoneLevel] : ownMilestone) {
        const PetSharedMilestone* pet = pets.GetPetDataByIdAndLevel(3, level);
        const WeaponSharedMilestone* weapon = weapons.GetWeaponDataByIdAndLevel(0, level);
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(pet->Level, milestoneLevel) << "level " << level;
        EXPECT_EQ(weapon->Level, milestoneLevel) << "level " << level;
    }
}

// Each kind of lookup has its own fallback for an unknown id: a null pointer, 0 shards, 0 power or
// an empty optional. Callers have to check the pointers and the optional.
TEST_F(PetTableTest, AnIdTheTableLacksLogsItsMessageAndFallsBack) {
    LogCapture log;
    EXPECT_EQ(pets.GetPetDataById(9), nullptr);
    EXPECT_EQ(pets.GetRequiredShard(9, 2), 0);
    EXPECT_EQ(pets.GetPetDataByIdAndLevel(9, 2), nullptr);
    EXPECT_EQ(pets.GetPetPower(9, 2), 0);
    EXPECT_FALSE(pets.GetBattleInfo(9, 2).has_value());
    EXPECT_EQ(weapons.GetWeaponDataById(-1), nullptr);
    EXPECT_EQ(weapons.GetRequiredShard(-1, 4), 0);
    EXPECT_EQ(weapons.GetWeaponDataByIdAndLevel(-1, 4), nullptr);
    // The texts are compared exactly, with their uneven spacing: some have "id =9" and others "id
    // = 9". Five pet calls give six messages, so one failed call may log more than once.
    const std::vector<std::string> expected = {
        "Can't find pet data id = 9",
        "Can't find pet data id = 9 level = 2",
        "Can't find pet data id =9 level = 2",
        "Can't find pet data id = 9 level = 2",
        "Can't find pet data id = 9",
        "Can't find pet data id =9",
        "Can't find weapon data id = -1",
        "Can't find weapon data id = -1 level = 4",
        "Can't find weapon data id = -1 level = 4",
    };
    EXPECT_EQ(Messages(log), expected);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), static_cast<int>(expected.size()));
    // A failed lookup must not add an entry, as operator[] on a map would do.
    EXPECT_EQ(pets.GetNumberPet(), 1);
    EXPECT_EQ(weapons.GetNumberWeapon(), 1);
}

// With an empty list the last index would be -1, so there is no range to hold the level to. Both
// methods have to check for that first; each logs one error, which makes the count 2.
TEST_F(PetTableTest, AnItemWithoutMilestonesGivesNoShardsInsteadOfReadingOutsideTheList) {
    pets.petsData.emplace(4, Pet(4, {}));
    LogCapture log;
    EXPECT_EQ(pets.GetRequiredShard(4, 1), 0);
    EXPECT_EQ(pets.GetPetDataByIdAndLevel(4, 1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Pet data id = 4 has no shard milestones"), 2);
}

// Power is 50 plus 7 for each level above 1: level 3 gives 50 + 2 x 7 = 64 and level 30 gives 50 +
// 29 x 7 = 253. Levels below 1 count as 1, while MaxLevel, here 5, does not cap the growth.
TEST_F(PetTableTest, PowerAndBattleDamageGrowOnceForEveryLevelAfterTheFirst) {
    const std::vector<std::pair<int, int>> power = {{-5, 50}, {0, 50}, {1, 50}, {3, 64}, {30, 253}};
    for (auto [level, expected] : power)
        EXPECT_EQ(pets.GetPetPower(3, level), expected) << "level " << level;

    // Damage follows the same rule with its own numbers: 100 + 3 x 20 = 160 at level 4. The
    // remaining values are carried over from the pet unchanged.
    std::optional<PetBattleInfo> info = pets.GetBattleInfo(3, 4);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Id, 3);
    EXPECT_EQ(info->Level, 4);
    EXPECT_EQ(info->Damage, BigInteger(160));
    EXPECT_FLOAT_EQ(info->AttackSpeed, 1.25f);
    EXPECT_FLOAT_EQ(info->AttackRange, 11);
    EXPECT_EQ(info->DamageType, DamageType::Aoe);
    EXPECT_FLOAT_EQ(info->DamageAoe, 2.5f);
    EXPECT_EQ(pets.GetBattleInfo(3, 1)->Damage, BigInteger(100));
}

// At level 5000 the growth is 4999 x 1000000 = 4999000000, more than an int can hold. Power stays
// an int and is held at its limits in both directions, while damage is a BigInteger and keeps the
// exact sum.
TEST_F(PetTableTest, FarLevelsNeitherWrapRoundNorOverflow) {
    SinglePetData& pet = pets.petsData.at(3);
    pet.PowerBonusByLevelUp = 1000000;
    pet.DmgBonusByLevelUp = 1000000;
    EXPECT_EQ(pets.GetPetPower(3, 5000), INT_MAX);  // held to the int range, not a negative power
    EXPECT_EQ(pets.GetBattleInfo(3, 5000)->Damage, BigInteger(100) + BigInteger(4999000000LL));
    // The LL suffix makes the level difference and the product 64-bit or wider, so the expected
    // value does not overflow itself.
    EXPECT_EQ(pets.GetBattleInfo(3, INT_MAX)->Damage,
              BigInteger(100) + BigInteger(1000000LL) * BigInteger(INT_MAX - 1LL));
    pet.PowerBonusByLevelUp = -1000000;
    EXPECT_EQ(pets.GetPetPower(3, 5000), INT_MIN);
}

class SummonTextTest : public ::testing::Test {
protected:
    // The words live in global state. They are cleared before each test so that earlier entries do
    // not show through, and again afterwards so that none reach other tests.
    void SetUp() override {
        Localization::Clear();
        Localization::SetWord("Text_Level", "Level");
        Localization::SetWord("Text_OwnedEffect", "Owned effect");
        Localization::SetWord("Text_BaseDPS", "Base DPS");
        Localization::SetWord("Text_EquippedEffect", "Equipped effect");
    }
    void TearDown() override { Localization::Clear(); }
};

// Reads both kinds of item through the interface they share. The first effect is built from the
// stat name, the owned bonus with its unit, and the growth per level in brackets.
TEST_F(SummonTextTest, PetsAndWeaponsDescribeTheirEffects) {
    SinglePetData pet = Pet(2, {1});
    pet.Rarity = ItemTier::Epic;
    pet.OwnedBonus = 5;
    pet.OwnedBonusByLevelUp = 1;
    pet.rewardOnUnlocked = {{ItemType::Diamond, 80}};
    // Binding to the interface makes sure the pet's own versions are reached through a base
    // reference.
    const ISummonableItemData& item = pet;
    EXPECT_EQ(item.I_Id(), 2);
    EXPECT_EQ(item.I_Rarity(), ItemTier::Epic);
    ASSERT_EQ(item.I_RewardOnUnlocked().size(), 1u);
    EXPECT_EQ(item.I_RewardOnUnlocked()[0].RewardQuantity, 80);
    EXPECT_EQ(item.I_ItemTypeName(), "Bot");
    EXPECT_EQ(item.I_1stEffectTitle(), "Owned effect");
    EXPECT_EQ(item.I_1stEffectDetails(), "Attack +5% (+1%/Level)");
    EXPECT_EQ(item.I_2ndEffectTitle(), "Base DPS");
    EXPECT_EQ(pet.BonusUnit(), "%");

    SingleWeaponData weapon;
    weapon.Bonus = BonusStatsType::GoldBonus;
    // The value type alone decides the unit: Number drops the percent sign from both the bonus and
    // its growth.
    weapon.BonusType = StatsValueType::Number;
    weapon.OwnedBonus = 3;
    weapon.OwnedBonusByLevelUp = 2;
    weapon.EquippedBonus = 10;
    weapon.EquippedBonusByLevelUp = 4;
    const ISummonableItemData& gear = weapon;
    EXPECT_EQ(gear.I_ItemTypeName(), "Weapon");
    // A plain number has no unit at all: no percent sign and no control character inside the text.
    EXPECT_EQ(gear.I_1stEffectDetails(), "GoldBonus +3 (+2/Level)");
    EXPECT_EQ(weapon.BonusUnit(), "");
    EXPECT_EQ(gear.I_2ndEffectTitle(), "Equipped effect");
    // The equipped effect is written without the stat name and without a plus sign before the base
    // value, unlike the owned effect above.
    EXPECT_EQ(gear.I_2ndEffectDetails(), "10 (+4/Level)");
}

TEST_F(SummonTextTest, APetsBaseDpsIsAttackSpeedTimesBasePowerWrittenShort) {
    // 1.2 x 50 is 60.000004 in single precision: written as the game shows numbers, not to the last digit.
    const std::vector<std::tuple<float, int, std::string>> cases = {
        {1.2f, 50, "60 (+7/Level)"},  {1.25f, 50, "62.5 (+7/Level)"}, {0.8f, 25, "20 (+7/Level)"},
        {1.5f, 7, "10.5 (+7/Level)"}, {0, 50, "0 (+7/Level)"},
    };
    // The product covers only the base: 1.25 x 50 gives 62.5. The 7 per level is the power bonus
    // set by Pet and is shown as it is, not multiplied by attack speed.
    for (const auto& [speed, power, text] : cases) {
        SinglePetData pet = Pet(0, {1});
        pet.AtkSpd = speed;
        pet.BasePower = power;
        EXPECT_EQ(pet.I_2ndEffectDetails(), text);
    }
}

// One row for CalculateUpgradeCost. A startCost of 0 means that growth begins at baseCost; another
// value takes its place.
struct CostCase {
    int baseCost;
    std::vector<TrainUpgradeMilestone> milestones;
    int targetLevel, startLevel;
    long long startCost;
    long long expected;
    const char* what;
};

// Each level from startLevel up to, but not including, targetLevel multiplies the price by a whole
// percentage, and the hundreds are divided out once at the end. For 115 percent over three steps,
// 100 x 1.520875 gives 152, while cutting after each step gives 115, 132 and 151. A milestone
// covers the levels up to and including its own, and the last one goes on beyond that.
TEST(TrainHeadCostTest, TheUpgradePriceGrowsByWholePercentsAndIsDividedOnceAtTheEnd) {
    // The percentage is the float factor times 100, cut to a whole number. In single precision
    // 1.05 lands just below 105 and becomes 104, and 1.17 becomes 116, but 1.15 rounds to a full
    // 115. Changing the arithmetic to double or to rounding would change prices.
    const std::vector<CostCase> cases = {
        {1000, {{10, 1.5f}}, 1, 0, 0, 1500, "one step of 150 percent"},
        {1000, {{10, 1.05f}}, 1, 0, 0, 1040, "1.05 is 104 percent in single precision"},
        {100, {{10, 1.15f}}, 2, 0, 0, 132, "the first upgrade after an unlock carries two steps"},
        {100, {{10, 1.15f}}, 3, 0, 0, 152, "one division at the end (step by step would give 151)"},
        {100, {{10, 1.17f}}, 1, 0, 0, 116, "1.17 is 116 percent"},
        {100, {{1, 2.0f}, {3, 1.5f}}, 4, 0, 0, 900, "levels 0 and 1 double, 2 and 3 grow by half"},
        {100, {{1, 2.0f}, {3, 1.5f}}, 6, 0, 0, 2025, "the last milestone goes on past its level"},
        {100, {{1, 2.0f}, {3, 1.5f}}, 4, 2, 0, 225, "a later start level skips the earlier milestones"},
        {100, {{10, 1.1f}}, 2, 1, 200, 220, "a start cost replaces the base cost"},
        {100, {{10, 1.1f}}, 3, 3, 0, 100, "nothing to grow"},
        {100, {}, 5, 0, 0, 100, "no milestones: the price does not grow"},
    };
    for (const CostCase& c : cases) {
        TrainHeadSingleData head;
        head.BaseUpgradeCost = c.baseCost;
        head.UpgradeMilestones = c.milestones;
        EXPECT_EQ(head.CalculateUpgradeCost(c.targetLevel, c.startLevel, BigInteger(c.startCost)),
                  BigInteger(c.expected))
            << c.what;
    }
}

// The order of the ways matters: the first becomes the head's main way to unlock.
TrainHeadSingleData Head(int id, std::vector<PriceCurrencyType> ways) {
    TrainHeadSingleData head;
    head.Id = id;
    for (PriceCurrencyType way : ways)
        head.UnlockInfos.push_back({way, 100, ""});
    return head;
}

TEST(TrainHeadTableTest, HeadsAreFoundByIdAndByTheirMainWayToUnlock) {
    using P = PriceCurrencyType;
    TrainHeadData data;
    // Heads 3 and 4 hold the same two ways in opposite order, so a search that looked past the
    // first way would return other ids. Head 9 has none, which a search must pass over without
    // reading a first element.
    data.TrainHeads = {Head(5, {P::None}), Head(2, {P::Diamond}), Head(9, {}), Head(3, {P::Ads, P::Diamond}),
                       Head(4, {P::Diamond, P::Ads})};
    ASSERT_NE(data.GetTrainHeadById(3), nullptr);
    EXPECT_EQ(data.GetTrainHeadById(3)->Id, 3);
    LogCapture log;
    EXPECT_EQ(data.GetTrainHeadById(7), nullptr);
    // Unlike the pet and weapon tables, a miss here is silent, so callers have to handle the null
    // pointer without a hint in the log.
    EXPECT_EQ(log.Entries().size(), 0u);

    EXPECT_EQ(data.GetTrainHeadIdByUnlockType(P::Diamond), 2);
    EXPECT_EQ(data.GetTrainHeadIdByUnlockType(P::Ads), 3);
    EXPECT_EQ(data.GetTrainHeadIdByUnlockType(P::FirstPurchaseReward), -1);
    // The leftover ids show that the method clears the caller's vector before filling it. The
    // vector is passed in so that its memory can be reused between calls.
    std::vector<int> ids = {42, 43};
    data.GetAllTrainHeadIdsByUnlockTypeNonAlloc(ids, P::Diamond);
    EXPECT_EQ(ids, (std::vector<int>{2, 4}));  // table order; a second way does not count
    data.GetAllTrainHeadIdsByUnlockTypeNonAlloc(ids, P::ComingSoon);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(data.defaultTrainHeadId, 1);
}

// The text is split at semicolons. The first part belongs to the main way given in its own
// argument, and each later part names its way before a colon. For Iap the value is a package id
// and the price stays 0; for the other priced ways it is a whole number.
TEST(TrainHeadTableTest, PriceInfoListsTheWaysToUnlock) {
    using P = PriceCurrencyType;
    struct Case {
        P main;
        const char* text;
        std::vector<TrainUnlockInfo> ways;
    };
    // Spaces around parts and values are ignored, and an empty first part is allowed for None and
    // FirstPurchaseReward, which then get a price of 0.
    const std::vector<Case> good = {
        {P::Diamond, "300", {{P::Diamond, 300, ""}}},
        {P::None, "", {{P::None, 0, ""}}},
        {P::Iap, "SantaBadass", {{P::Iap, 0, "SantaBadass"}}},
        {P::Diamond, " 600 ; Ads: 25", {{P::Diamond, 600, ""}, {P::Ads, 25, ""}}},
        {P::FirstPurchaseReward, ";Diamond:1500", {{P::FirstPurchaseReward, 0, ""}, {P::Diamond, 1500, ""}}},
        {P::Ads, "10;Iap:DragonTrain", {{P::Ads, 10, ""}, {P::Iap, 0, "DragonTrain"}}},
    };
    for (const Case& c : good) {
        std::string error;
        auto ways = ParsePriceInfo(c.main, c.text, error);
        ASSERT_TRUE(ways.has_value()) << c.text << ": " << error;
        ASSERT_EQ(ways->size(), c.ways.size()) << c.text;
        for (size_t i = 0; i < ways->size(); ++i) {
            EXPECT_EQ((*ways)[i].UnlockType, c.ways[i].UnlockType) << c.text;
            EXPECT_EQ((*ways)[i].price, c.ways[i].price) << c.text;
            EXPECT_EQ((*ways)[i].iapPackageId, c.ways[i].iapPackageId) << c.text;
        }
    }
    // One bad part rejects the whole text: no number, a negative price, an Iap without package id,
    // a later part without a name, a name that is not accepted as a way, and an empty part after a
    // trailing semicolon.
    const std::vector<std::pair<P, const char*>> bad = {
        {P::Diamond, "abc"},        {P::Diamond, "-5"},       {P::Iap, ""},         {P::Diamond, "300;25"},
        {P::Diamond, "300;Gold:5"}, {P::Diamond, "300;Iap:"}, {P::Diamond, "300;"},
    };
    for (auto [main, text] : bad) {
        std::string error;
        EXPECT_FALSE(ParsePriceInfo(main, text, error).has_value()) << text;
        // The reason must be filled in because the head import puts it into its log message.
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Columns that are not set keep their defaults and therefore agree between rows of one pet; a test
// that wants a conflict changes one row afterwards.
RawPet PetRow(int id, int level, int shards, ItemType reward = ItemType::Empty, int quantity = 0) {
    RawPet row;
    row.Id = id;
    row.Bot = "Pet" + std::to_string(id);
    row.MaxLevel = 3;
    row.Level = level;
    row.RequireShard = shards;
    row.RewardType = reward;
    row.RewardQuantity = quantity;
    return row;
}

// Rows may arrive in any order and are grouped by id, then ordered by level. Pet 0 arrives as
// levels 1, 3, 2 and 2 and ends with shards 1, 4 and 8; the second row of level 2, with 6, is
// dropped.
TEST(ItemImportTest, PetRowsBecomeOnePetPerIdWithOneMilestonePerLevel) {
    RawPetData sheet;
    sheet.rawPets = {PetRow(1, 2, 5),  PetRow(0, 1, 1, ItemType::Diamond, 10),
                     PetRow(0, 3, 8),  PetRow(0, 2, 4),
                     PetRow(1, 1, 1),  PetRow(1, 3, 9, ItemType::Gold, 0),
                     PetRow(0, 2, 6),  PetRow(3, 1, 1),
                     PetRow(-1, 1, 1), PetRow(1, 0, 1)};
    sheet.rawPets[3].Dmg = 99;  // a later row of pet 0 that disagrees: the first row's columns stay
    LogCapture log;
    auto data = BuildPetData(sheet, "pets.csv");
    // Ids have to run from 0 without a gap. Since id 2 is absent the table ends at 1, and pet 3 is
    // left out although its row is valid.
    ASSERT_EQ(data->GetNumberPet(), 2);  // ids 0 and 1; pet 3 comes after a missing id
    const SinglePetData& first = data->petsData.at(0);
    EXPECT_EQ(first.Bot, "Pet0");
    // The row with Dmg 99 only logs a warning. Its shard count of 4 is still used, because only
    // the columns describing the pet as a whole come from the first row.
    EXPECT_EQ(first.Dmg, 0);
    ASSERT_EQ(first.shareMilestones.size(), 3u);
    EXPECT_EQ(first.shareMilestones[1].RequireShard, 4);  // the second row of level 2 is skipped
    EXPECT_EQ(first.shareMilestones[2].RequireShard, 8);
    ASSERT_EQ(first.rewardOnUnlocked.size(), 1u);
    EXPECT_EQ(first.rewardOnUnlocked[0].RewardType, ItemType::Diamond);
    EXPECT_EQ(data->petsData.at(1).shareMilestones.size(), 3u);
    EXPECT_TRUE(data->petsData.at(1).rewardOnUnlocked.empty());  // a quantity of 0 is no reward

    EXPECT_TRUE(log.Contains(LogLevel::Error, "pets.csv: pet id -1: ids start at 0; row skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pets.csv: pet 1 level 0: levels start at 1; row skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pets.csv: pet 2 has no rows; the pets end at id 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pets.csv: pet 0 level 2 has a second row; it is skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pets.csv: pet 0 level 2: a later row differs"));
    // The exact total shows that the reward with quantity 0 passes without a message.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 5);
}

// The lookups treat the position in the list as the level. Closing the gap would put level 4 in
// the place of level 3, so the import stops at level 2 and reports both the gap and the shortfall
// against MaxLevel.
TEST(ItemImportTest, AGapInTheLevelsEndsTheMilestonesAndTooFewForMaxLevelIsWarned) {
    RawWeaponData sheet;
    for (int level : {1, 2, 4}) {
        RawWeapon row;
        row.Id = 0;
        row.MaxLevel = 4;
        row.Level = level;
        row.RequireShard = level;
        sheet.rawWeapons.push_back(row);
    }
    LogCapture log;
    auto data = BuildWeaponData(sheet, "weapons.csv");
    ASSERT_EQ(data->GetNumberWeapon(), 1);
    EXPECT_EQ(data->weaponsData.at(0).shareMilestones.size(), 2u);
    // Level 3 would be index 3, which is held to the last index 1, where level 2 needs 2 shards.
    EXPECT_EQ(data->GetRequiredShard(0, 3), 2);  // the last milestone repeats
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "weapons.csv: weapon 0 level 3 has no row; its shard milestones end "
                             "at level 2"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "weapons.csv: weapon 0 has shard milestones up to level 2 of "
                             "MaxLevel 4"));
}

// One row can carry both an upgrade milestone and an extra bonus, and the level given here serves
// for both. An increase of 0 stands for no milestone and None for no bonus.
RawTrainHead HeadRow(int id, int level, float increase, BonusStatsType extra = BonusStatsType::None) {
    RawTrainHead row;
    row.Id = id;
    row.Name = "Head" + std::to_string(id);
    row.UnlockType = PriceCurrencyType::Diamond;
    row.PriceInfo = "300";
    row.Skill = TrainHeadSkillType::Nuke;
    row.BaseUpgradeCost = 100;
    row.Level = level;
    row.IncreaseCostByLevel = increase;
    row.ExtraBonusType = extra;
    row.ExtraBonusLevelUnlock = level;
    row.ExtraBonusValue = 7;
    return row;
}

// The two lists follow different rules: milestones are sorted by level, because the cost
// calculation walks them upwards, while bonuses keep the order of the rows. Head 3 therefore gets
// milestones 10 and 30, but GoldBonus from level 30 comes before Attack from level 10.
TEST(ItemImportTest, HeadRowsGiveMilestonesByLevelAndExtraBonusesInFileOrder) {
    RawTrainHeadData sheet;
    sheet.rawTrainHeads = {HeadRow(3, 30, 1.1f, BonusStatsType::GoldBonus),
                           HeadRow(1, 10, 1.15f),
                           HeadRow(3, 10, 1.2f, BonusStatsType::Attack),
                           HeadRow(3, 50, 0, BonusStatsType::PetDmg),
                           HeadRow(3, 10, 1.3f),
                           HeadRow(0, 1, 1.1f)};
    sheet.rawTrainHeads[1].UnlockType = PriceCurrencyType::None;
    sheet.rawTrainHeads[1].PriceInfo = "";
    RawTrainSkillData skills;
    // The description is joined in by skill type, so a single row serves each head with that
    // skill.
    skills.rawTrainSkills = {{TrainHeadSkillType::Nuke, "Launches missiles"}};
    LogCapture log;
    auto data = BuildTrainHeadData(sheet, skills, "heads.csv");
    ASSERT_EQ(data->TrainHeads.size(), 2u);
    EXPECT_EQ(data->TrainHeads[0].Id, 3);  // the order of first appearance
    EXPECT_EQ(data->TrainHeads[1].Id, 1);
    const TrainHeadSingleData& head = data->TrainHeads[0];
    // Two remain out of four rows for head 3: the row of level 50 has an increase of 0, and the
    // second row of level 10 is refused, so the factor stays 1.2 and not 1.3.
    ASSERT_EQ(head.UpgradeMilestones.size(), 2u);
    EXPECT_EQ(head.UpgradeMilestones[0].Level, 10);
    EXPECT_FLOAT_EQ(head.UpgradeMilestones[0].IncreaseCostByLevel, 1.2f);
    EXPECT_EQ(head.UpgradeMilestones[1].Level, 30);
    ASSERT_EQ(head.ExtraBonus.size(), 3u);
    EXPECT_EQ(head.ExtraBonus[0].bonusType, BonusStatsType::GoldBonus);
    EXPECT_EQ(head.ExtraBonus[2].bonusType, BonusStatsType::PetDmg);
    EXPECT_EQ(head.ExtraBonus[2].unlockLevel, 50);
    EXPECT_EQ(head.skillData.Description, "Launches missiles");
    ASSERT_EQ(head.UnlockInfos.size(), 1u);
    EXPECT_EQ(head.UnlockInfos[0].price, 300);
    EXPECT_EQ(data->TrainHeads[1].UnlockInfos[0].UnlockType, PriceCurrencyType::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "heads.csv: train head id 0: ids start at 1; row skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "heads.csv: train head 3: a second upgrade milestone of level 10"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
}

// An unreadable price drops the head, while a head without milestones or without a skill row is
// kept and only reported. Treating a bad price as 0 would make the head free.
TEST(ItemImportTest, AHeadWhosePriceCannotBeReadIsLeftOutRatherThanGivenAway) {
    RawTrainHeadData sheet;
    sheet.rawTrainHeads = {HeadRow(1, 10, 1.1f), HeadRow(2, 10, 1.1f), HeadRow(4, 10, 0)};
    sheet.rawTrainHeads[1].PriceInfo = "three hundred";
    sheet.rawTrainHeads[2].Skill = TrainHeadSkillType::DragonBall;
    LogCapture log;
    auto data = BuildTrainHeadData(sheet, RawTrainSkillData{}, "heads.csv");
    ASSERT_EQ(data->TrainHeads.size(), 2u);
    EXPECT_EQ(data->GetTrainHeadById(2), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "heads.csv: train head 2: PriceInfo 'three hundred': the price of Diamond is not "
                             "a whole number of 0 or more; the head is left out"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "heads.csv: train head 4 has no upgrade milestone"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "heads.csv: train head 4: the skill sheet has no row for DragonBall"));
    // Without milestones the price stays the base cost.
    EXPECT_EQ(data->GetTrainHeadById(4)->CalculateUpgradeCost(6, 0, BigInteger(0)), BigInteger(100));

    // A sheet without head 1 is reported because the table names 1 as its default head. The
    // capture is new so that messages from the first import do not count.
    LogCapture noDefault;
    BuildTrainHeadData(RawTrainHeadData{{HeadRow(2, 10, 1.1f)}}, RawTrainSkillData{}, "heads.csv");
    EXPECT_TRUE(noDefault.Contains(LogLevel::Error, "heads.csv: the default train head 1 has no rows"));
}

// Layer numbers only give the order: layers 0, 2 and 5 become groups 0, 1 and 2, with no empty
// groups for the numbers in between. Within a layer the sources keep the order of the rows, so Pet
// stays before Weapon.
TEST(ItemImportTest, BonusGroupsFollowTheLayerNumbers) {
    using B = BonusFeatureType;
    RawBonusOrderData sheet;
    sheet.rawBonusOrders = {
        {5, B::Booster}, {0, B::InBattleUpgrade}, {2, B::Pet}, {0, B::PlayerLevelUp}, {2, B::Weapon}};
    auto data = BuildBonusOrderData(sheet);
    EXPECT_EQ(data->BonusOrders,
              (std::vector<std::vector<B>>{{B::InBattleUpgrade, B::PlayerLevelUp}, {B::Pet, B::Weapon}, {B::Booster}}));
    LogCapture log;
    // An empty sheet still returns a table, just without groups, and the problem shows only in the
    // log.
    EXPECT_TRUE(BuildBonusOrderData(RawBonusOrderData{}, "bonus.csv")->BonusOrders.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bonus.csv: no bonus groups; no bonus source counts"));
}

}  // namespace
}  // namespace rh
