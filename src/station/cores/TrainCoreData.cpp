/*
 * Loads per-rarity train-core figures from a sheet and computes bonuses and experience amounts
 * from them. FromSheet builds a list with one slot per rarity, placed at the rarity's number; the
 * getters fetch a row by that number and pass it to the static formulas, which also work on a row
 * directly. Bonus and dismantle figures grow linearly with level and then multiply once per rank,
 * while the rank-up cost grows linearly with rank.
 */
#include "station/cores/TrainCoreData.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

namespace {

// Assumes the tiers count up from 0 without gaps and end at Legendary; a tier added after it would
// be rejected by FromSheet.
constexpr int RARITY_COUNT = static_cast<int>(ItemTier::Legendary) + 1;

// A float figure as a whole number, kept inside int.
int ClampToInt(double value) {
    // NaN is the only value unequal to itself. It and out-of-range values must be caught before
    // the cast, which is undefined for them; what remains is cut towards zero.
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::shared_ptr<TrainCoreData> TrainCoreData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<TrainCoreData>();
    const std::string file = SheetPath<RawTrainCoreData>(sheetsFolder);
    std::vector<bool> seen(RARITY_COUNT, false);
    // Sizing the list first lets sheet rows come in any order and leaves a default row wherever
    // none is read.
    table->trainCoreDataList.resize(RARITY_COUNT);
    for (const RawTrainCore& raw : ReadSheetRows(file, RawTrainCoreData::Schema())) {
        const int index = static_cast<int>(raw.Rarity);
        if (index < 0 || index >= RARITY_COUNT) {
            Log::Errorf("{}: rarity {} has no place in the train-core table; row left out", file, index);
            continue;
        }
        if (seen[static_cast<size_t>(index)]) {
            Log::Errorf("{}: rarity {} is listed twice; the later row is left out", file, index);
            continue;
        }
        seen[static_cast<size_t>(index)] = true;
        SingleTrainCoreData& row = table->trainCoreDataList[static_cast<size_t>(index)];
        row.Rarity = raw.Rarity;
        row.BaseAtk = raw.BaseAtk;
        row.AtkIncreaseByLevel = raw.AtkIncreaseByLevel;
        row.AtkMultiplierByRank = raw.AtkMultiplyByRank;
        row.BaseGoldBonus = raw.BaseGoldBonus;
        row.GoldBonusIncreaseByLevel = raw.GoldBonusIncreaseByLevel;
        row.GoldBonusMultiplierByRank = raw.GoldBonusMultiplyByRank;
        row.BaseExpToRankUp = raw.BaseExpToRankUp;
        row.IncreaseExpByRankUp = raw.IncreaseExpToRankUp;
        row.BaseExp = raw.BaseExp;
        row.ExpIncreaseByLevel = raw.ExpIncreaseByLevel;
        row.ExpMultiplierByRank = raw.ExpMultiplyByRank;
    }
    // A rarity without a row keeps default figures, but its Rarity is still set so that the slot
    // matches its index.
    for (int i = 0; i < RARITY_COUNT; ++i) {
        if (seen[static_cast<size_t>(i)]) continue;
        Log::Errorf("{}: no row for rarity {}; its cores add nothing", file, i);
        table->trainCoreDataList[static_cast<size_t>(i)].Rarity = static_cast<ItemTier>(i);
    }
    return table;
}

// With base 10, 2 per level, level 5 and multiplier 1.5, the start is 20; rank 2 gives 20, 30, 45.
// Types other than Attack and GoldBonus give 0.
int TrainCoreData::FinalBonus(const SingleTrainCoreData& row, int level, BonusStatsType type, int rank) {
    int base = 0;
    int perLevel = 0;
    float multiplier = 1.0f;
    if (type == BonusStatsType::Attack) {
        base = row.BaseAtk;
        perLevel = row.AtkIncreaseByLevel;
        multiplier = row.AtkMultiplierByRank;
    } else if (type == BonusStatsType::GoldBonus) {
        base = row.BaseGoldBonus;
        perLevel = row.GoldBonusIncreaseByLevel;
        multiplier = row.GoldBonusMultiplierByRank;
    } else {
        return 0;
    }
    // Widened before multiplying, so a high level cannot overflow int.
    float a = static_cast<float>(static_cast<long long>(base) + static_cast<long long>(level) * perLevel);
    for (int step = 0; step < rank; ++step) {
        // Besides skipping useless steps, this bounds the loop for a huge rank once the value has
        // grown to infinity.
        if (multiplier == 1.0f || a == 0.0f || std::isinf(a)) break;  // no further step changes it
        a *= multiplier;
    }
    // Rounded up only once, after all ranks: 67.5 becomes 68.
    return ClampToInt(std::ceil(static_cast<double>(a)));
}

// Rank 0 costs the base amount; base 100 with an increase of 50 gives 250 at rank 3.
int TrainCoreData::ExpToRankUp(const SingleTrainCoreData& row, int rank) {
    return ClampToInt(static_cast<double>(row.BaseExpToRankUp) +
                      static_cast<double>(rank) * static_cast<double>(row.IncreaseExpByRankUp));
}

// The level counts one higher here, so level 0 already earns one increase: base 10 with 5 per
// level gives 20 at level 1.
int TrainCoreData::ExpForDismantle(const SingleTrainCoreData& row, int level, int rank) {
    int r = ClampToInt(static_cast<double>(row.BaseExp) +
                       static_cast<double>(row.ExpIncreaseByLevel) * (static_cast<double>(level) + 1.0));
    for (int step = 0; step < rank; ++step) {
        // Unlike FinalBonus, the fraction is dropped at every rank, so losses carry forward: 45
        // times 1.5 is 67.5, kept as 67, and the next step starts from 67.
        const int next = ClampToInt(static_cast<double>(static_cast<float>(r) * row.ExpMultiplierByRank));
        // Each step depends only on r, so an unchanged value is final. This also happens at the
        // int limit, or when a small value is cut back to itself, as 1 times 1.5 is.
        if (next == r) break;  // nothing changes any more (a multiplier of 1, or 0 reached)
        r = next;
    }
    return r;
}

const SingleTrainCoreData& TrainCoreData::GetTrainCoreDataByIndex(int index) const {
    // Static, so the returned reference stays valid after the call. References to real rows last
    // only as long as the table's list is unchanged.
    static const SingleTrainCoreData EMPTY{};
    if (trainCoreDataList.empty()) {
        Log::Error("TrainCoreData: the table is empty");
        return EMPTY;
    }
    if (index < 0 || index >= static_cast<int>(trainCoreDataList.size())) {
        Log::Errorf("TrainCoreData: no row for rarity {}; using the last row", index);
        return index < 0 ? trainCoreDataList.front() : trainCoreDataList.back();
    }
    return trainCoreDataList[static_cast<size_t>(index)];
}

int TrainCoreData::GetFinalBonus(ItemTier rarity, int level, BonusStatsType type, int rank) const {
    return FinalBonus(GetTrainCoreDataByIndex(static_cast<int>(rarity)), level, type, rank);
}

int TrainCoreData::GetExpToRankUp(ItemTier rarity, int rank) const {
    return ExpToRankUp(GetTrainCoreDataByIndex(static_cast<int>(rarity)), rank);
}

int TrainCoreData::GetExpForDismantleResult(ItemTier rarity, int level, int rank) const {
    return ExpForDismantle(GetTrainCoreDataByIndex(static_cast<int>(rarity)), level, rank);
}

}  // namespace rh
