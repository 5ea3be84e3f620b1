// Survival Camp in the running game: opened from the battle, a building poured full by holding on the camp's
// open area, its production over time, collected into the wallet, upgraded, paged to a locked island, the
// bonus-zombie advertisement, the offline catch-up after a restart, and back to the normal run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/CameraController.h"
#include "battle/FlyTextVfx.h"
#include "battle/GameController.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/CameraTargetGroup.h"
#include "framework/events/EventManager.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "minigames/camp/Island.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/RagdollZombie.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "minigames/camp/SurvivalCampScreens.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

const std::string PANEL = "Canvas/SurvivalCampMainPanel";
const std::string HOLD_AREA = PANEL + "/HoldArea";
const std::string NEW_BUILDING = "Canvas/NewBuildingUnlockPanel";

class SurvivalCampFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        Boot();
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
    }
    // The "survival_camp" events' value of `param`, in order.
    std::vector<std::string> CampEvents(const std::string& param) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->EventsNamed("survival_camp"))
            for (const AnalyticsParam& p : e.params)
                if (p.name == param)
                    if (const auto* text = std::get_if<std::string>(&p.value)) out.push_back(*text);
        return out;
    }
    void TearDown() override { driver.Quit(); }

    void Boot() {
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
        battle = GameController::Instance();
        ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->state == GameState::Battle; }, 10.0));
        auto* loading = UIMainManager::ExistingInstance()->GetPanel<LoadingUI>();
        ASSERT_TRUE(driver.AdvanceUntil([&] { return !loading->IsLoading(); }, 10.0));
        camp = dynamic_cast<SurvivalCampController*>(battle->survivalCampController);
        ASSERT_NE(camp, nullptr);
        profile = GameManager::Profile<SurvivalCampProfile>();
        player = GameManager::Profile<PlayerProfile>();
        ASSERT_NE(profile, nullptr);
    }

    void OpenCamp() {
        camp->LoadGameMode();
        auto* loading = UIMainManager::ExistingInstance()->GetPanel<LoadingUI>();
        ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(PANEL) && !loading->IsLoading(); }, 10.0));
        driver.AdvanceSeconds(0.5);
    }

    // Holds a finger on the camp's open area for `seconds`, then lifts it.
    void Hold(double seconds) {
        Vector2 point;
        std::string why;
        ASSERT_TRUE(Ui::FindPressPoint(HOLD_AREA, point, why)) << why;
        driver.TouchDown(point);
        driver.AdvanceSeconds(seconds);
        driver.TouchUp(point);
    }

    ProductionBuilding* Building(int island, int id) const { return camp->GetBuildingById(island, id); }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    GameController* battle = nullptr;
    SurvivalCampController* camp = nullptr;
    SurvivalCampProfile* profile = nullptr;
    PlayerProfile* player = nullptr;
};

TEST_F(SurvivalCampFlowTest, TheChainQuestStripsIslandButtonOpensTheCampFromItsStage) {
    const std::string island = "Canvas/ChainQuestPanel/GoToIslandButton";
    const int stage = GameManager::Data<GameConfig>()->stageUnlockSurvivalCamp;
    ASSERT_GT(stage, 1);
    EXPECT_FALSE(driver.IsShown(island));
    player->currentGameStage = stage;
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    ASSERT_TRUE(driver.Press(island));
    auto* loading = UIMainManager::ExistingInstance()->GetPanel<LoadingUI>();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(PANEL) && !loading->IsLoading(); }, 10.0));
    EXPECT_EQ(battle->gameMode, GameMode::SurvivalCamp);
    // The strip is the normal run's: not over the camp, back with the normal level.
    EXPECT_FALSE(driver.IsShown("Canvas/ChainQuestPanel/Content"));
    EXPECT_FALSE(driver.IsShown(island));
    ASSERT_TRUE(driver.Press("Canvas/SurvivalCampMainPanel/BackButton"));
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return battle->gameMode == GameMode::Normal && !loading->IsLoading(); }, 15.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/ChainQuestPanel/Content"));
    EXPECT_TRUE(driver.IsShown(island));
    // Its mark shows while the camp has islands that want the player.
    for (const int kills : {1000000, 0}) {
        profile->ModifyCurrentZombieKillCount(BigInteger(kills) - profile->zombieKilled);
        camp->UpdateNotificationState();
        ASSERT_EQ(camp->CachedIslandIndexThatHaveNotify().empty(), kills == 0) << kills;
        EXPECT_EQ(driver.IsShown(island + "/Noti"), kills > 0) << kills;
    }
}

