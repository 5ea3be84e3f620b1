#pragma once
// The skill a train head fires; None for a head without one.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class TrainHeadSkillType { None = 0, Firework = 1, Nuke = 2, SwarmAttack = 3, DragonBall = 4 };

template <>
struct EnumNames<TrainHeadSkillType> {
    static constexpr std::string_view typeName = "TrainHeadSkillType";
    static constexpr EnumEntry<TrainHeadSkillType> entries[] = {
        {"None", TrainHeadSkillType::None},
        {"Firework", TrainHeadSkillType::Firework},
        {"Nuke", TrainHeadSkillType::Nuke},
        {"SwarmAttack", TrainHeadSkillType::SwarmAttack},
        {"DragonBall", TrainHeadSkillType::DragonBall},
    };
};

}  // namespace rh
