#pragma once
// What the summon screens show of a pet or a weapon: its id, rarity and unlock rewards, the name of its kind
// and the titles and details of its two effects, in the current language.
#include <string>
#include <vector>

#include "progression/BonusStatsType.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "shell/StatsValueType.h"

namespace rh {

// One reward granted when an item is unlocked.
struct RewardOnUnlock {
    ItemType RewardType = ItemType::Gold;
    int RewardQuantity = 0;
};

class ISummonableItemData {
public:
    virtual ~ISummonableItemData() = default;

    virtual int I_Id() const = 0;
    virtual ItemTier I_Rarity() const = 0;
    virtual const std::vector<RewardOnUnlock>& I_RewardOnUnlocked() const = 0;
    virtual std::string I_ItemTypeName() const = 0;
    virtual std::string I_1stEffectTitle() const = 0;
    virtual std::string I_1stEffectDetails() const = 0;
    virtual std::string I_2ndEffectTitle() const = 0;
    virtual std::string I_2ndEffectDetails() const = 0;
};

// The unit shown after a bonus value: "%" for a percent, nothing for a plain number.
std::string BonusUnitText(StatsValueType type);

// The owned effect of a pet or weapon, "<stat> +<bonus><unit> (+<growth><unit>/<Level>)", for example
// "Attack +5% (+1%/Level)". The stat is named as declared; the word for a level is localised (Text_Level).
std::string FormatOwnedEffectDetails(BonusStatsType bonus, StatsValueType bonusType, int ownedBonus,
                                     int ownedBonusByLevelUp);

// "<value> (+<growth>/<Level>)", the second effect of either kind.
std::string FormatLevelledValue(const std::string& value, int growthPerLevel);

}  // namespace rh
