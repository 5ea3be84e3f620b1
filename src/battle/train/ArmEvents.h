#pragma once
// The battle events that a train's gun and a pet follow while they are enabled: a change of the attack bonus,
// of a booster or of a lab node makes them count their damage again; a stopped battle or the death of their
// target drops the target. Both classes name their handlers alike and befriend this.
#include "framework/events/EventManager.h"

namespace rh {

struct ArmEvents {
    // Registers (on) or removes (off) the arm's five handlers; `listening` keeps it from doing either twice.
    template <class Arm>
    static void Follow(Arm& arm, bool& listening, bool on) {
        if (listening == on) return;
        listening = on;
        auto& bus = EventManager::Instance();
        if (on) {
            bus.AddListener(&arm, &Arm::OnAttackBonusUpdate);
            bus.AddListener(&arm, &Arm::OnBoosterStatusChange);
            bus.AddListener(&arm, &Arm::OnSkillNodeChanged);
            bus.AddListener(&arm, &Arm::OnStopBattle);
            bus.AddListener(&arm, &Arm::OnAgentDead);
        } else {
            bus.RemoveListener(&arm, &Arm::OnAttackBonusUpdate);
            bus.RemoveListener(&arm, &Arm::OnBoosterStatusChange);
            bus.RemoveListener(&arm, &Arm::OnSkillNodeChanged);
            bus.RemoveListener(&arm, &Arm::OnStopBattle);
            bus.RemoveListener(&arm, &Arm::OnAgentDead);
        }
    }

    // The dead agent was the arm's target.
    template <class Target, class Dead>
    static bool WasTarget(const Target* target, const Dead& e) {
        return e.deadAgent && target && target == static_cast<const Target*>(e.deadAgent->damageable);
    }
};

}  // namespace rh
