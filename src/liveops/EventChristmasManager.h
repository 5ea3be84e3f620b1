#pragma once
// The Christmas event.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class EventChristmasManager {
public:
    void Init() {}
};

}  // namespace rh
