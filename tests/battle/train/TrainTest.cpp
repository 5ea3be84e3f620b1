// The train end to end in the headless engine: the saved wagons on the track, speeding up and slowing down,
// merge runs, head swaps, guns and head skill firing at zombies, pets fighting from their seats.
#include <gtest/gtest.h>

#include "battle/AgentDamageable.h"
#include "battle/CameraController.h"
#include "battle/CameraRig.h"
#include "battle/train/TrainFatality.h"
#include "battle/train/TrainFixture.h"
#include "battle/train/WorldText.h"
#include "engine/core/Log.h"
#include "liveops/QuestManager.h"
#include "progression/UpgradeProfile.h"
#include "shell/ServiceManager.h"
#include "progression/EquipmentEvents.h"
#include "progression/UpgradeEvents.h"

namespace rh {
namespace {

using test::TrainFixture;

class TrainTest : public TrainFixture {
protected:
    void SetWagons(std::vector<int> levels) {
        world.player->wagons = std::move(levels);
        train->ClearWagons();
        train->ResetWagon();
    }
    bool FinishMerge() {
        return RunUntil([this] { return !train->isMerging; }, 5.0f);
    }
};

TEST_F(TrainTest, SavedWagonsSitInLineWithGunsOnTheAttackSide) {
    MakeTrain(true);
    ASSERT_EQ(train->WagonLevels(), world.player->wagons);
    ASSERT_EQ(train->wagons.size(), 3u);
    for (size_t i = 0; i < train->wagons.size(); ++i) {
        Wagon* w = train->wagons[i];
        EXPECT_EQ(w->index, static_cast<int>(i));
        EXPECT_FLOAT_EQ(w->GetFollowDistance(), train->headOffset + train->wagonDistance * static_cast<float>(i + 1));
        ASSERT_NE(w->gun, nullptr);
        EXPECT_EQ(w->gun->transform().localPosition(), w->leftGunPoint->localPosition());
        EXPECT_EQ(w->levelTxt->text, std::to_string(w->level));
        EXPECT_TRUE(w->levelTxt->gameObject()->activeSelf());
    }
    ASSERT_NE(train->curTrainTail, nullptr);
    EXPECT_FLOAT_EQ(train->curTrainTail->GetFollowDistance(), train->headOffset + train->wagonDistance * 4.0f);
    EXPECT_EQ(train->curTrainTail->gun, nullptr);
    EXPECT_FALSE(train->curTrainTail->levelTxt->gameObject()->activeSelf());
    // Seat 0 of each row rides one unit ahead of the head, seat 1 level with it.
    EXPECT_EQ(train->walkBotSlots[0]->splinePositioner->mode, PositionerMode::Ahead);
    EXPECT_FLOAT_EQ(train->walkBotSlots[0]->splinePositioner->distance(), 1.0f);
    EXPECT_FLOAT_EQ(train->flyBotSlots[1]->splinePositioner->distance(), 0.0f);

    // The side changes move every gun to the other gun point.
    train->SetAttackSide(false);
    EXPECT_EQ(train->wagons[1]->gun->transform().localPosition(), train->wagons[1]->rightGunPoint->localPosition());
    const int before = train->wagons[1]->level;
    train->wagons[1]->LevelUp();
    EXPECT_EQ(train->wagons[1]->gun->transform().localPosition(), train->wagons[1]->rightGunPoint->localPosition());
    EXPECT_EQ(train->wagons[1]->gun->level, before + 1);
    EXPECT_EQ(train->wagons[1]->levelTxt->text, std::to_string(before + 1));
}

TEST_F(TrainTest, RunsTheClosedTrackSpeedingUpAndCoastingToAStop) {
    MakeTrain();
    LogCapture log;
    train->Move();
    train->Move();
    EXPECT_EQ(log.Count(LogLevel::Info, "Train Move"), 1);
    const double start = train->Follower()->percent();
    Seconds(3.0f);
    EXPECT_GE(train->Speed(), world.config->trainSpeed);
    EXPECT_LT(train->Speed(), world.config->trainSpeed + train->accelerateSpeed * FRAME + 1e-4f);
    EXPECT_NE(train->Follower()->percent(), start);
    // The wagons keep their places behind the head as it goes round.
    double gap = train->wagons[0]->splinePositioner->percent() - train->wagons[1]->splinePositioner->percent();
    if (gap < 0.0) gap += 1.0;
    EXPECT_NEAR(gap * track->length(), train->wagonDistance, 0.05f);

    train->Stop();
    train->Stop();
    EXPECT_EQ(log.Count(LogLevel::Info, "Train Stop"), 1);
    Seconds(3.0f);
    EXPECT_EQ(train->Speed(), 0.0f);
}

TEST_F(TrainTest, MergeRunsMergeEqualNeighboursUpToTheBonus) {
    MakeTrain();
    const int top = wagonTable->GetMaxWagonLevel();
    struct Case {
        std::vector<int> levels;
        int bonus;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, 1, {2, 1, 1}},
        {{1, 1, 1, 1}, 3, {3}},
        {{1, 2, 2, 1}, 5, {1, 3, 1}},
        {{top, top}, 1, {top, top}},
    };
    // The merge bonus and the quest come from the game's managers.
    GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
    Frame();
    std::vector<std::string> quests;
    EventManager::Instance().AddListener<QuestProgressEvent>(this, [&quests](QuestProgressEvent& e) {
        if (e.questType == QuestType::MergeWagon) quests.push_back(e.accumulatedProgress);
    });
    for (const Case& c : cases) {
        SetWagons(c.levels);
        world.upgrade->upgradeBonuses[UpgradeType::MergeWagon] = c.bonus;
        EXPECT_EQ(train->CanMerge(), c.levels != c.expected);
        ASSERT_TRUE(train->MergeWagons());
        if (train->isMerging) EXPECT_FALSE(train->MergeWagons());  // one run at a time
        ASSERT_TRUE(FinishMerge());
        Seconds(0.5f);
        EXPECT_EQ(train->WagonLevels(), c.expected);
        EXPECT_EQ(world.player->wagons, c.expected);
        for (size_t i = 0; i < train->wagons.size(); ++i) {
            EXPECT_EQ(train->wagons[i]->index, static_cast<int>(i));
            EXPECT_FLOAT_EQ(train->wagons[i]->GetFollowDistance(),
                            train->headOffset + train->wagonDistance * static_cast<float>(i + 1));
        }
        EXPECT_FLOAT_EQ(train->curTrainTail->GetFollowDistance(), train->TailDistance());
    }
    // The quest counts the merges made (1, 3, 1 and none), not the merge bonus of each run.
    EXPECT_EQ(quests, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EventManager::Instance().RemoveAllListeners(this);
}

TEST_F(TrainTest, BuyLevelRaisesWagonsOneLevelAndStopsAtTheTablesEnd) {
    MakeTrain();
    const int top = wagonTable->GetMaxWagonLevel();
    SetWagons({1, top - 1, top});
    LogCapture log;
    OnLevelWagonBuyChange e;
    e.levelWagonBuy = top + 3;
    e.Trigger();
    EXPECT_EQ(train->WagonLevels(), (std::vector<int>{2, top, top}));
    e.Trigger();
    EXPECT_EQ(train->WagonLevels(), (std::vector<int>{3, top, top}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot go past the last wagon level"));
    for (Wagon* w : train->wagons) {
        ASSERT_NE(w->gun, nullptr);
        EXPECT_EQ(w->gun->level, w->level);
    }
    // The saved row is not written by a level-up.
    EXPECT_EQ(world.player->wagons, (std::vector<int>{1, top - 1, top}));
}

TEST_F(TrainTest, HeadSwapNeedsAnUnlockedHeadUnlessForced) {
    MakeTrain();
    TrainHead* first = train->CurTrainHead;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    LogCapture log;
    train->SetTrainHead(2, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Train head is not unlock, id = 2"));
    EXPECT_EQ(train->CurTrainHead, first);
    train->SetTrainHead(9, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Train head not found id = 9"));

    train->SetTrainHead(2, true);
    EXPECT_EQ(train->CurTrainHead->id, 2);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(train->curWagonTheme, WagonThemeType::Dragon);
    for (Wagon* w : train->wagons)
        EXPECT_EQ(w->curTheme, WagonThemeType::Dragon);
    EXPECT_FLOAT_EQ(train->curTrainTail->GetFollowDistance(), train->TailDistance());
}

// The east side of Map_1's track runs south along x = 12 from track point 4; zombies there stand outside it.
constexpr size_t EAST_SIDE = 4;

TEST_F(TrainTest, GunsHeadSkillAndSeatedPetsAllHitZombiesOnTheTrack) {
    Equip(0, 0, 3);
    Equip(3, 1);
    MakeTrain(true);
    MakeBots();
    ASSERT_EQ(bots->robots.size(), 2u);
    EXPECT_EQ(train->walkBotSlots[0]->bot, bots->robots[0]);
    EXPECT_EQ(train->flyBotSlots[0]->bot, bots->robots[1]);

    std::vector<Soldier*> zombies;
    for (float along : {0.0f, 3.0f, 6.0f, 9.0f}) {
        Soldier* z = SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, EAST_SIDE, 5.0f, false, along);
        ASSERT_NE(z, nullptr);
        z->info.Hp.Value = BigInteger(1000000);
        CountHits(z);
        zombies.push_back(z);
    }
    // Park the train on the east side, then let it fire.
    train->SetPathPercent(track->Project(map->track[EAST_SIDE] + Vector3(0, 0, -4)));
    train->SetFire(true);
    Seconds(4.0f);
    EXPECT_GT(gunHits, 0);
    EXPECT_GT(skillHits, 0);
    EXPECT_GT(robotHits, 0);

    // Held fire stops all of them.
    train->SetFire(false);
    Seconds(1.0f);
    const int before = gunHits + skillHits + robotHits;
    Seconds(2.0f);
    EXPECT_EQ(gunHits + skillHits + robotHits, before);
}

TEST_F(TrainTest, PetUpdatesKeepRobotsInStepWithTheEquippedPets) {
    Equip(0, 0);
    Equip(1, 1);
    Equip(2, 2);  // three walking pets, two walk seats
    MakeTrain();
    LogCapture log;
    MakeBots();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No bot slot available"));
    ASSERT_EQ(bots->robots.size(), 2u);
    Robot* kept = bots->robots[1];
    const BigInteger oldDamage = kept->realDamage;

    // Unequipping pet 0 frees its seat for pet 2; pet 1 levels up and keeps its robot with the new damage.
    petManager->CheckUnequippedPet(0);
    petManager->GetPetInfosById(1)->petCurrentLevel = 4;
    PetUpdateInfosEvent().Trigger();
    ASSERT_EQ(bots->robots.size(), 2u);
    EXPECT_EQ(bots->robots[0], kept);
    EXPECT_EQ(kept->info.Level, 4);
    EXPECT_GT(kept->realDamage, oldDamage);
    EXPECT_EQ(bots->robots[1]->info.Id, 2);
    EXPECT_EQ(train->walkBotSlots[0]->bot, bots->robots[1]);

    // The train's flags reach the seated robots.
    train->Move();
    train->SetFire(true);
    for (Robot* r : bots->robots) {
        EXPECT_TRUE(r->isMoving);
        EXPECT_TRUE(r->CanFire);
    }
    // Another train: the robots take its seats; the same train again changes nothing.
    Train* first = train;
    Train* second = MakeTrain();
    bots->SetTrainToFollow(second);
    EXPECT_TRUE(first->walkBotSlots[0]->IsEmpty());
    EXPECT_EQ(second->walkBotSlots[0]->bot, bots->robots[0]);
    bots->SetTrainToFollow(second);
    EXPECT_EQ(second->walkBotSlots[1]->bot, bots->robots[1]);
}

TEST_F(TrainTest, FatalityKillsZombiesButNotBosses) {
    MakeTrain();
    train->SetPathPercent(track->Project(map->track[EAST_SIDE]));
    Frame();
    Soldier* zombie = SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, EAST_SIDE, 2.0f);
    Soldier* boss = SpawnZombie("Boss_City_1", EnemyType::Boss1, EAST_SIDE, 2.0f, false, 1.0f);
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(boss, nullptr);
    boss->gameObject()->SetTag(AgentDamageable::BOSS_TAG);
    zombie->info.Hp.Value = BigInteger(1000000000);
    const BigInteger bossHp = boss->damageable->GetHp();
    train->fatality->transform().SetPosition(map->track[EAST_SIDE]);
    CameraController* camera = BuildCameraRig();
    train->ActiveFatality();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(camera->shakeTimer, 0.0f);
    Seconds(0.3f);
    EXPECT_GT(camera->shakeTimer, 1.5f);  // the blast's two-second shake began half a second in
    EXPECT_FLOAT_EQ(camera->startShakeStrength, 2.5f);
    Seconds(1.4f);
    EXPECT_TRUE(zombie->damageable->IsDead());
    EXPECT_EQ(boss->damageable->GetHp(), bossHp);
    EXPECT_FALSE(train->fatality->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rh
