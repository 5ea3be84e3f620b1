/*
 * Flies one loot box in two phases, joined by shouldMoveToTarget. SetInfo starts a tweened hop
 * whose completion sets the flag, and OnTickableLateUpdated then moves the box frame by frame. The
 * target is a canvas element, so its centre is projected back into the world on each flight frame,
 * which keeps the aim right while the camera moves. Arrive ends the flight, runs the callback and
 * despawns, and OnTickableDisabled halts both phases.
 */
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
#include "engine/tween/Motion.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "modes/BossHuntData.h"

namespace rh {

namespace {
const Color BOX_COLOR{0.95f, 0.75f, 0.2f, 1.0f};

// Height is left out: offsets of (3, 7, 4) and (3, 0, 4) both measure 5, so a box above the target
// point can still count as arrived.
float GroundDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void LootBox::RegisterTemplate() {
    if (Resources::Load(TEMPLATE)) return;
    Resources::Register(TEMPLATE, [](GameObject& go) {
        go.AddComponent<LootBox>();
        battle_visuals::AddBody(go, VisualShape::Rectangle, BOX_COLOR, {0.8f, 0.8f}, false);
    });
}

// `out` may already be written when this returns false, so callers must test the result before
// using the point.
bool LootBox::TargetWorldPoint(Vector3& out) const {
    RectTransform* target = targetRectTransform.Get();
    Camera* camera = ViewCamera();
    WorldProjection view;
    if (!target || !camera || !WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, view)) return false;
    if (view.scale <= 0.0f) return false;
    out = view.ToWorld(target->CanvasCenter());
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
    // Measured before the hop; 0 marks a missing target.
    initialDistance = TargetWorldPoint(point) ? GroundDistance(transform().position(), point) : 0.0f;
    FaceCamera();
    // A pooled box may still carry the shrunken scale of its last flight.
    transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    // The drop: one hop aside, then the flight.
    Transform* t = &transform();
    const Vector3 landing = t->position() + Vector3::right() * Random::Range(-JUMP_SIDEWAYS, JUMP_SIDEWAYS);
    jump_.Kill();
    const Ref<LootBox> self(this);
    jump_ = motion::Jump([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, landing,
                         {0, JUMP_HEIGHT, 0}, 1, JUMP_SECONDS)
                .SetEase(Ease::InOutCubic)
                .OnComplete([self] {
                    if (self) self->shouldMoveToTarget = true;
                })
                .SetLink(LifeToken());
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
    if (!shouldMoveToTarget) return;
    Vector3 point;
    if (!TargetWorldPoint(point)) {
        // Nothing to fly to (no screen): the box counts as arrived.
        Arrive();
        return;
    }
    const float duration = reachMaxSpeedDuration > 0.0f ? reachMaxSpeedDuration : 1.0f;
    // With a curve value of 0.5, speed 10 and a frame of 0.02 s the step is 0.1 units. The timer
    // advances after this, so the flight starts at the curve's beginning.
    const float step = lootBoxAnimCurve.Evaluate(timer / duration) * movementSpeed * dt;
    transform().SetPosition(Vector3::MoveTowards(transform().position(), point, std::max(0.0f, step)));
    const float distance = GroundDistance(transform().position(), point);
    // From 10 units away with minScale 0.5, the scale is 0.8 at distance 8 and stays 0.5 from
    // distance 5 inwards. The upper bound covers a hop that landed farther off than the drop
    // point; minScale must not exceed 1.
    const float scale = initialDistance > 0.0f ? std::clamp(distance / initialDistance, minScale, 1.0f) : minScale;
    transform().SetLocalScale(Vector3{scale, scale, scale});
    timer += dt;
    if (distance <= ARRIVE_DISTANCE) Arrive();
}

void LootBox::Arrive() {
    shouldMoveToTarget = false;
    jump_.Kill();
    // Moved out before the call, so the callback cannot run twice, and it runs while the box is
    // not yet despawned.
    std::function<void()> arrive = std::move(onArrive_);
    onArrive_ = nullptr;
    if (arrive) arrive();
    SelfDespawn();
}

void LootBox::OnTickableDisabled() {
    SelfDespawnTickableBehaviour::OnTickableDisabled();
    // Back in its pool: the hop must not move it any more.
    jump_.Kill();
    shouldMoveToTarget = false;
}

}  // namespace rh
