/*
 * Registers the splash and gameplay scenes as builder callbacks, after the singleton templates.
 * The splash builder makes the tick manager, which outlives its scene, and the bootstrap object;
 * the gameplay builder makes the service host and a canvas, then lets the battle and the screens
 * add their own objects. FirstSceneName tells the program which of the two to start with.
 */
#include "shell/GameScenes.h"

#include "battle/BattleScene.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "liveops/leaderboard/LeaderboardScreens.h"
#include "framework/tick/TickManager.h"
#include "progression/EquipmentScreens.h"
#include "modes/common/ExtraModeScreens.h"
#include "liveops/IdleAndLoginScreens.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/SummonScreens.h"
#include "progression/UpgradeTrainPanel.h"
#include "shell/BoostAndPowerScreens.h"
#include "liveops/quests/QuestScreens.h"
#include "minigames/capture/ZombieCaptureScreens.h"
#include "minigames/traffic/TrafficEscapeScreens.h"
#include "liveops/shop/ShopScreens.h"
#include "shell/GameBootstrap.h"
#include "shell/GameContent.h"
#include "shell/MainScreen.h"
#include "shell/ServiceManager.h"
#include "shell/SettingsScreens.h"
#include "shell/SplashScene.h"
#include "shell/tutorial/TutorialScreen.h"
#include "station/hub/TrainStation.h"
#include "station/cores/TrainCoreInStationPanel.h"
#include "station/lab/ZombieLabScreens.h"
#include "minigames/camp/SurvivalCampScreens.h"
#include "modes/raid/RaidModePanel.h"
#include "modes/expedition/screens/ExpeditionScreens.h"
#include "modes/expedition/ExpeditionModeController.h"
#include "modes/raid/RaidScreens.h"
#include "liveops/events/ChristmasEventScreens.h"

namespace rh {

namespace {
// Kept at namespace scope because FirstSceneName returns a reference to it, which has to stay
// valid after the call.
const std::string SPLASH_SCENE = "Splash";
}

void RegisterGameScenes() {
    // Comes first so that the singleton templates are in place before any scene registered here
    // can be built.
    RegisterGameTemplates();
    SceneManager::RegisterScene(SPLASH_SCENE, [](Scene& scene) {
        // The tick manager comes first so that it is awake before anything that ticks.
        GameObject* tick = scene.CreateGameObject("TickManager");
        tick->AddComponent<TickManager>();
        // Keeps the tick manager alive when the gameplay scene replaces this one; that scene's
        // builder adds no TickManager of its own here.
        SceneManager::DontDestroyOnLoad(tick);
        scene.CreateGameObject("GameBootstrap")->AddComponent<GameBootstrap>();
        scene.CreateGameObject("SplashScene")->AddComponent<SplashScene>()->drawOrder = 1000;
        Canvas::CreateRoot("Canvas", &scene);
    });
    // The name is the constant from SplashScene, so registration and the splash code share one
    // spelling.
    SceneManager::RegisterScene(SplashScene::GAMEPLAY_SCENE, [](Scene& scene) {
        scene.CreateGameObject("ServiceManager")->AddComponent<ServiceManager>();
        // The level-up choice; the pop-up that shows it attaches to it.
        scene.CreateGameObject("LevelUpBonusPanel")->AddComponent<LevelUpBonusChoice>();
        // The splash canvas isn't marked to survive a scene change, so this scene creates its own
        // root, and does so before the builders below run.
        Canvas::CreateRoot("Canvas", &scene);
        // The builders run one after another on the same scene. One that looks up an object made
        // by another has to stay below it, so check for such lookups before reordering.
        BuildBattleScene(scene);
        BuildMainScreen(scene);
        UpgradeTrainPanel::Build(scene);
        BuildBoostAndPowerScreens(scene);
        BuildSummonScreens(scene);
        BuildEquipmentScreens(scene);
        TutorialScreen::Build(scene);
        BuildZombieLabScreens(scene);
        BuildTrainStation(scene);
        BuildTrainCoreScreens(scene);
        BuildQuestScreens(scene);
        BuildShopScreens(scene);
        BuildExtraModeScreens(scene);
        RaidModePanel::Build(scene);
        BuildExpeditionMode(scene);
        BuildRaidScreens(scene);
        BuildInBattleBoosterOfferBot(scene);
        BuildSettingsScreens(scene);
        BuildIdleAndLoginScreens(scene);
        BuildLeaderboardAndSocialScreens(scene);
        BuildZombieCaptureScreens(scene);
        BuildTrafficEscapeScreens(scene);
        BuildSurvivalCamp(scene);
        BuildExpeditionScreens(scene);
        BuildChristmasEventScreens(scene);
    });
}

const std::string& FirstSceneName() { return SPLASH_SCENE; }

}  // namespace rh
