#pragma once
// When the Expedition's selected-head slots open: slot `id` (from 1) opens at stage `stage`, level `level` of
// the normal run.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"

namespace rh {

struct E_StageUnlockSlotSelectedTrainData {
    int id = 0;
    int level = 1;
    int stage = 1;

    // Open for a player past the stage, or at the stage with at least the level.
    bool IsUnlockedAt(int playerStage, int playerLevel) const {
        return playerStage > stage || (playerStage == stage && playerLevel >= level);
    }
};

class E_StageUnlockSlotSelectedTrain : public GameData {
public:
    std::vector<E_StageUnlockSlotSelectedTrainData> listE_StageUnlock;  // ids 1..n in order

    static std::string AuthoredPath();
    // Rows that are malformed, or whose id is not the next one, are logged and left out.
    static std::shared_ptr<E_StageUnlockSlotSelectedTrain> LoadAuthored(const std::string& file);

    // The row of slot `id`; an id of 0 or less or beyond the rows gives the first row (an empty table gives a
    // row that opens at once, logged).
    const E_StageUnlockSlotSelectedTrainData& GetDataById(int id) const;
    // Slots 1..slotCount open for the player.
    int CountUnlockedSlots(int slotCount, int playerStage, int playerLevel) const;
};

}  // namespace rh
