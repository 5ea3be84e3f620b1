/*
 * Saves, loads and bulk-completes the tutorial flags by walking one table of key and member
 * pointer. A flag missing from that table is neither stored nor restored, apart from the two that
 * Load derives from isCompleteBuyAndMerge.
 */
#include "shell/TutorialProfile.h"

#include "engine/platform/PlayerStores.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

// The order matters as well as the content: CompleteAllTut treats the position as progress, so
// moving or inserting an entry changes what an index completes. The keys must stay as they are, or
// values already stored under them are no longer found.
const std::array<TutorialProfile::SavedFlag, 17> TutorialProfile::SAVED_FLAGS{{
    {"isCompleteBuyAndMerge", &TutorialProfile::isCompleteBuyAndMerge},
    {"isCompleteUseBooster", &TutorialProfile::isCompleteUseBooster},
    {"isCompleteClickFightBoss", &TutorialProfile::isCompleteClickFightBoss},
    {"isCompleteBossHunt", &TutorialProfile::isCompleteBossHunt},
    {"isCompleteSummonPet", &TutorialProfile::isCompleteSummonPet},
    {"isCompleteEquipPet", &TutorialProfile::isCompleteEquipPet},
    {"isCompleteSummonWeapon", &TutorialProfile::isCompleteSummonWeapon},
    {"isCompleteZombieCapture", &TutorialProfile::isCompleteZombieCapture},
    {"isCompleteZombieLab", &TutorialProfile::isCompleteZombieLab},
    {"isCompleteSurvivalCamp", &TutorialProfile::isCompleteSurvivalCamp},
    {"isCompleteExpedition", &TutorialProfile::isCompleteExpedition},
    {"isCompleteChooseCoreOption", &TutorialProfile::isCompleteChooseCoreOption},
    {"isCompleteTrainCore", &TutorialProfile::isCompleteTrainCore},
    {"isCompleteRescue", &TutorialProfile::isCompleteRescue},
    {"isCompleteUpgradeTrainHead", &TutorialProfile::isCompleteUpgradeTrainHead},
    {"isCompleteTrainEscape", &TutorialProfile::isCompleteTrainEscape},
    {"isCompleteChipSocket", &TutorialProfile::isCompleteChipSocket},
}};

void TutorialProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    for (const SavedFlag& f : SAVED_FLAGS)
        ProfileDataUtils::SetBool(settings, f.key, this->*f.flag);
}

void TutorialProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    for (const SavedFlag& f : SAVED_FLAGS)
        this->*f.flag = ProfileDataUtils::GetBool(settings, f.key, false);
    isCompleteBuy = isCompleteBuyAndMerge;
    isCompleteStartGame = isCompleteBuyAndMerge;
}

// Flags are only raised, never cleared, and nothing is stored until Save. Index 0 sets
// isCompleteStartGame alone; index 1 adds isCompleteBuy and isCompleteBuyAndMerge; 17 or more sets
// them all. A negative index changes nothing.
void TutorialProfile::CompleteAllTut(int index) {
    if (index >= 0) isCompleteStartGame = true;
    if (index > 0) isCompleteBuy = true;
    for (size_t p = 0; p < SAVED_FLAGS.size(); ++p) {
        if (index > static_cast<int>(p)) this->*SAVED_FLAGS[p].flag = true;
    }
}

}  // namespace rh
