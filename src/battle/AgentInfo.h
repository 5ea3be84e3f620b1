#pragma once
// The stats of one fighting unit: hit points (changed in place by the damage rule), its own strike, its
// walking speed and the reward for killing it.
#include "battle/AttackType.h"
#include "battle/DamageType.h"
#include "engine/core/BigInteger.h"
#include "framework/utils/SerializedBigInteger.h"

namespace rh {

struct RawEnemy;

class AgentInfo {
public:
    SerializedBigInteger Hp;
    rh::AttackType AttackType = rh::AttackType::Melee;
    float AttackRange = 0.0f;  // reach of its strike, world units
    float AttackSpeed = 0.0f;  // attacks per second
    rh::DamageType DamageType = rh::DamageType::Single;
    float DamageAoeRange = 0.0f;
    BigInteger Damage;          // damage of one strike of its own dealer
    float MoveSpeed = 0.0f;     // world units per second
    SerializedBigInteger gold;  // for killing it, before bonuses
    float exp = 0.0f;           // for killing it

    AgentInfo() = default;
    // From an enemy sheet row: hit points, attack and movement from the row, gold and experience from its base
    // values; no damage of its own, single target.
    explicit AgentInfo(const RawEnemy& enemy);

    // A new record with the combat stats; gold and experience are not copied.
    AgentInfo Clone() const;
};

}  // namespace rh
