#pragma once
// The monthly login rewards.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class MonthlyLoginManager {
public:
    void Init() {}
};

}  // namespace rh
