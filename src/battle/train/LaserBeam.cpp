/*
 * Holds a beam between two transforms and runs the shot timer for the weapon that owns it. The
 * weapon calls Track on its tick, which sets or clears the end point; LateUpdate then turns both
 * points into the line, the end effects and the area marker. Each point is a transform paired with
 * a Ref to its object, and the transform is used only while that Ref still yields the object.
 */
#include "battle/train/LaserBeam.h"

#include "battle/IDamageable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/world/ParticleEffect.h"

namespace rh {

LaserBeam* LaserBeam::SetStartPoint(rh::Transform* t) {
    startT_ = t;
    startPoint_ = t ? t->gameObject() : nullptr;
    return this;
}

LaserBeam* LaserBeam::SetEndPoint(rh::Transform* t) {
    endT_ = t;
    endPoint_ = t ? t->gameObject() : nullptr;
    // The marker follows the end point only once SetDamageType has chosen Aoe; for other types it
    // is left as it is.
    if (damageType == DamageType::Aoe && aoeFx) aoeFx->SetActive(t != nullptr);
    return this;
}

bool LaserBeam::Track(LaserBeam* beam, IDamageable* target, float& timer, float interval, float dt) {
    if (!target) {
        if (beam) beam->SetEndPoint(nullptr);
        timer = 0.0f;
        return false;
    }
    if (beam) beam->SetEndPoint(target->TargetPoint());
    timer += dt;
    // The timer has to pass the interval, and the excess is dropped: at 0.5 with steps of 0.2 it
    // fires at 0.6 and restarts from 0.
    if (timer <= interval) return false;
    timer = 0.0f;
    return true;
}

LaserBeam* LaserBeam::SetDamageType(DamageType type, float range) {
    damageType = type;
    aoeRange = range;
    if (aoeFx) aoeFx->transform().SetLocalScale(Vector3::one() * range);
    return this;
}

void LaserBeam::LateUpdate() {
    rh::Transform* from = startPoint();
    rh::Transform* to = endPoint();
    if (!from || !to) {
        for (ParticleEffect* fx : {startEff, endEff}) {
            if (!fx) continue;
            fx->Stop();
            fx->Clear();
        }
        beam.visible = false;
        return;
    }
    beam.visible = true;
    for (ParticleEffect* fx : {startEff, endEff}) {
        if (fx && !fx->isEmitting()) fx->Play();
    }
    const Vector3 start = from->position();
    const Vector3 d = to->position() - start;
    const float length = d.Magnitude();
    // Guards the division when both points coincide; the end then stays on the target.
    const Vector3 u = length > 0.0f ? d / length : Vector3::zero();
    const Vector3 end = to->position() - u * beamEndOffset;
    if (startEff) startEff->transform().SetPosition(start);
    if (endEff) endEff->transform().SetPosition(end);
    if (aoeFx) aoeFx->transform().SetPosition(end);
    beam.start = start;
    beam.end = end;
    beam.textureRepeat = length / textureLengthScale;
    beam.textureOffset -= Time::deltaTime() * textureScrollSpeed;
}

}  // namespace rh
