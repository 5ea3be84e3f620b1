/*
 * Derives a head's figures from its level: main bonus, unlocked extra bonuses, upgrade price, and
 * the damage, power and description of its skill. LoadInfo refreshes the bonuses and price, but
 * the skill keeps its own copy of the level, so LevelUp has to update both. Without a table row
 * the bonuses and price stay as they were; without a skill row the results are zero or empty text.
 */
#include "progression/TrainHeadInfo.h"

#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "progression/AttackDamage.h"

namespace rh {

namespace {

// An empty string counts as blank. The unsigned type matters because isspace is undefined for
// negative character values.
bool IsBlank(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

// The search resumes behind the inserted text, so a replacement containing the placeholder is not
// expanded again. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

TrainHeadSkillInfo::TrainHeadSkillInfo(const TrainHeadSkillData* skillData, int skillLevel)
    : data(skillData), level(skillLevel) {
    CalculateDamage();
}

void TrainHeadSkillInfo::LevelUp(int newLevel) {
    level = newLevel;
    CalculateDamage();
}

void TrainHeadSkillInfo::CalculateDamage() {
    if (!data) {
        Damage = BigInteger();
        return;
    }
    Damage = BigInteger(data->BaseDamage) +
             BigInteger(data->DmgIncreaseByLevelUp) * BigInteger(static_cast<long>(level) - 1);
}

BigInteger TrainHeadSkillInfo::CalculateSkillPower() const {
    if (!data || data->Skill == TrainHeadSkillType::None || level <= 0) return BigInteger();
    const float steps = static_cast<float>(level - 1);
    const float power = data->PowerIncreaseByLevelUp * steps + data->BasePower;
    // Infinity and NaN have no integer value and casting them would be undefined, so they count as
    // 0.
    if (!std::isfinite(power)) return BigInteger();
    return BigInteger(static_cast<long long>(std::trunc(static_cast<double>(power))));
}

std::string TrainHeadSkillInfo::GetDescription() const {
    if (!data || IsBlank(data->Description)) return {};
    int secondsBetween = 0;
    // The cast drops the fraction: a speed of 0.4 gives 1 / 0.4 = 2.5, shown as 2 seconds. Zero
    // never reaches the division.
    if (data->AtkSpeed > 0) {
        secondsBetween = static_cast<int>(1.0f / data->AtkSpeed);
    } else {
        Log::Warningf("Train head skill \"{}\" has no positive attack speed", data->Description);
    }
    std::string text = Localization::Get(data->Description);
    ReplaceAll(text, "{0}", std::to_string(data->ProjectileCount));
    ReplaceAll(text, "{1}", AttackDamage::Calculate(Damage).ToString());
    ReplaceAll(text, "{2}", std::to_string(secondsBetween));
    return text;
}

TrainHeadInfo::TrainHeadInfo(TrainHeadSingleData* row, int startLevel)
    : id(row ? row->Id : 0), level(startLevel), data(row) {}

void TrainHeadInfo::CalculateBonus() {
    if (!data) return;
    // Base 10 with growth 2 at level 3 gives 10 + 2 x 2 = 14 now and 16 next.
    if (level > 0) {
        currentBonus = data->BaseBonusValue + (level - 1) * data->BaseBonusIncreaseByLevelUp;
        nextBonus = currentBonus + data->BaseBonusIncreaseByLevelUp;
    } else {
        currentBonus = data->BaseBonusValue;
        nextBonus = 0;
    }
}

void TrainHeadInfo::CheckUnlockExtraBonus(bool isFirstTime) {
    if (!data) return;
    bool added = false;
    // Bonuses already held are matched on all three fields, so a repeated load adds nothing and
    // raises no event.
    for (const TrainExtraBonus& bonus : data->ExtraBonus) {
        if (bonus.unlockLevel > level) continue;
        bool known = false;
        for (const TrainExtraBonus& have : extraBonuses) {
            if (have.unlockLevel == bonus.unlockLevel && have.bonusType == bonus.bonusType &&
                have.bonusValue == bonus.bonusValue) {
                known = true;
                break;
            }
        }
        if (known) continue;
        extraBonuses.push_back(bonus);
        added = true;
    }
    if (added && !isFirstTime) goldBonusUpdateEvent.Trigger();
}

void TrainHeadInfo::CalculateUpgradeCost(bool /*fromStart*/) {
    // Always priced from level 0, so the price right after an unlock is the price after a restart.
    if (!data) return;
    upgradeCost = data->CalculateUpgradeCost(level + 1, 0, BigInteger());
}

void TrainHeadInfo::LoadInfo(bool isFirstTime) {
    // Comes first because the next call may raise the gold-bonus event, whose listeners can then
    // read the new main bonus.
    CalculateBonus();
    CheckUnlockExtraBonus(isFirstTime);
    CalculateUpgradeCost(true);
    if (data) unlockInfos = data->UnlockInfos;
}

void TrainHeadInfo::LevelUp() {
    ++level;
    LoadInfo(false);
    skillInfo.LevelUp(level);
}

}  // namespace rh
