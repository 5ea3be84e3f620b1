#pragma once
// The Expedition table: the option cards that a run's temporary train core draws from (each row an option kind
// with its percent, a grade in stars, an advertisement reroll offering only grades above 1, and a draw weight),
// and the waves of every level with the stage a level is measured against.
//
// A level's stage: starting from baseStageData, every level 1..L adds the levelStageIncrease of the level row
// in force for it (the last row whose levelMilestone is at most that level, or the first row before any is
// reached). Its waves grow the same way inside the level's row: every wave 1..W adds the waveStageIncrease of
// the wave row in force, so the first wave already carries its row's increase; the wave takes its zombie
// counts and its option cards from that row.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modes/CoreOptionType.h"
#include "shell/GameData.h"

namespace rh {

struct CoreOptionData {
    int index = 0;
    CoreOptionType coreOption = CoreOptionType::Attack;
    float coreOptionValue = 0;  // percent
    int grade = 0;
    int rate = 0;  // draw weight
};

struct WaveMilestone {
    int waveMilestone = 1;      // first wave the row applies to
    int waveStageIncrease = 0;  // increments added for each wave under the row
    int zombieMaxCount = 0;     // zombies spawned when the wave starts
    int killedZombieTarget = 0;
    std::vector<CoreOptionData> coreOptions;
};

struct LevelMilestone {
    int levelMilestone = 1;      // first level the row applies to
    int levelStageIncrease = 0;  // stages added for each level under the row
    std::vector<WaveMilestone> waveMilestones;
};

// One wave of a level, worked out from its rows.
struct ExpeditionWaveInfo {
    int incrementCount = 0;
    int zombieMaxCount = 0;
    int killedZombieTarget = 0;
    std::vector<CoreOptionData> coreOptions;
};

class ExpeditionData : public GameData {
public:
    int wavePerLevel = 0;
    int baseStageData = 1;
    int offerExtraWaveCount = 5;
    std::vector<LevelMilestone> levelMilestones;  // ascending by levelMilestone
    std::vector<CoreOptionData> coreOptionData;
    int OfferExtraFuelPercent = 50;
    int testLevel = 1;

    // The option columns of RawExpeditionData.csv, one option per row; an index listed twice keeps its first
    // row (logged).
    static std::shared_ptr<ExpeditionData> FromSheet(const std::string& sheetsFolder);
    // The options of the sheet and the levels and waves of `wavesFile` (tables/ExpeditionData.json).
    static std::shared_ptr<ExpeditionData> Load(const std::string& sheetsFolder, const std::string& wavesFile);
    static std::string AuthoredWavesPath();
    // Reads the levels and waves into this table; its options must be read already (a wave names its cards by
    // option index). A malformed row is logged and left out; an option index without a row is logged and left
    // out of its wave, and a wave with fewer than three cards is reported.
    void ReadWaves(const std::string& wavesFile);

    // The row of that index; an unknown index logs "Cannot find CoreOption data for index = {index}" and gives
    // null.
    const CoreOptionData* FindCoreOptionByIndex(int index) const;
    // The row of that index; an unknown index is logged and gives the table's first row (an empty row for an
    // empty table).
    const CoreOptionData& GetCoreOptionByIndex(int index) const;

    // The stage a level is measured against and the level row in force (null without level rows). Level 0
    // gives baseStageData and the first row.
    std::pair<int, const LevelMilestone*> GetEquivalentStage(int expeditionLevel) const;
    // Wave `expeditionWave` (from 1) under a level row; a row without wave rows gives an empty wave.
    static ExpeditionWaveInfo GetWaveData(const LevelMilestone& milestone, int expeditionWave);
    // The level's stage and its waves 1..wavePerLevel, in order.
    std::pair<int, std::vector<ExpeditionWaveInfo>> GetAllWavesData(int expeditionLevel) const;

    // Developer aid: logs "level {0}: equivalent stage = {1}" for testLevel, then "wave {0}: equivalent stage =
    // {1}" with each wave's incrementCount.
    void TestGetEquivalentStage() const;
};

}  // namespace rh
