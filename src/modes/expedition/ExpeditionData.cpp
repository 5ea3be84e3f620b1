#include "modes/expedition/ExpeditionData.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

std::shared_ptr<ExpeditionData> ExpeditionData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<ExpeditionData>();
    const std::string file = SheetPath<RawExpeditionData>(sheetsFolder);
    std::unordered_set<int> indexes;
    for (const RawExpedition& raw : ReadSheetRows(file, RawExpeditionData::Schema())) {
        if (!indexes.insert(raw.CoreOptionIndex).second) {
            Log::Errorf("{}: core option {} is listed twice; the later row is left out", file, raw.CoreOptionIndex);
            continue;
        }
        CoreOptionData row;
        row.index = raw.CoreOptionIndex;
        row.coreOption = raw.CoreOption;
        row.coreOptionValue = raw.CoreOptionValue;
        row.grade = raw.Grade;
        row.rate = raw.Rate;
        table->coreOptionData.push_back(row);
    }
    return table;
}

const CoreOptionData* ExpeditionData::FindCoreOptionByIndex(int index) const {
    for (const CoreOptionData& row : coreOptionData) {
        if (row.index == index) return &row;
    }
    Log::Errorf("Cannot find CoreOption data for index = {}", index);
    return nullptr;
}

const CoreOptionData& ExpeditionData::GetCoreOptionByIndex(int index) const {
    static const CoreOptionData EMPTY{};
    if (const CoreOptionData* row = FindCoreOptionByIndex(index)) return *row;
    return coreOptionData.empty() ? EMPTY : coreOptionData.front();
}

}  // namespace rh
