/*
 * Answers how much experience a player level needs, from a table read out of a JSON file and from
 * a straight line past its end. FromFile always returns an object, if need be an empty one, and
 * GetLevelExpRequire copes with that, so callers need no null check.
 */
#include "progression/PlayerLevelData.h"

#include <climits>

#include "engine/core/JsonFile.h"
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
        // The flag is mutable because this const method sets it to keep the log to one line.
        reportedEmpty_ = true;
        Log::Error("PlayerLevelData has no rows; experience requirements grow from 0");
    }
    // With 3 rows and a last exp of 200, level 3 needs 200 + 50 x 1 = 250 and level 5 needs 350.
    // The sum is made in long long so that a huge level is capped at INT_MAX and does not
    // overflow.
    const long long require = static_cast<long long>(last) +
                              static_cast<long long>(EXP_STEP_BEYOND_TABLE) * (static_cast<long long>(level) - n + 1);
    return require > INT_MAX ? INT_MAX : static_cast<int>(require);
}

std::shared_ptr<PlayerLevelData> PlayerLevelData::FromFile(const std::string& path) {
    auto data = std::make_shared<PlayerLevelData>();
    JsonFileResult file = ReadJsonFile(path);
    if (!file.ok() || !file.value.is_object() || !file.value.contains("playerLevels") ||
        !file.value["playerLevels"].is_array()) {
        Log::Errorf("Player levels {} cannot be read ({}); the table is empty", path,
                    file.status == JsonFileStatus::Missing ? "missing"
                    : file.ok()                            ? "no \"playerLevels\" list"
                                                           : file.error);
        return data;
    }
    int index = 0;
    for (const auto& row : file.value["playerLevels"]) {
        // Reads the number as long long before comparing, so one too large for int is refused, not
        // cut down. A fraction or a string fails too.
        const auto whole = [&](const char* key, long long min) {
            return row.is_object() && row.contains(key) && row[key].is_number_integer() &&
                   row[key].get<long long>() >= min && row[key].get<long long>() <= INT_MAX;
        };
        if (whole("level", 0) && whole("exp", 0)) {
            data->playerLevels.push_back({row["level"].get<int>(), row["exp"].get<int>()});
        } else {
            Log::Errorf("{}: player level row {} needs a whole level and exp from 0; skipped", path, index);
        }
        ++index;
    }
    return data;
}

}  // namespace rh
