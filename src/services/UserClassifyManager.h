#pragma once
// Decides the player's user class and the advertising policy that goes with it.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class UserClassifyManager {
public:
    void Init() {}
    // Re-evaluates the user class as time passes (scaled frame time).
    void CheckUpdateUserClass(float dt) {}
    void CheckShowAds() {}
};

}  // namespace rh
