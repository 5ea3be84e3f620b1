#include "battle/BattleScene.h"

#include "battle/BattleTemplates.h"
#include "battle/CameraRig.h"
#include "battle/GameController.h"
#include "battle/InBattlePanel.h"
#include "battle/LevelMissionPanel.h"
#include "battle/LosePanel.h"
#include "battle/WinPanel.h"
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
    if (!train) Log::Error("Battle scene: the train template is missing; the battle runs without a train");

    GameObject* controllerObject = scene.CreateGameObject("GameController");
    auto* bots = controllerObject->AddComponent<BotBattleController>();
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->train = train;
    controller->botController = bots;
    if (train) train->botBattleController = bots;

    GameObject* panels = scene.CreateGameObject("BattlePanels");
    panels->AddComponent<InBattlePanel>();
    panels->AddComponent<LevelMissionPanel>();
    panels->AddComponent<WinPanel>();
    panels->AddComponent<LosePanel>();
    return controller;
}

}  // namespace rh
