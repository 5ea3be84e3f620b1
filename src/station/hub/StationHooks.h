#pragma once
// What the station and the chip-socket hub open of screens built elsewhere. Each default logs that nothing
// is connected; the screen that provides the feature installs its own.
#include <functional>

namespace rh {

struct StationHooks {
    // Zombie Capture: whether a key (energy) is left, entering the mini-game, and its extra-energy pop-up.
    static std::function<bool()> zombieCaptureHasKey;
    static std::function<void()> enterZombieCapture;
    static std::function<void()> showZombieCaptureEnergyOffer;
    // The train core screen showing the equipped core.
    static std::function<void()> showTrainCores;
    // Traffic Escape from the chip-socket hub.
    static std::function<bool()> trafficEscapeHasKey;
    static std::function<void()> enterTrafficEscape;
    static std::function<void()> showTrafficEscapeEnergyOffer;
    static std::function<int()> trafficEscapeKeyCount;
    static std::function<int()> trafficEscapeMaxKey;
    // Puts every hook back to its logging default.
    static void Reset();
};

}  // namespace rh
