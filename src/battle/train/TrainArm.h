#pragma once
// What a wagon's gun and a pet robot have in common: they look for their target the same way (a boss in range
// first, else the first zombie they accept), hurt enemies from their shoot point, and follow the same battle
// events while enabled (ArmEvents.h): a change of the attack bonus or of an Attack research node makes them
// count their damage again, a stopped battle or the death of their target drops the target. Each arm keeps
// its own booster handler (they react to different boosters) and its own `CalculateRealDamage` and
// `shootPoint`.
#include <array>
#include <string>

#include "battle/IDamageDealer.h"
#include "battle/IDamageable.h"
#include "battle/InterfaceRef.h"
#include "battle/train/TrainCombat.h"
#include "engine/core/Transform.h"
#include "engine/world/Physics.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

class AgentDeadEvent;
class AttackBonusUpdateEvent;
class Collider;
class OnSkillNodeChange;
class Prefab;
class StopBattleEvent;

// Made for Gun and Robot in TrainArm.cpp, where the members without a template of their own are defined.
template <class Arm>
class TrainArm : public SelfDespawnTickableBehaviour, public IDamageDealer {
public:
    static constexpr int POOL_PRELOAD = 5;

    IDamageable* target() const { return target_.Get(); }

    void OnTickableEnabled() override;
    void OnTickableDisabled() override;
    Vector3 AttackPoint() override;
    const std::string& TargetTag() const override { return train_combat::EnemyTag(); }
    int TargetLayerMask() const override { return train_combat::ENEMY_LAYER_MASK; }
    rh::Transform& Transform() override { return transform(); }

protected:
    // Looks within `range`: a boss is taken at once; otherwise the first collider that `accept` takes (none
    // taken: no target). With nothing in range the old target stays.
    template <class Accept>
    void FindTargetWithin(float range, Accept&& accept) {
        const int found =
            Physics::OverlapSphere(transform().position(), range, targetcols, train_combat::ENEMY_LAYER_MASK);
        if (found == 0) return;
        IDamageable* chosen = nullptr;
        for (int i = 0; i < found; ++i) {
            const Collider* col = targetcols[static_cast<size_t>(i)];
            IDamageable* candidate = train_combat::DamageableOf(col);
            if (!candidate) continue;
            if (train_combat::IsBoss(col)) {
                target_ = candidate;
                return;
            }
            if (!chosen && accept(*col)) chosen = candidate;
        }
        target_ = chosen;
    }

    // The muzzle flash of `prefab` on `muzzle` (nothing without either).
    static void SpawnMuzzle(const Prefab* prefab, rh::Transform* muzzle);

    void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
    void OnSkillNodeChanged(OnSkillNodeChange& e);
    void OnStopBattle(StopBattleEvent& e);
    void OnAgentDead(AgentDeadEvent& e);

    std::array<Collider*, train_combat::TARGET_BUFFER> targetcols{};
    InterfaceRef<IDamageable> target_;

private:
    Arm& Self() { return static_cast<Arm&>(*this); }
    bool listening = false;
};

}  // namespace rh
