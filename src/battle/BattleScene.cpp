/*
 * Assembles the battle in a scene and returns its controller. The pool manager and the templates
 * come first, because the train is instantiated from a template; the train, the panels and the
 * controller object follow. The last step links train, bots and controller through plain pointers.
 */
#include "battle/BattleScene.h"

#include "battle/BattlePanels.h"
#include "battle/BattleTemplates.h"
#include "battle/CameraRig.h"
#include "battle/GameController.h"
#include "battle/train/BotBattleController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "framework/pool/FastPoolManager.h"

namespace rh {

GameController* BuildBattleScene(Scene& scene) {
    scene.CreateGameObject("FastPoolManager")->AddComponent<FastPoolManager>();
    ApplyBattlePhysicsSettings();
    RegisterBattleTemplates();
    BuildCameraRig();

    Train* train = nullptr;
    if (const Prefab* trainTemplate = Resources::Load(battle_templates::TRAIN)) {
        if (GameObject* go = trainTemplate->Instantiate()) train = go->GetComponent<Train>();
    }
    // A missing template, a failed instantiation and an object without a Train component all end
    // here; the controller is then given a null train.
    if (!train) Log::Error("Battle scene: the train template is missing; the battle runs without a train");

    // The panels start before the controller, which fills them as its first level starts.
    BattlePanels::Build(scene);

    GameObject* controllerObject = scene.CreateGameObject("GameController");
    auto* bots = controllerObject->AddComponent<BotBattleController>();
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->train = train;
    controller->botController = bots;
    if (train) train->botBattleController = bots;

    return controller;
}

}  // namespace rh
