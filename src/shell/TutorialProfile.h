#pragma once
// Which first-time tutorials the player has finished. Each flag is saved in the settings store as an
// integer (1 done, 0 not) under a key equal to the field's name.
#include <array>

#include "shell/IProfile.h"

namespace rh {

class TutorialProfile : public IProfile {
public:
    bool isCompleteBuyAndMerge = false;
    bool isCompleteUseBooster = false;
    bool isCompleteClickFightBoss = false;
    bool isCompleteBossHunt = false;
    bool isCompleteSummonPet = false;
    bool isCompleteEquipPet = false;
    bool isCompleteSummonWeapon = false;
    bool isCompleteZombieCapture = false;
    bool isCompleteZombieLab = false;
    bool isCompleteSurvivalCamp = false;
    bool isCompleteExpedition = false;
    bool isCompleteChooseCoreOption = false;
    bool isCompleteTrainCore = false;
    bool isCompleteRescue = false;
    bool isCompleteUpgradeTrainHead = false;
    bool isCompleteTrainEscape = false;
    bool isCompleteChipSocket = false;

    // Not saved: loading sets both to the loaded isCompleteBuyAndMerge.
    bool isCompleteBuy = false;
    bool isCompleteStartGame = false;

    struct SavedFlag {
        const char* key;
        bool TutorialProfile::*flag;
    };
    // The saved flags in order; CompleteAllTut(index) sets the flag at position p when index > p.
    static const std::array<SavedFlag, 17> SAVED_FLAGS;

    void Save() override;
    void Load() override;
    // Sets every flag whose position is below `index` (and isCompleteStartGame for any index >= 0).
    void CompleteAllTut(int index);
};

}  // namespace rh
