/*
 * Builds a map instance from its template and moves its barrier. The barrier's height and its
 * shake offset are separate values, each driven by its own tween, and PlaceBarrier adds them into
 * one position, so sinking and shaking can overlap. Both tweens have the barrier's transform as
 * target, so ending the tweens of that target ends both. InstantiateMap sets the track and effects
 * that Start uses to size the particle bursts.
 */
#include "battle/MapController.h"

#include <cmath>

#include "battle/BattleTemplates.h"
#include "battle/BattleVisuals.h"
#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shake.h"
#include "engine/world/Collider.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/Physics.h"
#include "engine/world/SplineTrack.h"
#include "shell/MapData.h"

namespace rh {

namespace {

const std::string BACKGROUND_MUSIC = "bgm_Theme_Snow";
// Mostly vertical: 0.3 up and down against 0.05 along the ground.
constexpr Vector3 SHAKE_STRENGTH{0.05f, 0.3f, 0.05f};
constexpr int SHAKE_VIBRATO = 50;
constexpr float SHAKE_RANDOMNESS = 90.0f;
constexpr float IMPACT_SECONDS = 0.3f;
// As long as the sinking with its delay, 0.5 + 1.5 = 2 seconds, so shake and fall end together.
constexpr float BREAK_SHAKE_SECONDS = 2.0f;
constexpr float SINK_DELAY = 0.5f;
constexpr float SINK_SECONDS = 1.5f;
constexpr float SUNK_HEIGHT = -2.0f;

// One box per segment of the closed barrier line, from below the ground up to the barrier's height.
void AddBarrierSegments(const MapTemplate& m, Transform* parent) {
    const size_t n = m.barrier.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = m.barrier[i];
        // The modulo closes the line: with 4 points, the last segment runs from point 3 back to
        // point 0.
        const Vector3 b = m.barrier[(i + 1) % n];
        const Vector3 along = b - a;
        // Points closer than 0.0001 give no usable direction for SetForward, so a repeated point
        // adds no box.
        if (along.SqrMagnitude() < 1e-8f) continue;
        GameObject* segment = GameObject::Create("Segment", parent);
        segment->SetLayer(m.barrierLayer);
        // The box reaches from 0.5 below the line to the barrier's height. For a height of 3 its
        // centre is 1.25 up and it is 3.5 tall, so it spans -0.5 to 3.
        segment->transform().SetLocalPosition((a + b) * 0.5f +
                                              Vector3::up() * ((m.barrierHeight - 0.5f) * 0.5f));
        // Turns the box's z axis along the segment, which is why the length goes into size.z.
        segment->transform().SetForward(along);
        auto* box = segment->AddComponent<BoxCollider>();
        box->size = {0.3f, m.barrierHeight + 0.5f, along.Magnitude()};
    }
}

}  // namespace

const std::string& MapController::BackgroundMusic() const { return BACKGROUND_MUSIC; }

void MapController::Start() {
    height_ = 0.0f;
    shakeOffset_ = {};
    PlaceBarrier();
    const float length = splineComputer ? splineComputer->length() : 0.0f;
    // The bursts grow with the track: a length of 50 gives 300 particles here and 500 for the
    // dust; without a track both are 0.
    if (brokenFx) brokenFx->burstCount = static_cast<int>(length * 6.0f);
    if (dustFx) dustFx->burstCount = static_cast<int>(length * 10.0f);
}

void MapController::OnDestroy() {
    // The running tweens end as if finished; with the map going away they move nothing any more.
    destroying_ = true;
    // Completing a tween still calls its setter, so destroying_ has to be set first to keep
    // PlaceBarrier off the transform.
    if (barrierTrans) Tween::Kill(barrierTrans, true);
    shake_.Kill(true);
}

void MapController::SetBarrierView(bool isShown) {
    if (barrierTrans) barrierTrans->gameObject()->SetActive(isShown);
    if (barrierDestroyMesh) barrierDestroyMesh->SetActive(isShown);
}

// Leaves out the shake offset, so the result stays steady under blows.
float MapController::BarrierHeight() const { return height_; }

void MapController::PlaceBarrier() {
    if (barrierTrans && !destroying_) barrierTrans->SetLocalPosition(Vector3{0.0f, height_, 0.0f} + shakeOffset_);
}

