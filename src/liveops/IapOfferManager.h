#pragma once
// The in-app purchase offers.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class IapOfferManager {
public:
    void Init() {}
};

}  // namespace rh
