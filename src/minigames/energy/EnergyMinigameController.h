#pragma once
// The part of an energy mini-game's controller that Zombie Capture and Traffic Escape share: the energy refill
// (one unit per refill interval of real time while below the maximum, whatever mode is played, after catching
// up the time the game was closed), the energy answers of the mode contract, entering the mode behind the
// loading overlay, the step after an end screen and the way back to the normal run. Each mode adds its board.
//
// `Game` describes one mini-game:
//   Profile, Data                  its saved profile and its table (currentEnergy, MaxEnergy(), currentLevel,
//                                  maxAdsPerDay, freeExtraEnergyEachTime, ...)
//   EnergyChangeEvent, RefillEvent the profile's energy event and the refill countdown's event
//   InGamePanel, EndGamePanel      its two screens
//   MODE, NAME                     its game mode and its name in the log
//   DEFAULT_FREE_EXTRA_ENERGY      the energy of one advertisement without a table
//   AdsWatched(profile)            the profile's count of today's energy advertisements
//   Map(mapData)                   the map to load
// EnergyGameModeOf gives the types, MODE and DEFAULT_FREE_EXTRA_ENERGY; a mini-game adds the rest.
// The definitions are in EnergyMinigameController.inl, included by the two controllers' sources.
#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "minigames/energy/EnergyMinigame.h"

namespace rh {

class GameController;
class TodayMidnightEvent;

template <class ProfileT, class DataT, class EnergyChangeEventT, class RefillEventT, class InGamePanelT,
          class EndGamePanelT, GameMode Mode, int DefaultFreeExtraEnergy>
struct EnergyGameModeOf {
    using Profile = ProfileT;
    using Data = DataT;
    using EnergyChangeEvent = EnergyChangeEventT;
    using RefillEvent = RefillEventT;
    using InGamePanel = InGamePanelT;
    using EndGamePanel = EndGamePanelT;
    static constexpr GameMode MODE = Mode;
    static constexpr int DEFAULT_FREE_EXTRA_ENERGY = DefaultFreeExtraEnergy;
};

template <class Derived, class Game>
class EnergyMinigameController : public Component, public EnergyMinigame, public EventListenerOwner {
public:
    using ProfileType = typename Game::Profile;
    using DataType = typename Game::Data;
    using EnergyChangeEvent = typename Game::EnergyChangeEvent;
    using RefillEvent = typename Game::RefillEvent;

    GameController* gameController = nullptr;
    UnscaleCountDownProcess energyReplenishmentProcess;
    RefillEvent energyReplenishmentEvent;

    // The scene's controller (null without one).
    static Derived* Current() { return current_; }
    // Enters the mini-game from the normal battle when there is energy; without energy offers the extra-energy
    // pop-up. False when the mode did not start (true when it already runs).
    static bool LoadGameMode();

    // The mode contract.
    Coroutine InitBattle(int level) override;
    void GotoNormalMode() override;
    int GetKeyCount() override;
    int GetMaxKey() override;
    bool HasKey() override { return GetKeyCount() > 0; }
    void AddAdsKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;
    int GetCurrentLevel() override;

    GameMode Mode() const override { return Game::MODE; }
    bool IsPlaying() const override;
    void TryStartLevel() override;
    void ConsumeEnergyUnit() override;
    void AdvanceLevel() override;
    // Lays out and starts the saved level.
    virtual void StartBattle() = 0;

    // The energy refill. The countdown's whole seconds left (0 without a countdown; the full count when it is
    // launched but has not begun yet, so that a save at that moment keeps it).
    double CurrentReplenishmentTimeInSecond() const;
    void StartEnergyReplenishmentProcess(int startNumber, int endNumber);
    // Tells the screens whether energy is refilling, without changing the seconds they show.
    void UpdateUI();

    ProfileType* Profile() const;
    const DataType* Data() const;

protected:
    void Start() override;
    void OnDestroy() override;

    GameController* Battle() const;
    // After the energy set-up, with the profile found.
    virtual void OnModeStart(ProfileType&) {}
    // The mode's map is in place (camera, train and screens are set): build the board and start the level.
    virtual void OnMapLoaded() = 0;
    // Leaving: the board's objects go and nothing of the level runs on.
    virtual void ClearBoard() = 0;
    // The main screen as the normal run has it, before the normal level restarts.
    virtual void OnBackToNormal() {}

private:
    void ShowHideNecessaryUI(bool inMode);
    void OnEnergyChanged(EnergyChangeEvent& e);
    void OnEnergyReplenishmentUpdated(int current);
    void OnEnergyReplenishmentTerminated();
    void OnNextDay(TodayMidnightEvent& e);
    static double LiveCountdown();

    static inline Derived* current_ = nullptr;
    ProfileType* profile_ = nullptr;
    const DataType* data_ = nullptr;
    bool started_ = false;
};

}  // namespace rh