TEST_F(SurvivalCampFlowTest, HoldingBuildsTheNextBuildingWhichProducesOverTimeAndIsCollected) {
    // Kills in the normal battle are the camp's currency; one that covers the next building's cost marks its island.
    profile->ModifyCurrentZombieKillCount(BigInteger(99) - profile->zombieKilled);
    camp->UpdateNotificationState();
    EXPECT_TRUE(camp->CachedIslandIndexThatHaveNotify().empty());
    const int killsBefore = battle->killZombieCount;
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->killZombieCount > killsBefore; }, 30.0));
    EXPECT_EQ(profile->zombieKilled, BigInteger(99 + battle->killZombieCount - killsBefore));
    EXPECT_EQ(camp->CachedIslandIndexThatHaveNotify(), std::vector<int>{0});
    profile->ModifyCurrentZombieKillCount(BigInteger(150) - profile->zombieKilled);
    OpenCamp();
    EXPECT_EQ(battle->gameMode, GameMode::SurvivalCamp);
    // Nothing dies in the camp: the count stands until it is spent.
    driver.AdvanceSeconds(2.0);
    EXPECT_EQ(profile->zombieKilled, BigInteger(150));
    EXPECT_EQ(driver.ReadText(PANEL + "/ZombieInfo/ZombieCount"), "150");
    EXPECT_TRUE(driver.IsShown(PANEL + "/HoldToBuild"));
    EXPECT_FALSE(driver.IsShown(PANEL + "/UpgradePanel"));
    EXPECT_FALSE(driver.IsShown(PANEL + "/UnlockStage"));
    EXPECT_FALSE(driver.IsShown(PANEL + "/MoreZombieButton"));

    ProductionBuilding* first = Building(1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(camp->GetBeingBuiltBuilding(), first);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Building(1, 2)->gameObject()->activeInHierarchy());

    // A short hold pours a part of the cost after the warm-up; lifting the finger keeps it.
    Hold(1.5);
    // 20 % of the cost a second after half a second's warm-up: about 20 zombies.
    const int poured = first->GetFilledZombieAmount();
    EXPECT_NEAR(poured, 20, 2);
    EXPECT_EQ(profile->zombieKilled, BigInteger(150 - poured));
    EXPECT_EQ(driver.ReadText(PANEL + "/ZombieInfo/ZombieCount"), std::to_string(150 - poured));
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(first->GetFilledZombieAmount(), poured);
    EXPECT_EQ(first->textBuildCost, std::to_string(100 - poured));

    // A second hold finishes it; the completion pop-up shows its production.
    Hold(6.0);
    EXPECT_TRUE(first->HasFullyBuilt());
    EXPECT_EQ(first->GetFilledZombieAmount(), 100);
    EXPECT_EQ(profile->zombieKilled, BigInteger(50));
    ASSERT_TRUE(driver.IsShown(NEW_BUILDING));
    EXPECT_EQ(CampEvents("unlock_building_id"), std::vector<std::string>{"1"});
    EXPECT_EQ(driver.ReadText(NEW_BUILDING + "/Window/Time"), "60s");
    const BigInteger output = first->ScaledOutput();
    EXPECT_EQ(driver.ReadText(NEW_BUILDING + "/Window/Amount"), "+" + output.ToString());
    ASSERT_TRUE(driver.Press(NEW_BUILDING + "/Window/CloseButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(first->IsProducing());
    EXPECT_EQ(camp->GetBeingBuiltBuilding(), Building(1, 2));

    // One cycle later the store holds one output; collecting puts it in the wallet.
    driver.AdvanceSeconds(62);
    EXPECT_EQ(first->GetSavedBuildingData().CurrentResourceAmount, output);
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(driver.Press(PANEL + "/CollectAllButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(player->currentGold, gold + output);
    EXPECT_EQ(first->GetSavedBuildingData().CurrentResourceAmount, BigInteger(0));
    EXPECT_TRUE(first->IsProducing());
    // A tap on the building itself collects it as well.
    driver.AdvanceSeconds(61);
    ASSERT_TRUE(first->buttonCollectResource);
    first->buttonCollectResource->NotifyOnObjectClickEvent();
    EXPECT_EQ(player->currentGold, gold + output * BigInteger(2));

    // Back to the normal run: the camp is hidden and the level plays again.
    ASSERT_TRUE(driver.Press(PANEL + "/BackButton"));
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return battle->gameMode == GameMode::Normal && !driver.IsShown(PANEL); }, 10));
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());
    // Production goes on outside the camp.
    EXPECT_TRUE(first->IsProducing());
}

