#pragma once
// The headless run's account of the play: one line per finished level (its stage-level, win or lose, the
// game seconds it took and the wallet), and the presses a player makes to go on from a result pop-up.
#include <cstdio>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

class PostBattleEvent;
class WinPanel;

class LevelReport {
public:
    // The win pop-up's claim button, pressed the way a person presses it.
    static constexpr const char* CLAIM_BUTTON = "Canvas/WinPanel/Frame/ClaimButton";

    explicit LevelReport(std::FILE* out);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    // After each frame: taps the claim button of a win pop-up that is up, as a player would, so the run goes
    // on (the finger goes down on one frame and up on the next).
    void AfterFrame();
    int levelsFinished() const { return levelsFinished_; }

private:
    void OnPostBattle(PostBattleEvent& e);

    std::FILE* out_;
    int levelsFinished_ = 0;
    Ref<WinPanel> winPanel_;
    bool fingerDown_ = false;
    Vector2 fingerAt_;
};

}  // namespace rh
