#pragma once
// The train station: the main screen's second tab. Four rooms, one per station feature, stand in the station's
// own world (StationScene.h), each with its lock overlay, resource figure and notice dot on the station page
// (TrainStationPanel.h); tapping a room's building in the page's picture opens its feature:
//   the zombie lab room       the zombie lab screen
//   the Zombie Capture room   Zombie Capture (its advertisement button, shown without energy: the extra-energy
//                             pop-up)
//   the train core room       the train core screen
//   the chip-socket room      the chip-socket hub
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "station/TrainStationMode.h"

namespace rh {

class GameObject;
class NextLevelEvent;
class Scene;
class Text;
class ZombieCaptureEnergyChangeEvent;
class ZombieCaptureEnergyReplenishmentEvent;
class ZombieDNAChangeEvent;

void BuildTrainStation(Scene& scene);

// The unlock stage of a room.
int StationUnlockStage(TrainStationMode mode);
// What a locked room reads: "Coming soon" from stage 100 up, else the unlock text and the stage.
std::string StationLockText(int unlockStage);
// A refill countdown "mm:ss" (125 s reads 02:05).
std::string StationRefillText(int seconds);

class StationRoom : public Component {
public:
    TrainStationMode stationMode = TrainStationMode::ZombieLab;
    Ref<Text> resourceTxt;
    // The room's play and advertisement buttons in the station's world; either may be absent.
    Ref<GameObject> buttonPlay;
    Ref<GameObject> buttonAds;
    Ref<GameObject> panelEnergyReplenishment;
    Ref<Text> textEnergyReplenishmentTime;
    Ref<GameObject> lockGroup;
    Ref<Text> lockTxt;
    Ref<GameObject> thisNoti;

    void PopulateUI();
    void OnEnterClick();
    void OnEnterAdsClick();
    bool IsLocked() const;
    // The resource figure flashes red and large for a moment (no energy left).
    void FlashResource();
    bool IsFlashing() const { return flashLeft > 0; }

    void OnEnergyChange(ZombieCaptureEnergyChangeEvent& e);
    // The Zombie Capture room's refill timer: shown while energy refills, reading "mm:ss".
    void OnEnergyReplenishment(ZombieCaptureEnergyReplenishmentEvent& e);
    void OnDNAChange(ZombieDNAChangeEvent& e);
    void OnNextLevel(NextLevelEvent& e);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    float startFontSize = 0;
    float flashLeft = 0;
};

}  // namespace rh
