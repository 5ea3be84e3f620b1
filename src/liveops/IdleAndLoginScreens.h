#pragma once
// The gameplay scene's idle reward pop-up and login calendar window, on the root canvas. The left column's
// calendar button opens the calendar, the main manager's pop-up sweep closes it, and the train-head screen's
// check-in heads open it on its first week.
namespace rh {

class Scene;

void BuildIdleAndLoginScreens(Scene& scene);

}  // namespace rh
