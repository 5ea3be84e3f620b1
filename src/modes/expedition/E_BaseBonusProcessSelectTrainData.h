#pragma once
// What each further head chosen for an Expedition run adds to its new train core: step k (from 1) is the k-th
// head's bonus, a level step or a rarity step. k chosen heads give the sums of steps 1..k.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/utils/EnumNames.h"
#include "shell/GameData.h"

namespace rh {

enum class CreatCoreBonusType : uint8_t {
    AddLevel = 1,
    RarityUp = 2,
    None = 127,
};

template <>
struct EnumNames<CreatCoreBonusType> {
    static constexpr std::string_view typeName = "CreatCoreBonusType";
    static constexpr EnumEntry<CreatCoreBonusType> entries[] = {
        {"AddLevel", CreatCoreBonusType::AddLevel},
        {"RarityUp", CreatCoreBonusType::RarityUp},
        {"None", CreatCoreBonusType::None},
    };
};

struct E_BonusCoreProcessSelectTrain {
    CreatCoreBonusType bonus = CreatCoreBonusType::None;
    int bonusValue = 0;
};

// The two sums a number of chosen heads gives the new core.
struct CoreSetupBonus {
    int rarityBonus = 0;
    int levelBonus = 0;
};

class E_BaseBonusProcessSelectTrainData : public GameData {
public:
    std::map<int, E_BonusCoreProcessSelectTrain> bonusData;  // by step, from 1

    static std::string AuthoredPath();
    // A malformed row or an unknown bonus kind is logged and left out.
    static std::shared_ptr<E_BaseBonusProcessSelectTrainData> LoadAuthored(const std::string& file);

    // The row of that step, or null when there is none.
    const E_BonusCoreProcessSelectTrain* GetBonusDataByIndex(int index) const;
    // The sums of steps 1..steps (a step without a row adds nothing).
    CoreSetupBonus SumSteps(int steps) const;
};

}  // namespace rh
