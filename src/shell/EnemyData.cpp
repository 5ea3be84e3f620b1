/*
 * Looks up an enemy type's record, returning a pointer into the table, or null after logging an
 * error.
 */
#include "shell/EnemyData.h"

#include "engine/core/Log.h"

namespace rh {

const RawEnemy* EnemyData::GetEnemyData(EnemyType enemyType) const {
    auto it = Enemies.find(enemyType);
    if (it == Enemies.end()) {
        Log::Errorf("No enemy data for {}", EnumToString(enemyType));
        return nullptr;
    }
    return &it->second;
}

}  // namespace rh
