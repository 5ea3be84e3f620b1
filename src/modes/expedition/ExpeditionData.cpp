/*
 * Builds the Expedition table in two passes, then answers stage and wave queries from it.
 * FromSheet fills the option cards first, because ReadWaves resolves each wave's option indexes
 * against them and copies the matching rows in. ReadWaves drops rows it cannot use and sorts the
 * rest ascending. The queries need that order: they walk levels or waves upward from 1 with a row
 * cursor that only moves forward. GetAllWavesData combines both walks, taking the stage and level
 * row from GetEquivalentStage and passing that row to GetWaveData for each wave.
 */
#include "modes/expedition/ExpeditionData.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "shell/ContentJson.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

namespace {
using Json = JsonFile::Json;

// Used only to report a thin wave; a row with fewer distinct options is still kept.
constexpr size_t CARDS_PER_PICK = 3;

// An optional whole-number member: absent keeps the default, a wrong value is reported and keeps it too.
void ReadInt(const JsonFile& json, const Json& object, const std::string& place, const char* key, int& out) {
    if (!object.contains(key)) return;
    // Parsing goes into a copy, so a failed read cannot leave a half-written value in the caller's
    // field.
    int value = out;
    if (json.Integer(object[key], JsonFile::Place(place, key), value)) out = value;
}

// A list member of objects; null (reported) when it is missing or not a list.
const Json* ObjectList(const JsonFile& json, const Json& object, const std::string& place, const char* key) {
    const Json* list = json.Member(object, place, key);
    if (list && !list->is_array()) {
        json.Error(JsonFile::Place(place, key), "expected a list");
        return nullptr;
    }
    return list;
}

// False means the row is unusable, and `out` may then be partly filled, so the caller must discard
// it. Problems in the option list are only reported and still return true.
bool ReadWaveRow(const JsonFile& json, const ExpeditionData& table, const Json& row, const std::string& place,
                 WaveMilestone& out) {
    if (!row.is_object()) {
        json.Error(place, "expected an object; the row is left out");
        return false;
    }
    // Each lookup runs only if the one before it succeeded, so the first missing member ends the
    // chain. A non-null `target` therefore proves that all four pointers may be dereferenced
    // below.
    const Json* wave = json.Member(row, place, "waveMilestone");
    const Json* increase = wave ? json.Member(row, place, "waveStageIncrease") : nullptr;
    const Json* count = increase ? json.Member(row, place, "zombieMaxCount") : nullptr;
    const Json* target = count ? json.Member(row, place, "killedZombieTarget") : nullptr;
    if (!target || !json.Integer(*wave, JsonFile::Place(place, "waveMilestone"), out.waveMilestone) ||
        !json.Integer(*increase, JsonFile::Place(place, "waveStageIncrease"), out.waveStageIncrease) ||
        !json.Integer(*count, JsonFile::Place(place, "zombieMaxCount"), out.zombieMaxCount) ||
        !json.Integer(*target, JsonFile::Place(place, "killedZombieTarget"), out.killedZombieTarget)) {
        return false;
    }
    // Reported but kept: with 20 spawned and a target of 25, kills alone can't reach the target.
    if (out.killedZombieTarget > out.zombieMaxCount) {
        json.Error(place, "the kill target is above the zombies spawned; the wave can only end when the fuel does");
    }
    const std::string optionsPlace = JsonFile::Place(place, "coreOptions");
    if (row.contains("coreOptions") && row["coreOptions"].is_array()) {
        const Json& options = row["coreOptions"];
        for (size_t i = 0; i < options.size(); ++i) {
            int index = 0;
            if (!json.Integer(options[i], JsonFile::Place(optionsPlace, i), index)) continue;
            // FromSheet keeps one row per index, so at most one of its rows matches here.
            const CoreOptionData* option = nullptr;
            for (const CoreOptionData& o : table.coreOptionData) {
                if (o.index == index) option = &o;
            }
            if (!option) {
                json.Error(JsonFile::Place(optionsPlace, i),
                           "no core option has the index " + std::to_string(index) + "; it is left out");
                continue;
            }
            // Stored by value, so the wave doesn't depend on the table's vector staying in place.
            // A repeated index is stored again.
            out.coreOptions.push_back(*option);
        }
    } else {
        json.Error(optionsPlace, "expected a list of option indexes");
    }
    // Counts different indexes, not entries: a list of 4, 4, 7 stores three options but has two
    // distinct ones, so it is reported.
    std::set<int> distinct;
    for (const CoreOptionData& o : out.coreOptions)
        distinct.insert(o.index);
    if (distinct.size() < CARDS_PER_PICK) {
        json.Error(optionsPlace, "fewer than three different options; the pick shows fewer cards");
    }
    return true;
}
}  // namespace

