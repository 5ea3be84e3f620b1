/*
 * Listens for the event that ends a battle and writes one line about it to a stream the caller
 * owns. The listener is registered under this object's address and removed in the destructor, so
 * no event reaches a dead report.
 */
#include "LevelReport.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

LevelReport::LevelReport(std::FILE* out) : out_(out) {
    EventManager::Instance().AddListener<PostBattleEvent>(this, [this](PostBattleEvent& e) { OnPostBattle(e); });
}

LevelReport::~LevelReport() {
    EventManager::Instance().RemoveAllListeners(this);
}

// The controller and the profile may each be missing; the line is still written, with ? or 0 in
// their place.
void LevelReport::OnPostBattle(PostBattleEvent& e) {
    const GameController* controller = GameController::ExistingInstance();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ++levelsFinished_;
    std::string train;
    if (controller && controller->train) {
        for (int level : controller->train->WagonLevels())
            train += (train.empty() ? "" : ",") + std::to_string(level);
    }
    fmt::print(out_, "{} {} in {:.1f} s, kills {}, gold {}, diamonds {}, train [{}]\n",
               controller ? controller->lastFinishedLevel : std::string("?"), e.isVictory ? "Win" : "Lose",
               controller ? controller->lastLevelSeconds : 0.0f, controller ? controller->killZombieCount : 0,
               player ? player->currentGold.ToString() : "?", player ? player->currentDiamond.ToString() : "?", train);
    // Flushed per level, so a reader on a pipe sees the line at once.
    std::fflush(out_);
}

}  // namespace rh
