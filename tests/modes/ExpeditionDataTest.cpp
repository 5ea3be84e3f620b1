// The Expedition's tables: a level's stage and its waves from the milestone rows, the reading of the authored
// files (bad rows left out and reported), the head selection's slot unlocks and bonus steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "modes/expedition/E_BaseBonusProcessSelectTrainData.h"
#include "modes/expedition/E_StageUnlockSlotSelectedTrain.h"
#include "modes/expedition/ExpeditionData.h"

namespace rh {
namespace {

// The authored content directory is fixed at build time, so these tests check the real tables as
// well as hand-made ones.
const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

// The value and rate are the same for every option; the tests tell options apart by index, type
// and grade.
CoreOptionData Option(int index, CoreOptionType type, int grade) {
    CoreOptionData o;
    o.index = index;
    o.coreOption = type;
    o.coreOptionValue = 5;
    o.grade = grade;
    o.rate = 100;
    return o;
}

// A row applies from its first wave until the next row begins. Its increase is added once per
// wave, while the two zombie numbers are used as they stand.
WaveMilestone Wave(int from, int increase, int count, int target) {
    WaveMilestone w;
    w.waveMilestone = from;
    w.waveStageIncrease = increase;
    w.zombieMaxCount = count;
    w.killedZombieTarget = target;
    return w;
}

// Levels from 1 add one stage each, from 11 two; base 10. Waves from 1 add 1, from 3 add 2.
ExpeditionData TwoRowTable() {
    ExpeditionData data;
    data.baseStageData = 10;
    data.wavePerLevel = 4;
    LevelMilestone first;
    first.levelMilestone = 1;
    first.levelStageIncrease = 1;
    first.waveMilestones = {Wave(1, 1, 12, 10), Wave(3, 2, 16, 14)};
    // Only the row starting at wave 3 has an option, so finding option 7 in a wave shows which row
    // supplied its cards.
    first.waveMilestones[1].coreOptions = {Option(7, CoreOptionType::GoldBonus, 2)};
    LevelMilestone second;
    second.levelMilestone = 11;
    second.levelStageIncrease = 2;
    second.waveMilestones = {Wave(1, 5, 20, 18)};
    data.levelMilestones = {first, second};
    return data;
}

TEST(ExpeditionDataTest, ALevelsStageSumsTheRowInForceForEveryLevel) {
    const ExpeditionData data = TwoRowTable();
    struct Case {
        int level;
        int stage;
        int row;  // levelMilestone of the row in force
    };
    // The sum goes level by level: level 10 gives 10 + 10 * 1 = 20, level 11 adds its own row's 2
    // for 22, and level 12 makes 24. Multiplying level 11 by the row in force would give 32
    // instead. Level 0 adds nothing but still reports the first row.
    for (const Case c : {Case{0, 10, 1}, Case{1, 11, 1}, Case{10, 20, 1}, Case{11, 22, 11}, Case{12, 24, 11}}) {
        SCOPED_TRACE(c.level);
        const auto [stage, row] = data.GetEquivalentStage(c.level);
        EXPECT_EQ(stage, c.stage);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->levelMilestone, c.row);
    }
    // Without level rows the base stands alone.
    ExpeditionData empty;
    empty.baseStageData = 7;
    EXPECT_EQ(empty.GetEquivalentStage(5).first, 7);
    EXPECT_EQ(empty.GetEquivalentStage(5).second, nullptr);
}

TEST(ExpeditionDataTest, AWaveCarriesItsRowsIncrementsFromTheFirstWaveOnAndTheRowsCounts) {
    const ExpeditionData data = TwoRowTable();
    const auto [stage, waves] = data.GetAllWavesData(2);
    EXPECT_EQ(stage, 12);
    ASSERT_EQ(waves.size(), 4u);
    // The increments add up: waves 1 and 2 add 1 each, waves 3 and 4 add 2 each, giving 1, 2, 4
    // and 6. Wave 4 has no row of its own and stays on the row from wave 3.
    const int increments[] = {1, 2, 4, 6};
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE(w + 1);
        EXPECT_EQ(waves[w].incrementCount, increments[w]);
        EXPECT_EQ(waves[w].zombieMaxCount, w < 2 ? 12 : 16);
        EXPECT_EQ(waves[w].killedZombieTarget, w < 2 ? 10 : 14);
    }
    ASSERT_EQ(waves[2].coreOptions.size(), 1u);
    EXPECT_EQ(waves[2].coreOptions[0].index, 7);
    // The level's own row gives the waves of a later level.
    EXPECT_EQ(data.GetAllWavesData(11).second[1].incrementCount, 10);
}

