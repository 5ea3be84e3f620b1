#pragma once
// The Expedition table. Today it holds the option cards that a run's temporary train core draws from: each row
// an option kind with its percent, a grade (stars; an advertisement reroll offers only grades above 1) and a
// draw weight. The waves and the equivalent stages come with the Expedition mode.
#include <memory>
#include <string>
#include <vector>

#include "modes/CoreOptionType.h"
#include "shell/GameData.h"

namespace rh {

struct CoreOptionData {
    int index = 0;
    CoreOptionType coreOption = CoreOptionType::Attack;
    float coreOptionValue = 0;  // percent
    int grade = 0;
    int rate = 0;  // draw weight
};

class ExpeditionData : public GameData {
public:
    std::vector<CoreOptionData> coreOptionData;

    // The option columns of RawExpeditionData.csv, one option per row; an index listed twice keeps its first
    // row (logged).
    static std::shared_ptr<ExpeditionData> FromSheet(const std::string& sheetsFolder);

    // The row of that index; an unknown index logs "Cannot find CoreOption data for index = {index}" and gives
    // null.
    const CoreOptionData* FindCoreOptionByIndex(int index) const;
    // The row of that index; an unknown index is logged and gives the table's first row (an empty row for an
    // empty table).
    const CoreOptionData& GetCoreOptionByIndex(int index) const;
};

}  // namespace rh
