#pragma once
// The headless run's account of the play: one line per finished level, with its stage-level, win or lose,
// the game seconds it took, the kills, the wallet and the train's wagon levels.
#include <cstdio>

namespace rh {

class PostBattleEvent;

class LevelReport {
public:
    explicit LevelReport(std::FILE* out);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    int levelsFinished() const { return levelsFinished_; }

private:
    void OnPostBattle(PostBattleEvent& e);

    std::FILE* out_;
    int levelsFinished_ = 0;
};

}  // namespace rh
