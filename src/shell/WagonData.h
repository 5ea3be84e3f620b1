#pragma once
// The wagon table: the wagon sheet (row i is wagon level i + 1) and the wagon looks of every theme.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/WagonThemeType.h"
#include "shell/sheets/RawRows.h"

namespace rh {

// The meshes of one wagon look, one per mesh holder of the wagon model (names of mesh assets).
using WagonMeshSet = std::vector<std::string>;

class WagonData : public GameData {
public:
    // Per theme, the looks in order; wagon level L wears look (L - 1) modulo their count.
    std::map<WagonThemeType, std::vector<WagonMeshSet>> wagonMeshes;
    RawWagonData rawData;

    // The row of that wagon level, or null (no message) below 1 or past the last row.
    const RawWagon* GetWagonData(int level) const;
    // A copy of the level's row with `Level` set to `level`, or nothing outside the rows.
    std::optional<RawWagon> CloneWagonData(int level) const;
    // The `Level` column of the last row; 0 for an empty sheet.
    int GetMaxWagonLevel() const;
    // The look of that level in that theme; null with "WagonMeshes not found <theme> <level>" when the theme
    // has no looks.
    const WagonMeshSet* GetMeshes(int level, WagonThemeType themeType) const;
};

}  // namespace rh
