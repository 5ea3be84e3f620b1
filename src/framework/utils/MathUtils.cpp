/*
 * Raises integers to big-integer powers and turns 2D vectors.
 */
#include "framework/utils/MathUtils.h"

#include <cmath>

namespace rh {

BigInteger MathUtils::PowBigInt(int f, int p) {
    // Returning here keeps a negative p from becoming a huge exponent in the unsigned cast.
    if (p <= 0) return BigInteger(1);
    return BigInteger::Pow(BigInteger(f), static_cast<unsigned long>(p));
}

Vector2 MathUtils::Rotate(Vector2 v, float deltaRadian) {
    const float c = std::cos(deltaRadian);
    const float s = std::sin(deltaRadian);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace rh