TEST_F(SurvivalCampFlowTest, StoresCatchUpWhileTheGameIsClosedAndNotWhenTheClockGoesBack) {
    profile->ModifyCurrentZombieKillCount(BigInteger(100) - profile->zombieKilled);
    OpenCamp();
    Hold(7.0);
    ProductionBuilding* first = Building(1, 1);
    ASSERT_TRUE(first->HasFullyBuilt());
    const BigInteger output = first->ScaledOutput();
    const BigInteger capacity = first->ScaledCapacity();
    ASSERT_GT(capacity, output * BigInteger(3));

    // Closed for two and a half cycles: two outputs and the running cycle's (it had less than 30 s left).
    driver.AdvanceSeconds(35);
    driver.Quit();
    driver.MoveClock(150);
    Boot();
    ProductionBuilding* again = Building(1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSavedBuildingData().CurrentResourceAmount, output * BigInteger(3));

    // A clock set back an hour adds nothing and takes nothing.
    driver.Quit();
    driver.MoveClock(-3600);
    Boot();
    EXPECT_EQ(Building(1, 1)->GetSavedBuildingData().CurrentResourceAmount, output * BigInteger(3));

    // Closed for a day: the store stops at its capacity.
    driver.Quit();
    driver.MoveClock(86400 + 3600);
    Boot();
    EXPECT_EQ(Building(1, 1)->GetSavedBuildingData().CurrentResourceAmount, capacity);
    EXPECT_FALSE(Building(1, 1)->IsProducing());
    EXPECT_TRUE(camp->FindBuildingWithMaxCapacity());
    EXPECT_EQ(camp->CachedIslandIndexThatHaveNotify(), std::vector<int>{0});
}

