/*
 * Turns the level sheet into a checked table and answers level lookups and reward sums from it.
 * Loading passes each row through the playability check, logs and drops the failures, and puts one
 * built-in row in when none is left. Lookups clamp their index, so an out-of-range level still
 * gets a row.
 */
#include "minigames/traffic/TrafficEscapeData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "minigames/traffic/TrafficEscapeBoard.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

// The row is a function-local static, so references handed out by RowAt stay valid after the call.
const RawTrafficEscape& TrafficEscapeData::FallbackRow() {
    static const RawTrafficEscape row{1, 1, 2, 1, 3, 2, 3, 2, 4, 4, 2, 2, 1, 1, 8, 20, 2, 100, 2.0f};
    return row;
}

std::shared_ptr<TrafficEscapeData> TrafficEscapeData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<TrafficEscapeData>();
    const std::string file = SheetPath<RawTrafficEscapeData>(sheetsFolder);
    for (const RawTrafficEscape& row : ReadSheetRows(file, RawTrafficEscapeData::Schema())) {
        std::string why;
        if (!IsPlayable(row, &why)) {
            Log::Errorf("{}: Traffic Escape level {} is left out: {}", file, row.Level, why);
            continue;
        }
        table->rawData.rawTrafficEscapes.push_back(row);
    }
    if (table->rawData.rawTrafficEscapes.empty()) {
        Log::Errorf("{}: no playable Traffic Escape level; a small board stands in", file);
        table->rawData.rawTrafficEscapes.push_back(FallbackRow());
    }
    return table;
}

bool TrafficEscapeData::IsPlayable(const RawTrafficEscape& row, std::string* why) {
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (row.MinRow < 0 || row.MinColumn < 0 || row.MinRowDistance < 0 || row.MinColumnDistance < 0)
        return fail("a rail bound is negative");
    if (row.MaxRow < row.MinRow || row.MaxColumn < row.MinColumn || row.MaxRowDistance < row.MinRowDistance ||
        row.MaxColumnDistance < row.MinColumnDistance)
        return fail("a rail bound's maximum is below its minimum");
    // Rows count from 0, so a distance equal to the row count is already one past the last row.
    if (row.MaxRowDistance >= TrafficEscapeBoard::MAX_ROW_COUNT)
        return fail("the first row rail may lie below the board");
    if (row.MaxColumnDistance >= TrafficEscapeBoard::MAX_COL_COUNT)
        return fail("the first column rail may lie right of the board");
    if (row.GoStraightRate < 0 || row.TurnLeftRate < 0 || row.TurnRightRate < 0 || row.UTurnLeftRate < 0 ||
        row.UTurnRightRate < 0)
        return fail("a turn weight is negative");
    if (row.MaxEmptySlot < 0) return fail("MaxEmptySlot is negative");
    // Without an attempt or a step no wagon is ever placed, and a board without wagons cannot be won.
    if (row.MaxWagonInMap < 1 || row.MaxRunDistance < 1) return fail("the level could never place a wagon");
    return true;
}

const RawTrafficEscape& TrafficEscapeData::RowAt(int index) const {
    const auto& rows = rawData.rawTrafficEscapes;
    if (rows.empty()) return FallbackRow();
    // With three rows, index 5 gives row 2 and index -1 gives row 0.
    return rows[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
}

const RawTrafficEscape& TrafficEscapeData::GetTrafficEscapeLevelData(int level) const {
    return RowAt(level - 1);
}

BigInteger TrafficEscapeData::CalculateRewardAtLevel(int level, int bonusPercentage) const {
    BigInteger reward(static_cast<long long>(GetTrafficEscapeLevelData(level).BaseReward));
    // k is a row index, not a level, and both ends count. With a single row of BaseReward 100 and
    // increase 2.9, level 3 runs k = 3, 2, 1, 0, each adding 2, which makes 108.
    for (int k = level; k >= 0; --k) {
        reward = reward + BigInteger(static_cast<long long>(std::trunc(RowAt(k).RewardIncreaseByLevel)));
    }
    // Multiplying first keeps the fraction of the percentage: 108 at 150 gives 16200 / 100 = 162,
    // while 150 / 100 alone would be cut to 1.
    return reward * BigInteger(static_cast<long long>(bonusPercentage)) / BigInteger(static_cast<long long>(100));
}

}  // namespace rh
