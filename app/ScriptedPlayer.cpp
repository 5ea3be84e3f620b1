#include "ScriptedPlayer.h"

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/tutorial/TutorialController.h"

namespace rh {

namespace {

const std::string UPGRADES = "Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/";
const std::string HOME_TAB = "Canvas/BottomPanel/Tabs/TabHome";
const std::string WAGON_BUTTON = "Canvas/LeftPanel/WagonButton";
const std::string WAGON_LIMIT_ADS = "Canvas/WagonLimitPanel/Frame/AdsButton";

// The running train and the player's wagon limit; either may be missing.
struct TrainState {
    const Train* train = nullptr;
    const PlayerProfile* player = nullptr;

    bool Known() const { return train && player; }
    bool Full() const { return static_cast<int>(train->wagons.size()) >= player->maxWagonCount; }
};

TrainState CurrentTrain() {
    const GameController* controller = GameController::ExistingInstance();
    return {controller ? controller->train : nullptr, GameManager::Profile<PlayerProfile>()};
}

// The train has no room for another wagon and no two equal wagons side by side: it grows only with a higher
// wagon limit.
bool TrainIsStuck() {
    const TrainState s = CurrentTrain();
    return s.Known() && s.Full() && !s.train->CanMerge();
}

// What a person sees before pressing: a price in red is one they cannot pay; a merge needs two equal wagons
// side by side; a full train takes no more wagons.
bool WorthPressing(const std::string& path) {
    if (path.rfind(UPGRADES, 0) != 0) return true;
    const std::string row = path.substr(UPGRADES.size(), path.find('/', UPGRADES.size()) - UPGRADES.size());
    if (const GameObject* price = Ui::Find(UPGRADES + row + "/Button/Price")) {
        const Text* text = price->GetComponent<Text>();
        if (text && text->color == Color(1, 0, 0, 1)) return false;
    }
    const TrainState s = CurrentTrain();
    if (row == "MergeWagon") return s.train && s.train->CanMerge();
    if (row == "BuyWagon") return s.Known() && !s.Full();
    return true;
}

}  // namespace

const std::vector<std::string>& ScriptedPlayer::PopUpButtons() {
    static const std::vector<std::string> paths = {
        "Canvas/WinPanel/Frame/ClaimButton",
        "Canvas/LosePanel/Frame/RetryButton",
        "Canvas/ShowRewardedPanel/Frame/GroupMultiItem/ButtonOK",
        "Canvas/LevelUpBonusPanel/Window/Card1/ClaimButton",
        "Canvas/BoosterPanel/Window/CloseButton",
        // What opens by itself: the offline reward (claimed), the calendar, the post-win ranking, the rating
        // prompt and the offers (closed).
        "Canvas/IdleRewardPanel/Window/GroupNormal/ClaimButton",
        "Canvas/MonthlyLoginPanel/Window/CloseButton",
        "Canvas/LeaderboardPanel/Window/Pages/Strip/Ranking/ContinueButton",
        "Canvas/RateGamePanel/Window/CloseButton",
        "Canvas/OfferSantaPackPanel/Window/CloseButton",
        "Canvas/OfferNewYearPackPanel/Window/CloseButton",
        "Canvas/OfferBigBoyPackagePanel/Window/CloseButton",
        "Canvas/OfferNoADSPanel/Window/CloseButton",
        "Canvas/OfferPetPakagePanel/Window/CloseButton",
        "Canvas/OfferWeaponPackagePanel/Window/CloseButton",
        "Canvas/OfferZombieCapturePanel/Window/CloseButton",
        "Canvas/OfferMembershipSubscriptionPanel/Window/CloseButton",
        // The mini-games' energy offer: closed (the scripted player watches no advertisement for energy).
        "Canvas/MinigameExtraEnergyPanel/Window/CloseButton",
        "Canvas/InBattlePanel/BossFightButton",
        // An Expedition run a tutorial brought it into: the first option card of each pick, then the result.
        "Canvas/TrainCoreOptionPanel/Options/Option0",
        "Canvas/ExpeditionResultPanel/Result/OkButton",
        "Canvas/ExpeditionResultPanel/Warning/ContinueButton",
        "Canvas/ExpeditionExtraWaveOffer/Window/CloseButton",
        "Canvas/ExpeditionFuelOffer/Window/CloseButton",
    };
    return paths;
}

const std::vector<std::string>& ScriptedPlayer::MinigameBackButtons() {
    static const std::vector<std::string> paths = {
        "Canvas/ZombieCaptureInGamePanel/BackButton",
        "Canvas/TrafficEscapeInGamePanel/BackButton",
        "Canvas/SurvivalCampMainPanel/BackButton",
    };
    return paths;
}

const std::vector<std::string>& ScriptedPlayer::LeftOpenButtons() {
    static const std::vector<std::string> paths = {
        "Canvas/TrainCoreInStationPanel/Window/CloseButton",
        "Canvas/ZombieLabPanel/Window/CloseButton",
        "Canvas/ChipSocketPanel/BackButton",
        "Canvas/ChipSocketGeneralPanel/BackButton",
    };
    return paths;
}

const std::vector<std::string>& ScriptedPlayer::UpgradeButtons() {
    static const std::vector<std::string> paths = {
        UPGRADES + "MergeWagon/Button",
        UPGRADES + "BuyWagon/Button",
        UPGRADES + "AttackBonus/Button",
        UPGRADES + "GoldBonus/Button",
    };
    return paths;
}

bool ScriptedPlayer::PressFirst(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Vector2 centre;
        std::string why;
        if (!Ui::FindPressPoint(path, centre, why)) continue;
        const GameObject* node = Ui::Find(path);
        const Selectable* control = node ? node->GetComponent<Selectable>() : nullptr;
        if (control && !control->IsInteractable()) continue;
        if (!WorthPressing(path)) continue;
        Input::QueueDown(0, centre);
        fingerDown_ = true;
        fingerAt_ = centre;
        ++presses_;
        return true;
    }
    return false;
}

