#pragma once
// The zombie lab screen and its research-complete pop-up on the gameplay scene's root canvas: the tree of
// node widgets (positions and edges by node id; ids the layout does not know are placed in a grid after
// them, without edges), the detail area with its four state groups, and the pop-up. The lab service
// refreshes the screen and opens the pop-up through it. The station's lab room opens it with
// ZombieLabPanel::ShowLab().
namespace rh {

class Scene;

void BuildZombieLabScreens(Scene& scene);

}  // namespace rh
