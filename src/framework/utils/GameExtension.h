#pragma once
#include "engine/core/Transform.h"
// Conversions between the game's enumerations, their display names, and a ground-plane side test.
#include <string>

#include "battle/BoosterType.h"
#include "engine/core/Math.h"
#include "engine/platform/IapProductType.h"
#include "liveops/PackageType.h"
#include "progression/BonusStatsType.h"
#include "progression/UpgradeType.h"
#include "shell/GameMode.h"
#include "shell/ItemTier.h"
#include "station/ChipFilter.h"
#include "station/ChipType.h"
#include "station/RarityFilter.h"

namespace rh {

class GameExtension {
public:
    // Attack -> AttackBonus, GoldBonus -> GoldBonus, anything else -> None.
    static UpgradeType ToUpgradeType(BonusStatsType type);
    // Attack -> BonusAttack, GoldBonus -> BonusGold, anything else -> None.
    static BoosterType ToBoosterType(BonusStatsType type);
    // The store's product kind of the same name.
    static IapProductType ToIapProductType(PackageType type);
    // The tier's flag; All for any value outside the tiers.
    static RarityFilter ToRarityFilter(ItemTier tier);
    // The colour's flag. Blue has no flag of its own and, like None, gives All: a blue chip matches only the
    // filter All.
    static ChipFilter ToChipFilter(ChipType type);

    // With `isLocalized` the stat's name in the current language, else its short English name; empty for None
    // and any value outside the stats.
    static std::string ToName(BonusStatsType statType, bool isLocalized);
    // The mode's title in the current language for Boss Hunt, Rescue Citizen and Expedition; empty otherwise.
    static std::string ToName(GameMode mode);

    // True when `point` lies to the left of the forward direction of an object at `position` on the ground
    // plane (x to the right, z forward).
    static bool IsLeft(Vector3 position, Vector3 forward, Vector3 point);
    static bool IsLeft(const Transform& transform, Vector3 point) {
        return IsLeft(transform.position(), transform.forward(), point);
    }
};

}  // namespace rh
