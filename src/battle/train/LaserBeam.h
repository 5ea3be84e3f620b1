#pragma once
// The beam of a laser gun or robot: drawn each frame from its start point to its end point (shortened by
// `beamEndOffset`), with an effect at each end and, for area damage, a marker of the burnt area at the end.
// Without an end point it is hidden and its effects stop.
#include "battle/DamageType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh {

class GameObject;
class IDamageable;
class ParticleEffect;
class Transform;

// What a line renderer would draw.
struct BeamLine {
    bool visible = false;
    Vector3 start{};
    Vector3 end{};
    float textureRepeat = 1.0f;
    float textureOffset = 0.0f;
};

class LaserBeam : public SelfDespawnBehaviour {
public:
    // Authored.
    ParticleEffect* startEff = nullptr;
    ParticleEffect* endEff = nullptr;
    BeamLine beam;
    float beamEndOffset = 0.0f;
    float textureScrollSpeed = 1.0f;
    float textureLengthScale = 1.0f;
    GameObject* aoeFx = nullptr;
    // Run time.
    DamageType damageType = DamageType::Single;
    float aoeRange = 0.0f;

    LaserBeam* SetStartPoint(rh::Transform* t);
    LaserBeam* SetEndPoint(rh::Transform* t);
    LaserBeam* SetDamageType(DamageType type, float range);
    // A beam weapon's frame: without a target the beam (when there is one) goes off and `timer` starts over;
    // with one the beam points at it and `timer` runs. True when a shot is due (the timer then starts over).
    static bool Track(LaserBeam* beam, IDamageable* target, float& timer, float interval, float dt);
    rh::Transform* startPoint() const { return startPoint_.Get() ? startT_ : nullptr; }
    rh::Transform* endPoint() const { return endPoint_.Get() ? endT_ : nullptr; }

protected:
    void LateUpdate() override;

private:
    Ref<GameObject> startPoint_;
    Ref<GameObject> endPoint_;
    rh::Transform* startT_ = nullptr;
    rh::Transform* endT_ = nullptr;
};

}  // namespace rh