std::shared_ptr<ExpeditionData> ExpeditionData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<ExpeditionData>();
    const std::string file = SheetPath<RawExpeditionData>(sheetsFolder);
    std::unordered_set<int> indexes;
    for (const RawExpedition& raw : ReadSheetRows(file, RawExpeditionData::Schema())) {
        // insert().second is false when the index was already present, which is how the first row
        // wins.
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

std::string ExpeditionData::AuthoredWavesPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "ExpeditionData.json").string();
}

std::shared_ptr<ExpeditionData> ExpeditionData::Load(const std::string& sheetsFolder, const std::string& wavesFile) {
    // The options must be in the table before ReadWaves runs; otherwise every option index would
    // be reported as unknown and left out.
    std::shared_ptr<ExpeditionData> table = FromSheet(sheetsFolder);
    table->ReadWaves(wavesFile);
    return table;
}

// Replaces the level rows of the table. A file that fails to load or has a non-object root returns
// before anything is changed, so the earlier values stay.
void ExpeditionData::ReadWaves(const std::string& wavesFile) {
    try {
        JsonFile json(wavesFile);
        if (!json.Load()) return;
        const Json& root = json.root();
        if (!root.is_object()) {
            json.Error("", "expected an object");
            return;
        }
        ReadInt(json, root, "", "wavePerLevel", wavePerLevel);
        ReadInt(json, root, "", "baseStageData", baseStageData);
        ReadInt(json, root, "", "offerExtraWaveCount", offerExtraWaveCount);
        ReadInt(json, root, "", "OfferExtraFuelPercent", OfferExtraFuelPercent);
        ReadInt(json, root, "", "testLevel", testLevel);
        // Also catches an absent key, because the field's default is 0.
        if (wavePerLevel < 1) {
            json.Error("wavePerLevel", "a level needs at least one wave; 1 is used");
            wavePerLevel = 1;
        }
        if (offerExtraWaveCount < 0) {
            json.Error("offerExtraWaveCount", "a negative count of extra waves; 0 is used");
            offerExtraWaveCount = 0;
        }
        // Cleared only once the root is known to be an object; a repeated read then replaces the
        // rows instead of appending to them.
        levelMilestones.clear();
        const Json* levels = ObjectList(json, root, "", "levelMilestones");
        // A null `levels` gives no iterations, so a missing list ends at the "no level rows"
        // report below.
        for (size_t i = 0; levels && i < levels->size(); ++i) {
            const std::string place = JsonFile::Place("levelMilestones", i);
            const Json& row = (*levels)[i];
            if (!row.is_object()) {
                json.Error(place, "expected an object; the row is left out");
                continue;
            }
            LevelMilestone level;
            const Json* from = json.Member(row, place, "levelMilestone");
            const Json* increase = from ? json.Member(row, place, "levelStageIncrease") : nullptr;
            if (!increase || !json.Integer(*from, JsonFile::Place(place, "levelMilestone"), level.levelMilestone) ||
                !json.Integer(*increase, JsonFile::Place(place, "levelStageIncrease"), level.levelStageIncrease)) {
                continue;
            }
            const std::string wavesPlace = JsonFile::Place(place, "waveMilestones");
            const Json* waves = ObjectList(json, row, place, "waveMilestones");
            for (size_t k = 0; waves && k < waves->size(); ++k) {
                WaveMilestone wave;
                if (ReadWaveRow(json, *this, (*waves)[k], JsonFile::Place(wavesPlace, k), wave))
                    level.waveMilestones.push_back(std::move(wave));
            }
            // Dropping such a row means GetWaveData finds at least one wave row in every level
            // that this reader stores.
            if (level.waveMilestones.empty()) {
                json.Error(place, "the row has no waves; it is left out");
                continue;
            }
            // GetWaveData's forward walk needs ascending rows. Rows with equal milestones keep
            // their file order, and the walk steps past equal ones, so the later row takes effect.
            std::stable_sort(
                level.waveMilestones.begin(), level.waveMilestones.end(),
                [](const WaveMilestone& a, const WaveMilestone& b) { return a.waveMilestone < b.waveMilestone; });
            levelMilestones.push_back(std::move(level));
        }
        // Same need for GetEquivalentStage, with the same outcome for equal milestones.
        std::stable_sort(
            levelMilestones.begin(), levelMilestones.end(),
            [](const LevelMilestone& a, const LevelMilestone& b) { return a.levelMilestone < b.levelMilestone; });
        if (levelMilestones.empty()) json.Error("levelMilestones", "no level rows; the Expedition has no waves");
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", wavesFile, e.what());
    }
}

