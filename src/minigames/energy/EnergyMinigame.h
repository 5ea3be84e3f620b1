#pragma once
// What the screens of an energy mini-game (Zombie Capture, Traffic Escape) ask of its controller, beside the
// mode contract: which mode it is, whether it is being played, a claim's bookkeeping and the step after an
// end screen.
#include "modes/IExtraModeController.h"
#include "shell/GameMode.h"

namespace rh {

class EnergyMinigame : public IExtraModeController {
public:
    virtual GameMode Mode() const = 0;
    // The battle runs this mini-game right now.
    virtual bool IsPlaying() const = 0;
    // After a claim (the next level) or a retry (the same level): the level starts while energy lasts; without
    // energy the extra-energy pop-up is offered when an advertisement is left and the out-of-energy milestone
    // is due, and otherwise the game returns to the normal run.
    virtual void TryStartLevel() = 0;
    // A claim's bookkeeping in the saved profile: one energy unit spent, the next level to play.
    virtual void ConsumeEnergyUnit() = 0;
    virtual void AdvanceLevel() = 0;
};

}  // namespace rh
