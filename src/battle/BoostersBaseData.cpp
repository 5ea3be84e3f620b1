/*
 * Reads the booster tables from a JSON file, one table per variant, and answers lookups in them.
 * LoadBoostersBaseData walks the variants, ReadMap turns an object keyed by type name into a typed
 * map, and ReadInts fills the numbers of a single row. A fault costs the smallest part possible: a
 * bad entry is left out, a bad variant becomes an empty table, and an unreadable file still yields
 * one empty table. Lookups can therefore return null, and callers have to check.
 */
#include "battle/BoostersBaseData.h"

#include <exception>

#include "engine/core/Log.h"
#include "shell/ContentJson.h"

namespace rh {

// The pointer leads into this table's own map, so it must not outlive the table. A type without an
// entry is logged on every call.
const BoosterBaseData* BoostersBaseData::GetBoosterData(BoosterType type) const {
    auto it = BoostersData.find(type);
    if (it != BoostersData.end()) return &it->second;
    Log::Errorf("no booster data : {}", EnumToString(type));
    return nullptr;
}

const InGameBoosterData* BoostersBaseData::GetInGameBoosterData(InGameBoosterType type) const {
    auto it = inGameBoosterData.find(type);
    if (it != inGameBoosterData.end()) return &it->second;
    Log::Errorf("no in game booster data : {}", EnumToString(type));
    return nullptr;
}

namespace {

using Json = JsonFile::Json;

// Reads the named whole numbers of one entry; false (logged) when one is missing or not whole.
bool ReadInts(const JsonFile& json, const Json& entry, const std::string& place,
              std::initializer_list<std::pair<const char*, int*>> fields) {
    // Stops at the first bad field, with the earlier ones already written. After false the row is
    // half filled and must be thrown away, as ReadMap does.
    for (const auto& [key, out] : fields) {
        const Json* v = json.Member(entry, place, key);
        if (!v || !json.Integer(*v, JsonFile::Place(place, key), *out)) return false;
    }
    return true;
}

// Adds to `out` only the rows that `readRow` accepts; a missing or wrongly shaped map leaves it
// untouched. Given entries named "BonusAttack" and "Foo", the first is stored and the second is
// reported and skipped, because a name must match an enum entry.
template <class E, class Row, class ReadRow>
void ReadMap(const JsonFile& json, const Json& variant, const std::string& place, const char* key,
             std::map<E, Row>& out, ReadRow&& readRow) {
    const Json* map = json.Member(variant, place, key);
    if (!map) return;
    const std::string mapPlace = JsonFile::Place(place, key);
    if (!map->is_object()) {
        json.Error(mapPlace, "expected an object of entries by type name");
        return;
    }
    for (const auto& [name, entry] : map->items()) {
        const std::string entryPlace = JsonFile::Place(mapPlace, name);
        const std::optional<E> type = EnumFromName<E>(name);
        if (!type) {
            json.Error(entryPlace, "no such type; entry left out");
            continue;
        }
        // A new row for each entry, so nothing from a rejected entry can leak into the next.
        Row row;
        if (!entry.is_object() || !readRow(entry, entryPlace, row)) {
            json.Error(entryPlace, "entry left out");
            continue;
        }
        out[*type] = row;
    }
}

}  // namespace

// Never returns an empty list, and the tables keep the order of the file, so a variant's index
// here is its index there.
std::vector<std::shared_ptr<BoostersBaseData>> LoadBoostersBaseData(const std::string& file) {
    std::vector<std::shared_ptr<BoostersBaseData>> variants;
    try {
        JsonFile json(file);
        if (json.Load()) {
            const Json* list = json.Member(json.root(), "", "variants");
            if (list && !list->is_array()) json.Error("variants", "expected a list of variants");
            // The condition repeats the null and array checks, so a missing or wrong list skips
            // the loop and ends at the fallback below.
            for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
                const Json& variant = (*list)[i];
                const std::string place = JsonFile::Place("variants", i);
                auto table = std::make_shared<BoostersBaseData>();
                if (!variant.is_object()) {
                    json.Error(place, "expected an object; the variant is empty");
                    // The empty table holds the place: for a list of object, number, object, the
                    // third variant stays at index 2 instead of moving to 1.
                    variants.push_back(table);
                    continue;
                }
                ReadMap(json, variant, place, "boosters", table->BoostersData,
                        [&](const Json& entry, const std::string& at, BoosterBaseData& row) {
                            if (!ReadInts(json, entry, at,
                                          {{"BaseBonus", &row.BaseBonus},
                                           {"LevelUpBonus", &row.LevelUpBonus},
                                           {"RequireAdsToLevelUp", &row.RequireAdsToLevelUp},
                                           {"Duration", &row.Duration},
                                           {"packageAutoDuration", &row.packageAutoDuration}})) {
                                return false;
                            }
                            // 0 is accepted; only negative durations reject the row.
                            if (row.Duration < 0 || row.packageAutoDuration < 0) {
                                json.Error(at, "durations cannot be negative");
                                return false;
                            }
                            return true;
                        });
                // Checked after reading, so an entry rejected above is reported here as well. The
                // variant is kept all the same, and looking up the absent type gives null.
                for (BoosterType needed : {BoosterType::BonusAttack, BoosterType::BonusGold}) {
                    if (!table->BoostersData.count(needed)) {
                        json.Error(JsonFile::Place(place, "boosters"),
                                   std::string("no entry for ") + std::string(EnumName(needed)));
                    }
                }
                // These entries are optional: a variant without the key is simply left with an
                // empty map.
                if (variant.contains("inGameBoosters")) {
                    ReadMap(json, variant, place, "inGameBoosters", table->inGameBoosterData,
                            [&](const Json& entry, const std::string& at, InGameBoosterData& row) {
                                const Json* range = json.Member(entry, at, "cooldownTimeRangeInSec");
                                const std::string rangePlace = JsonFile::Place(at, "cooldownTimeRangeInSec");
                                if (!range) return false;
                                // The size is tested before either element is read, so a short
                                // list never gets indexed. A range of [30, 60] gives x = 30 and y
                                // = 60.
                                if (!range->is_array() || range->size() != 2 ||
                                    !json.Integer((*range)[0], rangePlace, row.cooldownTimeRangeInSec.x) ||
                                    !json.Integer((*range)[1], rangePlace, row.cooldownTimeRangeInSec.y)) {
                                    json.Error(rangePlace, "expected two whole numbers [from, to]");
                                    return false;
                                }
                                return ReadInts(json, entry, at,
                                                {{"startStage", &row.startStage},
                                                 {"startLevel", &row.startLevel},
                                                 {"durationInSec", &row.durationInSec},
                                                 {"reward", &row.reward}});
                            });
                }
                // Added only once fully read. If an exception interrupts a variant, that one is
                // lost while those before it remain in the result.
                variants.push_back(table);
            }
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    // Covers a failed load, a missing or empty list and an early exception alike, so index 0 can
    // be used without a check.
    if (variants.empty()) variants.push_back(std::make_shared<BoostersBaseData>());
    return variants;
}

}  // namespace rh
