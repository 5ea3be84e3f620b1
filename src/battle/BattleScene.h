#pragma once
// The battle half of the gameplay scene, laid out as the authored scene would be: the battle templates, the
// camera rig, the player's train with its bot controller, the battle controller that drives them, and the
// battle's panels on the scene's canvas.
namespace rh {

class GameController;
class Scene;

GameController* BuildBattleScene(Scene& scene);

}  // namespace rh
