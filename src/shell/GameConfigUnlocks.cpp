// The configuration record's unlock stages that depend on saved state.
#include <algorithm>

#include "liveops/ShopProfile.h"
#include "modes/RaidRewardProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

int GameConfig::GetWeaponGroupUnlockStage() const {
    // The equipment screens open at the earliest of their own gates, the stage of the first purchase and
    // the stage from which the raid pass shows; a profile that is not registered has no say.
    int stage = std::min({stageEnableEquipWeapon, stageEnableEquipPet, stageUnlockTrainHead});
    if (const ShopProfile* shop = GameManager::Profile<ShopProfile>()) stage = std::min(stage, shop->firstIAPAtStage);
    if (const RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>()) {
        stage = std::min(stage, raid->stageShow);
    }
    return stage;
}

}  // namespace rh
