#pragma once
// The Expedition's part of a loaded map: how far beside the track the second lane's train runs.
#include "engine/core/Component.h"

namespace rh {

class MapController;

class MapExpedition : public Component {
public:
    static constexpr float DEFAULT_SECOND_RAIL_OFFSET = 3.0f;

    float secondRailOffset = DEFAULT_SECOND_RAIL_OFFSET;

    // The map's Expedition part, given to it the first time (a map without one of its own runs the default
    // offset).
    static MapExpedition* AttachTo(MapController* map);
};

}  // namespace rh
