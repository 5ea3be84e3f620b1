#pragma once
// The contract of the battle modes beside the normal levels. The battle controller starts a mode with
// InitBattle on its own object, hands it the agent deaths (and, for the Expedition, the frames) while it
// runs, and the mode ends by starting the normal level again.
#include "engine/core/Coroutine.h"

namespace rh {

class AgentDeadEvent;

class IGameController {
public:
    virtual ~IGameController() = default;
    // Starts the mode at `level` (-1 for the mini-games and the Raid): loads its map, switches the camera and
    // starts its battle.
    virtual Coroutine InitBattle(int level) = 0;
};

class IExtraModeController : public IGameController {
public:
    // Called once when the battle controller is made (Boss Hunt, Rescue Citizen, Raid, Expedition).
    virtual void Init() {}
    // An agent died while this mode runs.
    virtual void OnAgentDead(AgentDeadEvent& e) { (void)e; }
    // Each frame while this mode runs (the Expedition only).
    virtual void OnUpdated(float dt) { (void)dt; }
    // Clears the mode's battle and returns to the normal level.
    virtual void GotoNormalMode() = 0;
};

}  // namespace rh
