#pragma once
// Helpers on vectors.
#include "engine/core/Math.h"

namespace rh {

class VectorExtensions {
public:
    // The vector with its y component replaced.
    static Vector3 SetY(Vector3 vector, float y) {
        vector.y = y;
        return vector;
    }
    static Vector2 SetY(Vector2 vector, float y) {
        vector.y = y;
        return vector;
    }
};

}  // namespace rh
