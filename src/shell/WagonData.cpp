/*
 * Looks up wagon rows and looks by a level that counts from 1. A level outside the rows yields no
 * row, while looks repeat in a cycle, so a theme may hold fewer looks than there are levels.
 */
#include "shell/WagonData.h"

#include "engine/core/Log.h"
#include "framework/utils/TableMath.h"

namespace rh {

const RawWagon* WagonData::GetWagonData(int level) const {
    const auto& rows = rawData.rawWagons;
    if (level < 1 || level > static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(level - 1)];
}

std::optional<RawWagon> WagonData::CloneWagonData(int level) const {
    const RawWagon* row = GetWagonData(level);
    if (!row) return std::nullopt;
    RawWagon copy = *row;
    copy.Level = level;
    return copy;
}

int WagonData::GetMaxWagonLevel() const {
    return rawData.rawWagons.empty() ? 0 : rawData.rawWagons.back().Level;
}

const WagonMeshSet* WagonData::GetMeshes(int level, WagonThemeType themeType) const {
    auto it = wagonMeshes.find(themeType);
    if (it == wagonMeshes.end() || it->second.empty()) {
        Log::Errorf("WagonMeshes not found {} {}", EnumToString(themeType), level);
        return nullptr;
    }
    const auto& sets = it->second;
    // With 3 looks, level 5 gives index 4, which wraps to 1. Widening before the subtraction keeps
    // the lowest int from overflowing.
    return &sets[static_cast<size_t>(WrapIndex(static_cast<int64_t>(level) - 1, static_cast<int>(sets.size())))];
}

}  // namespace rh
