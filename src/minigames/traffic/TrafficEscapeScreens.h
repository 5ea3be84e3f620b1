#pragma once
// The Traffic Escape screens: the in-game bar (energy, refill timer, chips, level, back and add-energy
// buttons) and the end screen with its two claims, built on the root canvas with the mode's controller. The
// extra-energy pop-up is the one the mini-games share.
//
// Paths of the nodes a player presses:
//   Canvas/TrafficEscapeInGamePanel/BackButton, .../AddEnergyButton
//   Canvas/TrafficEscapeEndGamePanel/Win/CollectX1Button, .../Win/CollectX3Button
#include <string>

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

// The count-up of a multiplied claim: from the shown reward's number to the multiplied one's, both read from
// their short forms ("12.34 K" gives 12.34 and the unit "K"). Above 9999 it shows two decimals.
struct TrafficEscapeCountUp {
    static constexpr float DURATION = 0.55f;
    double startValue = 0;
    double endValue = 0;
    std::string unit;
    bool withDecimals = false;

    static TrafficEscapeCountUp Make(const BigInteger& reward, int rewardMultiplier);
    // The text at a share t (0 to 1) of the run.
    std::string TextAt(float t) const;
};

class TrafficEscapeInGamePanel : public BaseUI, public EventListenerOwner {
public:
    Text* textEnergy = nullptr;
    Text* textEnergyReplenishmentTime = nullptr;
    GameObject* timerGroup = nullptr;
    Text* textCurrencyAmount = nullptr;
    Text* textCurrentLevel = nullptr;

    void SetInfo();
    void OnBack_Clicked();
    void OnAddEnergy_Clicked();
    void OnEnergy_Replenishing(TrafficEscapeEnergyReplenishmentEvent& e);
    void OnEnergyChanged(TrafficEscapeEnergyChangeEvent&) { SetInfo(); }
    void OnChipChanged(ChipChangeEvent&) { SetInfo(); }

protected:
    void Start() override;
    void OnDestroy() override;
};

class TrafficEscapeEndGamePanel : public BaseUI {
public:
    static constexpr float WAIT_FOR_ANIMATION_REWARD = 0.8f;
    static constexpr float WAIT_FOR_PARTICLE_ATTRACTOR = 1.2f;
    // The advertisement claim pays twice the reward.
    static constexpr int AD_CLAIM_MULTIPLIER = 2;

    GameObject* panelWin = nullptr;
    Button* buttonCollectx1 = nullptr;
    Button* buttonCollectx3 = nullptr;
    Text* textCollectx1 = nullptr;
    Text* textCollectx3 = nullptr;
    Text* textCurrencyAmount = nullptr;
    Text* textTrafficEscapedCount = nullptr;
    BigInteger currencyAmountToClaim;

    void SetInfo(bool isVictory, int trainEscapedCount, int totalTrainCount, const BigInteger& reward);
    void OnCollectx1_Clicked();
    void OnCollectx3_Clicked();
    void ClaimRewardAndConsumeEnergy(int rewardMultiplier);
    void NextLevel();
    void SetClaimButtonsInteractable(bool interactable);
    void OnLanguage_Changed();
    // Ends a claim still waiting (leaving the mode must not start a level afterwards).
    void StopClaimSequence();
    void OnOutAnimationStart() override;

private:
    void AfterClaim();
    Coroutine PlayAnimationClaimReward(int rewardMultiplier);
    CoroutineHandle claimSequence_;
};

void BuildTrafficEscapeScreens(Scene& scene);

}  // namespace rh
