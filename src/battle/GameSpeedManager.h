#pragma once
// Double game speed and its countdown.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class GameSpeedManager {
public:
    void Init() {}
};

}  // namespace rh
