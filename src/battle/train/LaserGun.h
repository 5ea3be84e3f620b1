#pragma once
// A gun that burns through a beam: while it has a target the beam reaches it, and every shot interval every
// zombie within range, on either side of the track, takes the gun's damage. Without a target, or while it
// may not fire, the beam is off and the timer starts over.
#include "battle/train/Gun.h"

namespace rh {

class LaserBeam;

class LaserGun : public Gun {
public:
    static constexpr int BEAM_PRELOAD = 1;
    LaserBeam* laserBeam = nullptr;

    void SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire,
                 bool _isAttackLeft) override;
    void ResetInfo() override;
    void OnTickableUpdated(float dt) override;

private:
    void ReleaseBeam();
    std::array<Collider*, train_combat::TARGET_BUFFER> targetTemps{};
};

}  // namespace rh
