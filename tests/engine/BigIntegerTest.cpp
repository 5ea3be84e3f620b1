/*
 * Checks big integers mostly through their decimal text: which strings parse, which way division
 * rounds, how a zero divisor is reported, and how digits and powers come out. ToString is the
 * common yardstick, so the tests also rely on it writing no plus sign.
 */
#include <gtest/gtest.h>

#include "engine/core/BigInteger.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

TEST(BigIntegerTest, ParsesDecimalTextAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        bool ok;
        const char* value;
    } cases[] = {
        {"0", true, "0"},          {"123456789012345678901234567890", true, "123456789012345678901234567890"},
        {"-42", true, "-42"},      {"+42", true, "42"},
        {"", false, ""},           {"-", false, ""},
        {"12a", false, ""},        {" 12", false, ""},
        {"1.5", false, ""},        {"1e5", false, ""},
        {"0x10", false, ""},
    };
    for (const auto& c : cases) {
        auto v = BigInteger::TryParse(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // Checking v as well keeps an unexpected parse failure from being dereferenced.
        if (c.ok && v) {
            EXPECT_EQ(v->ToString(), c.value);
        }
    }
}

TEST(BigIntegerTest, IntegerDivisionTruncatesTowardZero) {
    EXPECT_EQ((BigInteger(7) / BigInteger(2)).ToString(), "3");
    EXPECT_EQ((BigInteger(-7) / BigInteger(2)).ToString(), "-3");
    // The remainder takes the sign of the dividend, so the parts add up again: -3 * 2 + -1 = -7.
    EXPECT_EQ((BigInteger(-7) % BigInteger(2)).ToString(), "-1");
}

TEST(BigIntegerTest, DivisionByZeroIsLoggedAndGivesZero) {
    LogCapture log;
    EXPECT_TRUE((BigInteger(5) / BigInteger(0)).IsZero());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "division by zero"));
}

TEST(BigIntegerTest, DigitCountAndPowers) {
    EXPECT_EQ(BigInteger(0).DigitCount(), 1u);
    EXPECT_EQ(BigInteger(999).DigitCount(), 3u);
    EXPECT_EQ(BigInteger(1000).DigitCount(), 4u);
    EXPECT_EQ(BigInteger(-1000).DigitCount(), 4u);
    EXPECT_EQ(BigInteger::Pow10(30).DigitCount(), 31u);
    EXPECT_EQ(BigInteger::Pow(BigInteger(2), 100).ToString(), "1267650600228229401496703205376");
    // 10^20 is beyond the 64-bit maximum of about 9.22 * 10^18, so the conversion must stop at the
    // limit instead of wrapping.
    EXPECT_EQ(BigInteger::Pow10(20).ToInt64(), INT64_MAX);
}

}  // namespace
}  // namespace rh
