#include "modes/bosshunt/BossHuntMapController.h"

#include "battle/MapController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "modes/bosshunt/LoopBackground.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

namespace {
// Spawn points in the group's frame (x to the right of the direction of travel, z ahead): the train's guns
// face its left, so the boss and the humans run on that side, the boss farther out.
const Vector3 BOSS_POINT{-7.0f, 0.0f, 1.0f};
const Vector3 HUMAN_POINTS[] = {{-4.0f, 0.0f, 2.5f}, {-4.5f, 0.0f, 0.5f}, {-4.0f, 0.0f, -1.5f}, {-5.0f, 0.0f, 3.5f}};

// The scrolling background: a row of hills on each side, moving along the chase at half the train's usual
// speed, so that the ground seems to pass faster.
constexpr int BACKGROUND_ITEMS = 12;
constexpr float BACKGROUND_INTERVAL = 20.0f;
constexpr float BACKGROUND_SPEED = 3.0f;
constexpr float BACKGROUND_SIDE = 24.0f;
const Color HILL_COLOR{0.45f, 0.38f, 0.25f, 1.0f};

LoopBackground* BuildBackground(Transform* parent) {
    GameObject* root = GameObject::Create("LoopBackground", parent);
    auto* background = root->AddComponent<LoopBackground>();
    background->backgroundMovingDirection = {0.0f, 0.0f, -1.0f};
    for (float side : {BACKGROUND_SIDE, -BACKGROUND_SIDE}) {
        BackgroundLayer layer;
        layer.intervalDistance = BACKGROUND_INTERVAL;
        layer.movingSpeed = BACKGROUND_SPEED;
        layer.startPosition = {side, 0.0f, 2.0f * BACKGROUND_INTERVAL};
        for (int k = 0; k < BACKGROUND_ITEMS; ++k) {
            GameObject* hill = GameObject::Create("Hill", &root->transform());
            ShapeVisual::Add(*hill, VisualShape::Circle, HILL_COLOR, {5.0f, 5.0f}, world_layer::STRUCTURE);
            layer.items.push_back(hill->AddComponent<Background>());
        }
        background->backgroundLayers.push_back(std::move(layer));
    }
    return background;
}
}  // namespace

BossHuntMapController* BossHuntMapController::AttachTo(MapController* map) {
    if (!map) return nullptr;
    if (auto* existing = map->GetComponent<BossHuntMapController>()) return existing;
    auto* controller = map->gameObject()->AddComponent<BossHuntMapController>();
    // The chase runs a straight track: the drawing of the loop's barrier goes with the barrier itself.
    for (Transform* child : map->transform().children()) {
        if (!child->gameObject()->name().ends_with("_View")) continue;
        for (Transform* part : child->children()) {
            if (part->gameObject()->name() == "Barrier") part->gameObject()->SetActive(false);
        }
    }
    controller->splineComputer = map->splineComputer;
    GameObject* group = GameObject::Create("BossAndHumanGroup", &map->transform());
    auto* positioner = group->AddComponent<SplinePositioner>();
    positioner->SetTrack(map->splineComputer);
    controller->bossAndHumanGroup = positioner;
    GameObject* bossPoint = GameObject::Create("BossSpawnPoint", &group->transform());
    bossPoint->transform().SetLocalPosition(BOSS_POINT);
    controller->bossSpawnPoint = bossPoint;
    GameObject* humans = GameObject::Create("HumanSpawnPoints", &group->transform());
    int index = 0;
    for (const Vector3& point : HUMAN_POINTS) {
        GameObject* spawn = GameObject::Create("HumanSpawnPoint" + std::to_string(index++), &humans->transform());
        spawn->transform().SetLocalPosition(point);
        controller->humanSpawnPoints.push_back(spawn);
    }
    controller->loopBackground = BuildBackground(&map->transform());
    return controller;
}

void BossHuntMapController::SetupMap(float limitTime, int wagonCount) {
    SplineTrack* track = splineComputer.Get();
    if (!track) {
        Log::Error("BossHuntMapController: the map has no track");
        return;
    }
    const GameConfig* config = GameManager::Data<GameConfig>();
    const float trainSpeed = config ? config->trainSpeed : 0.0f;
    const float a = static_cast<float>(wagonCount + 1) * 3.0f;
    // The points are meant in world space: the track object sits where the map does, at the origin.
    track->SetType(SplineType::Linear);
    track->SetPoints({{0.0f, 0.0f, a}, {0.0f, 0.0f, -(a + trainSpeed * limitTime)}}, false);
    if (LoopBackground* background = loopBackground.Get()) {
        background->Init();
        background->isMoving = true;
    }
}

}  // namespace rh
