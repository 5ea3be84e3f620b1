#pragma once
// The Zombie Capture screens: the in-game bar (energy, refill timer, zombie DNA, level, back and add-energy
// buttons), the end screen (win with its claim buttons, or lose with retry) and the shared extra-energy
// pop-up, built on the root canvas with the mode's controller.
//
// Paths of the nodes a player presses:
//   Canvas/ZombieCaptureInGamePanel/BackButton, .../AddEnergyButton
//   Canvas/ZombieCaptureEndGamePanel/Win/CollectX1Button, .../Win/CollectX3Button, .../Lose/RetryButton
//   Canvas/MinigameExtraEnergyPanel/Window/ExtraEnergyButton, .../Window/CloseButton
#include "engine/core/BigInteger.h"
#include "engine/core/Coroutine.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "minigames/MinigameEnergyEvents.h"
#include "shell/PlayerEvents.h"

namespace rh {

class Button;
class GameObject;
class Scene;
class Text;

class ZombieCaptureInGamePanel : public BaseUI, public EventListenerOwner {
public:
    Text* textEnergy = nullptr;
    Text* textEnergyReplenishmentTime = nullptr;
    GameObject* timerGroup = nullptr;
    Text* textZombieDNA = nullptr;
    Text* textCurrentLevel = nullptr;

    void SetInfo();
    void OnBack_Clicked();
    void OnAddEnergy_Clicked();
    void OnEnergy_Replenishing(ZombieCaptureEnergyReplenishmentEvent& e);
    void OnEnergyChanged(ZombieCaptureEnergyChangeEvent&) { SetInfo(); }
    void OnZombieDnaChanged(ZombieDNAChangeEvent&) { SetInfo(); }

protected:
    void Start() override;
    void OnDestroy() override;
};

class ZombieCaptureEndGamePanel : public BaseUI {
public:
    static constexpr float WAIT_FOR_ANIMATION_REWARD = 0.8f;
    static constexpr float WAIT_FOR_PARTICLE_ATTRACTOR = 1.2f;

    GameObject* panelWin = nullptr;
    GameObject* panelLose = nullptr;
    Button* buttonCollectx1 = nullptr;
    Button* buttonCollectx3 = nullptr;
    Text* textDNAAmount = nullptr;
    Text* textZombieCapturedCount = nullptr;
    BigInteger zombieDNAAmountToClaim;

    void SetInfo(bool isVictory, int zombieCapturedCount, int totalZombieCount, const BigInteger& amount);
    void OnCollectx1_Clicked();
    void OnCollectx3_Clicked();
    void ClaimRewardAndConsumeEnergy(int rewardMultiplier);
    void NextLevel();
    void SetClaimButtonsInteractable(bool interactable);
    void OnRetry_Clicked();
    // Ends a claim still waiting (leaving the mode must not start a level afterwards).
    void StopClaimSequence();
    void OnOutAnimationStart() override;

private:
    void AfterClaim();
    Coroutine PlayAnimationClaimReward(int rewardMultiplier);
    CoroutineHandle claimSequence_;
};

void BuildZombieCaptureScreens(Scene& scene);

}  // namespace rh
