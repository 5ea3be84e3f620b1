/*
 * Resolves map ids and side-mode lists to templates in two steps: the tables hold only names, and
 * FindTemplate turns a name into a pointer to the entry in `templates`. That pointer is not owned
 * by the caller and lasts as long as the entry does.
 */
#include "shell/MapData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rh {

const MapTemplate* MapData::FindTemplate(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second;
}

const MapTemplate* MapData::GetMapPrefab(int mapId) const {
    auto it = mapPrefabs.find(mapId);
    if (it != mapPrefabs.end()) {
        // An id whose named template is not loaded falls through to the same error and fallback as
        // an unknown id.
        if (const MapTemplate* t = FindTemplate(it->second)) return t;
    }
    Log::Errorf("Prefab Map_{} not found", mapId);
    if (mapPrefabs.empty()) return nullptr;
    // The map is ordered by key, so the fallback is the lowest id: with ids 3, 1 and 7 it is the
    // template of 1.
    return FindTemplate(mapPrefabs.begin()->second);
}

const MapTemplate* MapData::RandomMap(const std::vector<std::string>& list, const char* error) const {
    if (list.empty()) {
        Log::Error(error);
        return nullptr;
    }
    // The empty list has already returned, and the index relies on Range leaving out its upper
    // bound: 3 names give 0, 1 or 2.
    const std::string& name = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    const MapTemplate* t = FindTemplate(name);
    if (!t) Log::Errorf("Map template {} not found", name);
    return t;
}

const MapTemplate* MapData::GetBossHuntMap() const {
    return RandomMap(bossRaidMaps, "Boss raid map not found");
}
const MapTemplate* MapData::GetRescueCitizenMap() const {
    return RandomMap(rescueCitizenMaps, "Rescue citizen map not found");
}
const MapTemplate* MapData::GetZombieCaptureMap() const {
    return RandomMap(zombieCaptureMaps, "Zombie capture map not found");
}
const MapTemplate* MapData::GetRaidMap() const {
    return RandomMap(raidMaps, "Raid map not found");
}
const MapTemplate* MapData::GetTrafficEscapeMap() const {
    return RandomMap(trafficEscapeMaps, "Traffic escape map not found");
}
const MapTemplate* MapData::GetExpeditionMap() const {
    return RandomMap(expeditionMaps, "Expedition map not found");
}

const std::string* MapData::GetSurvivalCampIsland(int islandIndex) const {
    if (islandIndex < 0 || islandIndex >= static_cast<int>(survivalCampIslands.size())) {
        Log::Errorf("Survival camp island {} not found", islandIndex);
        return nullptr;
    }
    return &survivalCampIslands[static_cast<size_t>(islandIndex)];
}

}  // namespace rh
