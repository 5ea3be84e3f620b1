/*
 * Checks how the game's enums convert into one another, which names are shown for them, and a
 * left-or-right test on the ground plane. The cases are mostly tables run through static
 * GameExtension calls, with the enum's number printed when a row fails. The name tests also depend
 * on Localization, a shared word list: they fill in words first, then ask for the name, and their
 * fixture empties the list around each test.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "framework/utils/AutoReferencer.h"
#include "framework/utils/GameExtension.h"

namespace rh {
namespace {

// Checked while compiling, so a change of base class stops the build before any test runs.
static_assert(std::is_base_of_v<Component, AutoReferencer<int>>);

// A stat without a counterpart converts to None and not to some neighbouring value. Callers must
// expect None even for a real stat such as CriticalRate.
TEST(GameExtensionTest, StatConversions) {
    struct Case {
        BonusStatsType stat;
        UpgradeType upgrade;
        BoosterType booster;
    } cases[] = {
        {BonusStatsType::Attack, UpgradeType::AttackBonus, BoosterType::BonusAttack},
        {BonusStatsType::GoldBonus, UpgradeType::GoldBonus, BoosterType::BonusGold},
        {BonusStatsType::CriticalRate, UpgradeType::None, BoosterType::None},
        {BonusStatsType::PetDmg, UpgradeType::None, BoosterType::None},
        {BonusStatsType::None, UpgradeType::None, BoosterType::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameExtension::ToUpgradeType(c.stat), c.upgrade) << static_cast<int>(c.stat);
        EXPECT_EQ(GameExtension::ToBoosterType(c.stat), c.booster) << static_cast<int>(c.stat);
    }
    EXPECT_EQ(GameExtension::ToIapProductType(PackageType::Consumable), IapProductType::Consumable);
    EXPECT_EQ(GameExtension::ToIapProductType(PackageType::NonConsumable), IapProductType::NonConsumable);
    EXPECT_EQ(GameExtension::ToIapProductType(PackageType::Subscription), IapProductType::Subscription);
}

// Known tiers map to one bit each. A tier outside the enum gives 31 = 1 + 2 + 4 + 8 + 16, which is
// all five bits together, so an unknown tier selects everything and not nothing.
TEST(GameExtensionTest, FilterFlags) {
    const std::pair<ItemTier, int> tiers[] = {{ItemTier::Common, 1},     {ItemTier::Uncommon, 2},
                                              {ItemTier::Rare, 4},       {ItemTier::Epic, 8},
                                              {ItemTier::Legendary, 16}, {static_cast<ItemTier>(9), 31}};
    for (auto [tier, flag] : tiers) {
        EXPECT_EQ(static_cast<int>(GameExtension::ToRarityFilter(tier)), flag) << static_cast<int>(tier);
    }
    // Blue has no bit of its own: like None and unknown numbers it gives 15 = 1 + 2 + 4 + 8, the
    // four other colours combined.
    const std::pair<ChipType, int> chips[] = {
        {ChipType::Red, 1},   {ChipType::Yellow, 2}, {ChipType::Green, 4},           {ChipType::Purple, 8},
        {ChipType::Blue, 15}, {ChipType::None, 15},  {static_cast<ChipType>(42), 15}};
    for (auto [chip, flag] : chips) {
        EXPECT_EQ(static_cast<int>(GameExtension::ToChipFilter(chip)), flag) << static_cast<int>(chip);
    }
}

class GameExtensionNameTest : public ::testing::Test {
protected:
    // Words set by one test would otherwise still be found by the next, and the missing-word check
    // in ModeTitles needs a list it can trust to be empty after Clear.
    void SetUp() override { Localization::Clear(); }
    void TearDown() override { Localization::Clear(); }
};

// The word ids are not derived from the enumerator names: PetDmg looks up Text_BotDamage and
// DmgAgainstBoss looks up Text_BossDmg. The short names are fixed English text and do not change
// with the words set here.
TEST_F(GameExtensionNameTest, StatNamesShortAndLocalized) {
    struct Case {
        BonusStatsType stat;
        const char* wordId;
        const char* shortName;
    } cases[] = {
        {BonusStatsType::Attack, "Text_Attack", "Atk"},
        {BonusStatsType::CriticalRate, "Text_CriticalRate", "Crit Rate"},
        {BonusStatsType::CriticalDmg, "Text_CriticalDamage", "Crit Dmg"},
        {BonusStatsType::GoldBonus, "Text_Gold", "Gold"},
        {BonusStatsType::DNABonus, "Text_DNABonus", "DNA Bonus"},
        {BonusStatsType::EnergyRechargeSpd, "Text_EnergyRechargeSpd", "Energy Recharge"},
        {BonusStatsType::DmgAgainstBoss, "Text_BossDmg", "Boss Dmg"},
        {BonusStatsType::IdleRewardBonus, "Text_IdleRewardBonus", "Idle Reward"},
        {BonusStatsType::PetDmg, "Text_BotDamage", "Pet Dmg"},
    };
    for (const auto& c : cases) {
        // Each word's text contains its own id, so a stat that looks up the wrong id shows in the
        // failure which one it used. The prefix tells a found word from the bare id that a failed
        // lookup returns.
        Localization::SetWord(c.wordId, std::string("word of ") + c.wordId);
        EXPECT_EQ(GameExtension::ToName(c.stat, false), c.shortName);
        EXPECT_EQ(GameExtension::ToName(c.stat, true), std::string("word of ") + c.wordId);
    }
    EXPECT_EQ(GameExtension::ToName(BonusStatsType::None, false), "");
    EXPECT_EQ(GameExtension::ToName(BonusStatsType::None, true), "");
    EXPECT_EQ(GameExtension::ToName(static_cast<BonusStatsType>(50), false), "");
}

TEST_F(GameExtensionNameTest, ModeTitles) {
    Localization::SetWord("BossHunt_Title", "Boss Hunt");
    Localization::SetWord("Stage_Goal_RescueCitizen", "Rescue");
    Localization::SetWord("Expedition", "Expedición");
    EXPECT_EQ(GameExtension::ToName(GameMode::BossHunt), "Boss Hunt");
    EXPECT_EQ(GameExtension::ToName(GameMode::RescueCitizen), "Rescue");
    EXPECT_EQ(GameExtension::ToName(GameMode::Expedition), "Expedición");
    for (GameMode other :
         {GameMode::Normal, GameMode::ZombieCapture, GameMode::Raid, GameMode::SurvivalCamp, GameMode::TrafficEscape}) {
        EXPECT_EQ(GameExtension::ToName(other), "") << static_cast<int>(other);
    }

    // With the words gone, the lookup falls back to the word id itself and logs a warning that
    // names it. The capture has to start before the call to see that warning.
    Localization::Clear();
    LogCapture log;
    EXPECT_EQ(GameExtension::ToName(GameMode::BossHunt), "BossHunt_Title");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BossHunt_Title"));
}

// The expected sides follow the sign of forward.x * dz - forward.z * dx, where d is the point
// minus the position and left is above zero. In the last row d is (-1, -10) on the ground, so 0 *
// -10 - 1 * -1 = 1: the point is left although it lies behind.
TEST(GameExtensionTest, IsLeftOfTheForwardDirection) {
    struct Case {
        Vector3 position, forward, point;
        bool left;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {-1, 0, 5}, true},    {{0, 0, 0}, {0, 0, 1}, {1, 0, 5}, false},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, false},     // straight ahead is not left
        {{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, true},     // facing back, +x is on the left
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true},      // facing +x, +z is on the left
        {{10, 3, 10}, {0, 0, 1}, {9, -50, 0}, true},  // height does not matter, only the ground plane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameExtension::IsLeft(c.position, c.forward, c.point), c.left)
            << c.point.x << "," << c.point.z << " forward " << c.forward.x << "," << c.forward.z;
    }
}

}  // namespace
}  // namespace rh
