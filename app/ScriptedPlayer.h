#pragma once
// A scripted player for headless runs: at a person's pace it looks at the screen and presses what a person
// would press there, through the same touches a finger makes. It does what a tutorial step that shows asks,
// claims results and retries, starts the boss fight of a replayed last level, takes the first choice of a
// pop-up that asks for one, and (when it spends) puts its gold into the train: a merge when two equal wagons
// stand side by side, else a new wagon while there is room, else the attack and gold upgrades whose price is
// not shown in red. A full train with no merge left gets a higher wagon limit first, from the wagon button's
// pop-up, for the advertisement it asks. It does not play the mini-games: when a tutorial (or anything else)
// brings it into one, it presses the mini-game's Back button and the normal run goes on. A tutorial that ends
// in a station screen or on another page leaves it there: once no tutorial runs, it closes the screen and goes
// back to the battle tab. An Expedition run it plays through, taking the first option card of each pick and
// declining the advertisement offers. When the game stands still or stays in a side mode too long, it logs
// what it sees.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class ScriptedPlayer {
public:
    // `spendsGold`: also buys and merges (the --autoplay player); without it, it only moves the play on.
    explicit ScriptedPlayer(bool spendsGold) : spendsGold_(spendsGold) {}

    // Seconds of game time between two looks at the screen.
    static constexpr float LOOK_INTERVAL = 0.5f;
    // Seconds the game may stand still (time scale 0) before the player reports what it sees.
    static constexpr float STALL_REPORT_SECONDS = 30.0f;
    // Seconds of game time in a side mode (which it does not play) before it reports what it sees.
    static constexpr float AWAY_REPORT_SECONDS = 300.0f;

    // After each frame of `unscaledDelta` seconds.
    void AfterFrame(float unscaledDelta);
    int presses() const { return presses_; }

    // Paths of what it presses, in the order it tries them: pop-ups first, then the train's upgrades.
    static const std::vector<std::string>& PopUpButtons();
    static const std::vector<std::string>& UpgradeButtons();
    // The Back buttons of the mini-games' screens.
    static const std::vector<std::string>& MinigameBackButtons();
    // The close and Back buttons of the station screens, pressed once no tutorial runs (the tutorials that
    // lead into them end there).
    static const std::vector<std::string>& LeftOpenButtons();

private:
    // Presses the first of `paths` that is shown, uncovered and interactable.
    bool PressFirst(const std::vector<std::string>& paths);
    // Logs, once per stall, the screens shown and the tutorial step while the game stands still or stays in a
    // side mode too long.
    void WatchForStall(float unscaledDelta);

    bool spendsGold_ = false;
    float sinceLook_ = 0.0f;
    bool fingerDown_ = false;
    Vector2 fingerAt_{};
    int presses_ = 0;
    float stillFor_ = 0.0f;
    float awayFor_ = 0.0f;
    bool stallReported_ = false;
};

}  // namespace rh
