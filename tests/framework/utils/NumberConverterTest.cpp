/*
 * Checks how big integers become short display text such as "1.5 K" or "100,000". A length type
 * sets how many digits may be written out with commas; a longer number is cut to two decimals and
 * given a unit chosen by its digit count. Fixed tables cover the edges, and a long sweep compares
 * the converter with WordFromText, which cuts the decimal text instead of doing arithmetic. The
 * decimal separator is shared static state, so the fixture sets it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Log.h"
#include "framework/utils/NumberConverter.h"

namespace rh {
namespace {

class NumberConverterTest : public ::testing::Test {
protected:
    // One test below switches to a decimal comma. Without the reset after it, the following tests
    // would read "1,5 K" where they expect "1.5 K".
    void SetUp() override { NumberConverter::SetDecimalSeparator("."); }
    void TearDown() override { NumberConverter::SetDecimalSeparator("."); }
};

// The parse result is dereferenced unchecked, so the text must be a valid integer.
BigInteger Big(const char* text) {
    return *BigInteger::TryParse(text);
}

// The unit text worked out from the decimal text alone, to check the converter's arithmetic shortcuts.
std::string WordFromText(const std::string& digits) {
    // Needs at least four digits: with fewer there is no unit, and the cuts below would not leave
    // a whole part and two decimals.
    const long long len = static_cast<long long>(digits.size());
    // Units change every three digits, but a length divisible by three still belongs to the unit
    // below: 7 digits give 2 (M), while 6 give 2 and step back to 1 (K).
    long long u = len / 3;
    if (len % 3 == 0 && len > 5) --u;
    // Drops digits until exactly two decimals of the unit are left. For 12345 the unit is 1, so
    // one digit goes and 1234 is read as 12 and 34. Cutting text cannot round, so 1999 stays 1.99.
    const std::string scaled = digits.substr(0, static_cast<size_t>(len - (3 * u - 2)));
    std::string whole = scaled.substr(0, scaled.size() - 2);
    std::string frac = scaled.substr(scaled.size() - 2);
    // Trailing zeros go but inner ones stay: 1050 leaves "05" and reads 1.05, 1505 leaves "50" and
    // reads 1.5, and 1000 loses its decimals altogether.
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string text = whole + (frac.empty() ? "" : "." + frac) + " ";
    // The unit comes from the converter itself, so a wrong unit table would go unnoticed here; the
    // unit test below covers that part. The fixed "." above also requires the fixture's separator.
    return text + NumberConverter::GetUnit(static_cast<int>(u));
}

// The limits are 3, 6, 9 and 12 digits for Short to VeryLong. A number exactly at its limit is
// still written out, and one digit more switches to a unit: 100000 is "100,000" as Medium, but
// 1000000 is "1 M". The rows around 2^64 cross from one limb to two, where the text must not
// change.
TEST_F(NumberConverterTest, DisplayTextTable) {
    struct Case {
        const char* value;
        NumberLengthType type;
        const char* text;
    } cases[] = {
        {"0", NumberLengthType::Short, "0"},
        {"7", NumberLengthType::Short, "7"},
        {"999", NumberLengthType::Short, "999"},
        {"1000", NumberLengthType::Short, "1 K"},
        {"1500", NumberLengthType::Short, "1.5 K"},
        {"1505", NumberLengthType::Short, "1.5 K"},
        {"1050", NumberLengthType::Short, "1.05 K"},
        {"1999", NumberLengthType::Short, "1.99 K"},  // cut off, not rounded
        {"12345", NumberLengthType::Short, "12.34 K"},
        {"100000", NumberLengthType::Short, "100 K"},
        {"100000", NumberLengthType::Medium, "100,000"},
        {"999999", NumberLengthType::Short, "999.99 K"},
        {"1234567", NumberLengthType::Short, "1.23 M"},
        {"1234999", NumberLengthType::Short, "1.23 M"},
        {"1000000", NumberLengthType::Medium, "1 M"},
        {"123456789", NumberLengthType::Long, "123,456,789"},
        {"1234567890", NumberLengthType::Long, "1.23 B"},
        {"999999999999", NumberLengthType::VeryLong, "999,999,999,999"},
        {"1234567890123", NumberLengthType::VeryLong, "1.23 T"},
        {"1000000000000000", NumberLengthType::Short, "1 AA"},          // 10^15
        {"9999999999999999", NumberLengthType::Short, "9.99 AA"},       // 16 digits
        {"99999999999999999", NumberLengthType::Short, "99.99 AA"},     // 17 digits
        {"999999999999999999", NumberLengthType::Short, "999.99 AA"},   // 18 digits
        {"1234567890123456789", NumberLengthType::Short, "1.23 BB"},    // 19 digits
        {"18446744073709551615", NumberLengthType::Short, "18.44 BB"},  // the largest one-limb value
        {"18446744073709551616", NumberLengthType::Short, "18.44 BB"},  // the smallest two-limb value
        {"99999999999999999999", NumberLengthType::VeryLong, "99.99 BB"},
        {"100000000000000000000", NumberLengthType::Short, "100 BB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberConverter::ToStringN0(Big(c.value), c.type), c.text)
            << c.value << " length type " << static_cast<int>(c.type);
    }
}

// After K, M, B and T come repeated letters, 26 to a round: index 5 is AA, 30 is ZZ, 31 is AAA and
// 57 is AAAA. The digit rows sit where a unit begins or ends; 93 digits are still ZZ and 94 start
// AAA.
TEST_F(NumberConverterTest, UnitsRepeatOneLetterAndNeverMix) {
    struct Case {
        int digits;
        const char* unit;
    } cases[] = {
        {4, "K"},   {6, "K"},   {7, "M"},   {10, "B"},  {13, "T"},   {15, "T"},   {16, "AA"},   {18, "AA"},
        {19, "BB"}, {22, "CC"}, {91, "ZZ"}, {93, "ZZ"}, {94, "AAA"}, {97, "BBB"}, {169, "ZZZ"}, {172, "AAAA"},
    };
    for (const auto& c : cases) {
        // 10^(digits - 1) is the smallest number with that many digits.
        const std::string text = NumberConverter::ToStringN0(BigInteger::Pow10(c.digits - 1), NumberLengthType::Short);
        EXPECT_EQ(text.substr(text.find(' ') + 1), c.unit) << c.digits << " digits: " << text;
    }
    struct UnitCase {
        int index;
        const char* unit;
    } units[] = {{0, ""},   {-3, ""},  {1, "K"},   {2, "M"},    {3, "B"},    {4, "T"},
                 {5, "AA"}, {6, "BB"}, {30, "ZZ"}, {31, "AAA"}, {56, "ZZZ"}, {57, "AAAA"}};
    for (const auto& u : units)
        EXPECT_EQ(NumberConverter::GetUnit(u.index), u.unit) << u.index;
    // ConvertToString counts from the first letter unit, five places after GetUnit's index. For 27
    // the letter is 27 % 26 = 1, a B, and it is written 27 / 26 + 2 = 3 times.
    EXPECT_EQ(NumberConverter::ConvertToString(0), "AA");
    EXPECT_EQ(NumberConverter::ConvertToString(27), "BBB");
}

TEST_F(NumberConverterTest, LongNumbersMatchTheirDecimalText) {
    // Around every power of ten the digit count is easy to get wrong by one; patterned and nines-only values
    // stress the cut-off.
    for (int len = 1; len <= 320; ++len) {
        // The lengths run to 320 digits, past the largest double of about 1.8 * 10^308, so
        // arithmetic that went through a double would fail at the end of the sweep.
        const BigInteger power = BigInteger::Pow10(len - 1);
        std::string pattern;
        // Multiplying by 7 and taking the rest by 9 walks through all the digits 1 to 9 (1, 8, 6,
        // 4, 2, 9, 7, 5, 3) with no zero among them, so no trailing zero gets trimmed and hides a
        // wrong cut.
        for (int i = 0; i < len; ++i)
            pattern += static_cast<char>('1' + (i * 7) % 9);
        const BigInteger values[] = {power, BigInteger::Pow10(len) - BigInteger(1), Big(pattern.c_str()),
                                     power + BigInteger(1)};
        for (const BigInteger& v : values) {
            const std::string digits = v.ToString();
            // Up to three digits the number is shown as it is, which also keeps WordFromText
            // within the lengths it can handle.
            const std::string expected = digits.size() <= 3 ? digits : WordFromText(digits);
            EXPECT_EQ(NumberConverter::ToStringN0(v, NumberLengthType::Short), expected) << digits;
        }
    }
}

// The sign does not count towards the length: -123456 has six digits and still fits Medium.
// Decimals are cut towards zero, as for positive numbers.
TEST_F(NumberConverterTest, NegativeNumbersCarryTheirSignInFront) {
    struct Case {
        const char* value;
        NumberLengthType type;
        const char* text;
    } cases[] = {
        {"-5", NumberLengthType::Short, "-5"},
        {"-123", NumberLengthType::Short, "-123"},
        {"-1234", NumberLengthType::Medium, "-1,234"},
        {"-123456", NumberLengthType::Medium, "-123,456"},
        {"-1500", NumberLengthType::Short, "-1.5 K"},
        {"-1234567890", NumberLengthType::Long, "-1.23 B"},
        {"-1234567890123456789012345", NumberLengthType::Short, "-1.23 DD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberConverter::ToStringN0(Big(c.value), c.type), c.text) << c.value;
    EXPECT_EQ(NumberConverter::FormatBigNumberWithComma("-123456"), "-123,456");
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 0, BigInteger(-1500)), "-1.5 K");
    // Length 10 means billions, and -5 leaves nothing at two decimals, so the sign has to go with
    // the digits.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(10, 0, BigInteger(-5)), "0 B");  // no "-0"
}

// The minus sign must be left out of the grouping. Counted as a digit, it would turn -999 into
// "-,999".
TEST_F(NumberConverterTest, CommaGroupsCountFromTheRight) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1234", "1,234"},
        {"12345", "12,345"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"-1", "-1"},
        {"-999", "-999"},
        {"-1000", "-1,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberConverter::FormatBigNumberWithComma(c.in), c.out) << c.in;
}

TEST_F(NumberConverterTest, DigitLimitsByLengthType) {
    EXPECT_EQ(NumberConverter::GetMaxLength(NumberLengthType::Short), 3);
    EXPECT_EQ(NumberConverter::GetMaxLength(NumberLengthType::Medium), 6);
    EXPECT_EQ(NumberConverter::GetMaxLength(NumberLengthType::Long), 9);
    EXPECT_EQ(NumberConverter::GetMaxLength(NumberLengthType::VeryLong), 12);
    // Numbers outside the enum fall back to the Short limit, so a bad stored setting still gives
    // readable text.
    EXPECT_EQ(NumberConverter::GetMaxLength(static_cast<NumberLengthType>(0)), 3);
    EXPECT_EQ(NumberConverter::GetMaxLength(static_cast<NumberLengthType>(9)), 3);
    EXPECT_EQ(NumberConverter::ToStringN0(BigInteger(1234), static_cast<NumberLengthType>(9)), "1.23 K");
}

TEST_F(NumberConverterTest, DecimalSeparatorFollowsTheDeviceFormat) {
    NumberConverter::SetDecimalSeparator(",");
    // The comma here is the decimal mark and not a group mark: 12345 is 12.34 thousand.
    EXPECT_EQ(NumberConverter::ToStringN0(BigInteger(12345), NumberLengthType::Short), "12,34 K");
    EXPECT_EQ(NumberConverter::ToStringN0(BigInteger(1234567), NumberLengthType::Medium), "1,23 M");

    // A refused separator leaves the previous one in place, which is still the comma set at the
    // top of this test.
    LogCapture log;
    NumberConverter::SetDecimalSeparator("");
    EXPECT_EQ(NumberConverter::DecimalSeparator(), ",");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Empty decimal separator"));
}

TEST_F(NumberConverterTest, WordTextWithALengthOtherThanTheNumbers) {
    // The length decides the unit even when it does not match the number.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(7, 99, BigInteger(15000)), "0.01 M");
    // Length 40 selects unit 13, which is II. At that scale 1500 has no digit left within two
    // decimals, so the text is a plain 0 with its unit.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(40, 0, BigInteger(1500)), "0 II");
    // In hundredths of K this is 16777215, or 2^24 - 1, which a float still holds exactly, so both
    // decimals survive.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 0, BigInteger(167772150)), "167,772.15 K");
    // A scaled value too large for a float to hold exactly shows the float's seven significant digits.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 0, BigInteger(1234567890)), "1,234,568 K");
    // Seven digits leave room for one decimal after 170000, so .15 is rounded to .2. This path
    // rounds, unlike the plain cut used for ordinary lengths.
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 0, BigInteger(170000150)), "170,000.2 K");
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 0, BigInteger::Pow10(20)), "100,000,000,000,000,000 K");

    // A length of 0 has no unit. The call warns and still produces the K text; the capture must
    // exist before it to see the warning.
    LogCapture log;
    EXPECT_EQ(NumberConverter::FormatBigNumberToWord(0, 0, BigInteger(1500)), "1.5 K");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Number length 0"));
}

}  // namespace
}  // namespace rh