TEST_F(SurvivalCampFlowTest, AFullyBuiltIslandOffersUpgradesAndTheNextIslandStaysLocked) {
    profile->ModifyCurrentZombieKillCount(BigInteger(850) - profile->zombieKilled);
    OpenCamp();
    // Pour the three buildings of the first island, one after another, as a long hold would.
    for (int id = 1; id <= 3; ++id) {
        ProductionBuilding* b = Building(1, id);
        const int cost = b->LeftoverCostRequire();
        profile->ModifyCurrentZombieKillCount(-BigInteger(cost));
        b->Build(cost);
        ASSERT_TRUE(b->HasFullyBuilt());
    }
    EXPECT_EQ(profile->zombieKilled, BigInteger(0));
    ASSERT_TRUE(driver.Press(PANEL + "/NextButton"));
    ASSERT_TRUE(driver.Press(PANEL + "/PrevButton"));
    driver.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.IsShown(PANEL + "/UpgradePanel"));
    const std::string item = PANEL + "/UpgradePanel/Item0";
    EXPECT_EQ(driver.ReadText(item + "/Level"), "Level 1");
    EXPECT_EQ(driver.ReadText(item + "/UpgradeButton/Cost"), "300");
    auto* cost = driver.FindNode(item + "/UpgradeButton/Cost")->GetComponentInChildren<Text>(true);
    EXPECT_EQ(cost->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(driver.IsShown(item + "/UpgradeButton/Noti"));

    // No zombies left: the bonus advertisement is offered and grants 350.
    ASSERT_TRUE(driver.IsShown(PANEL + "/MoreZombieButton"));
    EXPECT_EQ(driver.ReadText(PANEL + "/MoreZombieButton"), "+350\n(10/10)");
    ASSERT_TRUE(driver.Press(PANEL + "/MoreZombieButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return profile->zombieKilled == BigInteger(350); }, 10.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(profile->adsWatchedTimesBonusZombie, 1);
    EXPECT_EQ(driver.ReadText(PANEL + "/MoreZombieButton/Label"), "+350\n(9/10)");
    EXPECT_FALSE(driver.IsShown(PANEL + "/MoreZombieButton"));
    EXPECT_EQ(cost->color, Color(1, 1, 1, 1));
    EXPECT_TRUE(driver.IsShown(item + "/UpgradeButton/Noti"));

    // The upgrade spends the cost and moves the building to level 2.
    ASSERT_TRUE(driver.Press(item + "/UpgradeButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(Building(1, 1)->GetSavedBuildingData().BuildingLevel, 2);
    EXPECT_EQ(CampEvents("upgrade_building_id"), std::vector<std::string>{"1"});
    EXPECT_EQ(profile->zombieKilled, BigInteger(50));
    EXPECT_EQ(driver.ReadText(item + "/Level"), "Level 2");
    EXPECT_EQ(driver.ReadText(item + "/Time"), "55s");
    EXPECT_TRUE(driver.IsShown("Canvas/BuildingUpgradeSuccesPanel"));
    EXPECT_EQ(driver.ReadText("Canvas/BuildingUpgradeSuccesPanel/Window/Current/Time"), "60s");
    EXPECT_EQ(driver.ReadText("Canvas/BuildingUpgradeSuccesPanel/Window/Upgraded/Time"), "55s");
    ASSERT_TRUE(driver.Press("Canvas/BuildingUpgradeSuccesPanel/Window/CloseButton"));
    driver.AdvanceSeconds(0.5);

    // The second island opens at stage 3: its lock is shown and holding there pours nothing.
    ASSERT_TRUE(driver.Press(PANEL + "/NextButton"));
    driver.AdvanceSeconds(0.6);
    EXPECT_EQ(camp->CurrentIslandIndex(), 1);
    EXPECT_EQ(driver.ReadText(PANEL + "/UnlockStage"), "Unlocks at stage 3");
    EXPECT_FALSE(driver.IsShown(PANEL + "/CollectAllButton"));
    EXPECT_FALSE(driver.IsShown(PANEL + "/ZombieInfo"));
    EXPECT_FALSE(driver.IsShown(PANEL + "/HoldToBuild"));
    EXPECT_EQ(camp->CurrentIsland()->appliedMaterial, "IslandLocked");
    ProductionBuilding* locked = Building(2, 4);
    EXPECT_EQ(camp->GetBeingBuiltBuilding(), locked);
    EXPECT_FALSE(locked->gameObject()->activeInHierarchy());
    Hold(2.0);
    EXPECT_EQ(locked->GetFilledZombieAmount(), 0);
    // Paging past the last island does nothing; the building there gets no mark while its island is locked.
    ASSERT_TRUE(driver.Press(PANEL + "/NextButton"));
    EXPECT_EQ(camp->CurrentIslandIndex(), 1);
    profile->ModifyCurrentZombieKillCount(BigInteger(5000));
    camp->UpdateNotificationState();
    for (int index : camp->CachedIslandIndexThatHaveNotify())
        EXPECT_NE(index, 1);
}

TEST_F(SurvivalCampFlowTest, TheLastZombiesOfABuildTakeHalfASecondAndAShortCountPoursWhatThereIs) {
    profile->ModifyCurrentZombieKillCount(BigInteger(10) - profile->zombieKilled);
    OpenCamp();
    auto* panel = driver.FindPanel<SurvivalCampMainPanel>();
    ASSERT_NE(panel, nullptr);
    ProductionBuilding* first = Building(1, 1);
    // 10 zombies against a cost of 100: the hold pours the 10 and stops; the advertisement is offered then.
    Hold(3.0);
    EXPECT_EQ(first->GetFilledZombieAmount(), 10);
    EXPECT_EQ(profile->zombieKilled, BigInteger(0));
    EXPECT_FALSE(panel->isHolding);
    EXPECT_FALSE(driver.IsShown(NEW_BUILDING));
    EXPECT_TRUE(driver.IsShown(PANEL + "/MoreZombieButton"));
    // With no zombies a press starts no hold.
    Vector2 point;
    std::string why;
    ASSERT_TRUE(Ui::FindPressPoint(HOLD_AREA, point, why)) << why;
    driver.TouchDown(point);
    EXPECT_FALSE(panel->isHolding);
    driver.TouchUp(point);

    // 3 still needed: the pour slows to 0.5 / 3 s a zombie, so the rest lasts half a second after the warm-up.
    first->Build(87);
    profile->ModifyCurrentZombieKillCount(BigInteger(50));
    driver.TouchDown(point);
    ASSERT_TRUE(panel->isHolding);
    EXPECT_NEAR(panel->zombieAddInterval, 0.5 / 3, 1e-9);
    EXPECT_NEAR(panel->zombieSpawnInterval, 0.5 / 3, 1e-9);
    driver.AdvanceSeconds(0.85);
    EXPECT_FALSE(first->HasFullyBuilt());
    driver.AdvanceSeconds(0.3);
    EXPECT_TRUE(first->HasFullyBuilt());
    // The completion pop-up waits for the next pour step.
    driver.AdvanceSeconds(0.3);
    driver.TouchUp(point);
    EXPECT_TRUE(driver.IsShown(NEW_BUILDING));
    EXPECT_EQ(profile->zombieKilled, BigInteger(47));
    EXPECT_GT(camp->spawnedZombieFigures, 0);
}

// The camp in the world: the island on screen under the camp's camera target, its buildings standing up to the
// camera, each building's parts shown by its state, the figures flying into a building and the offer bot
// hovering beside the island.
TEST_F(SurvivalCampFlowTest, TheCampIsDrawnInTheWorldAroundTheIslandOnScreen) {
    profile->ModifyCurrentZombieKillCount(BigInteger(150) - profile->zombieKilled);
    OpenCamp();
    ASSERT_TRUE(camp->sea && camp->sea->activeInHierarchy());
    // The camera frames the camp, not the hidden train.
    CameraController* cameras = CameraController::Instance();
    ASSERT_EQ(cameras->cameraTargetGroup->members().size(), 1u);
    EXPECT_EQ(cameras->cameraTargetGroup->members().front().target, &camp->transform());
    Island* island = camp->CurrentIsland();
    EXPECT_NEAR(Vector3::Distance(island->transform().position(), camp->transform().position()), 0.0f, 1e-4f);

    // A building stands up to the camera, 5 units towards it from its place on the island.
    ProductionBuilding* first = Building(1, 1);
    Vector3 forward;
    ASSERT_TRUE(CameraController::GetMainCameraForward(forward));
    forward = forward.Normalized();
    const Vector3 place = island->transform().TransformPoint(first->OriginalPosition());
    EXPECT_NEAR(Vector3::Distance(first->transform().position(), place - forward * 5.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(first->transform().forward(), forward), 1.0f, 1e-4f);

    // Not built: the filling silhouette and the build view; built: the house and the production view.
    auto shown = [](const Ref<GameObject>& go) { return go && go->activeInHierarchy(); };
    ASSERT_EQ(first->progressRenderers.size(), 1u);
    EXPECT_TRUE(shown(first->progressRenderers.front()));
    EXPECT_TRUE(shown(first->containerBuildingProgress));
    EXPECT_FALSE(shown(first->modelObject));
    EXPECT_FALSE(shown(first->containerProductionInfo));

    // Holding: figures fly from the spawn point on the screen into the building and go back to their pool.
    Vector2 point;
    std::string why;
    ASSERT_TRUE(Ui::FindPressPoint(HOLD_AREA, point, why)) << why;
    driver.TouchDown(point);
    ASSERT_TRUE(camp->hasZombiePaths);
    const std::array<Vector3, 3> path = camp->zombiePaths[0];
    WorldProjection view;
    ASSERT_TRUE(WorldView::MainProjection({CANVAS_WIDTH, CANVAS_HEIGHT}, view));
    const Vector2 start = view.ToCanvas(path[0]);
    // The spawn point sits 600 units below the panel's centre.
    EXPECT_NEAR(start.x, CANVAS_WIDTH * 0.5f, 0.5f);
    EXPECT_NEAR(start.y, CANVAS_HEIGHT * 0.5f + 600.0f, 0.5f);
    EXPECT_NEAR(Vector3::Distance(path[2], first->transform().position() + Vector3{0, 2, 0}), 0.0f, 1e-3f);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return camp->spawnedZombieFigures > 0; }, 2.0));
    driver.TouchUp(point);
    std::vector<RagdollZombie*> flying;
    for (RagdollZombie* z : SceneManager::FindObjectsOfType<RagdollZombie>())
        if (z->IsFlying()) flying.push_back(z);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_LT(flying.front()->transform().localScale().x, 1.0f);
    driver.AdvanceSeconds(0.35);
    EXPECT_FALSE(flying.front()->gameObject()->activeInHierarchy());

    first->Build(first->LeftoverCostRequire());
    EXPECT_FALSE(shown(first->progressRenderers.front()));
    EXPECT_FALSE(shown(first->containerBuildingProgress));
    EXPECT_TRUE(shown(first->modelObject));
    EXPECT_TRUE(shown(first->containerProductionInfo));
    EXPECT_TRUE(shown(first->spriteProductionProgress));
    EXPECT_FALSE(shown(first->spriteFullCapacity));
    EXPECT_FALSE(shown(first->notiFullCapacity));

    // A cycle ending on screen raises a green "+amount" over the collect target and makes the icon hop.
    ASSERT_EQ(first->spriteProductionIcons.size(), 1u);
    Transform& icon = first->spriteProductionIcons.front()->transform();
    const float rest = icon.position().y;
    first->EarnProduction();
    FlyTextVfx* earned = nullptr;
    for (FlyTextVfx* text : SceneManager::FindObjectsOfType<FlyTextVfx>())
        if (text->text.text == first->lastEarnText) earned = text;
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->text.text, "+" + first->ScaledOutput().ToString());
    EXPECT_EQ(earned->text.color, Color(0, 1, 0, 1));
    EXPECT_NEAR(earned->transform().position().y, first->buttonCollectResource->transform().position().y + 2.5f, 1e-3f);
    driver.AdvanceSeconds(0.15);
    EXPECT_NEAR(icon.position().y, rest + 0.15f, 0.01f);
    driver.AdvanceSeconds(0.2);
    EXPECT_NEAR(icon.position().y, rest, 1e-4f);

    // A full store: the timer gives way to the full marks.
    while (!first->IsCapacityFull())
        first->EarnProduction();
    first->PopulateProductionProgressInfo();
    EXPECT_FALSE(shown(first->spriteProductionProgress));
    EXPECT_TRUE(shown(first->spriteFullCapacity));
    EXPECT_TRUE(shown(first->notiFullCapacity));

    // The offer bot hovers beside the island on screen, on every page.
    InBattleBoosterOfferBot* bot = battle->inBattleBoosterOfferBot;
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(driver.Press(PANEL + "/NextButton"));
    driver.AdvanceSeconds(0.6);
    island = camp->CurrentIsland();
    EXPECT_NEAR(Vector3::Distance(island->transform().position(), camp->transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(bot->GetPositionInMap(), island->transform().position() + bot->survivalCampOffset),
                0.0f, 1e-4f);

    // Leaving hides the camp's world.
    ASSERT_TRUE(driver.Press(PANEL + "/BackButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->gameMode == GameMode::Normal; }, 10));
    EXPECT_FALSE(camp->sea->activeInHierarchy());
    EXPECT_FALSE(island->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace rh
