#pragma once
// The screens that the two energy mini-games (Zombie Capture, Traffic Escape) share in shape: the in-game bar
// (energy with its refill timer, the mode's currency, the level, back and add-energy buttons) and the end
// screen's claim of a won level (once, or a multiple for a rewarded advertisement, which spends one energy and
// moves on to the next level while energy lasts). Each mode's panel derives from these and names its
// currency, its reward and its own tutorial step; the builders lay both modes' screens out alike.
#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "minigames/MinigameScene.h"

namespace rh {

class Button;
class EnergyMinigame;
class GameObject;
class LanguageChangeEvent;
class MinigameExtraEnergyPanel;
class RectTransform;
class Scene;
class Text;

// The count-up of a multiplied claim: from the shown reward's number to the multiplied one's, both read from
// their short forms ("12.34 K" gives 12.34 and the unit "K"). Above 9999 it shows two decimals.
struct MinigameCountUp {
    static constexpr float DURATION = 0.55f;
    double startValue = 0;
    double endValue = 0;
    std::string unit;
    bool withDecimals = false;

    static MinigameCountUp Make(const BigInteger& reward, int rewardMultiplier);
    // The text at a share t (0 to 1) of the run.
    std::string TextAt(float t) const;
};

class MinigameInGamePanel : public BaseUI, public EventListenerOwner {
public:
    Text* textEnergy = nullptr;
    Text* textEnergyReplenishmentTime = nullptr;
    GameObject* timerGroup = nullptr;
    Text* textCurrencyAmount = nullptr;
    Text* textCurrentLevel = nullptr;

    // Energy "held/maximum", the currency in short form, "Level n", and the refill timer while energy is below
    // its maximum.
    void SetInfo();
    // The refill timer: shown while energy refills, reading "mm:ss".
    void ShowRefill(int secondsLeft, bool isReplenishing);
    void OnBack_Clicked();
    void OnAddEnergy_Clicked();
    void OnLanguageChanged(LanguageChangeEvent&) { SetInfo(); }

protected:
    void Start() override;
    void OnDestroy() override;
    virtual EnergyMinigame* Minigame() const = 0;
    virtual BigInteger CurrencyAmount() const = 0;
    // Listens to the mode's energy, refill and currency events.
    virtual void ListenToModeEvents() = 0;
};

class MinigameEndGamePanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr float WAIT_FOR_ANIMATION_REWARD = 0.8f;
    static constexpr float WAIT_FOR_PARTICLE_ATTRACTOR = 1.2f;

    GameObject* panelWin = nullptr;
    Button* buttonCollectx1 = nullptr;
    Button* buttonCollectx3 = nullptr;
    Text* textCollectx1 = nullptr;
    Text* textCollectx3 = nullptr;
    Text* textAmount = nullptr;
    BigInteger amountToClaim;
    // The advertisement claim: how many times the reward it pays, the placement reported when it rewards,
    // and whether the advertisement is asked for under that placement.
    int adClaimMultiplier = 2;
    std::string adClaimPlacement;
    bool namesAdClaimPlacement = false;

    void OnCollectx1_Clicked();
    void OnCollectx3_Clicked();
    // Pays the reward `rewardMultiplier` times, plays the claim (which then starts the next level or leaves)
    // and spends one energy.
    void ClaimRewardAndConsumeEnergy(int rewardMultiplier);
    void SetClaimButtonsInteractable(bool interactable);
    // "Claim x1" and "Claim x<multiplier>" in the current language.
    void OnLanguage_Changed();
    void OnLanguageChanged(LanguageChangeEvent&) { OnLanguage_Changed(); }
    // Ends a claim still waiting (leaving the mode must not start a level afterwards).
    void StopClaimSequence();
    bool IsClaiming() const { return static_cast<bool>(claimSequence_); }
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;
    // A won level's reward in the amount text, both claims ready.
    void ShowReward(const BigInteger& amount);
    virtual EnergyMinigame* Minigame() const = 0;
    virtual void CreditReward(const BigInteger& amount) = 0;
    // One energy unit of the mini-game spent, and its next level saved (through its controller).
    virtual void ConsumeEnergy();
    void NextLevel();
    // After a claim is booked (the first-time tutorials return to the normal run here).
    virtual void AfterClaim() {}

private:
    void Claimed(int rewardMultiplier);
    Coroutine PlayAnimationClaimReward(int rewardMultiplier);
    CoroutineHandle claimSequence_;
};

// Building the two modes' screens on the root canvas.
namespace minigame_ui {

inline const Color WINDOW{0.13f, 0.15f, 0.22f, 1};
inline const Color GREEN{0.25f, 0.7f, 0.3f, 1};
inline const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
inline const Color GREY{0.45f, 0.45f, 0.5f, 1};
inline const Color GOLD{1.0f, 0.85f, 0.3f, 1};
constexpr int HUD_ORDER = 12;
constexpr int DIALOG_ORDER = 22;

// The in-game bar's root (hidden until the mode shows it), and its content for the panel on it:
//   Level, Energy/Value, Energy/Timer/Value, AddEnergyButton, <currencyNode>/Value, BackButton.
RectTransform* InGamePanelRoot(RectTransform* canvas, const std::string& name);
struct InGameLook {
    std::string currencyNode;
    Color currencyColor = Color::white();
    std::string backWord;
    std::string addEnergyWord;
};
void FillInGamePanel(RectTransform* root, MinigameInGamePanel* panel, const InGameLook& look);

// A dimmed full-screen root (the end screens, the pop-up; hidden until shown), and the end screen's win window
// with the claim buttons: Win/Title, Win/<amountNode>, Win/CollectX1Button, Win/CollectX3Button.
RectTransform* EndGamePanelRoot(RectTransform* canvas, const std::string& name, int order = DIALOG_ORDER);
RectTransform* FillWinView(RectTransform* root, MinigameEndGamePanel* panel, const std::string& titleWord,
                           const std::string& amountNode);

// The extra-energy pop-up both modes share:
//   Canvas/MinigameExtraEnergyPanel/Window/ExtraEnergyButton, .../Window/CloseButton, .../Window/FreeLeft.
MinigameExtraEnergyPanel* BuildExtraEnergyPanel(RectTransform* canvas);

}  // namespace minigame_ui
}  // namespace rh
