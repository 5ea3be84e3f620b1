#pragma once
// The gameplay scene's booster, double-speed, level-up bonus and total-power screens: the booster pop-up
// with its rows, the double-speed pop-up, the booster and double-speed buttons (a small group meant for the
// main screen's right column), the level-up bonus pop-up over the scene's LevelUpBonusChoice, and the
// power change pop-up.
namespace rh {

class Scene;

// Builds them on the scene's root canvas "Canvas" (made when the scene has none).
void BuildBoostAndPowerScreens(Scene& scene);

}  // namespace rh