// Starts from the current height_, wherever an earlier tween left it. The handle is returned so
// that a caller can add to it, as DestroyBarrier does with its delay; without a barrier it is
// empty.
TweenHandle MapController::TweenBarrierHeight(float height, float seconds) {
    if (!barrierTrans) return {};
    return Tween::To([this] { return height_; },
                     [this](float y) {
                         height_ = y;
                         PlaceBarrier();
                     },
                     height, seconds)
        .SetTarget(barrierTrans)
        .SetLink(LifeToken());
}

void MapController::ShowBarrier() {
    // A rise right after a loss ends the break first: its delayed sinking would otherwise win.
    if (barrierTrans) Tween::Kill(barrierTrans, true);
    // If a break was under way, ending it has put height_ at -2, and the rise covers the full way
    // from there.
    TweenBarrierHeight(0.0f, 1.0f);
}

void MapController::ShakeBarrier(float duration) {
    if (!barrierTrans) return;
    ShakeSettings shake;
    shake.duration = duration;
    shake.strength = SHAKE_STRENGTH;
    shake.vibrato = SHAKE_VIBRATO;
    shake.randomness = SHAKE_RANDOMNESS;
    shake.fadeOut = true;
    // A new blow replaces the shake under way; the barrier never wanders from its place.
    shake_.Kill(true);
    shake_ = Shake(
                 [this](Vector3 offset) {
                     // Stored rather than applied directly, so a height tween running meanwhile
                     // keeps the offset when it places the barrier.
                     shakeOffset_ = offset;
                     PlaceBarrier();
                 },
                 shake)
                 .SetEase(Ease::OutSine)
                 .SetTarget(barrierTrans)
                 .SetLink(LifeToken());
}

void MapController::ImpactBarrier() { ShakeBarrier(IMPACT_SECONDS); }

void MapController::DestroyBarrier() {
    if (CameraController* camera = CameraController::Instance()) camera->ShakeCamera();
    if (brokenFx) brokenFx->Play();
    // The shake starts at once and the sinking waits; neither cancels the other, since
    // ShakeBarrier ends only an earlier shake.
    ShakeBarrier(BREAK_SHAKE_SECONDS);
    TweenBarrierHeight(SUNK_HEIGHT, SINK_SECONDS).SetDelay(SINK_DELAY);
}

GameObject* MapController::InstantiateMap(const MapTemplate* map) {
    if (!map) return nullptr;
    GameObject* root = GameObject::Create(map->name);
    auto* controller = root->AddComponent<MapController>();
    controller->templateName = map->name;

    GameObject* track = GameObject::Create("Track", &root->transform());
    controller->splineComputer = track->AddComponent<SplineTrack>();
    controller->splineComputer->SetPoints(map->track, true);

    GameObject* barrier = GameObject::Create("Barrier", &root->transform());
    // The mesh and both effects hang below this transform, so they move with the barrier and are
    // hidden with it.
    controller->barrierTrans = &barrier->transform();
    GameObject* mesh = GameObject::Create("BarrierMesh", &barrier->transform());
    controller->barrierMesh = mesh;
    AddBarrierSegments(*map, &mesh->transform());
    auto* broken = GameObject::Create("BrokenFx", &barrier->transform())->AddComponent<ParticleEffect>();
    // Must stay quiet when the map loads; DestroyBarrier plays it.
    broken->playOnAwake = false;
    broken->duration = 1.0f;
    controller->brokenFx = broken;
    auto* dust = GameObject::Create("DustFx", &barrier->transform())->AddComponent<ParticleEffect>();
    dust->playOnAwake = false;
    dust->duration = 1.0f;
    controller->dustFx = dust;

    // A child of the root, not of the barrier, so it does not sink or shake with it.
    GameObject* destroyed = GameObject::Create("BarrierDestroyMesh", &root->transform());
    controller->barrierDestroyMesh = destroyed;

    GameObject* ground = GameObject::Create("Ground", &root->transform());
    ground->SetLayer(battle_templates::ENVIRONMENT_LAYER);
    // The ground box is 1 thick, so half a unit down puts its top at height 0.
    ground->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto* box = ground->AddComponent<BoxCollider>();
    // groundSize is flat: its y is the depth along the world's z.
    box->size = {map->groundSize.x, 1.0f, map->groundSize.y};
    battle_visuals::BuildMapView(*map, controller->splineComputer, &root->transform());
    // Lets physics queries find the new colliders at their places straight away.
    Physics::SyncTransforms();
    return root;
}

}  // namespace rh
