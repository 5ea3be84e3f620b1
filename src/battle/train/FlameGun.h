#pragma once
// A gun that throws fire in bursts: after a cooldown of one shot interval it throws a flame towards the side
// it faces (or at a boss, or at any target outside the normal game mode), switches its fire box on a tenth of
// a second of real time later and burns every zombie entering the box, once per entry, for `flameDuration`
// seconds; then it cools down again.
#include "battle/train/Gun.h"
#include "engine/tween/Tween.h"
#include "engine/world/Collider.h"

namespace rh {

class Vfx;

class FlameGun : public Gun, public ITriggerListener {
public:
    static constexpr float IGNITION_DELAY = 0.1f;  // real seconds between the flame and the fire box
    static constexpr Vector3 MOVING_BOX_CENTER{-1.2f, 0.0f, 4.0f};
    static constexpr Vector3 STANDING_BOX_CENTER{0.0f, 0.0f, 4.0f};

    // Authored.
    BoxCollider* flameCollider = nullptr;  // a trigger on a child object
    float flameDuration = 1.5f;
    // Run time.
    Vfx* flameParticle = nullptr;
    bool isCooldown = true;
    TweenHandle flameTween;

    void SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire,
                 bool _isAttackLeft) override;
    void SetFire(bool canFire) override;
    void ResetInfo() override;
    void SetMoving(bool moving) override;
    void OnTickableUpdated(float dt) override;

    void ThrowFlame();
    void StopFlame();
    bool FireBoxOn() const;

    void OnTriggerEnter(Collider* other) override;

private:
    void SetFireBox(bool on);
    void Aim();
};

}  // namespace rh
