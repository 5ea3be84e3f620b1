/*
 * Picks template names from two lists, by enemy type or at random. An empty list is logged and
 * yields null before an index is made. The pointers refer to strings inside the lists, so changing
 * a list can invalidate them.
 */
#include "shell/ZombieData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/TableMath.h"

namespace rh {

namespace {
const std::string* ByType(const std::vector<std::string>& list, EnemyType type, const char* what) {
    if (list.empty()) {
        Log::Errorf("No {} zombie templates for {}", what, EnumToString(type));
        return nullptr;
    }
    // With 3 templates, type number 4 gives index 1, so several types can share one.
    return &list[static_cast<size_t>(WrapIndex(EnumNumber(type), static_cast<int>(list.size())))];
}
}  // namespace

const std::string* ZombieData::GetNormalZombiePrefab(EnemyType enemyType) const {
    return ByType(normalZombiePrefabs, enemyType, "normal");
}

const std::string* ZombieData::GetBossZombiePrefab(EnemyType enemyType) const {
    return ByType(bossZombiePrefabs, enemyType, "boss");
}

const std::string* ZombieData::GetRandomBossPrefab() const {
    if (bossZombiePrefabs.empty()) {
        Log::Error("No boss zombie templates");
        return nullptr;
    }
    return &bossZombiePrefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(bossZombiePrefabs.size())))];
}

}  // namespace rh
