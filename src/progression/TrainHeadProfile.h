#pragma once
// The saved train heads, in the progress store: every head of the table with its level (0 while locked), in
// the saved order followed by heads that are new in the table; the head in use; the heads already offered
// free in battle; the expedition gas bonus. Load needs the train-head table.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "progression/TrainHeadInfo.h"
#include "shell/IProfile.h"

namespace rh {

class TrainHeadData;

class TrainHeadProfile : public IProfile {
public:
    static constexpr const char* TRAIN_HEAD_ID = "train_head_id";
    static constexpr const char* TRAIN_HEAD_LVL = "train_head_lvl";
    static constexpr const char* USING_TRAIN_HEAD = "using_train_head";
    static constexpr const char* ALREADY_OFFERED_FREE_INGAME_TRAIN_HEAD = "already_offered_free_ingame_train_head";
    static constexpr const char* EXPEDITION_GAS_BONUS = "expedition_gas_bonus";

    // Every head, in list order. The infos keep their addresses for the profile's life.
    std::vector<std::unique_ptr<TrainHeadInfo>> TrainHeadInfos;
    int usingTrainHeadId = 1;
    int alreadyOfferedFreeIngameTrainHead = 0;  // bit (id mod 32) per head offered
    int expeditionGasBonus = 0;                 // percent; whole hundreds multiply each head's fuel
    bool todayShowOfferBigBoyPackage = false;   // not saved

    void Save() override;
    void Load() override;
    // Loads against a given table (Load uses the game manager's).
    void LoadFrom(TrainHeadData* table);

    // The info, or null after the error "Not found train head info: <id>".
    TrainHeadInfo* GetTrainHeadInfo(int id) const;
    // The info or null, without a message.
    TrainHeadInfo* FindTrainHeadInfo(int id) const;

    // Heads share a bit when their ids are 32 apart (1 and 33): the saved mask has 32 bits.
    void SetAlreadyOfferedFreeIngameTrainHead(int id);
    bool IsAlreadyOfferedFreeIngameTrainHead(int id) const;

private:
    TrainHeadInfo& AddInfo(TrainHeadSingleData* row, int level);

    std::unordered_map<int, TrainHeadInfo*> byId_;
};

}  // namespace rh
