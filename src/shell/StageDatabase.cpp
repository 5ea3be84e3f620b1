/*
 * Serves stage and level data, converts between stage-and-level pairs and one overall level
 * number, and computes level rewards. GetLevelData goes through GetStageData, which calls
 * GenerateStage for a stage past the authored ones and stores the result; GetLevelReward first
 * turns its arguments into an overall number with GetLevelCount. Both paths fill a cache in the
 * object, generatedStages or rewardCheckpoints_, so these lookups change state. Neither cache is
 * cleared here, so the authored tables must be final before the first lookup.
 */
#include "shell/StageDatabase.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "framework/utils/TableMath.h"

namespace rh {

const LevelData* StageData::GetLevelData(int level) const {
    if (level < 1 || level > static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(level - 1)];
}

// Copies field by field, so a field added to StageData must be added here too, or generated stages
// will lose it.
StageData StageData::Clone() const {
    StageData copy;
    copy.stage = stage;
    copy.levels.reserve(levels.size());
    for (const LevelData& l : levels)
        copy.levels.push_back(l.Clone());
    return copy;
}

const StageData* StageDatabase::GetStageData(int stage) {
    if (stage < 1) {
        Log::Error("Invalid stage number");
        return nullptr;
    }
    const int authored = AuthoredStageCount();
    if (stage <= authored) return &stages[static_cast<size_t>(stage - 1)];
    // GenerateStage reads the last level of the last authored stage, so that level must exist. The
    // count is tested first because back() needs a non-empty vector.
    if (authored == 0 || stages.back().levels.empty()) {
        Log::Errorf("Stage {} cannot be generated: the last authored stage has no levels", stage);
        return nullptr;
    }
    auto it = generatedStages.find(stage - 1);
    if (it == generatedStages.end()) it = generatedStages.emplace(stage - 1, GenerateStage(stage)).first;
    // Map nodes do not move when others are inserted, so a pointer handed out earlier stays valid
    // as more stages are generated.
    return &it->second;
}

StageData StageDatabase::GenerateStage(int stage) const {
    StageData copy;
    BigInteger hp, gold;
    BigInteger divisor(1);
    // Keys are stage number minus 1, so this looks up the stage just before the requested one. If
    // it was generated, its last multipliers are the starting point and nothing has to be skipped.
    auto previous = generatedStages.find(stage - 2);
    if (previous != generatedStages.end()) {
        copy = previous->second.Clone();
        hp = copy.levels.back().hpBonusMultiplier.Value;
        gold = copy.levels.back().goldBonusMultiplier.Value;
    } else {
        const StageData& last = stages.back();
        copy = last.Clone();
        hp = last.levels.back().hpBonusMultiplier.Value;
        gold = last.levels.back().goldBonusMultiplier.Value;
        // The skipped stages compound the last authored stage's percents; one division at the end. The
        // products of one stage are raised to the number of skipped stages, which is the same product.
        const unsigned long skipped = static_cast<unsigned long>(stage - AuthoredStageCount() - 1);
        // With 10 authored stages, a first request for stage 13 skips 2 stages, 11 and 12; a
        // request for stage 11 skips none.
        if (skipped > 0) {
            BigInteger hpPerStage(1), goldPerStage(1);
            for (const LevelData& l : last.levels) {
                hpPerStage *= BigInteger(WholeGrowthPercent(l.enemyBonusHp));
                goldPerStage *= BigInteger(WholeGrowthPercent(l.bonusGold));
            }
            hp *= BigInteger::Pow(hpPerStage, skipped);
            gold *= BigInteger::Pow(goldPerStage, skipped);
            // Each factor is a percent and so carries two decimal digits, one factor per level per
            // skipped stage. For one skipped stage with two levels at 110 percent, a value of 100
            // becomes 100 * 12100 / 10^4 = 121.
            divisor = BigInteger::Pow10(2 * skipped * last.levels.size());
        }
    }
    hp /= divisor;
    gold /= divisor;
    // Levels must be visited in order, since each one grows from the value before it, and level 1
    // from the end of the previous stage. Starting at 200 with 110 percent per level gives 220,
    // then 242. Each division drops the fraction.
    for (LevelData& l : copy.levels) {
        hp = hp * BigInteger(WholeGrowthPercent(l.enemyBonusHp)) / BigInteger(100);
        gold = gold * BigInteger(WholeGrowthPercent(l.bonusGold)) / BigInteger(100);
        l.goldBonusMultiplier.Value = gold;
        l.hpBonusMultiplier.Value = hp;
        l.goldBonusMultiplier.OnBeforeSerialize();
        l.hpBonusMultiplier.OnBeforeSerialize();
    }
    // A generated stage reports its own number, not the number of the stage it was copied from.
    copy.stage = stage;
    return copy;
}

const LevelData* StageDatabase::GetLevelData(int stage, int level) {
    const StageData* s = GetStageData(stage);
    if (!s) return nullptr;
    const LevelData* l = s->GetLevelData(level);
    if (!l) Log::Error("Invalid level number");
    return l;
}

// With authored stages of 5 and 10 levels, stage 4 level 3 is 5 + 10 for the authored stages, 10
// for stage 3, plus 3, which makes 28. The sum is kept in 64 bits and capped at the largest int.
int StageDatabase::GetLevelCount(int stage, int level) const {
    const int authored = AuthoredStageCount();
    long long sum = 0;
    for (int s = 1; s < stage && s <= authored; ++s)
        sum += stages[static_cast<size_t>(s - 1)].LevelCount();
    if (stage - 1 > authored && authored > 0) {
        sum += static_cast<long long>(stage - 1 - authored) * stages.back().LevelCount();
    }
    long long result = sum + level;
    int count = result > INT32_MAX ? INT32_MAX : static_cast<int>(result);
    Log::Debugf("level Count = {}", count);
    return count;
}

int StageDatabase::GetLevelCountAtStage(int stage) const {
    if (stage <= 0) {
        Log::Error("Invalid stage number");
        return 0;
    }
    // Without this check the index below would be -1.
    if (stages.empty()) return 0;
    int index = std::min(stage, AuthoredStageCount()) - 1;
    return stages[static_cast<size_t>(index)].LevelCount();
}

std::pair<int, int> StageDatabase::GetStageAndLevelByLevelCount(int levelCount) const {
    if (levelCount <= 0) {
        Log::Warning(INVALID_LEVEL_COUNT_WARNING);
        return {0, 0};
    }
    int stage = 1;
    const int authored = AuthoredStageCount();
    while (true) {
        int count = GetLevelCountAtStage(stage);
        if (count <= 0) {
            // A stage without levels would never use up the count.
            Log::Errorf("Stage {} has no levels; level count {} cannot be placed", stage, levelCount);
            return {0, 0};
        }
        if (levelCount <= count) return {stage, levelCount};
        if (stage >= authored) {
            // Every later stage has the last authored stage's count: jump straight to the right one.
            int extra = (levelCount - 1) / count;
            return {stage + extra, levelCount - extra * count};
        }
        levelCount -= count;
        ++stage;
    }
}

ItemAmounts StageDatabase::GetLevelReward(int stage, int level) {
    const int n = GetLevelCount(stage, level);
    const size_t rewardCount = LevelItemRewards.size();

    // Continue from the furthest level already computed that is not past n.
    RewardCheckpoint state;
    int from = 0;
    // upper_bound finds the first checkpoint past n, so the one before it is the furthest usable.
    // A request below every checkpoint starts again from the base quantities.
    auto it = rewardCheckpoints_.upper_bound(n);
    if (it != rewardCheckpoints_.begin()) {
        --it;
        from = it->first;
        state = it->second;
    }
    if (state.amounts.size() != rewardCount) {
        from = 0;
        state.amounts.clear();
        state.milestoneIndex.assign(rewardCount, 0);
        for (const ItemRewardData& r : LevelItemRewards)
            state.amounts.emplace_back(r.baseQuantity);
    }
    for (size_t r = 0; r < rewardCount; ++r) {
        const auto& milestones = LevelItemRewards[r].levelMilestones;
        if (milestones.empty()) {
            // Without a milestone the amount cannot grow; it stays at the base quantity.
            if (!reportedMissingMilestones_) {
                Log::Errorf("Level reward {} has no milestones; it stays at its base quantity",
                            EnumToString(LevelItemRewards[r].rewardType));
                reportedMissingMilestones_ = true;
            }
            continue;
        }
        BigInteger& amount = state.amounts[r];
        size_t& i0 = state.milestoneIndex[r];
        for (int i = from + 1; i <= n; ++i) {
            // The index only moves forward, so milestones must be in ascending level order. With
            // milestones at 10 and 20, level 10 still uses the first, level 11 moves to the
            // second, and level 25 stays there.
            while (i0 + 1 < milestones.size() && milestones[i0].level < i)
                ++i0;
            // Rounding down at every level is part of the result, so the steps cannot be merged
            // into one power: 50 at 105 percent gives 52, then 54.
            amount = amount * BigInteger(WholePercent(milestones[i0].increaseParam)) / BigInteger(100);
        }
    }
    ItemAmounts result;
    result.reserve(rewardCount);
    for (size_t r = 0; r < rewardCount; ++r)
        result.emplace_back(LevelItemRewards[r].rewardType, state.amounts[r]);
    // Moved only after the result has copied the amounts. For n of 0 or less no growth step has
    // run, so there is nothing worth keeping.
    if (n > 0) rewardCheckpoints_[n] = std::move(state);
    return result;
}

void StageDatabase::TestGenerateStage(int stage) {
    GetStageData(stage);
}

void StageDatabase::TestLogLevelReward(int stage, int level) {
    for (const auto& [type, amount] : GetLevelReward(stage, level)) {
        Log::Infof("{} : {}", EnumToString(type), amount.ToString());
    }
}

}  // namespace rh
