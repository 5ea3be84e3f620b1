#pragma once
// The dragon head's skill: a ring of ProjectileCount fire orbs parked around the head (one at the centre, the
// others evenly round it at `ballDistance`), spinning with `ballParent` once every 5 seconds. Empty places are
// refilled every half shot interval; every shot interval with zombies in range the parked orbs are thrown: one
// at each ordinary zombie, every one at a boss.
#include <vector>

#include "battle/train/TrainHeadSkill.h"

namespace rh {

class DragonBall;

class DragonHeadSkill : public TrainHeadSkill {
public:
    static constexpr float SPIN_SECONDS = 5.0f;  // one full turn
    static constexpr float THROWN_LIFE_TIME = 1.0f;

    // Authored.
    rh::Transform* ballParent = nullptr;
    float ballDistance = 1.0f;
    std::vector<rh::Transform*> ballPoints;
    // Run time.
    std::vector<bool> ballPointStatus;
    std::vector<DragonBall*> balls;
    float spawnBallTimer = 0.0f;
    bool spinning = false;

    void SetInfo(const TrainHeadSkillInfo& data, bool _isMoving, bool canFire) override;
    void ResetInfo() override;
    void OnTickableUpdated(float dt) override;
    void SpawnSingleProjectile(Vector3 direction, rh::Transform* point) override;

    // Starts filling the empty places; false when it may not fire or every place holds an orb.
    bool CheckSpawnBalls();
    // Throws parked orbs at the first `found` colliders of the last search.
    void CheckShootBall(int found);
    int ParkedCount() const;
};

}  // namespace rh
