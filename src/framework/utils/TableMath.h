#pragma once
// The two small number rules that every data table follows.
//
// Growth factors are authored as floats (1.05 meaning +5 percent) and turned into whole percents before they
// touch a big integer: the factor is multiplied by 100 in single precision and truncated toward zero. Single
// precision matters: 1.05f * 100 is 104.99999, so 1.05 gives 104, while 1.15 gives 115 and 1.17 gives 116.
// A growth percent (5 meaning +5 percent) becomes the whole percent of (percent + 100) the same way.
//
// Wrap-around indexes ("(n - 1) modulo the list's count") use WrapIndex, which never goes negative, unlike
// the % operator on a negative number.
#include <cstdint>

namespace rh {

// Truncates toward zero in single precision; NaN gives 0 and values beyond the int range are clamped.
int TruncateToInt(float value);

// factor x 100 in single precision, truncated: 1.05 -> 104, 1.1 -> 110, 1.15 -> 115, 1.17 -> 116, 1.2 -> 120.
int WholePercent(float factor);

// percent + 100 in single precision, truncated: 5 -> 105, 2.5 -> 102, -3 -> 97.
int WholeGrowthPercent(float percent);

// index modulo count, always in [0, count): WrapIndex(-1, 4) is 3. A count of 0 or less gives 0, so callers
// check for an empty list before they index it.
int WrapIndex(int64_t index, int count);

}  // namespace rh
