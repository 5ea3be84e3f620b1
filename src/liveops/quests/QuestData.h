#pragma once
// The two quest tables: the chain quests in chain order and the daily missions in sheet order.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class ChainQuestData : public GameData {
public:
    std::vector<RawChainQuest> rawChainQuests;
    static std::shared_ptr<ChainQuestData> FromSheet(const std::string& sheetsFolder);
};

class DailyQuestData : public GameData {
public:
    std::vector<RawDailyQuest> rawDailyQuests;
    static std::shared_ptr<DailyQuestData> FromSheet(const std::string& sheetsFolder);
};

}  // namespace rh
