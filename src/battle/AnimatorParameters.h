#pragma once
// The parameters of the zombie and boss animators, as the engine's hashes of their names.
#include "engine/world/AnimatorController.h"

namespace rh {

struct AnimatorParameters {
    static inline const int IDLE = AnimatorStringToHash("Idle");                 // trigger: back to idle
    static inline const int ATTACK_SPEED = AnimatorStringToHash("AttackSpeed");  // float: attack speed
    static inline const int DIE = AnimatorStringToHash("Die");                   // trigger: death
    static inline const int MOVE = AnimatorStringToHash("Move");                 // bool: walking
    static inline const int ATTACK = AnimatorStringToHash("Attack");             // bool: attacking
    static inline const int WIN = AnimatorStringToHash("Win");                   // trigger: battle over
    static inline const int LOSE = AnimatorStringToHash("Lose");                 // trigger
    static inline const int WIN_TYPE = AnimatorStringToHash("WinType");
    static inline const int DIE_TYPE = AnimatorStringToHash("DieType");
    static inline const int RUN_TYPE = AnimatorStringToHash("RunType");
    static inline const int SHOOT = AnimatorStringToHash("Shoot");
};

}  // namespace rh
