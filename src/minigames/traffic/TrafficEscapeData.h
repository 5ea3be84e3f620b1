#pragma once
// The Traffic Escape table: one row per level (rail counts and gaps, turn weights, wagon attempts, reward)
// and the energy advertisement values.
//
// Rows whose rails could not be laid on the 17 x 9 board are left out when the sheet loads (logged): the first
// rail of each direction must lie on the board, every bound must be ordered and not negative, and the level
// must be able to place a wagon at all.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class TrafficEscapeData : public GameData {
public:
    int maxAdsPerDay = 5;
    int freeExtraEnergyEachTime = 1;
    RawTrafficEscapeData rawData;

    // The sheet's rows, checked; a missing or empty sheet gives one small level so that the mode stays playable.
    static std::shared_ptr<TrafficEscapeData> FromSheet(const std::string& sheetsFolder);
    // Whether the generator can lay a row's rails; `why` says what is wrong.
    static bool IsPlayable(const RawTrafficEscape& row, std::string* why = nullptr);

    // Row level - 1; the last row for a level beyond the table, the first for a level below 1.
    const RawTrafficEscape& GetTrafficEscapeLevelData(int level) const;
    // The chips of a won level: the level's BaseReward plus the whole part of RewardIncreaseByLevel of rows
    // level, level - 1, ..., 0 (beyond the table the last row), then times bonusPercentage / 100.
    BigInteger CalculateRewardAtLevel(int level, int bonusPercentage) const;

    static const RawTrafficEscape& FallbackRow();

private:
    const RawTrafficEscape& RowAt(int index) const;
};

}  // namespace rh
