#include "shell/GameScenes.h"

#include "engine/core/Scene.h"

namespace rh {

namespace {
const std::string SPLASH_SCENE = "Splash";
}

void RegisterGameScenes() {
    // The splash scene; start-up fills it in.
    SceneManager::RegisterScene(SPLASH_SCENE, [](Scene& scene) { scene.CreateGameObject("SplashRoot"); });
}

const std::string& FirstSceneName() { return SPLASH_SCENE; }

}  // namespace rh