// The file lists its levels as 5, 1, 9 and the waves of level 1 out of order, so the sorting is
// tested along with the filtering. The process id in the name keeps parallel runs from sharing a
// file.
TEST(ExpeditionDataTest, TheWavesFileLeavesOutBadRowsAndUnknownOptionsAndSortsTheRest) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rh-expedition-waves-" + std::to_string(::getpid()) + ".json");
    {
        // The stream lives in its own block so that it is closed, and its text written out, before
        // ReadWaves opens the file.
        std::ofstream out(file);
        out << R"({
          "wavePerLevel": 3, "baseStageData": 4, "offerExtraWaveCount": 2, "testLevel": 2,
          "levelMilestones": [
            {"levelMilestone": 5, "levelStageIncrease": 3, "waveMilestones": [
              {"waveMilestone": 1, "waveStageIncrease": 1, "zombieMaxCount": 4, "killedZombieTarget": 4, "coreOptions": [0, 1, 2]}]},
            {"levelMilestone": 1, "levelStageIncrease": 1, "waveMilestones": [
              {"waveMilestone": 2, "waveStageIncrease": 2, "zombieMaxCount": 6, "killedZombieTarget": 5, "coreOptions": [0, 1, 99]},
              {"waveMilestone": "one", "waveStageIncrease": 1, "zombieMaxCount": 6, "killedZombieTarget": 5, "coreOptions": []},
              {"waveMilestone": 1, "waveStageIncrease": 1, "zombieMaxCount": 6, "killedZombieTarget": 5, "coreOptions": [0, 1, 2]}]},
            {"levelMilestone": 9, "levelStageIncrease": 1, "waveMilestones": []}
          ]})";
    }
    ExpeditionData data;
    // The options must be in place before the waves are read, because the file names them only by
    // index and each index is looked up in this list.
    data.coreOptionData = {Option(0, CoreOptionType::Attack, 1), Option(1, CoreOptionType::CritRate, 2),
                           Option(2, CoreOptionType::RarityUp, 2)};
    LogCapture log;
    data.ReadWaves(file.string());
    // Removed before the first assertion, so a failing test leaves no file behind.
    std::filesystem::remove(file);

    EXPECT_EQ(data.wavePerLevel, 3);
    EXPECT_EQ(data.baseStageData, 4);
    EXPECT_EQ(data.offerExtraWaveCount, 2);
    EXPECT_EQ(data.OfferExtraFuelPercent, 50);   // absent: the default
    ASSERT_EQ(data.levelMilestones.size(), 2u);  // the row without waves is left out
    EXPECT_EQ(data.levelMilestones[0].levelMilestone, 1);
    const LevelMilestone& first = data.levelMilestones[0];
    ASSERT_EQ(first.waveMilestones.size(), 2u);  // the malformed wave is left out
    // The file has wave 2 before wave 1; after sorting, wave 1 comes first and the wave with the
    // unknown option second.
    EXPECT_EQ(first.waveMilestones[0].waveMilestone, 1);
    // The unknown option 99 is left out of its wave (not replaced by another option), and that wave is
    // reported for showing fewer than three cards.
    ASSERT_EQ(first.waveMilestones[1].coreOptions.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no core option has the index 99"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fewer than three different options"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the row has no waves"));

    // A missing file leaves the table as it was, with the reason logged.
    ExpeditionData untouched;
    // Set by hand to a recognisable value, so that a reader which reset the table before failing
    // would be noticed.
    untouched.wavePerLevel = 2;
    untouched.ReadWaves((std::filesystem::temp_directory_path() / "rh-expedition-missing.json").string());
    EXPECT_EQ(untouched.wavePerLevel, 2);
}

TEST(ExpeditionDataTest, TheAuthoredTableGivesEveryWaveThreeCardsAlsoForARerollOfALegendaryCore) {
    LogCapture log;
    const auto data = ExpeditionData::Load(CONTENT + "/sheets", CONTENT + "/tables/ExpeditionData.json");
    // The authored files must load without a single warning or error, so a bad row added to them
    // fails here.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    ASSERT_GT(data->wavePerLevel, 1);
    ASSERT_FALSE(data->levelMilestones.empty());
    // The levels are spread out, with 10 and 11 next to each other, to reach different parts of
    // the milestone table.
    for (int level : {1, 10, 11, 30, 80}) {
        const auto waves = data->GetAllWavesData(level).second;
        ASSERT_EQ(waves.size(), static_cast<size_t>(data->wavePerLevel));
        for (size_t w = 0; w < waves.size(); ++w) {
            SCOPED_TRACE(testing::Message() << "level " << level << " wave " << w + 1);
            // Sets are used because an option listed twice still makes only one distinct card.
            std::set<int> all, reroll;
            for (const CoreOptionData& o : waves[w].coreOptions) {
                all.insert(o.index);
                // A reroll of a legendary core is held to options above grade 1 that are not
                // RarityUp. This smaller pool must also fill three cards, so removing one such
                // option from a wave can fail the test even when the full list is long enough.
                if (o.grade > 1 && o.coreOption != CoreOptionType::RarityUp) reroll.insert(o.index);
            }
            EXPECT_GE(all.size(), 3u);
            EXPECT_GE(reroll.size(), 3u);
            EXPECT_GT(waves[w].killedZombieTarget, 0);
            // The kill target has to lie between 1 and the wave's zombie count.
            EXPECT_LE(waves[w].killedZombieTarget, waves[w].zombieMaxCount);
        }
    }
    // The developer log names the level's stage and then every wave.
    LogCapture lines;
    data->TestGetEquivalentStage();
    EXPECT_TRUE(lines.Contains(LogLevel::Info, "level " + std::to_string(data->testLevel) + ": equivalent stage = "));
    EXPECT_TRUE(lines.Contains(LogLevel::Info, "wave " + std::to_string(data->wavePerLevel) + ": equivalent stage = "));
}

