#pragma once
// The visible head of the train, one per head id. Starting to move sets "Move" on its animation controllers
// one after another, 0.3 s apart; stopping clears them all at once. It passes its skill the head's skill info
// and the train's moving and fire flags.
#include <vector>

#include "engine/core/Component.h"
#include "progression/TrainHeadInfo.h"

namespace rh {

class Animator;
class TrainHeadSkill;

class TrainHead : public Component {
public:
    static constexpr float MOVE_STAGGER = 0.3f;

    std::vector<Animator*> _animators;
    TrainHeadSkill* Skill = nullptr;
    int id = 0;

    void SetInfo(int trainHeadId, const TrainHeadSkillInfo& skillInfo, bool isMoving, bool canFire);
    void SetMoving(bool isMoving);
    void SetFire(bool canFire);
    virtual void ResetInfo();

private:
    Coroutine CoSetMoving(bool isMoving);
    CoroutineHandle moving_;
};

}  // namespace rh
