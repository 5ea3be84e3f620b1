/*
 * Checks the text of a reward that counts up from its amount to its multiplied amount. Make()
 * reads both ends from their short number forms and fixes the unit and the style, and TextAt()
 * then gives the text at a point from 0 to 1.
 */
#include <gtest/gtest.h>

#include "framework/utils/NumberConverter.h"
#include "minigames/energy/MinigameScreens.h"

namespace rh {
namespace {

TEST(MinigameCountUp, WholeNumbersUpTo9999AndTwoDecimalsWithTheUnitAbove) {
    struct Case {
        long reward;
        int multiplier;
        const char* start;
        const char* middle;
        const char* end;
    };
    // Fractions are dropped, not rounded: 9.99 reads "9 K", and halfway between 4.99 and 9.99 is
    // 7.49, read "7 K".
    for (const Case& c : {Case{104, 2, "104 ", "156 ", "208 "},
                          // 9998 is at most 9999: whole numbers, read from "4.99 K" and "9.99 K"
                          Case{4999, 2, "4 K", "7 K", "9 K"}}) {
        const MinigameCountUp up = MinigameCountUp::Make(BigInteger(c.reward), c.multiplier);
        EXPECT_FALSE(up.withDecimals);
        EXPECT_EQ(up.TextAt(0), c.start);
        EXPECT_EQ(up.TextAt(0.5f), c.middle);
        EXPECT_EQ(up.TextAt(1), c.end);
    }
    const MinigameCountUp big = MinigameCountUp::Make(BigInteger(6000), 2);
    EXPECT_TRUE(big.withDecimals);
    EXPECT_EQ(big.unit, "K");
    EXPECT_EQ(big.TextAt(0), "6.00 K");
    EXPECT_EQ(big.TextAt(1), "12.00 K");
}

TEST(MinigameCountUp, ReadsShortFormsWrittenWithACommaSeparator) {
    NumberConverter::SetDecimalSeparator(",");
    const MinigameCountUp up = MinigameCountUp::Make(BigInteger(12345), 2);
    // The separator is global, so it is put back before the checks; TextAt() then writes a point.
    NumberConverter::SetDecimalSeparator(".");
    EXPECT_DOUBLE_EQ(up.startValue, 12.34);
    EXPECT_DOUBLE_EQ(up.endValue, 24.69);
    EXPECT_EQ(up.TextAt(1), "24.69 K");
}

}  // namespace
}  // namespace rh
