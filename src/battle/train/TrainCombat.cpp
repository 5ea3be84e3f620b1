/*
 * Helpers that lead from a collider to something that can be hurt, aim and turn along the ground,
 * and pick a shot's movement.
 */
#include "battle/train/TrainCombat.h"

#include "battle/BattleContext.h"
#include "battle/IDamageable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"

namespace rh::train_combat {

const std::string& EnemyTag() {
    // Built once and kept, so callers can hold the returned reference.
    static const std::string tag = ENEMY_TAG;
    return tag;
}

IDamageable* DamageableOf(const Collider* col) {
    return col && col->gameObject() ? col->gameObject()->GetComponent<IDamageable>() : nullptr;
}

bool IsBoss(const Collider* col) {
    return col && col->gameObject() && col->gameObject()->CompareTag(BOSS_TAG);
}

bool IsBoss(IDamageable* target) {
    if (!target) return false;
    GameObject* go = target->Transform().gameObject();
    return go && go->CompareTag(BOSS_TAG);
}

Vector3 GroundDirection(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    d.y = 0.0f;
    const float length = d.Magnitude();
    // Avoids dividing by a length near zero. Otherwise height is dropped first: a difference of
    // (3, 5, 4) becomes (0.6, 0, 0.8).
    if (length < 0.00001f) return Vector3::zero();
    return d / length;
}

void TurnTowards(Transform& t, Vector3 direction, float maxRadians) {
    // A zero direction, as GroundDirection may return, gives no rotation to look along; 1e-10 is
    // its 0.00001 limit squared.
    if (direction.SqrMagnitude() < 1e-10f) return;
    const Quaternion wanted = Quaternion::LookRotation(direction, Vector3::up());
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), wanted, maxRadians * Mathf::Rad2Deg));
}

ProjectileMoveType ShotMoveType(ProjectileMoveType authored) {
    return BattleContext::Mode() == GameMode::BossHunt ? ProjectileMoveType::Traceable : authored;
}

}  // namespace rh::train_combat
