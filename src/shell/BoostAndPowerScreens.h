#pragma once
// The gameplay scene's booster, double-speed, level-up bonus and total-power screens: the booster pop-up
// with its rows, the double-speed pop-up, the level-up bonus pop-up over the scene's LevelUpBonusChoice, and
// the power change pop-up. The main screen's right column (built before) gets the booster and double-speed
// pop-ups to open from its buttons, and the main manager the booster pop-up's close for its pop-up sweep.
namespace rh {

class Scene;

// Builds them on the scene's root canvas "Canvas" (made when the scene has none).
void BuildBoostAndPowerScreens(Scene& scene);

}  // namespace rh
