#pragma once
// The map table: which map template each map id loads, and the template lists of the side modes.
//
// A map template is authored as data (a JSON file in the content's maps folder, named after the template):
// a closed track that the train runs, the barrier between the track and the zombies, the band where zombies
// spawn and the scenery on the ground. World axes: x east, z north, y up; the track runs clockwise seen from
// above, so the left of the direction of travel, where zombies spawn, is outside the loop.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "shell/GameData.h"

namespace rh {

constexpr int MAP_GROUND_LAYER = 8;
constexpr int MAP_BARRIER_LAYER = 10;

struct MapSceneryItem {
    std::string prefab;  // template name
    Vector3 position;
    float rotationY = 0;  // degrees
    float scale = 1;
    int layer = MAP_GROUND_LAYER;
};

struct MapTemplate {
    std::string name;            // "Map_1"
    std::string groundMaterial;  // material of the ground plane
    Vector2 groundSize;          // width (x) and depth (z) of the ground plane, centred on the origin
    std::vector<Vector3> track;  // spline points of the closed track, in travel order
    // The barrier: a closed line around the track on the spawn side.
    std::vector<Vector3> barrier;
    float barrierHeight = 0;
    int barrierLayer = MAP_BARRIER_LAYER;
    // Zombies spawn this far from the track, to the left of the direction of travel.
    float spawnMinDistance = 0;
    float spawnMaxDistance = 0;
    std::vector<MapSceneryItem> scenery;
};

class MapData : public GameData {
public:
    std::map<int, std::string> mapPrefabs;  // map id -> template name
    std::vector<std::string> bossRaidMaps;
    std::vector<std::string> rescueCitizenMaps;
    std::vector<std::string> raidMaps;
    std::vector<std::string> zombieCaptureMaps;
    std::vector<std::string> expeditionMaps;
    std::vector<std::string> trafficEscapeMaps;
    std::vector<std::string> survivalCampIslands;  // island template names
    std::string survivalCampMap;                   // authored, not read at run time
    std::map<std::string, MapTemplate> templates;  // the loaded map templates, by name

    // The template of that id; an id without one logs "Prefab Map_<id> not found" and gives the first map.
    // Null only when there is no map at all.
    const MapTemplate* GetMapPrefab(int mapId) const;
    // A uniformly random entry of bossRaidMaps; null with "Boss raid map not found" when there is none.
    const MapTemplate* GetBossHuntMap() const;
    // A uniformly random entry of their list; null with an error when the list is empty.
    const MapTemplate* GetRescueCitizenMap() const;
    const MapTemplate* GetZombieCaptureMap() const;
    const MapTemplate* GetRaidMap() const;
    const MapTemplate* GetTrafficEscapeMap() const;
    const MapTemplate* GetExpeditionMap() const;
    // The island template at that index (from 0); null with an error outside the list.
    const std::string* GetSurvivalCampIsland(int islandIndex) const;

    // The loaded template of that name, or null.
    const MapTemplate* FindTemplate(const std::string& name) const;

private:
    const MapTemplate* RandomMap(const std::vector<std::string>& list, const char* error) const;
};

}  // namespace rh
