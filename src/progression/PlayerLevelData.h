#pragma once
// The experience table of the player level. The row at index L serves level L (index 0 is never read);
// beyond the table the requirement grows by 50 per level, starting 50 above the last row.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"

namespace rh {

struct PlayerLevelItem {
    int level = 0;  // informative only
    int exp = 0;    // experience needed at that level
};

class PlayerLevelData : public GameData {
public:
    static constexpr int EXP_STEP_BEYOND_TABLE = 50;

    std::vector<PlayerLevelItem> playerLevels;

    // 0 for level 0 or below; the row's experience within the table; the last row's plus 50 for every level
    // past it. An empty table counts as a last row of 0 (logged once).
    int GetLevelExpRequire(int level) const;

    // The table from a JSON file {"playerLevels": [{"level": 0, "exp": 0}, ...]}. A missing or malformed file
    // gives an empty table, a malformed row is skipped; both are logged with the file's name.
    static std::shared_ptr<PlayerLevelData> FromFile(const std::string& path);

private:
    mutable bool reportedEmpty_ = false;
};

}  // namespace rh
