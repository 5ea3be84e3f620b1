#pragma once
// The Zombie Capture screens: the in-game bar (energy, refill timer, zombie DNA, level, back and add-energy
// buttons), the end screen (win with its claim buttons, or lose with retry) and the shared extra-energy
// pop-up, built on the root canvas with the mode's controller.
//
// Paths of the nodes a player presses:
//   Canvas/ZombieCaptureInGamePanel/BackButton, .../AddEnergyButton
//   Canvas/ZombieCaptureEndGamePanel/Win/CollectX1Button, .../Win/CollectX3Button, .../Lose/RetryButton
//   Canvas/MinigameExtraEnergyPanel/Window/ExtraEnergyButton, .../Window/CloseButton
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/MinigameScreens.h"
#include "shell/PlayerEvents.h"

namespace rh {

class ZombieCaptureInGamePanel : public MinigameInGamePanel {
public:
    void OnEnergy_Replenishing(ZombieCaptureEnergyReplenishmentEvent& e) {
        ShowRefill(e.currentReplenishmentTimeInSecond, e.isReplenishing);
    }
    void OnEnergyChanged(ZombieCaptureEnergyChangeEvent&) { SetInfo(); }
    void OnZombieDnaChanged(ZombieDNAChangeEvent&) { SetInfo(); }

protected:
    EnergyMinigame* Minigame() const override;
    BigInteger CurrencyAmount() const override;
    void ListenToModeEvents() override;
};

class ZombieCaptureEndGamePanel : public MinigameEndGamePanel {
public:
    GameObject* panelLose = nullptr;
    Text* textZombieCapturedCount = nullptr;

    void SetInfo(bool isVictory, int zombieCapturedCount, int totalZombieCount, const BigInteger& amount);
    void OnRetry_Clicked();

protected:
    EnergyMinigame* Minigame() const override;
    void CreditReward(const BigInteger& amount) override;
    // Also counts the energy towards the Zombie Capture package offer, and shows the offer when it is due.
    void ConsumeEnergy() override;
    // During the first-time tutorial the claim returns to the normal run and the lab-upgrade tutorial starts.
    void AfterClaim() override;
};

void BuildZombieCaptureScreens(Scene& scene);

}  // namespace rh
