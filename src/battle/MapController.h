#pragma once
// The controller of a loaded normal map: the track the train runs and the barrier between the zombies and
// the train. The barrier rises when a level starts, shakes under the zombies' blows and breaks when a level
// is lost. One lives on every map instance and goes away with it; `Instance()` finds the current map's.
//
// Maps are authored as data (MapTemplate); InstantiateMap builds the instance the way the authored template
// would be laid out: the map object with this controller, its track, the barrier (one box per segment of the
// barrier line, on the barrier layer, so that the zombies' rays meet it), the broken barrier (hidden), the
// ground and the two barrier effects.
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/singleton/Singleton.h"

namespace rh {

class GameObject;
class ParticleEffect;
class SplineTrack;
class Transform;
struct MapTemplate;

class MapController : public Singleton<MapController> {
public:
    SplineTrack* splineComputer = nullptr;
    Transform* barrierTrans = nullptr;
    GameObject* barrierDestroyMesh = nullptr;
    GameObject* barrierMesh = nullptr;
    ParticleEffect* brokenFx = nullptr;
    ParticleEffect* dustFx = nullptr;
    // The template the instance was made from.
    std::string templateName;

    const std::string& BackgroundMusic() const;

    void SetBarrierView(bool isShown);
    // The barrier rises back to the ground line over a second.
    void ShowBarrier();
    // A short shake of the barrier (a blow).
    void ImpactBarrier();
    // The barrier breaks: the camera shakes, the broken barrier's effect plays, the barrier shakes and sinks.
    void DestroyBarrier();
    // Height of the barrier above its resting place (0 standing, -2 sunk).
    float BarrierHeight() const;
    // The barrier's height tweened to `height` over `seconds`.
    TweenHandle TweenBarrierHeight(float height, float seconds);

    // Builds a map instance at the world origin. Null only without a template.
    static GameObject* InstantiateMap(const MapTemplate* map);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShakeBarrier(float duration);
    // The barrier stands at its height, moved by the running shake.
    void PlaceBarrier();

    bool destroying_ = false;  // the map's objects may already be gone: tweens only settle their values
    float height_ = 0.0f;
    Vector3 shakeOffset_{};
    TweenHandle shake_;
};

}  // namespace rh
