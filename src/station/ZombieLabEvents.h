#pragma once
// Raised by the zombie lab: a research node's countdown ended (with the stat that node raises), and the
// seconds left of the running research (when it starts and after every counted second).
#include <cstdint>

#include "framework/events/GameEvent.h"
#include "framework/utils/EnumNames.h"
#include "progression/BonusStatsType.h"

namespace rh {

enum class ZombieLabNodeSkillStatus : uint8_t {
    Lock = 0,
    Unlocked = 1,
    InUpgradeProcess = 2,
    MaxLevel = 3,
    None = 127
};

template <>
struct EnumNames<ZombieLabNodeSkillStatus> {
    static constexpr std::string_view typeName = "ZombieLabNodeSkillStatus";
    static constexpr EnumEntry<ZombieLabNodeSkillStatus> entries[] = {
        {"Lock", ZombieLabNodeSkillStatus::Lock},
        {"Unlocked", ZombieLabNodeSkillStatus::Unlocked},
        {"InUpgradeProcess", ZombieLabNodeSkillStatus::InUpgradeProcess},
        {"MaxLevel", ZombieLabNodeSkillStatus::MaxLevel},
        {"None", ZombieLabNodeSkillStatus::None},
    };
};

class OnSkillNodeChange : public GameEvent {
public:
    BonusStatsType bonusStatsType = BonusStatsType::None;
};

class UpdateCountDownSkinNodeUpgradeProcess : public GameEvent {
public:
    int skillNodeId = 0;
    int cdValue = 0;
};

}  // namespace rh
