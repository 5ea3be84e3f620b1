#pragma once
// How the Expedition's battle controller and its pop-up screens reach each other. The controller installs the
// run hooks when it is made; the screens' builder installs the screen hooks. A hook left empty is a part of the
// mode that this build does not have: callers log and go on.
#include <functional>
#include <utility>
#include <vector>

#include "modes/expedition/ExpeditionData.h"

namespace rh {

// Operations of the running Expedition, called by its screens.
struct ExpeditionRunHooks {
    // The chosen train head ids, in the order chosen (head selection screen, before the mode starts).
    std::function<void(const std::vector<int>&)> setSelectedTrainHeads;
    // The in-battle give-up button: holds the run while the warning is shown.
    std::function<void()> stopBattle;
    // The warning's continue button.
    std::function<void()> continueBattle;
    // Ends the run (result OK, give up, rarity up).
    std::function<void(bool isWin)> finishBattle;
    // Rewarded answers of the fuel offer and the extra-wave offer.
    std::function<void()> getExtraFuel;
    std::function<void()> continueWithExtraWave;
    // Close action of the core option pick in a run.
    std::function<void()> nextWave;
};

// The Expedition's pop-ups, opened by the controller and the shared mode screens.
struct ExpeditionScreenHooks {
    // The head selection screen for a level (the shared level picker opens it for the Expedition).
    std::function<void(int level)> showSelectTrainHeads;
    // Sets the head selection's bonus sums for a quick sweep and answers them: {rarity bonus, level bonus}.
    std::function<std::pair<int, int>()> prepareToSweep;
    // The core option pick of a wave; `onClose` runs after the pick has closed.
    std::function<void(const std::vector<CoreOptionData>& options, std::function<void()> onClose)> showCoreOptionPick;
    // The result (isResult) or give-up warning panel; a sweep's result stores the core without ending a run.
    std::function<void(bool isResult, bool isSweep)> showResultAndWarning;
    std::function<void()> showFuelOffer;
    std::function<void()> showExtraWaveOffer;
};

ExpeditionRunHooks& GetExpeditionRunHooks();
ExpeditionScreenHooks& GetExpeditionScreenHooks();
// Empties both (a game that is torn down leaves no hook pointing into its scene).
void ResetExpeditionHooks();

}  // namespace rh
