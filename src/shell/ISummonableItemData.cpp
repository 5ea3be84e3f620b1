#include "shell/ISummonableItemData.h"

#include <fmt/format.h>

#include "engine/platform/Localization.h"

namespace rh {

std::string BonusUnitText(StatsValueType type) {
    // A plain number shows no unit at all: an empty text rather than a control character, which a text
    // renderer would draw as a box or take for the end of the text.
    return type == StatsValueType::Percent ? "%" : "";
}

std::string FormatOwnedEffectDetails(BonusStatsType bonus, StatsValueType bonusType, int ownedBonus,
                                     int ownedBonusByLevelUp) {
    const std::string unit = BonusUnitText(bonusType);
    return fmt::format("{0} +{1}{2} (+{3}{4}/{5})", EnumToString(bonus), ownedBonus, unit, ownedBonusByLevelUp, unit,
                       Localization::Get("Text_Level"));
}

std::string FormatLevelledValue(const std::string& value, int growthPerLevel) {
    return fmt::format("{0} (+{1}/{2})", value, growthPerLevel, Localization::Get("Text_Level"));
}

}  // namespace rh