// The pointer leads into coreOptionData and stays good only until that vector is changed.
const CoreOptionData* ExpeditionData::FindCoreOptionByIndex(int index) const {
    for (const CoreOptionData& row : coreOptionData) {
        if (row.index == index) return &row;
    }
    Log::Errorf("Cannot find CoreOption data for index = {}", index);
    return nullptr;
}

const CoreOptionData& ExpeditionData::GetCoreOptionByIndex(int index) const {
    // Static, so the reference returned for an empty table outlives the call.
    static const CoreOptionData EMPTY{};
    if (const CoreOptionData* row = FindCoreOptionByIndex(index)) return *row;
    return coreOptionData.empty() ? EMPTY : coreOptionData.front();
}

// Example: base 1, rows at level 1 (+2) and level 5 (+3). Level 6 gives 1 + 4*2 + 2*3 = 15 and the
// second row. The returned pointer leads into levelMilestones, so another ReadWaves invalidates
// it.
std::pair<int, const LevelMilestone*> ExpeditionData::GetEquivalentStage(int expeditionLevel) const {
    int stage = baseStageData;
    if (levelMilestones.empty()) return {stage, nullptr};
    size_t m = 0;
    for (int i = 1; i <= expeditionLevel; ++i) {
        // A loop rather than a single step, because several rows may come into force at the same
        // level. Testing m + 1 against the size keeps the last row in force for all higher levels.
        while (m + 1 < levelMilestones.size() && levelMilestones[m + 1].levelMilestone <= i)
            ++m;
        stage += levelMilestones[m].levelStageIncrease;
    }
    return {stage, &levelMilestones[m]};
}

// Example: rows at wave 1 (+1) and wave 3 (+2). Wave 4 adds 1 + 1 + 2 + 2 = 6 and takes its counts
// and options from the second row. Wave 0 adds nothing but still takes the first row's counts.
ExpeditionWaveInfo ExpeditionData::GetWaveData(const LevelMilestone& milestone, int expeditionWave) {
    ExpeditionWaveInfo info;
    const std::vector<WaveMilestone>& rows = milestone.waveMilestones;
    if (rows.empty()) return info;
    size_t k = 0;
    for (int j = 1; j <= expeditionWave; ++j) {
        while (k + 1 < rows.size() && rows[k + 1].waveMilestone <= j)
            ++k;
        info.incrementCount += rows[k].waveStageIncrease;
    }
    info.zombieMaxCount = rows[k].zombieMaxCount;
    info.killedZombieTarget = rows[k].killedZombieTarget;
    info.coreOptions = rows[k].coreOptions;
    return info;
}

std::pair<int, std::vector<ExpeditionWaveInfo>> ExpeditionData::GetAllWavesData(int expeditionLevel) const {
    const auto [stage, milestone] = GetEquivalentStage(expeditionLevel);
    std::vector<ExpeditionWaveInfo> waves;
    // Clamped first, since a negative int cast to size_t would ask for an enormous reservation.
    waves.reserve(static_cast<size_t>(std::max(0, wavePerLevel)));
    // Without level rows the list still has wavePerLevel entries, each an empty wave, so its
    // length doesn't depend on the milestones.
    for (int w = 1; w <= wavePerLevel; ++w)
        waves.push_back(milestone ? GetWaveData(*milestone, w) : ExpeditionWaveInfo{});
    // Moved into the pair to avoid copying every wave's option list.
    return {stage, std::move(waves)};
}

void ExpeditionData::TestGetEquivalentStage() const {
    const auto [stage, waves] = GetAllWavesData(testLevel);
    Log::Infof("level {}: equivalent stage = {}", testLevel, stage);
    for (size_t w = 0; w < waves.size(); ++w)
        Log::Infof("wave {}: equivalent stage = {}", w + 1, waves[w].incrementCount);
}

}  // namespace rh
