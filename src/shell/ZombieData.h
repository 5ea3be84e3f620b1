#pragma once
// The zombie and boss templates of one zombie theme, reached through GameConfig::GetZombieDataByTheme.
#include <string>
#include <vector>

namespace rh {

struct ZombieData {
    std::vector<std::string> normalZombiePrefabs;
    std::vector<std::string> bossZombiePrefabs;
};

}  // namespace rh
