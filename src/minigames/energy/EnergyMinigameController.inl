#pragma once
// The definitions of EnergyMinigameController; included by the sources of the two energy mini-games'
// controllers, after the headers of their profile, table and screens.
#include <cmath>
#include <utility>

#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "framework/ui/LoadingUI.h"
#include "minigames/energy/EnergyMinigameController.h"
#include "minigames/energy/EnergyModeSteps.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "modes/common/ModePanels.h"
#include "shell/CurencyPanel.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

// ---- life cycle ----

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::Start() {
    if (started_) return;
    started_ = true;
    current_ = static_cast<Derived*>(this);
    ProfileType::liveReplenishmentSeconds = &LiveCountdown;
    profile_ = GameManager::Profile<ProfileType>();
    data_ = GameManager::Data<DataType>();
    if (!profile_) {
        Log::Errorf("{}: no saved profile; the energy does not refill", Game::NAME);
        return;
    }
    OnModeStart(*profile_);
    energyReplenishmentProcess.TimeUpdateCallback.Add(this,
                                                      [this](int current) { OnEnergyReplenishmentUpdated(current); });
    energyReplenishmentProcess.TerminateCallback.Add(this, [this] { OnEnergyReplenishmentTerminated(); });
    profile_->UpdateDataBasedOnOfflineTime();
    EventManager::Instance().AddListener(this, &EnergyMinigameController::OnEnergyChanged);
    EventManager::Instance().AddListener(this, &EnergyMinigameController::OnNextDay);
    StartEnergyReplenishmentProcess(static_cast<int>(std::trunc(profile_->lastReplenishmentTime)), 0);
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::OnDestroy() {
    energyReplenishmentProcess.TimeUpdateCallback.RemoveAll(this);
    energyReplenishmentProcess.TerminateCallback.RemoveAll(this);
    energyReplenishmentProcess.Cancel();
    EventManager::Instance().RemoveAllListeners(this);
    if (current_ == this) {
        current_ = nullptr;
        ProfileType::liveReplenishmentSeconds = nullptr;
    }
}

template <class Derived, class Game>
double EnergyMinigameController<Derived, Game>::LiveCountdown() {
    return current_ ? current_->CurrentReplenishmentTimeInSecond() : 0.0;
}

template <class Derived, class Game>
typename EnergyMinigameController<Derived, Game>::ProfileType* EnergyMinigameController<Derived, Game>::Profile()
    const {
    return profile_ ? profile_ : GameManager::Profile<ProfileType>();
}

template <class Derived, class Game>
const typename EnergyMinigameController<Derived, Game>::DataType* EnergyMinigameController<Derived, Game>::Data()
    const {
    return data_ ? data_ : GameManager::Data<DataType>();
}

template <class Derived, class Game>
GameController* EnergyMinigameController<Derived, Game>::Battle() const {
    return gameController ? gameController : GameController::ExistingInstance();
}

// ---- energy ----

template <class Derived, class Game>
double EnergyMinigameController<Derived, Game>::CurrentReplenishmentTimeInSecond() const {
    if (energyReplenishmentProcess.State() == ProcessState::STARTED) return energyReplenishmentProcess.Current();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->processManager.IsWaiting(&energyReplenishmentProcess))
        return energyReplenishmentProcess.StartNumber();
    return 0.0;
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::StartEnergyReplenishmentProcess(int startNumber, int endNumber) {
    const ProfileType* profile = Profile();
    if (!profile || profile->currentEnergy >= profile->MaxEnergy()) return;
    if (energyReplenishmentProcess.State() == ProcessState::STARTED) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    energyReplenishmentProcess.SetInfo(startNumber, endNumber);
    gm->processManager.LaunchProcess(&energyReplenishmentProcess);
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::OnEnergyChanged(EnergyChangeEvent& e) {
    if (e.currentEnergy < e.maxEnergy) {
        const ProfileType* profile = Profile();
        const int interval = profile ? static_cast<int>(profile->CalculateReplenishmentTimeInSecond())
                                     : ProfileType::REPLENISHMENT_TIME_IN_SECOND;
        StartEnergyReplenishmentProcess(interval, 0);
    } else if (energyReplenishmentProcess.State() == ProcessState::STARTED ||
               energyReplenishmentProcess.State() == ProcessState::CREATED) {
        energyReplenishmentProcess.Cancel();
    }
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::OnEnergyReplenishmentUpdated(int current) {
    if (current < energyReplenishmentProcess.EndNumber()) return;  // the extra tick after the end
    energy_mode::AnnounceRefill(energyReplenishmentEvent, Profile(), &current);
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::OnEnergyReplenishmentTerminated() {
    if (ProfileType* profile = Profile()) profile->ModifyCurrentEnergy(1, false);
    UpdateUI();
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::UpdateUI() {
    energy_mode::AnnounceRefill(energyReplenishmentEvent, Profile());
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::OnNextDay(TodayMidnightEvent&) {
    if (ProfileType* profile = Profile()) profile->ResetNewDayAdsKey();
}

// ---- the contract ----

template <class Derived, class Game>
int EnergyMinigameController<Derived, Game>::GetKeyCount() {
    return energy_mode::KeyCount(Profile());
}

template <class Derived, class Game>
int EnergyMinigameController<Derived, Game>::GetMaxKey() {
    return energy_mode::MaxKey(Profile());
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::AddAdsKey() {
    ProfileType* profile = Profile();
    if (!profile) return;
    const DataType* data = Data();
    profile->ModifyCurrentEnergy(data ? data->freeExtraEnergyEachTime : Game::DEFAULT_FREE_EXTRA_ENERGY, true);
    ++Game::AdsWatched(*profile);
}

template <class Derived, class Game>
int EnergyMinigameController<Derived, Game>::GetAdsMax() {
    const DataType* data = Data();
    return data ? data->maxAdsPerDay : 0;
}

template <class Derived, class Game>
int EnergyMinigameController<Derived, Game>::GetAdsWatchedCount() {
    ProfileType* profile = Profile();
    return profile ? Game::AdsWatched(*profile) : 0;
}

template <class Derived, class Game>
int EnergyMinigameController<Derived, Game>::GetCurrentLevel() {
    const ProfileType* profile = Profile();
    return profile ? profile->currentLevel : 1;
}

// ---- entering and leaving ----

template <class Derived, class Game>
bool EnergyMinigameController<Derived, Game>::LoadGameMode() {
    Derived* self = Current();
    GameController* battle = GameController::ExistingInstance();
    if (!self || !battle) {
        Log::Errorf("{}: no controller in this scene", Game::NAME);
        return false;
    }
    if (battle->gameMode == Game::MODE) return true;
    if (!self->HasKey()) {
        if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(Game::MODE);
        return false;
    }
    // While a map loads (also the normal run's, right after leaving a mode) the battle is not running yet.
    const LoadingUI* loading = FindModePanel<LoadingUI>();
    if (battle->state != GameState::Battle || battle->gameMode != GameMode::Normal ||
        (loading && loading->IsLoading())) {
        Log::Warningf("{}: the normal battle is not running; the mode does not start", Game::NAME);
        return false;
    }
    battle->StartExtraMode(Game::MODE, -1);
    return battle->gameMode == Game::MODE;
}

template <class Derived, class Game>
bool EnergyMinigameController<Derived, Game>::IsPlaying() const {
    const GameController* battle = Battle();
    return battle && battle->gameMode == Game::MODE;
}

template <class Derived, class Game>
Coroutine EnergyMinigameController<Derived, Game>::InitBattle(int) {
    GameController* battle = Battle();
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? Game::Map(*maps) : nullptr;
    if (!battle || !map) {
        Log::Errorf("{}: no map to load; back to the normal level", Game::NAME);
        GotoNormalMode();
        co_return;
    }
    Coroutine load = battle->CoLoadMap(map, [this, battle] {
        ShowHideNecessaryUI(true);
        battle->SetTrainVisibility(false);
        if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(Game::MODE);
        OnMapLoaded();
    });
    if (LoadingUI* loading = FindModePanel<LoadingUI>()) {
        co_await loading->CoLoading(std::move(load));
    } else {
        co_await std::move(load);
    }
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::ShowHideNecessaryUI(bool inMode) {
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        if (auto* currency = ui->GetPanel<CurencyPanel>()) inMode ? currency->Hide() : currency->Show();
    }
    if (!inMode) return;
    SetLeftAndRightPanels(false);
    if (auto* panel = FindModePanel<typename Game::InGamePanel>()) {
        panel->Show();
        panel->SetInfo();
    }
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::GotoNormalMode() {
    ClearBoard();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Normal);
    if (auto* panel = FindModePanel<typename Game::InGamePanel>()) panel->Hide();
    if (auto* end = FindModePanel<typename Game::EndGamePanel>()) {
        // A claim still waiting must not start a level once the game is back in the normal run.
        end->StopClaimSequence();
        end->Hide();
    }
    ShowHideNecessaryUI(false);
    ShowNormalModePanels();
    OnBackToNormal();
    GameController* battle = Battle();
    if (!battle) return;
    battle->SetTrainVisibility(true);
    battle->StartInitBattle();
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::ConsumeEnergyUnit() {
    if (ProfileType* profile = Profile()) profile->ModifyCurrentEnergy(-1, true);
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::AdvanceLevel() {
    if (ProfileType* profile = Profile()) ++profile->currentLevel;
}

template <class Derived, class Game>
void EnergyMinigameController<Derived, Game>::TryStartLevel() {
    ProfileType* profile = Profile();
    if (HasKey()) {
        StartBattle();
        return;
    }
    auto* popup = FindModePanel<MinigameExtraEnergyPanel>();
    if (!profile || !popup || !CanWatchAdsForKey() || !profile->ShouldShowExtraEnergyOffer()) {
        GotoNormalMode();
        return;
    }
    popup->SetOnHideAction([this] {
        if (HasKey()) {
            StartBattle();
        } else {
            GotoNormalMode();
        }
    });
    popup->SetInfoAndShow(Game::MODE);
    profile->ResetCountdownToShowOfferExtraEnergy();
}

}  // namespace rh