void ScriptedPlayer::WatchForStall(float unscaledDelta) {
    const GameController* battle = GameController::ExistingInstance();
    const bool held = Time::timeScale() <= 0.0f;
    const bool away = battle && battle->gameMode != GameMode::Normal;
    stillFor_ = held ? stillFor_ + unscaledDelta : 0.0f;
    awayFor_ = away ? awayFor_ + unscaledDelta * Time::timeScale() : 0.0f;
    if (!held && !away) stallReported_ = false;
    if (stallReported_) return;
    std::string what;
    if (stillFor_ >= STALL_REPORT_SECONDS) {
        what = fmt::format("the game has stood still for {:.0f} s", stillFor_);
    } else if (awayFor_ >= AWAY_REPORT_SECONDS) {
        what =
            fmt::format("the game has been in side mode {} for {:.0f} s", static_cast<int>(battle->gameMode), awayFor_);
    } else {
        return;
    }
    stallReported_ = true;
    std::string shown;
    if (const GameObject* canvas = Ui::Find("Canvas")) {
        for (const Transform* child : canvas->transform().children()) {
            if (!Ui::IsShown(child->gameObject())) continue;
            shown += (shown.empty() ? "" : ", ") + child->gameObject()->name();
        }
    }
    std::string tutorial = "none";
    if (const TutorialController* t = TutorialController::Instance(); t && t->IsRunning()) {
        const std::string path = t->PressPath();
        Vector2 at;
        std::string why;
        const bool pressable = !path.empty() && Ui::FindPressPoint(path, at, why);
        tutorial =
            fmt::format("'{}' step {}{}, press path '{}'{}", t->dataTutOndoing.name, t->stepTutorial,
                        t->IsStepReady() ? " (ready)" : "", path, pressable ? "" : " (not pressable: " + why + ")");
    }
    Log::Errorf("Scripted player: {}; shown: {}; tutorial: {}", what, shown.empty() ? std::string("nothing") : shown,
                tutorial);
}

void ScriptedPlayer::AfterFrame(float unscaledDelta) {
    WatchForStall(unscaledDelta);
    if (fingerDown_) {
        // The finger comes up on the next frame: a tap.
        Input::QueueUp(0, fingerAt_);
        fingerDown_ = false;
        return;
    }
    sinceLook_ += unscaledDelta;
    if (sinceLook_ < LOOK_INTERVAL) return;
    sinceLook_ = 0.0f;
    // A tutorial step shows: a person does what it asks.
    const TutorialController* tutorial = TutorialController::Instance();
    if (tutorial) {
        const std::string path = tutorial->PressPath();
        if (!path.empty() && PressFirst({path})) return;
    }
    if (PressFirst(PopUpButtons())) return;
    // In a mini-game it cannot play: back to the normal run.
    if (PressFirst(MinigameBackButtons())) return;
    // A tutorial that ends in a station screen leaves it open: once it is over, back to the battle.
    if (!tutorial || !tutorial->IsRunning()) {
        if (PressFirst(LeftOpenButtons())) return;
        const GameController* battle = GameController::ExistingInstance();
        const bool normalRun = battle && battle->gameMode == GameMode::Normal;
        if (normalRun && !Ui::IsShown(Ui::Find("Canvas/HomePanel")) && PressFirst({HOME_TAB})) return;
    }
    if (!spendsGold_) return;
    // A stuck train comes first: the wagon button's pop-up raises the limit for an advertisement.
    if (TrainIsStuck() && PressFirst({WAGON_LIMIT_ADS, WAGON_BUTTON})) return;
    PressFirst(UpgradeButtons());
}

}  // namespace rh
