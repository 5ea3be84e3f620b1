/*
 * Turns an enemy sheet row into an agent's stats and makes separate copies of such stats.
 */
#include "battle/AgentInfo.h"

#include "shell/sheets/RawRows.h"

namespace rh {

AgentInfo::AgentInfo(const RawEnemy& enemy)
    : Hp(BigInteger(enemy.BaseHp)),
      AttackType(enemy.AttackType),
      AttackRange(enemy.AttackRange),
      AttackSpeed(enemy.AttackSpeed),
      MoveSpeed(enemy.MoveSpeed),
      gold(BigInteger(enemy.BaseGold)),
      exp(static_cast<float>(enemy.Exp)) {}

AgentInfo AgentInfo::Clone() const {
    AgentInfo copy;
    // Copies the current hit points, not a stored maximum: cloning a unit with 40 left of 100
    // gives one with 40.
    copy.Hp = SerializedBigInteger(Hp.Value);
    copy.AttackType = AttackType;
    copy.AttackRange = AttackRange;
    copy.AttackSpeed = AttackSpeed;
    copy.DamageType = DamageType;
    copy.DamageAoeRange = DamageAoeRange;
    copy.Damage = Damage;
    copy.MoveSpeed = MoveSpeed;
    return copy;
}

}  // namespace rh
