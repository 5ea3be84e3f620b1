/*
 * Loads the mini-game's level table from a sheet and answers lookups by level and by colour,
 * including the reward for a win. Rows are checked once, while loading, and kept in sheet order,
 * so later lookups go by position and repeat none of the checks. When no row is usable, one
 * built-in row takes over, both at load and in lookups on an empty table.
 */
#include "minigames/capture/ZombieCaptureData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "progression/BonusStatCalculator.h"
#include "shell/ServiceManager.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

const RawZombieCapture& ZombieCaptureData::FallbackRow() {
    // Nine zombies, so three trains. The row is static, which lets callers hold a reference to it
    // beyond the call.
    static const RawZombieCapture row{1, 3, 3, 0, 3, 100, 1.1f, 0};
    return row;
}

std::shared_ptr<ZombieCaptureData> ZombieCaptureData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<ZombieCaptureData>();
    const std::string file = SheetPath<RawZombieCaptureData>(sheetsFolder);
    for (const RawZombieCapture& row : ReadSheetRows(file, RawZombieCaptureData::Schema())) {
        std::string why;
        if (!table->IsPlayable(row, &why)) {
            Log::Errorf("{}: Zombie Capture level {} is left out: {}", file, row.Level, why);
            continue;
        }
        // The Level column does not place a row: the n-th row kept is played as level n, so
        // leaving one out moves the later ones up.
        table->rawData.rawZombieCaptures.push_back(row);
    }
    if (table->rawData.rawZombieCaptures.empty()) {
        Log::Errorf("{}: no playable Zombie Capture level; a 3 x 3 board stands in", file);
        table->rawData.rawZombieCaptures.push_back(FallbackRow());
    }
    return table;
}

bool ZombieCaptureData::IsPlayable(const RawZombieCapture& row, std::string* why) const {
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (row.RowCount < 1 || row.ColumnCount < 1) return fail("the board needs at least one row and column");
    if (row.RowCount + 1 >= 255) return fail("too many rows");
    // Two sides of RowCount cells and a back of ColumnCount cells: a 3 x 3 board takes at most 9
    // extra tiles.
    if (row.RandomTileCount < 0 || row.RandomTileCount > 2 * row.RowCount + row.ColumnCount)
        return fail("the extra tiles do not fit the free side and back cells");
    // Widened before multiplying, so a large column count cannot overflow. A 3 x 4 board with 3
    // extra tiles gives 15 zombies and passes; with 2 it gives 14 and fails.
    const long long zombies = static_cast<long long>(row.RowCount) * row.ColumnCount + row.RandomTileCount;
    if (zombies < 3 || zombies % 3 != 0) return fail("the zombies do not come in whole triples");
    if (row.DiffColorCount < 1 || row.DiffColorCount > static_cast<int>(zombieMaterials.size()))
        return fail("the colour count is outside the authored colours");
    return true;
}

const RawZombieCapture& ZombieCaptureData::GetZombieCaptureLevelData(int level) const {
    const auto& rows = rawData.rawZombieCaptures;
    if (rows.empty()) return FallbackRow();
    // The empty table must be handled first, because clamp needs an upper bound that is not below
    // the lower one. With 10 rows, level 12 reads index 9.
    const int index = std::clamp(level - 1, 0, static_cast<int>(rows.size()) - 1);
    return rows[static_cast<size_t>(index)];
}

int ZombieCaptureData::GetWagonLevelByColorId(int colorId) const {
    auto it = mapColorIdWithWagonLevel.find(colorId);
    if (it == mapColorIdWithWagonLevel.end() || it->second < 1) {
        Log::Errorf("Zombie Capture: colour {} has no prison wagon level; level 1 is shown", colorId);
        return 1;
    }
    return it->second;
}

Color ZombieCaptureData::GetZombieMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(zombieMaterials.size())) return Color::white();
    return zombieMaterials[static_cast<size_t>(index)];
}

BigInteger ZombieCaptureData::CalculateRewardAtLevel(int level, int bonusPercentage) const {
    const auto& rows = rawData.rawZombieCaptures;
    BigInteger reward(GetZombieCaptureLevelData(level).BaseReward);
    const int last = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
    // Level 1 on the built-in row runs twice, for l = 1 and l = 0: 100 becomes 110, then 121. A
    // negative level skips the loop and keeps the base.
    for (int l = level; l >= 0; --l) {
        const RawZombieCapture& row = rows.empty() ? FallbackRow() : rows[static_cast<size_t>(std::min(l, last))];
        // The factor in thousandths, worked out in single precision as authored.
        const float scaled = row.RewardIncreaseByLevel * 1000.0f;
        reward = reward * BigInteger(static_cast<long long>(scaled)) / BigInteger(1000);
    }
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->BonusStatCalculator) reward = services->BonusStatCalculator->CalculateDna(reward);
    return reward * BigInteger(bonusPercentage) / BigInteger(100);
}

}  // namespace rh
