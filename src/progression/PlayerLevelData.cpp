#include "progression/PlayerLevelData.h"

#include <climits>

#include "engine/core/Log.h"

namespace rh {

int PlayerLevelData::GetLevelExpRequire(int level) const {
    if (level <= 0) return 0;
    const int n = static_cast<int>(playerLevels.size());
    if (level < n) return playerLevels[static_cast<size_t>(level)].exp;
    int last = 0;
    if (n > 0) {
        last = playerLevels.back().exp;
    } else if (!reportedEmpty_) {
        reportedEmpty_ = true;
        Log::Error("PlayerLevelData has no rows; experience requirements grow from 0");
    }
    const long long require = static_cast<long long>(last) +
                              static_cast<long long>(EXP_STEP_BEYOND_TABLE) * (static_cast<long long>(level) - n + 1);
    return require > INT_MAX ? INT_MAX : static_cast<int>(require);
}

}  // namespace rh
