#pragma once
// Anything that can be hurt. Every hit in a battle arrives through TakeDamage.
#include "battle/ITransform.h"
#include "engine/core/BigInteger.h"

namespace rh {

class IDamageDealer;

class IDamageable : public ITransform {
public:
    // One hit of `damage` by `damageDealer` (which may be null), through the damage rule.
    virtual void TakeDamage(const BigInteger& damage, IDamageDealer* damageDealer) = 0;
    // The transform that shots aim at and where hit effects appear.
    virtual rh::Transform* TargetPoint() = 0;
    virtual bool IsDead() const = 0;
    // The current hit points.
    virtual BigInteger GetHp() const = 0;
};

}  // namespace rh
