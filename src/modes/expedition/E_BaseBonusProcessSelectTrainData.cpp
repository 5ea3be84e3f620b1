/*
 * Reads the step bonuses from a JSON object whose keys are the step numbers, then adds them up for
 * a number of chosen heads. Loading returns a table even when the file fails, so callers meet
 * missing rows instead of a null table. Lookup and summing both go by the step key, which lets the
 * steps have gaps.
 */
#include "modes/expedition/E_BaseBonusProcessSelectTrainData.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "shell/ContentJson.h"

namespace rh {

std::string E_BaseBonusProcessSelectTrainData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "E_BaseBonusProcessSelectTrainData.json")
        .string();
}

std::shared_ptr<E_BaseBonusProcessSelectTrainData> E_BaseBonusProcessSelectTrainData::LoadAuthored(
    const std::string& file) {
    auto table = std::make_shared<E_BaseBonusProcessSelectTrainData>();
    try {
        JsonFile json(file);
        if (!json.Load()) return table;
        const JsonFile::Json& root = json.root();
        const JsonFile::Json* rows = root.is_object() ? json.Member(root, "", "bonusData") : nullptr;
        if (!rows || !rows->is_object()) {
            json.Error("bonusData", "expected an object of steps");
            return table;
        }
        for (const auto& [key, row] : rows->items()) {
            const std::string place = JsonFile::Place("bonusData", key);
            int step = 0;
            try {
                size_t used = 0;
                step = std::stoi(key, &used);
                // std::stoi stops at the first character that is not a digit, so "3x" would pass
                // as 3; comparing the used length refuses it. Text without a number and numbers
                // too large for int throw by themselves and land in the same catch.
                if (used != key.size()) throw std::invalid_argument(key);
            } catch (const std::exception&) {
                json.Error(place, "the step is not a whole number; the row is left out");
                continue;
            }
            E_BonusCoreProcessSelectTrain data;
            std::string kind;
            const JsonFile::Json* bonus = row.is_object() ? json.Member(row, place, "bonus") : nullptr;
            const JsonFile::Json* value = bonus ? json.Member(row, place, "bonusValue") : nullptr;
            // A non-null value implies a non-null bonus, because value is looked up only after
            // bonus was found; that makes both dereferences valid.
            if (!value || !json.Text(*bonus, place + ".bonus", kind) ||
                !json.Integer(*value, place + ".bonusValue", data.bonusValue)) {
                continue;
            }
            const auto type = EnumFromName<CreatCoreBonusType>(kind);
            if (!type) {
                json.Error(place + ".bonus", "unknown bonus kind '" + kind + "'; the row is left out");
                continue;
            }
            data.bonus = *type;
            // Keys such as "1" and "01" name the same step, and the one visited later replaces the
            // other.
            table->bonusData[step] = data;
        }
    } catch (const std::exception& e) {
        // Rows stored before the exception stay in the table that is returned.
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return table;
}

const E_BonusCoreProcessSelectTrain* E_BaseBonusProcessSelectTrainData::GetBonusDataByIndex(int index) const {
    auto it = bonusData.find(index);
    return it == bonusData.end() ? nullptr : &it->second;
}

// With step 1 AddLevel 2, step 2 RarityUp 1 and step 3 AddLevel 3, three steps give levelBonus 5
// and rarityBonus 1. A row of kind None adds to neither sum.
CoreSetupBonus E_BaseBonusProcessSelectTrainData::SumSteps(int steps) const {
    CoreSetupBonus sum;
    for (int k = 1; k <= steps; ++k) {
        const E_BonusCoreProcessSelectTrain* row = GetBonusDataByIndex(k);
        if (!row) continue;
        if (row->bonus == CreatCoreBonusType::RarityUp) sum.rarityBonus += row->bonusValue;
        if (row->bonus == CreatCoreBonusType::AddLevel) sum.levelBonus += row->bonusValue;
    }
    return sum;
}

}  // namespace rh