TEST(ExpeditionSetupTablesTest, SlotsOpenAtTheirStageAndLevelAndOddIdsFallBackToTheFirstRow) {
    E_StageUnlockSlotSelectedTrain table;
    // The columns are id, level and stage, in that order: slot 2 opens at stage 5, level 3.
    table.listE_StageUnlock = {{1, 1, 2}, {2, 3, 5}, {3, 1, 8}};
    const E_StageUnlockSlotSelectedTrainData& slot2 = table.GetDataById(2);
    struct Case {
        int stage, level;
        bool open;
    };
    // The stage is compared first and the level matters only on the same stage. Stage 6 level 1 is
    // therefore open, while stage 4 level 9 is not.
    for (const Case c : {Case{6, 1, true}, Case{5, 3, true}, Case{5, 2, false}, Case{4, 9, false}}) {
        SCOPED_TRACE(testing::Message() << c.stage << "-" << c.level);
        EXPECT_EQ(slot2.IsUnlockedAt(c.stage, c.level), c.open);
    }
    for (int id : {0, -1, 4})
        EXPECT_EQ(table.GetDataById(id).id, 1) << id;
    // The arguments are the number of slots, the stage and the level. At stage 5 level 3, slots 1
    // and 2 are open and slot 3 waits for stage 8.
    EXPECT_EQ(table.CountUnlockedSlots(3, 5, 3), 2);
    EXPECT_EQ(table.CountUnlockedSlots(4, 9, 1), 4);  // the fourth slot has no row: the first row stands in

    // The authored slot rows run 1, 2, ... without going down.
    LogCapture log;
    const auto authored =
        E_StageUnlockSlotSelectedTrain::LoadAuthored(CONTENT + "/tables/E_StageUnlockSlotSelectedTrain.json");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    ASSERT_FALSE(authored->listE_StageUnlock.empty());
    for (size_t i = 1; i < authored->listE_StageUnlock.size(); ++i) {
        const auto& a = authored->listE_StageUnlock[i - 1];
        const auto& b = authored->listE_StageUnlock[i];
        // A later slot needs a higher stage, or the same stage with at least the same level, so
        // slots never open out of order.
        EXPECT_TRUE(b.stage > a.stage || (b.stage == a.stage && b.level >= a.level)) << b.id;
    }
}

TEST(ExpeditionSetupTablesTest, ChosenHeadsAddTheirStepsBonusesInOrder) {
    E_BaseBonusProcessSelectTrainData steps;
    steps.bonusData = {{1, {CreatCoreBonusType::AddLevel, 2}},
                       {2, {CreatCoreBonusType::RarityUp, 1}},
                       {3, {CreatCoreBonusType::AddLevel, 3}}};
    struct Case {
        int heads, rarity, level;
    };
    // Steps 1 to the number of heads are added, each to the sum of its own kind. Three heads give
    // levels 2 + 3 = 5 and rarity 1; a fourth has no step and changes nothing.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 2}, Case{2, 1, 2}, Case{3, 1, 5}, Case{4, 1, 5}}) {
        SCOPED_TRACE(c.heads);
        const CoreSetupBonus sum = steps.SumSteps(c.heads);
        EXPECT_EQ(sum.rarityBonus, c.rarity);
        EXPECT_EQ(sum.levelBonus, c.level);
    }
    EXPECT_EQ(steps.GetBonusDataByIndex(4), nullptr);

    LogCapture log;
    const auto authored =
        E_BaseBonusProcessSelectTrainData::LoadAuthored(CONTENT + "/tables/E_BaseBonusProcessSelectTrainData.json");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    const auto slots =
        E_StageUnlockSlotSelectedTrain::LoadAuthored(CONTENT + "/tables/E_StageUnlockSlotSelectedTrain.json");
    // Ties the two authored tables together: adding a slot row without a matching bonus step fails
    // here. Steps are counted from 1, as the slots are.
    for (int k = 1; k <= static_cast<int>(slots->listE_StageUnlock.size()); ++k)
        EXPECT_NE(authored->GetBonusDataByIndex(k), nullptr) << "every head slot has its step: " << k;
}

}  // namespace
}  // namespace rh
