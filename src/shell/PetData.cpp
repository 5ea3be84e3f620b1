/*
 * Answers questions about pets from the table in petsData and builds the effect texts of a single
 * pet. Each lookup finds the pet by its id first and logs an unknown id before giving null, 0 or
 * no value. The shard lookups then share ClampedMilestone, while power and battle damage are
 * computed from the level 1 value and the growth per level.
 */
#include "shell/PetData.h"

#include <fmt/format.h>
#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {

namespace {

// The milestone at `index` held into the list; null (logged) when the pet has none.
const PetSharedMilestone* ClampedMilestone(const SinglePetData& pet, long long index) {
    if (pet.shareMilestones.empty()) {
        Log::Errorf("Pet data id = {} has no shard milestones", pet.Id);
        return nullptr;
    }
    // The empty list has to be ruled out first: last would be -1, and std::clamp needs a lower
    // bound that is not above the upper one. With three milestones, index 5 reads entry 2 and
    // index -1 reads entry 0.
    const long long last = static_cast<long long>(pet.shareMilestones.size()) - 1;
    return &pet.shareMilestones[static_cast<size_t>(std::clamp(index, 0LL, last))];
}

}  // namespace

std::string SinglePetData::I_1stEffectTitle() const {
    return Localization::Get("Text_OwnedEffect");
}

std::string SinglePetData::I_1stEffectDetails() const {
    return FormatOwnedEffectDetails(Bonus, BonusType, OwnedBonus, OwnedBonusByLevelUp);
}

std::string SinglePetData::I_2ndEffectTitle() const {
    return Localization::Get("Text_BaseDPS");
}

std::string SinglePetData::I_2ndEffectDetails() const {
    const float dps = AtkSpd * static_cast<float>(BasePower);
    return FormatLevelledValue(fmt::format("{:.7g}", dps), PowerBonusByLevelUp);
}

const SinglePetData* PetData::GetPetDataById(int id) const {
    auto it = petsData.find(id);
    if (it != petsData.end()) return &it->second;
    Log::Errorf("Can't find pet data id = {}", id);
    return nullptr;
}

int PetData::GetRequiredShard(int id, int level) const {
    auto it = petsData.find(id);
    if (it == petsData.end()) {
        Log::Errorf("Can't find pet data id = {} level = {}", id, level);
        return 0;
    }
    // The level serves as the index unshifted, which picks the entry of the next level: with three
    // milestones, level 1 reads entry 1, and level 3 is clamped back to entry 2.
    const PetSharedMilestone* m = ClampedMilestone(it->second, level);
    return m ? m->RequireShard : 0;
}

const PetSharedMilestone* PetData::GetPetDataByIdAndLevel(int id, int level) const {
    auto it = petsData.find(id);
    if (it == petsData.end()) {
        Log::Errorf("Can't find pet data id ={} level = {}", id, level);
        return nullptr;
    }
    // Widened before the subtraction, so even the lowest int cannot overflow; level 0 becomes -1
    // and reads entry 0.
    return ClampedMilestone(it->second, static_cast<long long>(level) - 1);
}

int PetData::GetPetPower(int id, int level) const {
    auto it = petsData.find(id);
    if (it == petsData.end()) {
        Log::Errorf("Can't find pet data id = {} level = {}", id, level);
        return 0;
    }
    const SinglePetData& pet = it->second;
    if (level <= 0) return pet.BasePower;
    // Wide enough for any level; held to the int range instead of wrapping round to a negative power.
    const long long power =
        static_cast<long long>(pet.BasePower) + (static_cast<long long>(level) - 1) * pet.PowerBonusByLevelUp;
    // BasePower 100 with growth 20 gives 100 + 3 x 20 = 160 at level 4.
    return static_cast<int>(std::clamp<long long>(power, INT_MIN, INT_MAX));
}

std::optional<PetBattleInfo> PetData::GetBattleInfo(int id, int level) const {
    const SinglePetData* pet = GetPetDataById(id);
    if (!pet) {
        Log::Errorf("Can't find pet data id ={}", id);
        return std::nullopt;
    }
    // Dmg 10 with growth 3 gives damage 22 at level 5.
    PetBattleInfo info;
    info.Id = id;
    info.Level = level;
    info.AttackSpeed = pet->AtkSpd;
    // Exact at any level (a 32-bit product would wrap round to a negative damage at high levels).
    info.Damage =
        BigInteger(pet->Dmg) + BigInteger(pet->DmgBonusByLevelUp) * BigInteger(static_cast<long long>(level) - 1);
    info.DamageType = pet->DmgType;
    info.DamageAoe = pet->AoeRange;
    info.AttackRange = pet->AttackRange;
    return info;
}

}  // namespace rh
