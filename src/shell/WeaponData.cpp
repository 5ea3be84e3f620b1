/*
 * Finds weapons in a map keyed by id and builds their effect texts. Both shard lookups find the
 * weapon first, then pass an index to ClampedMilestone, so a level past the list gets the last
 * milestone instead of an error. Returned pointers lead into the table itself and hold only while
 * that weapon and its milestone list stay in place.
 */
#include "shell/WeaponData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {

namespace {

// The milestone at `index` held into the list; null (logged) when the weapon has none.
const WeaponSharedMilestone* ClampedMilestone(const SingleWeaponData& weapon, long long index) {
    if (weapon.shareMilestones.empty()) {
        Log::Errorf("Weapon data id = {} has no shard milestones", weapon.Id);
        return nullptr;
    }
    // The empty check has to come first: without entries this would be -1, and std::clamp needs
    // its low bound not to exceed its high one.
    const long long last = static_cast<long long>(weapon.shareMilestones.size()) - 1;
    return &weapon.shareMilestones[static_cast<size_t>(std::clamp(index, 0LL, last))];
}

}  // namespace

std::string SingleWeaponData::I_1stEffectTitle() const {
    return Localization::Get("Text_OwnedEffect");
}

std::string SingleWeaponData::I_1stEffectDetails() const {
    return FormatOwnedEffectDetails(Bonus, BonusType, OwnedBonus, OwnedBonusByLevelUp);
}

std::string SingleWeaponData::I_2ndEffectTitle() const {
    return Localization::Get("Text_EquippedEffect");
}

std::string SingleWeaponData::I_2ndEffectDetails() const {
    return FormatLevelledValue(std::to_string(EquippedBonus), EquippedBonusByLevelUp);
}

const SingleWeaponData* WeaponData::GetWeaponDataById(int id) const {
    auto it = weaponsData.find(id);
    if (it != weaponsData.end()) return &it->second;
    Log::Errorf("Can't find weapon data id = {}", id);
    return nullptr;
}

int WeaponData::GetRequiredShard(int id, int level) const {
    auto it = weaponsData.find(id);
    if (it == weaponsData.end()) {
        Log::Errorf("Can't find weapon data id = {} level = {}", id, level);
        return 0;
    }
    // With 5 milestones, level 2 reads index 2, the entry of level 3, and level 5 is held to index
    // 4.
    const WeaponSharedMilestone* m = ClampedMilestone(it->second, level);
    return m ? m->RequireShard : 0;
}

const WeaponSharedMilestone* WeaponData::GetWeaponDataByIdAndLevel(int id, int level) const {
    auto it = weaponsData.find(id);
    if (it == weaponsData.end()) {
        Log::Errorf("Can't find weapon data id = {} level = {}", id, level);
        return nullptr;
    }
    return ClampedMilestone(it->second, static_cast<long long>(level) - 1);
}

}  // namespace rh
