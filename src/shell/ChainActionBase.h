#pragma once
// The steps that follow a won battle, one after the other: the leaderboard pop-up, the rating prompt, then
// the next level. Each step starts the next one once its own pop-up has closed (or at once when it shows
// none).
#include <functional>
#include <memory>

namespace rh {

class ChainActionBase {
public:
    virtual ~ChainActionBase() = default;
    std::shared_ptr<ChainActionBase> nextAction;
    // Runs the next link, if any.
    virtual void Execute();
    // Builds leaderboard -> rating -> next level (running `next`), ready to execute.
    static std::shared_ptr<ChainActionBase> BuildPostWinChain(std::function<void()> next);
};

// In the Normal mode the player moves up the generated ranking; with the leaderboard switched on the ranking
// pop-up shows, and the next link runs when it closes.
class ShowLeaderboardAction : public ChainActionBase {
public:
    void Execute() override;
};

// In the Normal mode the rating prompt may show; the next link runs when it closes or when it does not show.
class ShowRateGameAction : public ChainActionBase {
public:
    void Execute() override;
};

// The last link: runs its action and nothing after it.
class NextLevelAction : public ChainActionBase {
public:
    explicit NextLevelAction(std::function<void()> action = {}) : nextLevelAction(std::move(action)) {}
    std::function<void()> nextLevelAction;
    void Execute() override;
};

}  // namespace rh
