#pragma once
// The component through which an agent is hurt: every hit goes through one damage rule (boss bonus,
// critical roll, one integer division, the floating damage text, hit points lowered and held at 0), and the
// hit that leaves no hit points disables the hit volume and makes the agent die.
#include "battle/IDamageDealer.h"
#include "battle/IDamageable.h"
#include "battle/InterfaceRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

class Agent;
class Collider;

class AgentDamageable : public Component, public IDamageable {
public:
    // The tag that marks a boss: hits on an object with it get the boss bonus.
    static constexpr const char* BOSS_TAG = "BossEnemy";
    static constexpr int EFFECT_PRELOAD_COUNT = 5;

    Agent* agent = nullptr;
    // The hit volume, on the agent's object.
    Collider* col = nullptr;
    rh::Transform* targetPoint = nullptr;
    // After every accepted hit: the dealer and the final damage.
    MulticastDelegate<IDamageDealer*, const BigInteger&> onTakeDamage;
    // After the agent's death: the position of the target point.
    MulticastDelegate<Vector3> onDead;
    const Prefab* critVfxPrefab = nullptr;     // a Vfx, played on a critical hit
    const Prefab* damageTextPrefab = nullptr;  // a FlyTextVfx
    Color damageColor = Color::white();
    // The dealer of the last hit.
    InterfaceRef<IDamageDealer> damageDealer;

    // Keeps the agent and enables the hit volume.
    virtual void SetInfo(Agent* _agent);
    void TakeDamage(const BigInteger& damage, IDamageDealer* _damageDealer) override;
    virtual void ResetInfo() {}

    rh::Transform* TargetPoint() override { return targetPoint; }
    // True when the agent's hit points are at most 0 (also when it has no agent yet).
    bool IsDead() const override;
    BigInteger GetHp() const override;
    rh::Transform& Transform() override { return transform(); }

    // The floating text of a hit's final damage: "-1234" up to 9999, "-" and the short form above.
    static std::string DamageText(const BigInteger& finalDamage);
};

}  // namespace rh
