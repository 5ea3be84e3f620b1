#pragma once
// The enemy table: one enemy-sheet row per enemy type (base hit points and gold, experience, movement and
// attack values). The level's multipliers scale hit points and gold.
#include <map>

#include "battle/EnemyType.h"
#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class EnemyData : public GameData {
public:
    std::map<EnemyType, RawEnemy> Enemies;

    // The type's row, or null with the error "No enemy data for <type>".
    const RawEnemy* GetEnemyData(EnemyType enemyType) const;
};

}  // namespace rh
