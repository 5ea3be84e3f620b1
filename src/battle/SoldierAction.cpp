/*
 * Turns a soldier's stats and states into animator parameters and walker settings. SetInfo runs
 * the set-up: it copies the move speed, measures the attack clip and only then derives the
 * playback speed, which divides by nothing but the interval and needs the fresh clip length. After
 * that the flags for walking and attacking hold until switched, while dying, winning, losing and
 * idling are triggers. An absent animator or walker just drops the part meant for it.
 */
#include "battle/SoldierAction.h"

#include <cctype>
#include <string>
#include <string_view>

#include "battle/AnimatorParameters.h"
#include "battle/Soldier.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/PathWalker.h"

namespace rh {
namespace {

// Whether `text` holds `part` (lower-case ASCII), whatever the case of `text`; with no copy, as every zombie
// that spawns asks it of its clips.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        size_t k = 0;
        // tolower is undefined for negative values, and a plain char may be negative, hence the
        // cast to unsigned char. Only `text` is lowered, so an upper-case letter in `part` would
        // never match.
        while (k < part.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == part[k])
            ++k;
        if (k == part.size()) return true;
    }
    return false;
}

}  // namespace

void SoldierAction::SetInfo(Soldier* _soldier) {
    soldier = _soldier;
    if (pathFinder && soldier) pathFinder->maxSpeed = soldier->info.MoveSpeed;
    GetAttackAnimLength();
    RefreshAnimationParam();
}

void SoldierAction::GetAttackAnimLength() {
    // Reset first, so a second set-up with no matching clip does not keep the length found by the
    // previous one.
    attackAnimLength = DEFAULT_ATTACK_ANIM_LENGTH;
    if (!animator) return;
    for (const AnimationClip* clip : animator->clips()) {
        if (!clip) continue;
        if (ContainsIgnoringCase(clip->name, "atk") || ContainsIgnoringCase(clip->name, "attack")) {
            attackAnimLength = clip->length;
            return;
        }
    }
}

void SoldierAction::RefreshAnimationParam() {
    if (!soldier) return;
    // With AttackSpeed 2 and a clip of 1.2 s, the interval is 0.5 s and the animation speed 1.2 /
    // 0.5 = 2.4, so the clip plays in 0.5 s.
    attackIntervalTime = 1.0f / soldier->info.AttackSpeed;
    if (animator) animator->SetFloat(AnimatorParameters::ATTACK_SPEED, attackAnimLength / attackIntervalTime);
}

void SoldierAction::Move(Vector3 /*destination*/) {
    SetMove(true);
}

void SoldierAction::SetMove(bool isMove) {
    if (animator) animator->SetBool(AnimatorParameters::MOVE, isMove);
    if (pathFinder) pathFinder->canMove = isMove;
}

void SoldierAction::SetAttack(bool isAttack) {
    if (animator) animator->SetBool(AnimatorParameters::ATTACK, isAttack);
}

void SoldierAction::SetDie() {
    if (animator) animator->SetTrigger(AnimatorParameters::DIE);
}

void SoldierAction::SetWin() {
    if (animator) animator->SetTrigger(AnimatorParameters::WIN);
}

void SoldierAction::SetLose() {
    if (animator) animator->SetTrigger(AnimatorParameters::LOSE);
}

void SoldierAction::ResetInfo() {
    if (animator) animator->SetTrigger(AnimatorParameters::IDLE);
    SetAttack(false);
    SetMove(false);
}

void SoldierAction::LookAtTarget(rh::Transform* target) {
    if (target == nullptr) return;
    rh::Transform& body = rigidbody ? rigidbody->transform() : transform();
    Vector3 flat = target->position() - body.position();
    // Dropping the height keeps the body upright when the target stands higher or lower.
    flat.y = 0.0f;
    // The limit is on the squared length, so it means a distance under 0.000001 units: with the
    // target straight above or below there is no direction to face.
    if (flat.SqrMagnitude() < 1e-12f) return;
    const Quaternion facing = Quaternion::LookRotation(flat);
    if (rigidbody) {
        rigidbody->MoveRotation(facing);
    } else {
        body.SetRotation(facing);
    }
}

}  // namespace rh
