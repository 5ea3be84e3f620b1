#pragma once
// A trail behind a moving object. Nothing is drawn yet; it only remembers how often it was cleared.
#include "engine/core/Component.h"

namespace rh {

class TrailEffect : public Component {
public:
    float time = 0.5f;  // seconds a trail point lives

    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace rh
