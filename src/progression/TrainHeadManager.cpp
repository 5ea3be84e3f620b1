#include "progression/TrainHeadManager.h"

#include "engine/core/Log.h"

namespace rh {

void TrainHeadManager::Init() {
    for (int id : pendingRestores_) {
        if (!IsTrainHeadUnlocked(id)) UnlockTrainHead(id);
    }
    pendingRestores_.clear();
}

void TrainHeadManager::UnlockTrainHead(int id) {
    if (unlocked_.insert(id).second) Log::Infof("Train head {} unlocked", id);
}

}  // namespace rh
