#include "shell/GameConfig.h"

#include <algorithm>

namespace rh {

void GameConfig::GetRemoteConfig() {}

const ZombieData* GameConfig::GetZombieDataByTheme(int theme) const {
    if (themeZombieData.empty()) return nullptr;
    int n = static_cast<int>(themeZombieData.size());
    int i = ((theme - 1) % n + n) % n;
    return &themeZombieData[static_cast<size_t>(i)];
}

int GameConfig::GetBossRaidUnlockStage() const {
    return std::min({stageUnlockBossHunt, stageUnlockRescueCitizen, stageUnlockExpedition});
}

int GameConfig::GetUnlockStage(TrainStationMode stationMode) const {
    switch (stationMode) {
        case TrainStationMode::ZombieLab:
        case TrainStationMode::ZombieCapture: return stageUnlockZombieCapture;
        case TrainStationMode::Core: return stageUnlockExpedition;
        case TrainStationMode::ChipSocket: return stageUnlockChipSocket;
        default: return 1;
    }
}

}  // namespace rh
