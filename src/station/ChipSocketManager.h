#pragma once
// The chip-socket boards and their bonuses.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class ChipSocketManager {
public:
    void Init() {}
};

}  // namespace rh
