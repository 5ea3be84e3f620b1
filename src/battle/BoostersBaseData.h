#pragma once
// The countdown boosters' table (and the in-battle offers' entries that share it). The configuration's
// `offerInBattleBoosterData` picks the variant in use.
//
// Authored in tables/BoostersBaseData.json:
//   {"variants": [{"boosters": {"BonusAttack": {"BaseBonus": 20, "LevelUpBonus": 5, "RequireAdsToLevelUp": 2,
//                                               "Duration": 300, "packageAutoDuration": 1800}, ...},
//                  "inGameBoosters": {"Gold": {"cooldownTimeRangeInSec": [60, 120], "startStage": 1,
//                                              "startLevel": 3, "durationInSec": 15, "reward": 20}, ...}}]}
// A variant must hold BonusAttack and BonusGold. A bad entry is logged with its place and left out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BoosterType.h"
#include "framework/utils/EnumNames.h"
#include "shell/GameData.h"

namespace rh {

// The offers made beside the train during a battle. `None` stands for no offer.
enum class InGameBoosterType : uint8_t { None = 0, Gold = 1, Attack = 2, FreeTrainHead = 3 };

template <>
struct EnumNames<InGameBoosterType> {
    static constexpr std::string_view typeName = "InGameBoosterType";
    static constexpr EnumEntry<InGameBoosterType> entries[] = {
        {"None", InGameBoosterType::None},
        {"Gold", InGameBoosterType::Gold},
        {"Attack", InGameBoosterType::Attack},
        {"FreeTrainHead", InGameBoosterType::FreeTrainHead},
    };
};

struct BoosterBaseData {
    int BaseBonus = 0;            // percent at level 0
    int LevelUpBonus = 0;         // percent added per level
    int RequireAdsToLevelUp = 0;  // authored only: a level takes two advertisements whatever it says
    int Duration = 0;             // seconds added by one advertisement
    int packageAutoDuration = 0;  // seconds of one automatic renewal
};

struct InGameBoosterData {
    struct Range {
        int x = 0;
        int y = 0;
    };
    Range cooldownTimeRangeInSec;  // whole seconds from x to y - 1 (x when x = y)
    int startStage = 0;
    int startLevel = 0;
    int durationInSec = 0;  // seconds the offer waits beside the train
    int reward = 0;         // gold multiplier, or the train head id of the free head
};

class BoostersBaseData : public GameData {
public:
    std::map<BoosterType, BoosterBaseData> BoostersData;
    std::map<InGameBoosterType, InGameBoosterData> inGameBoosterData;

    // The booster's entry; null with an error for a type without one (an authoring fault: the countdown
    // boosters must have theirs).
    const BoosterBaseData* GetBoosterData(BoosterType type) const;
    // The offer's entry; null with "no in game booster data : <type>" for one without.
    const InGameBoosterData* GetInGameBoosterData(InGameBoosterType type) const;
};

// Every variant of the file, variant 0 first; one empty table when the file cannot be read.
std::vector<std::shared_ptr<BoostersBaseData>> LoadBoostersBaseData(const std::string& file);

}  // namespace rh
