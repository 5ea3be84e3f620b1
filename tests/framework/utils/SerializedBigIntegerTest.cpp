/*
 * Checks that a big integer survives being saved as decimal text: OnBeforeSerialize writes Value
 * into _textValue, OnAfterDeserialize parses it back, and bad text ends as a logged zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/utils/SerializedBigInteger.h"

namespace rh {
namespace {

TEST(SerializedBigIntegerTest, RoundTripsThroughItsDecimalText) {
    // 10^40 + 7 has 41 digits, so a detour through a 64-bit integer or a double would lose the
    // final 7.
    const BigInteger big = BigInteger::Pow10(40) + BigInteger(7);
    SerializedBigInteger written(big);
    written.OnBeforeSerialize();
    EXPECT_EQ(written._textValue, "10000000000000000000000000000000000000007");

    SerializedBigInteger read;
    read._textValue = written._textValue;
    read.OnAfterDeserialize();
    EXPECT_EQ(read.Value, big);

    read._textValue = "-42";
    read.OnAfterDeserialize();
    EXPECT_EQ(read.Value, BigInteger(-42));
}

TEST(SerializedBigIntegerTest, TextThatIsNotANumberIsLoggedAndGivesZero) {
    // The whole text must be an integer: "12x" is not read as 12, and decimals or exponents are
    // refused too.
    for (const char* text : {"", "abc", "12x", "1.5", "1e9", " "}) {
        LogCapture log;
        // Starting from 99 shows that a failed parse overwrites the old value instead of leaving
        // it.
        SerializedBigInteger value(BigInteger(99));
        value._textValue = text;
        value.OnAfterDeserialize();
        EXPECT_TRUE(value.Value.IsZero()) << '"' << text << '"';
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 std::string("Could not parse value '") + text + "' into big integer. Set to zero"))
            << '"' << text << '"';
    }
}

}  // namespace
}  // namespace rh
