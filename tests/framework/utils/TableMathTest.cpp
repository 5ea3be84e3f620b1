/*
 * Checks the small conversions from table floats to whole numbers, and the wrapping of an index
 * into a range. The expected values depend on single precision and on truncation towards zero, so
 * a change to double or to rounding would alter them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/utils/TableMath.h"

namespace rh {
namespace {

TEST(TableMathTest, WholePercentTruncatesTheSinglePrecisionProduct) {
    // The float product decides each row: 1.15f * 100 lands on exactly 115, while 1.17f * 100
    // stays just below 117 and gives 116. Negative factors are cut towards zero, so -1.05f gives
    // -104.
    struct Case {
        float factor;
        int percent;
    };
    // 1.05f * 100 is 104.99999 in single precision, where a double product would round to 105.
    const Case cases[] = {{1.05f, 104}, {1.1f, 110}, {1.15f, 115}, {1.17f, 116}, {1.2f, 120},
                          {1.0f, 100},  {0.5f, 50},  {2.0f, 200},  {0.0f, 0},    {-1.05f, -104}};
    for (const Case& c : cases)
        EXPECT_EQ(WholePercent(c.factor), c.percent) << c.factor;
}

TEST(TableMathTest, WholeGrowthPercentAddsAHundredFirst) {
    EXPECT_EQ(WholeGrowthPercent(0), 100);
    EXPECT_EQ(WholeGrowthPercent(5), 105);
    EXPECT_EQ(WholeGrowthPercent(2.5f), 102);
    EXPECT_EQ(WholeGrowthPercent(-3), 97);
    // The sum is -0.5, which truncates to 0; rounding down would give -1.
    EXPECT_EQ(WholeGrowthPercent(-100.5f), 0);
}

// Casting a float outside the int range is undefined in C++, so such values stop at the nearest
// limit and NaN becomes 0.
TEST(TableMathTest, TruncationNeverLeavesTheIntRange) {
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TruncateToInt(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateToInt(-3e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateToInt(-7.9f), -7);
}

// C++ gives -5 % 4 as -1, so the count is added to get 3. For -4 that sum would be 4, which has to
// wrap again to 0. A count of zero or below gives 0, since there is no range to wrap into.
TEST(TableMathTest, WrapIndexIsNeverNegative) {
    struct Case {
        int64_t index;
        int count;
        int wrapped;
    };
    const Case cases[] = {{0, 4, 0},
                          {5, 4, 1},
                          {4, 4, 0},
                          {-1, 4, 3},
                          {-4, 4, 0},
                          {-5, 4, 3},
                          {-1, 1, 0},
                          {7, 3, 1},
                          {3, 0, 0},
                          {3, -2, 0},
                          {INT64_MIN, 3, static_cast<int>(((INT64_MIN % 3) + 3) % 3)}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapIndex(c.index, c.count), c.wrapped) << c.index << " mod " << c.count;
}

}  // namespace
}  // namespace rh
