#pragma once
// Display text of big numbers: short numbers in full with comma groups, longer ones scaled to a unit
// (K, M, B, T, then AA ... ZZ, AAA ... ZZZ and so on) with up to two decimals, cut off rather than rounded.
// Main thread only: the conversions share one set of scratch buffers.
#include <string>
#include <string_view>

#include "engine/core/BigInteger.h"

namespace rh {

enum class NumberLengthType { Short = 1, Medium = 2, Long = 3, VeryLong = 4 };

class NumberConverter {
public:
    // The number for display: in full when it has at most GetMaxLength(lengthType) digits, else in units.
    // A negative number is written as its absolute value with a minus sign in front.
    static std::string ToStringN0(const BigInteger& bigInt, NumberLengthType lengthType);

    // Digits written in full: Medium 6, Long 9, VeryLong 12, and 3 for Short and anything else.
    static int GetMaxLength(NumberLengthType lengthType);

    // Decimal text with a comma after every group of three digits, counted from the right ("1234567" gives
    // "1,234,567"). A leading minus sign is kept in front and is not counted as a digit.
    static std::string FormatBigNumberWithComma(std::string_view numberStr);

    // `number` in the unit chosen by its digit count `length`, as "<value> <unit>" with up to two decimals.
    // `maxLength` is not used. A length below 1 is logged and replaced by the real digit count.
    static std::string FormatBigNumberToWord(int length, int maxLength, const BigInteger& number);

    // The unit name of unit index `a`: 1 K, 2 M, 3 B, 4 T, then ConvertToString(a - 5). Empty below 1.
    static std::string GetUnit(int a);

    // The letter at `number` mod 26 (A at 0), written (number div 26) + 2 times: 0 "AA", 25 "ZZ", 26 "AAA".
    static std::string ConvertToString(int number);

    // The decimal separator of the device's number format; "." until the platform sets it.
    static void SetDecimalSeparator(std::string_view separator);
    static const std::string& DecimalSeparator();
};

}  // namespace rh
