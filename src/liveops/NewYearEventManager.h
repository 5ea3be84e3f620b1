#pragma once
// The New Year event.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class NewYearEventManager {
public:
    void Init() {}
};

}  // namespace rh
