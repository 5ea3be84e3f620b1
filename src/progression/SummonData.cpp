/*
 * Turns the two summon sheets and the options file into the pet and weapon tables, and answers
 * level lookups on them. LoadSummonTables converts each sheet's rows to one common row type,
 * FillSummonEntries groups them by level, and ReadOptions then overwrites the default prices and
 * counts. Both finished tables are handed to the game manager's data list. Rate and requirement
 * lookups go through EntryOrLast, so levels past the table's end and empty tables are handled in
 * one place.
 */
#include "progression/SummonData.h"

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "shell/ContentJson.h"
#include "shell/GameManager.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

const SummonSingleData* SummonTableData::EntryOrLast(int key) const {
    if (singleDatas.empty()) {
        Log::Errorf("{} has no entries", TableName());
        return nullptr;
    }
    auto it = singleDatas.find(key);
    if (it != singleDatas.end()) return &it->second;
    // Without gaps the highest key is the entry count less one: ten levels have keys 0 to 9, so
    // asking for key 10 gives key 9. With keys 0, 1 and 4 the count is 3 and key 2 is absent, so
    // the highest key, 4, answers instead.
    auto last = singleDatas.find(GetMaxLevel() - 1);
    return last != singleDatas.end() ? &last->second : &singleDatas.rbegin()->second;
}

const std::vector<ItemTierRate>& SummonTableData::RatesAt(int level) const {
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const std::vector<ItemTierRate> none;
    const SummonSingleData* entry = EntryOrLast(level - 1);
    return entry ? entry->ItemTierRates : none;
}

int SummonTableData::GetRequireSummon(int level) const {
    const SummonSingleData* entry = EntryOrLast(level);
    return entry ? entry->RequireSummon : NEVER;
}

void FillSummonEntries(SummonTableData& table, const std::vector<RawSummonRow>& rows, const std::string& sheet) {
    table.singleDatas.clear();
    for (const RawSummonRow& row : rows) {
        if (row.Level < 1) {
            Log::Warningf("{}: a row of level {} is skipped (levels start at 1)", sheet, row.Level);
            continue;
        }
        // This has to be looked up before the next line, because operator[] creates the missing
        // entry. Only a level's first row sets RequireSummon; its later rows just add rates. A
        // first row of level 2 with 50 is stored at key 1, which GetRequireSummon(1) reads as the
        // 50 items from level 1 to 2.
        const bool first = !table.singleDatas.count(row.Level - 1);
        SummonSingleData& entry = table.singleDatas[row.Level - 1];
        if (first) entry.RequireSummon = row.RequireSummon;
        int rate = row.Rate;
        if (rate < 0) {
            Log::Warningf("{}: level {} has the rate {} for {}; read as 0", sheet, row.Level, rate,
                          EnumName(row.Rarity));
            rate = 0;
        }
        // Rates keep the order of the rows, and the rates pop-up pairs them with its cells by that
        // position. Rows that repeat a rarity are not merged.
        entry.ItemTierRates.push_back({row.Rarity, rate});
    }
    // Keys are distinct and start at 0 or above, so they are gapless exactly when the highest
    // equals the count less one. Levels 1, 2 and 4 give keys 0, 1 and 3: three entries, but 3 is
    // not 2.
    if (!table.singleDatas.empty() && table.singleDatas.rbegin()->first != table.GetMaxLevel() - 1) {
        Log::Warningf("{}: the levels have gaps; a missing level reads the last one", sheet);
    }
}

namespace {

template <class Raw>
std::vector<RawSummonRow> ToRows(const std::vector<Raw>& raw) {
    std::vector<RawSummonRow> rows;
    rows.reserve(raw.size());
    for (const Raw& r : raw)
        rows.push_back({r.Level, r.RequireSummon, r.Rarity, r.Rate});
    return rows;
}

void ReadOptions(const JsonFile& file, const char* kind, SummonTableData& table) {
    const auto& root = file.root();
    const JsonFile::Json* options = root.is_object() ? file.Member(root, "", kind) : nullptr;
    if (!options) return;
    const std::string place(kind);
    const std::pair<const char*, int*> fields[] = {
        {"Summon_6_time", &table.Summon_6_time},
        {"Summon_6_gemPrice", &table.Summon_6_gemPrice},
        {"Summon_20_time", &table.Summon_20_time},
        {"Summon_20_gemPrice", &table.Summon_20_gemPrice},
        {"AdsSummonTime", &table.AdsSummonTime},
        {"AdsSummonIncreaseTime", &table.AdsSummonIncreaseTime},
        {"AdsSummonIncreaseTimeMax", &table.AdsSummonIncreaseTimeMax},
        {"AdsSummonDailyLimit", &table.AdsSummonDailyLimit},
    };
    // The value is read into a local first, so a missing, unreadable or negative option leaves the
    // field's default as it was.
    for (const auto& [key, field] : fields) {
        const JsonFile::Json* value = file.Member(*options, place, key);
        int read = 0;
        if (value && file.Integer(*value, JsonFile::Place(place, key), read)) {
            if (read < 0) {
                file.Error(JsonFile::Place(place, key), "is negative; the default is kept");
                continue;
            }
            *field = read;
        }
    }
}

}  // namespace

void LoadSummonTables(GameManager& gm) {
    const std::filesystem::path content(Application::contentPath());
    const std::string sheets = (content / "sheets").string();
    auto pets = std::make_shared<SummonPetData>();
    auto weapons = std::make_shared<SummonWeaponData>();
    FillSummonEntries(*pets, ToRows(LoadSheet<RawSummonPetData>(sheets).Rows()),
                      std::string(RawSummonPetData::SHEET_NAME));
    FillSummonEntries(*weapons, ToRows(LoadSheet<RawSummonWeaponData>(sheets).Rows()),
                      std::string(RawSummonWeaponData::SHEET_NAME));
    if (pets->singleDatas.empty()) Log::Error("The pet summon sheet has no rows; pet summons draw nothing");
    if (weapons->singleDatas.empty()) Log::Error("The weapon summon sheet has no rows; weapon summons draw nothing");
    JsonFile options((content / "tables" / "SummonData.json").string());
    if (options.Load()) {
        ReadOptions(options, "pet", *pets);
        ReadOptions(options, "weapon", *weapons);
    }
    // A table is registered even when its sheet was empty; lookups then return no rates and the
    // requirement NEVER.
    gm.datas.push_back(pets);
    gm.datas.push_back(weapons);
}

}  // namespace rh
