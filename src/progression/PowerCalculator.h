#pragma once
// The train's total power.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class PowerCalculator {
public:
    void Init() {}
};

}  // namespace rh
