#pragma once
// What every weapon of the train shares: the enemy layer and tags they look for, how a found collider leads to
// something that can be hurt, the ground-plane aim and turn, and the shot's movement in Boss Hunt.
#include <string>

#include "battle/ProjectileMoveType.h"
#include "engine/core/Math.h"

namespace rh {

class Collider;
class IDamageable;
class Transform;

namespace train_combat {

// Layer 7, the enemy layer.
constexpr int ENEMY_LAYER_MASK = 128;
// Every weapon of the train searches a buffer of this many colliders.
constexpr int TARGET_BUFFER = 10;
constexpr const char* ENEMY_TAG = "Enemy";
constexpr const char* BOSS_TAG = "BossEnemy";

const std::string& EnemyTag();
// The damageable component on the collider's object, or null.
IDamageable* DamageableOf(const Collider* col);
bool IsBoss(const Collider* col);
bool IsBoss(IDamageable* target);
// The direction from `from` to `to` on the ground plane, normalised; zero when shorter than 0.00001.
Vector3 GroundDirection(Vector3 from, Vector3 to);
// Turns the forward axis towards `direction` by at most `maxRadians` (nothing for a zero direction).
void TurnTowards(Transform& t, Vector3 direction, float maxRadians);
// Every shot homes in during Boss Hunt; otherwise the authored movement.
ProjectileMoveType ShotMoveType(ProjectileMoveType authored);

}  // namespace train_combat
}  // namespace rh
