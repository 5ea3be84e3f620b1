#pragma once
// The Traffic Escape screens: the in-game bar (energy, refill timer, chips, level, back and add-energy
// buttons) and the end screen with its two claims, built on the root canvas with the mode's controller. The
// extra-energy pop-up is the one the mini-games share.
//
// Paths of the nodes a player presses:
//   Canvas/TrafficEscapeInGamePanel/BackButton, .../AddEnergyButton
//   Canvas/TrafficEscapeEndGamePanel/Win/CollectX1Button, .../Win/CollectX3Button
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/MinigameScreens.h"
#include "shell/PlayerEvents.h"

namespace rh {

class TrafficEscapeInGamePanel : public MinigameInGamePanel {
public:
    static constexpr const char* TUTORIAL = "FirstTimeNanoTrain";

    // Covers the bar's buttons while the first Traffic Escape guide runs, so that the player cannot leave
    // the board or buy energy in the middle of it.
    GameObject* blockForTut = nullptr;

    // The cover shows exactly while that guide runs.
    void CheckBlockForTut();
    void OnEnergy_Replenishing(TrafficEscapeEnergyReplenishmentEvent& e) {
        ShowRefill(e.currentReplenishmentTimeInSecond, e.isReplenishing);
    }
    void OnEnergyChanged(TrafficEscapeEnergyChangeEvent&) { SetInfo(); }
    void OnChipChanged(ChipChangeEvent&) { SetInfo(); }

protected:
    void Update() override { CheckBlockForTut(); }
    EnergyMinigame* Minigame() const override;
    BigInteger CurrencyAmount() const override;
    void ListenToModeEvents() override;
};

class TrafficEscapeEndGamePanel : public MinigameEndGamePanel {
public:
    // The advertisement claim pays twice the reward.
    static constexpr int AD_CLAIM_MULTIPLIER = 2;

    Text* textTrafficEscapedCount = nullptr;

    void SetInfo(bool isVictory, int trainEscapedCount, int totalTrainCount, const BigInteger& reward);

protected:
    EnergyMinigame* Minigame() const override;
    void CreditReward(const BigInteger& amount) override;
    // While the chip-socket tutorial is not done, a claim goes straight back to the normal run.
    void AfterClaim() override;
};

void BuildTrafficEscapeScreens(Scene& scene);

}  // namespace rh
