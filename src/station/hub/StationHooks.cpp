/*
 * Holds the replaceable functions through which the station and the chip-socket hub reach other
 * screens, and gives each a default at program start. The default queries read energy from the
 * game profiles when called and answer false or 0 without a profile; the default screen openers
 * only log a warning.
 */
#include "station/hub/StationHooks.h"

#include "engine/core/Log.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "shell/GameManager.h"

namespace rh {

std::function<bool()> StationHooks::zombieCaptureHasKey;
std::function<void()> StationHooks::enterZombieCapture;
std::function<void()> StationHooks::showZombieCaptureEnergyOffer;
std::function<void()> StationHooks::showTrainCores;
std::function<bool()> StationHooks::trafficEscapeHasKey;
std::function<void()> StationHooks::enterTrafficEscape;
std::function<void()> StationHooks::showTrafficEscapeEnergyOffer;
std::function<int()> StationHooks::trafficEscapeKeyCount;
std::function<int()> StationHooks::trafficEscapeMaxKey;

namespace {
// Must stay below the hook definitions: statics in one file are initialised in order, and Reset
// assigns to those functions. A hook installed by another file's static initialiser could be
// overwritten here, as the order between files is not fixed.
struct Defaults {
    Defaults() { StationHooks::Reset(); }
} defaults;
}  // namespace

void StationHooks::Reset() {
    zombieCaptureHasKey = [] {
        const auto* profile = GameManager::Profile<ZombieCaptureProfile>();
        return profile && profile->currentEnergy > 0;
    };
    enterZombieCapture = [] { Log::Warning("Station: Zombie Capture is not connected; the room opens nothing"); };
    showZombieCaptureEnergyOffer = [] { Log::Warning("Station: the Zombie Capture energy pop-up is not connected"); };
    showTrainCores = [] { Log::Warning("Station: the train core screen is not connected; the room opens nothing"); };
    trafficEscapeKeyCount = [] {
        const auto* profile = GameManager::Profile<TrafficEscapeProfile>();
        return profile ? profile->currentEnergy : 0;
    };
    trafficEscapeMaxKey = [] {
        const auto* profile = GameManager::Profile<TrafficEscapeProfile>();
        return profile ? TrafficEscapeProfile::BASE_MAX_ENERGY + profile->bonusMaxEnergy : 0;
    };
    // Asks through the count hook, so replacing trafficEscapeKeyCount alone changes this answer
    // too.
    trafficEscapeHasKey = [] { return trafficEscapeKeyCount() > 0; };
    enterTrafficEscape = [] { Log::Warning("Chip sockets: Traffic Escape is not connected; nothing starts"); };
    showTrafficEscapeEnergyOffer = [] {
        Log::Warning("Chip sockets: the Traffic Escape energy pop-up is not connected");
    };
}

}  // namespace rh
