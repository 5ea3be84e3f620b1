#pragma once
// A text label placed in the world (a wagon's level).
#include <string>

#include "engine/core/Component.h"

namespace rh {

class WorldText : public Component {
public:
    std::string text;
};

}  // namespace rh
