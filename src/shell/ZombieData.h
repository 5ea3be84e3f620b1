#pragma once
// The zombie and boss templates of one zombie theme, reached through GameConfig::GetZombieDataByTheme.
// Templates are named; the engine layer builds them.
#include <string>
#include <vector>

#include "battle/EnemyType.h"

namespace rh {

struct ZombieData {
    std::vector<std::string> normalZombiePrefabs;
    std::vector<std::string> bossZombiePrefabs;

    // normalZombiePrefabs at the enemy type's number modulo their count; null with an error when empty.
    const std::string* GetNormalZombiePrefab(EnemyType enemyType) const;
    // The same over bossZombiePrefabs.
    const std::string* GetBossZombiePrefab(EnemyType enemyType) const;
    // A uniformly random boss template; null with an error when there is none.
    const std::string* GetRandomBossPrefab() const;
};

}  // namespace rh
