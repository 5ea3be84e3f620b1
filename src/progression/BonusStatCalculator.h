#pragma once
// Totals of every bonus stat over all their sources.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class BonusStatCalculator {
public:
    void Init() {}
};

}  // namespace rh
