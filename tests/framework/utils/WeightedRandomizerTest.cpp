/*
 * Checks a random picker that gives each value a chance in proportion to its weight. Adding or
 * updating a value refreshes the running totals, and a draw picks the first entry whose total is
 * above it. GetRandom takes that draw from the game's shared Random source, so the tests seed it
 * and compare picks with GetValueForDraw. The remaining cases cover empty lists, stale totals
 * after a clear, and totals too large for a float or an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/WeightedRandomizer.h"
#include "shell/ItemTier.h"

namespace rh {
namespace {

// Apple is 0, so it is also the value returned when a draw matches no entry.
enum class Fruit : uint8_t { Apple = 0, Banana = 1, Cherry = 2 };

class WeightedRandomizerTest : public ::testing::Test {
protected:
    // The random source is shared by the whole program; a fixed seed makes each test independent
    // of what ran before it.
    void SetUp() override { Random::InitState(1234); }
};

TEST_F(WeightedRandomizerTest, DrawsPickTheFirstEntryWhoseRunningTotalExceedsThem) {
    WeightedRandomizer<Fruit> r(3, 0);
    r.AddOrUpdateValue(Fruit::Banana, 1);
    r.AddOrUpdateValue(Fruit::Apple, 0);
    r.AddOrUpdateValue(Fruit::Cherry, 3);
    // The entries stay in the order they were added, giving running totals of 1, 1 and 4. Apple's
    // zero weight repeats Banana's total, so no draw can stop at it.
    EXPECT_EQ(r.TotalWeight(), 4);
    ASSERT_EQ(r.ElementList().size(), 3u);
    EXPECT_FLOAT_EQ(r.ElementList()[0].AdjustedWeight, 1.0f);
    EXPECT_FLOAT_EQ(r.ElementList()[1].AdjustedWeight, 1.0f);
    EXPECT_FLOAT_EQ(r.ElementList()[2].AdjustedWeight, 4.0f);

    // Draw 1 skips Banana and Apple because their totals are equal to it and not above it. Draw 4
    // is past the end and gives the default, which happens to be Apple.
    const std::pair<int, Fruit> draws[] = {
        {0, Fruit::Banana}, {1, Fruit::Cherry}, {2, Fruit::Cherry}, {3, Fruit::Cherry}, {4, Fruit::Apple}};
    for (auto [draw, expected] : draws)
        EXPECT_EQ(r.GetValueForDraw(draw), expected) << draw;
}

TEST_F(WeightedRandomizerTest, GetRandomTakesOneDrawFromTheGameRandomSource) {
    WeightedRandomizer<int> r(4, 0);
    r.AddOrUpdateValue(10, 1);
    r.AddOrUpdateValue(20, 0);
    r.AddOrUpdateValue(30, 3);
    bool sawFirst = false, sawThird = false;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        // Plays one draw by hand over the total weight of 4, then notes the next raw number. After
        // reseeding, GetRandom must give the same pick and leave the source at the same number,
        // which proves it used exactly one draw.
        const int expected = r.GetValueForDraw(Random::Range(0, 4));
        const uint64_t after = Random::NextU64();
        Random::InitState(seed);
        const int value = r.GetRandom();
        EXPECT_EQ(value, expected);
        EXPECT_EQ(Random::NextU64(), after) << "one draw per pick";
        EXPECT_NE(value, 20);
        sawFirst |= value == 10;
        sawThird |= value == 30;
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawThird);
}

// Zero weights count as nothing to choose, just like an empty list. The entries 5 and 6 differ
// from 0, so returning one of them by mistake would show.
TEST_F(WeightedRandomizerTest, NothingToChooseGivesTheDefaultValue) {
    WeightedRandomizer<ItemTier> empty;
    EXPECT_EQ(empty.GetRandom(), ItemTier::Common);

    WeightedRandomizer<int> zeros;
    zeros.AddOrUpdateValue(5, 0);
    zeros.AddOrUpdateValue(6, 0);
    EXPECT_EQ(zeros.GetRandom(), 0);

    int object = 1;
    WeightedRandomizer<int*> pointers(2, 0);
    pointers.AddOrUpdateValue(&object, 0);
    EXPECT_EQ(pointers.GetRandom(), nullptr);
}

// The pairs overlap in one half each, so a lookup must compare the whole pair. Raising b from 2 to
// 10 changes the totals to 1, 11 and 14, so draw 10 is b's last and 11 is c's first.
TEST_F(WeightedRandomizerTest, UpdatingAWeightKeepsTheEntrysPlace) {
    WeightedRandomizer<std::pair<int, ItemTier>> r(10, 0);
    const std::pair<int, ItemTier> a{1, ItemTier::Common}, b{1, ItemTier::Rare}, c{2, ItemTier::Rare};
    r.AddOrUpdateValue(a, 1);
    r.AddOrUpdateValue(b, 2);
    r.AddOrUpdateValue(c, 3);
    r.AddOrUpdateValue(b, 10);
    ASSERT_EQ(r.ElementList().size(), 3u);
    EXPECT_EQ(r.ElementList()[1].Value, b);
    EXPECT_EQ(r.ElementList()[1].Weight, 10);
    EXPECT_FLOAT_EQ(r.ElementList()[2].AdjustedWeight, 14.0f);
    EXPECT_EQ(r.TotalWeight(), 14);
    EXPECT_EQ(r.GetValueForDraw(10), b);
    EXPECT_EQ(r.GetValueForDraw(11), c);

    ASSERT_NE(r.TryGetValue(c), nullptr);
    EXPECT_EQ(r.TryGetValue(c)->Weight, 3);
    EXPECT_EQ(r.TryGetValue({3, ItemTier::Epic}), nullptr);

    // Clearing removes the entries but not the total. Code that clears and then draws must call
    // AdjustWeight in between, or add a value.
    r.ClearElementList();
    EXPECT_TRUE(r.ElementList().empty());
    EXPECT_EQ(r.TotalWeight(), 14);  // until the next AdjustWeight
    r.AdjustWeight();
    EXPECT_EQ(r.TotalWeight(), 0);
}

TEST_F(WeightedRandomizerTest, ANonZeroSeedReseedsTheGameRandomSource) {
    Random::InitState(99);
    const uint64_t expected = Random::NextU64();

    // Moves the source to another seed first, so matching the number expected from seed 99 proves
    // that the constructor reseeded it. With a seed of 0, below, the constructor must leave the
    // source where it was.
    Random::InitState(5);
    WeightedRandomizer<int> seeded(4, 99);
    EXPECT_EQ(Random::Seed(), 99u);
    EXPECT_EQ(Random::NextU64(), expected);

    Random::InitState(99);
    WeightedRandomizer<int> unseeded(4, 0);
    EXPECT_EQ(Random::NextU64(), expected);
}

TEST_F(WeightedRandomizerTest, LargeTotalsStillPickExactly) {
    // Above 2^24 a float cannot tell the running totals 16777217 and 16777216 apart.
    WeightedRandomizer<int> r;
    r.AddOrUpdateValue(1, (1 << 24) + 1);
    r.AddOrUpdateValue(2, 1);
    // The first total is 16777217, just above this draw. Stored as a float it would become
    // 16777216, no longer above it, and the pick would wrongly move on to 2.
    EXPECT_EQ(r.GetValueForDraw(1 << 24), 1);
    EXPECT_EQ(r.GetValueForDraw((1 << 24) + 1), 2);

    // The two weights add up to about twice INT_MAX. The total stops at INT_MAX with an error
    // logged instead of overflowing to a negative number, and the second entry then gets no share
    // of the draws.
    LogCapture log;
    WeightedRandomizer<int> huge;
    huge.AddOrUpdateValue(1, INT_MAX);
    huge.AddOrUpdateValue(2, INT_MAX);
    EXPECT_EQ(huge.TotalWeight(), INT_MAX);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Total weight"));
    EXPECT_EQ(huge.GetValueForDraw(INT_MAX - 1), 1);
}

}  // namespace
}  // namespace rh
