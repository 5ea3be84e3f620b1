#pragma once
// The train-core table: one row per rarity, Common first. A core's bonus, its rank-up price and the core EXP
// that dismantling it gives all grow from its row with its level and rank:
//   bonus(level, rank)  = ceil( float(base + level * perLevel) * multiplierByRank ^ rank )   (Attack, GoldBonus)
//   rankUpPrice(rank)   = BaseExpToRankUp + rank * IncreaseExpByRankUp
//   dismantleExp        = BaseExp + ExpIncreaseByLevel * (level + 1), then rank times: truncate(r * multiplier)
// The powers are taken one 32-bit float multiplication per rank step, as the figures on the screen expect.
#include <memory>
#include <string>
#include <vector>

#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/ItemTier.h"

namespace rh {

struct SingleTrainCoreData {
    ItemTier Rarity = ItemTier::Common;
    int BaseAtk = 0;
    int AtkIncreaseByLevel = 0;
    float AtkMultiplierByRank = 1.0f;
    int BaseGoldBonus = 0;
    int GoldBonusIncreaseByLevel = 0;
    float GoldBonusMultiplierByRank = 1.0f;
    int BaseExpToRankUp = 0;
    int IncreaseExpByRankUp = 0;
    int BaseExp = 0;
    int ExpIncreaseByLevel = 0;
    float ExpMultiplierByRank = 1.0f;
};

class TrainCoreData : public GameData {
public:
    // Indexed by rarity.
    std::vector<SingleTrainCoreData> trainCoreDataList;

    // Rows of RawTrainCoreData.csv, placed by their Rarity; a rarity listed twice keeps its first row, and a
    // rarity without a row is logged and gets an empty one.
    static std::shared_ptr<TrainCoreData> FromSheet(const std::string& sheetsFolder);

    // Percent; 0 for any stat but Attack and GoldBonus.
    int GetFinalBonus(ItemTier rarity, int level, BonusStatsType type, int rank) const;
    int GetExpToRankUp(ItemTier rarity, int rank) const;
    int GetExpForDismantleResult(ItemTier rarity, int level, int rank) const;
    // The row of that index; a rarity beyond the table is logged and reads the last row (an empty row when the
    // table is empty).
    const SingleTrainCoreData& GetTrainCoreDataByIndex(int index) const;

    // The formulas on one row.
    static int FinalBonus(const SingleTrainCoreData& row, int level, BonusStatsType type, int rank);
    static int ExpToRankUp(const SingleTrainCoreData& row, int rank);
    static int ExpForDismantle(const SingleTrainCoreData& row, int level, int rank);
};

}  // namespace rh
