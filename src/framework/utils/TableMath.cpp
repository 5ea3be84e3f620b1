#include "framework/utils/TableMath.h"

#include <cmath>
#include <limits>

namespace rh {

int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable as a float; everything at or beyond it is out of range.
    constexpr float LIMIT = 2147483648.0f;
    if (value >= LIMIT) return std::numeric_limits<int>::max();
    if (value <= -LIMIT) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int WholePercent(float factor) {
    // Kept in a float on purpose: the product is rounded to single precision before it is truncated.
    float percent = factor * 100.0f;
    return TruncateToInt(percent);
}

int WholeGrowthPercent(float percent) {
    float total = percent + 100.0f;
    return TruncateToInt(total);
}

int WrapIndex(int64_t index, int count) {
    if (count <= 0) return 0;
    int64_t r = index % count;
    if (r < 0) r += count;
    return static_cast<int>(r);
}

}  // namespace rh
