#pragma once
// The effects a zombie shows: a hit where a shot struck, a muzzle at its own blows, a puff when it goes.
#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace rh {

class AgentDamageDealer;
class Collider;
class IDamageDealer;

class SoldierVisualEffect : public Component {
public:
    static constexpr int PRELOAD_COUNT = 5;

    const Prefab* disappearVfxPrefab = nullptr;
    const Prefab* hitVfxPrefab = nullptr;
    const Prefab* attackMuzzlePrefab = nullptr;

    // At the point of its collider nearest to the dealer's attack point, facing that point.
    void OnTakeDamage(IDamageDealer* damageDealer, const BigInteger& damage);
    // At its own dealer's attack point, facing its forward axis.
    void OnDealDamage();
    // At its position.
    void OnSoldierDisappear();

protected:
    void Awake() override;

private:
    Collider* _collider = nullptr;
    AgentDamageDealer* _damageDealer = nullptr;
};

}  // namespace rh
