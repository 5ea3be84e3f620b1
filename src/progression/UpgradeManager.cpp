#include "progression/UpgradeManager.h"

#include "progression/UpgradeProfile.h"
#include "shell/GameManager.h"

namespace rh {

void UpgradeManager::Init() { profile = GameManager::Profile<UpgradeProfile>(); }

int UpgradeManager::GetCurrentUpgradeBonus(UpgradeType type) const {
    if (type == UpgradeType::None) return 0;
    if (profile) {
        auto it = profile->upgradeBonuses.find(type);
        if (it != profile->upgradeBonuses.end()) return it->second;
    }
    return UpgradeProfile::GetDefaultBonus(type);
}

}  // namespace rh
