/*
 * Turns a JSON file into the sound tables and answers lookups by sound type. LoadSoundTables fills
 * only the authored lists; GetSound reads a separate map, which stays empty until Init has run on
 * the table. Bad content is logged and skipped at the smallest level that works, be it an entry, a
 * list or the whole file, and the caller gets a SoundTables back in each case.
 */
#include "shell/SoundData.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace rh {

void SoundData::Init() {
    // An empty list returns before the clear, so a lookup built earlier survives; otherwise a
    // repeated call rebuilds it from scratch.
    if (soundInfos.empty()) return;
    sounds_.clear();
    for (const SoundInfo& info : soundInfos)
        sounds_.emplace(info.soundType, info.audioClip);  // an existing type keeps its first clip
}

AudioClip SoundData::GetSound(const std::string& soundType) const {
    auto it = sounds_.find(soundType);
    if (it == sounds_.end()) {
        Log::Warning("SoundCollection does not have " + soundType);
        return {};
    }
    return it->second;
}

namespace {

void ReadTable(const nlohmann::json& root, const char* member, const std::string& path, SoundData& table) {
    auto it = root.find(member);
    if (it == root.end()) return;
    if (!it->is_array()) {
        Log::Errorf("{}: \"{}\" is not a list; no sounds read from it", path, member);
        return;
    }
    int index = 0;
    for (const auto& entry : *it) {
        // The checks run left to right, so the type is known before get reads the text. An empty
        // audioClip text passes, and GetSound then returns that empty clip without a warning.
        const bool ok = entry.is_object() && entry.contains("soundType") && entry["soundType"].is_string() &&
                        entry.contains("audioClip") && entry["audioClip"].is_string() &&
                        !entry["soundType"].get<std::string>().empty();
        if (ok) {
            table.soundInfos.push_back(
                {entry["soundType"].get<std::string>(), AudioClip(entry["audioClip"].get<std::string>())});
        } else {
            Log::Errorf("{}: entry {} of \"{}\" needs a soundType and an audioClip; skipped", path, index, member);
        }
        // Counts skipped entries too, so the logged number is the position in the list, from 0.
        ++index;
    }
}

}  // namespace

SoundTables LoadSoundTables(const std::string& path) {
    SoundTables tables;
    // Set before the early returns, so the folder is filled in even when reading fails.
    tables.clipFolder = std::filesystem::path(path).parent_path().string();
    JsonFileResult file = ReadJsonFile(path);
    if (file.status == JsonFileStatus::Missing) {
        Log::Errorf("No sound tables at {}; the game plays no sound", path);
        return tables;
    }
    if (!file.ok() || !file.value.is_object()) {
        Log::Errorf("Sound tables {} cannot be read ({}); the game plays no sound", path,
                    file.ok() ? "not an object" : file.error);
        return tables;
    }
    ReadTable(file.value, "music", path, tables.musicData);
    ReadTable(file.value, "effects", path, tables.effectSoundData);
    if (auto pool = file.value.find("soundUsePool"); pool != file.value.end()) {
        if (pool->is_array()) {
            for (const auto& type : *pool) {
                if (type.is_string()) {
                    tables.soundUsePool.push_back(type.get<std::string>());
                } else {
                    Log::Errorf("{}: a \"soundUsePool\" entry is not a text; skipped", path);
                }
            }
        } else {
            Log::Errorf("{}: \"soundUsePool\" is not a list; ignored", path);
        }
    }
    return tables;
}

std::string SoundTablesPath() {
    return (std::filesystem::path(Application::contentPath()) / "sounds" / "SoundData.json").string();
}

}  // namespace rh
