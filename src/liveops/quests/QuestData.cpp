/*
 * Loads the two quest sheets into shared table objects, keeping the rows in the order the sheet
 * loader gives them.
 */
#include "liveops/quests/QuestData.h"

#include "engine/core/Log.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

std::shared_ptr<ChainQuestData> ChainQuestData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<ChainQuestData>();
    data->rawChainQuests = LoadSheet<RawChainQuestData>(sheetsFolder).rawChainQuests;
    return data;
}

std::shared_ptr<DailyQuestData> DailyQuestData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<DailyQuestData>();
    data->rawDailyQuests = LoadSheet<RawDailyQuestData>(sheetsFolder).rawDailyQuests;
    for (const RawDailyQuest& row : data->rawDailyQuests) {
        // Claimed marks are the bits of one 32-bit number: id 35 lands on bit 3 (35 & 31), the
        // same as id 3. The row is kept all the same.
        if (row.Id < 0 || row.Id > 31) {
            Log::Warningf("Daily quest {}: ids run 0 to 31; it shares the claimed mark of id {}", row.Id, row.Id & 31);
        }
    }
    return data;
}

}  // namespace rh
