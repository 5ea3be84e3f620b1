/*
 * Finds the gameplay scene's canvas and battle controller by searching the root objects only, so
 * either one placed under a parent is not found.
 */
#include "minigames/MinigameScene.h"

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rh::minigame_ui {

RectTransform* RootCanvas(Scene& scene) {
    // The name and the component must both match; the first such object wins.
    for (GameObject* go : scene.GetRootGameObjects())
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    return nullptr;
}

GameController* FindBattle(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects())
        if (auto* battle = go->GetComponent<GameController>()) return battle;
    return nullptr;
}

}  // namespace rh::minigame_ui
