#pragma once
// Builds the Christmas event's hub with its lucky-roll and shop tabs on the gameplay scene's canvas, and
// makes the right column's event button open it.

namespace rh {

class Scene;

void BuildChristmasEventScreens(Scene& scene);

}  // namespace rh
