/*
 * Passes the train's moving and fire state on to the head's animators and its optional skill, with
 * SetMoving as the path that both SetInfo and ResetInfo take.
 */
#include "battle/train/TrainHead.h"

#include "battle/train/TrainHeadSkill.h"
#include "engine/core/GameObject.h"
#include "engine/world/Animator.h"

namespace rh {

void TrainHead::SetInfo(int trainHeadId, const TrainHeadSkillInfo& skillInfo, bool isMoving, bool canFire) {
    id = trainHeadId;
    if (Skill) Skill->SetInfo(skillInfo, isMoving, canFire);
    SetMoving(isMoving);
    if (Skill) Skill->SetFire(canFire);
}

void TrainHead::SetMoving(bool isMoving) {
    // A stop ends a stagger still under way, so that no controller starts moving after it.
    if (moving_) StopCoroutine(moving_);
    moving_ = {};
    if (isMoving) {
        // A coroutine needs an active object, so a hidden head starts no stagger; its skill is
        // still told below.
        if (gameObject() && gameObject()->activeInHierarchy()) moving_ = StartCoroutine(CoSetMoving(true));
    } else {
        for (Animator* a : _animators) {
            if (a) a->SetBool("Move", false);
        }
    }
    if (Skill) Skill->SetMoving(isMoving);
}

Coroutine TrainHead::CoSetMoving(bool isMoving) {
    // With three animators, "Move" is set at 0, 0.3 and 0.6 seconds. An empty entry still takes up
    // its wait.
    for (Animator* a : _animators) {
        if (a) a->SetBool("Move", isMoving);
        co_await WaitForSeconds{MOVE_STAGGER};
    }
}

void TrainHead::SetFire(bool canFire) {
    if (Skill) Skill->SetFire(canFire);
}

void TrainHead::ResetInfo() {
    if (Skill) {
        Skill->ResetInfo();
        Skill->SetFire(false);
    }
    SetMoving(false);
}

}  // namespace rh
