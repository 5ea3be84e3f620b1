#pragma once
// The headless run's account of the play: one line per finished level (its stage-level, win or lose, the
// game seconds it took and the wallet), and the presses a player makes to go on from a result pop-up.
#include <cstdio>

#include "engine/core/Object.h"

namespace rh {

class PostBattleEvent;
class WinPanel;

class LevelReport {
public:
    explicit LevelReport(std::FILE* out);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    // After each frame: claims a win pop-up that is up, as a player would, so the run goes on.
    void AfterFrame();
    int levelsFinished() const { return levelsFinished_; }

private:
    void OnPostBattle(PostBattleEvent& e);

    std::FILE* out_;
    int levelsFinished_ = 0;
    Ref<WinPanel> winPanel_;
};

}  // namespace rh
