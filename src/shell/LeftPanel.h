#pragma once
// The main screen's left column: the wagon count against the wagon limit, among its buttons.
#include "engine/core/Component.h"

namespace rh {

class LeftPanel : public Component {
public:
    void SetWagonInfo(int wagonCount, int maxWagonCount) {
        this->wagonCount = wagonCount;
        this->maxWagonCount = maxWagonCount;
    }
    int wagonCount = 0;
    int maxWagonCount = 0;
};

}  // namespace rh
