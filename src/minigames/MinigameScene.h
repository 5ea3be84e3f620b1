#pragma once
// What the mini-games' screen builders look up in the gameplay scene: the root canvas their screens go on and
// the battle controller that hosts their mode controllers.
namespace rh {

class GameController;
class RectTransform;
class Scene;

namespace minigame_ui {

// Null when the scene has none.
RectTransform* RootCanvas(Scene& scene);
GameController* FindBattle(Scene& scene);

}  // namespace minigame_ui
}  // namespace rh
