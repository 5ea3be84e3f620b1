#pragma once
// Small maths helpers: integer powers as big integers, range remapping and 2D turns and side tests.
#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"

namespace rh {

class MathUtils {
public:
    // f to the power p; 1 when p is 0 or negative.
    static BigInteger PowBigInt(int f, int p);

    // Maps `value` from the range from1..to1 onto from2..to2, without clamping.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

    // `v` turned counter-clockwise by `deltaRadian`.
    static Vector2 Rotate(Vector2 v, float deltaRadian);

    // referenceVector.y * checkingVector.x - referenceVector.x * checkingVector.y: positive when the checking
    // vector lies clockwise of (to the right of) the reference, negative when counter-clockwise, 0 when parallel.
    static float AngleDirection2D(Vector2 referenceVector, Vector2 checkingVector) {
        return referenceVector.y * checkingVector.x - referenceVector.x * checkingVector.y;
    }
};

}  // namespace rh
