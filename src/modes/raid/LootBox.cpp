#include "modes/raid/LootBox.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleVisuals.h"
#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "modes/BossHuntData.h"

namespace rh {

namespace {
const Color BOX_COLOR{0.95f, 0.75f, 0.2f, 1.0f};

float GroundDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float EaseInOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}
}  // namespace

void LootBox::RegisterTemplate() {
    if (Resources::Load(TEMPLATE)) return;
    Resources::Register(TEMPLATE, [](GameObject& go) {
        go.AddComponent<LootBox>();
        battle_visuals::AddBody(go, VisualShape::Rectangle, BOX_COLOR, {0.8f, 0.8f}, false);
    });
}

bool LootBox::TargetWorldPoint(Vector3& out) const {
    RectTransform* target = targetRectTransform.Get();
    Camera* camera = ViewCamera();
    WorldProjection view;
    if (!target || !camera || !WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, view)) return false;
    if (view.scale <= 0.0f) return false;
    const Vector2 c = target->CanvasCenter();
    const float across = (c.x - CANVAS_WIDTH * 0.5f) / view.scale;
    const float along = (CANVAS_HEIGHT * 0.5f - c.y) / view.scale;
    out = view.focus + view.right * across + view.up * along;
    out.y = 0.0f;
    return std::isfinite(out.x) && std::isfinite(out.z);
}

void LootBox::SetInfo(RectTransform* target, const RaidData& raidData, std::function<void()> onArrive) {
    targetRectTransform = target;
    lootBoxAnimCurve = raidData.lootBoxAnimCurve;
    reachMaxSpeedDuration = raidData.lootBoxReachMaxSpeedDuration;
    movementSpeed = raidData.lootBoxMovementSpeed;
    minScale = raidData.lootBoxMinScale;
    onArrive_ = std::move(onArrive);
    timer = 0.0f;
    shouldMoveToTarget = false;
    Vector3 point;
    initialDistance = TargetWorldPoint(point) ? GroundDistance(transform().position(), point) : 0.0f;
    FaceCamera();
    transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    // The drop: one hop aside before the flight.
    jumpFrom_ = transform().position();
    jumpTo_ = jumpFrom_ + Vector3::right() * Random::Range(-JUMP_SIDEWAYS, JUMP_SIDEWAYS);
    jumpTimer_ = 0.0f;
    jumping_ = true;
}

Camera* LootBox::ViewCamera() {
    CameraController* cameras = CameraController::Instance();
    Camera* camera = cameras ? cameras->mainCamera.Get() : nullptr;
    return camera ? camera : Camera::Main();
}

void LootBox::FaceCamera() {
    Camera* camera = ViewCamera();
    if (!camera) return;
    // Square to the view first, then turned to the camera itself: the box shows its face wherever it drops.
    transform().SetRotation(Quaternion::LookRotation(camera->transform().forward(), Vector3::up()));
    transform().LookAt(camera->transform().position());
}

void LootBox::OnTickableLateUpdated() {
    const float dt = Time::deltaTime();
    if (jumping_) {
        jumpTimer_ = std::min(JUMP_SECONDS, jumpTimer_ + dt);
        const float t = EaseInOutCubic(jumpTimer_ / JUMP_SECONDS);
        Vector3 p = jumpFrom_ + (jumpTo_ - jumpFrom_) * t;
        p.y += JUMP_HEIGHT * 4.0f * t * (1.0f - t);
        transform().SetPosition(p);
        if (jumpTimer_ >= JUMP_SECONDS) {
            jumping_ = false;
            shouldMoveToTarget = true;
        }
        return;
    }
    if (!shouldMoveToTarget) return;
    Vector3 point;
    if (!TargetWorldPoint(point)) {
        // Nothing to fly to (no screen): the box counts as arrived.
        Arrive();
        return;
    }
    const float duration = reachMaxSpeedDuration > 0.0f ? reachMaxSpeedDuration : 1.0f;
    const float step = lootBoxAnimCurve.Evaluate(timer / duration) * movementSpeed * dt;
    transform().SetPosition(Vector3::MoveTowards(transform().position(), point, std::max(0.0f, step)));
    const float distance = GroundDistance(transform().position(), point);
    const float scale = initialDistance > 0.0f ? std::clamp(distance / initialDistance, minScale, 1.0f) : minScale;
    transform().SetLocalScale(Vector3{scale, scale, scale});
    timer += dt;
    if (distance <= ARRIVE_DISTANCE) Arrive();
}

void LootBox::Arrive() {
    shouldMoveToTarget = false;
    jumping_ = false;
    std::function<void()> arrive = std::move(onArrive_);
    onArrive_ = nullptr;
    if (arrive) arrive();
    SelfDespawn();
}

void LootBox::OnTickableDisabled() {
    SelfDespawnTickableBehaviour::OnTickableDisabled();
    jumping_ = false;
    shouldMoveToTarget = false;
}

}  // namespace rh
