#pragma once
// A scripted player for long headless runs: at a person's pace it looks at the screen and presses what a
// person would press there, through the same touches a finger makes. It claims results and retries, takes
// the first choice of a pop-up that asks for one, and spends its gold on the train: a merge when two equal
// wagons stand side by side, else a new wagon, else the cheaper of the attack and gold upgrades it can pay.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class ScriptedPlayer {
public:
    // Seconds of game time between two looks at the screen.
    static constexpr float LOOK_INTERVAL = 0.5f;

    // After each frame of `unscaledDelta` seconds.
    void AfterFrame(float unscaledDelta);
    int presses() const { return presses_; }

    // Paths of what it presses, in the order it tries them: pop-ups first, then the train's upgrades.
    static const std::vector<std::string>& PopUpButtons();
    static const std::vector<std::string>& UpgradeButtons();

private:
    // Presses the first of `paths` that is shown, uncovered and interactable.
    bool PressFirst(const std::vector<std::string>& paths);

    float sinceLook_ = 0.0f;
    bool fingerDown_ = false;
    Vector2 fingerAt_{};
    int presses_ = 0;
};

}  // namespace rh
