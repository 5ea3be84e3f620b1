#pragma once
// The body of a soldier: its animator parameters, its walker on the map and the attack timing that makes one
// attack animation last exactly one attack interval.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rh {

class Animator;
class PathWalker;
class Rigidbody;
class Soldier;
class Transform;

class SoldierAction : public Component {
public:
    static constexpr float DEFAULT_ATTACK_ANIM_LENGTH = 1.0f;

    Animator* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    PathWalker* pathFinder = nullptr;
    Soldier* soldier = nullptr;
    float attackIntervalTime = 1.0f;
    float attackAnimLength = DEFAULT_ATTACK_ANIM_LENGTH;

    // Keeps the soldier, gives the walker its speed and times the attack animation.
    virtual void SetInfo(Soldier* _soldier);
    // Walks (the destination is set by the state machine's actions).
    virtual void Move(Vector3 destination);
    // The "Move" flag and the walker's can-move switch.
    virtual void SetMove(bool isMove);
    // "Idle", then neither attacking nor walking.
    virtual void ResetInfo();

    void SetAttack(bool isAttack);
    void SetDie();
    void SetWin();
    void SetLose();
    // Turns the body to face the target on the ground plane; nothing without a target.
    void LookAtTarget(rh::Transform* target);
    // The length of the animator's first clip whose name contains "atk" or "attack" (any case); 1 s without.
    void GetAttackAnimLength();
    // The attack interval (1 / AttackSpeed) and the animation speed that fits one attack into it.
    void RefreshAnimationParam();
};

}  // namespace rh
