/*
 * Runs the post-win steps as a linked chain in which each link owns the one after it. A link
 * either hands its successor to a pop-up as a callback or, when it has nothing to show, runs it at
 * once through the base Execute. The last link calls the function given to BuildPostWinChain.
 */
#include "shell/ChainActionBase.h"

#include "battle/BattleContext.h"
#include "engine/core/Scene.h"
#include "liveops/LeaderboardPanel.h"
#include "liveops/RateGamePanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

// Runs the next link of `self` (kept alive while a pop-up waits to close).
std::function<void()> RunNext(std::shared_ptr<ChainActionBase> next) {
    // The callback owns the next link, so the rest of the chain lives on after the caller lets go
    // of its head.
    return [next = std::move(next)] {
        if (next) next->Execute();
    };
}

}  // namespace

void ChainActionBase::Execute() {
    if (nextAction) nextAction->Execute();
}

std::shared_ptr<ChainActionBase> ChainActionBase::BuildPostWinChain(std::function<void()> next) {
    auto leaderboard = std::make_shared<ShowLeaderboardAction>();
    auto rate = std::make_shared<ShowRateGameAction>();
    leaderboard->nextAction = rate;
    rate->nextAction = std::make_shared<NextLevelAction>(std::move(next));
    return leaderboard;
}

void ShowLeaderboardAction::Execute() {
    const bool normal = BattleContext::Mode() == GameMode::Normal;
    if (normal) {
        // The ranking is updated before the pop-up is considered, so a Normal win counts even with
        // the leaderboard switched off.
        if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->LeaderboardManager)
            services->LeaderboardManager->UpdateDataAfterOurPlayerClearLevel();
    }
    const GameConfig* config = GameManager::Data<GameConfig>();
    LeaderboardPanel* panel = SceneManager::FindObjectOfType<LeaderboardPanel>(true);
    if (normal && config && config->enableLeaderboardFunction && panel) {
        panel->ShowLeaderboardRankingOnly(RunNext(nextAction));
        return;
    }
    ChainActionBase::Execute();
}

void ShowRateGameAction::Execute() {
    RateGamePanel* panel = SceneManager::FindObjectOfType<RateGamePanel>(true);
    if (BattleContext::Mode() == GameMode::Normal && panel) {
        // From here TryShow is in charge of continuing the chain; calling the base Execute as well
        // would start the next level twice.
        panel->TryShow(RunNext(nextAction));
        return;
    }
    ChainActionBase::Execute();
}

void NextLevelAction::Execute() {
    if (nextLevelAction) nextLevelAction();
}

}  // namespace rh
