// The rules of the Expedition's head selection: slot unlocks, the heads chosen and the bonus steps they add; and
// how an option card writes its value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"
#include "modes/expedition/screens/ExpeditionHeadChoice.h"

namespace rh {
namespace {

using Kind = CreatCoreBonusType;
using expedition_heads::BonusSums;
using expedition_heads::HeadSelection;

// Slot 2 asks for level 3 of stage 5, and so on by row. The steps are keyed from 1: 2 levels, then
// 1 rarity, then 3 levels.
ExpeditionScreenTables Tables() {
    ExpeditionScreenTables t;
    t.unlockRows = {{1, 1, 1}, {2, 3, 5}, {3, 2, 6}, {4, 1, 9}};  // {id, level, stage}
    t.bonusSteps = {{1, {Kind::AddLevel, 2}}, {2, {Kind::RarityUp, 1}}, {3, {Kind::AddLevel, 3}}};
    return t;
}

TEST(ExpeditionHeadChoiceTest, ASlotOpensPastItsStageOrAtItsStageFromItsLevel) {
    const ExpeditionScreenTables::SlotUnlock row{2, 3, 5};  // stage 5, level 3
    struct Case {
        int stage, level;
        bool open;
    };
    // The level only counts on the row's own stage: stage 6 level 1 is past it and opens the slot,
    // while level 9 on stage 4 does not make up for the missing stage.
    for (const Case& c : {Case{6, 1, true}, Case{5, 3, true}, Case{5, 9, true}, Case{5, 2, false}, Case{4, 9, false}}) {
        EXPECT_EQ(row.IsUnlockedAt(c.stage, c.level), c.open)
            << "stage " << c.stage << " level " << c.level;
    }
    const ExpeditionScreenTables tables = Tables();
    // At stage 6 level 1 slots 1 and 2 are open, and slot 3 still wants level 2 of that stage. One
    // level later it opens too, and stage 10 is past every row.
    EXPECT_EQ(expedition_heads::CountUnlockedSlots(tables, 4, 6, 1), 2);
    EXPECT_EQ(expedition_heads::CountUnlockedSlots(tables, 4, 6, 2), 3);
    EXPECT_EQ(expedition_heads::CountUnlockedSlots(tables, 4, 10, 1), 4);
    // Without rows the first slot stays open, so one head can still run.
    EXPECT_EQ(expedition_heads::CountUnlockedSlots(ExpeditionScreenTables{}, 4, 1, 1), 1);
}

TEST(ExpeditionHeadChoiceTest, AnIdOutsideTheRowsReadsTheFirstRow) {
    const ExpeditionScreenTables tables = Tables();
    // Zero, negative ids and ids past the last row fall back alike, so a caller gets null only
    // from a table without rows. The bonus steps have no such fallback: index 4 is null.
    for (int id : {0, -3, 5, 100}) {
        ASSERT_NE(tables.GetDataById(id), nullptr);
        EXPECT_EQ(tables.GetDataById(id)->id, 1) << id;
    }
    EXPECT_EQ(tables.GetDataById(3)->stage, 6);
    EXPECT_EQ(ExpeditionScreenTables{}.GetDataById(1), nullptr);
    EXPECT_EQ(tables.GetBonusDataByIndex(4), nullptr);
}

TEST(ExpeditionHeadChoiceTest, ChosenHeadsSumTheStepsFromTheFirst) {
    const ExpeditionScreenTables tables = Tables();
    struct Case {
        int chosen, stepItems;
        BonusSums sums;
    };
    // The sums read {rarity, levels}. One head takes step 1 for {0, 2}, a second adds the rarity
    // step for {1, 2}, and a third adds 3 levels for {1, 5}. The smaller of heads and step items
    // decides how many steps count, so three heads on one item stay at {0, 2}.
    for (const Case& c : {Case{0, 3, {0, 0}}, Case{1, 3, {0, 2}}, Case{2, 3, {1, 2}}, Case{3, 3, {1, 5}},
                          // More heads than step items, or steps without a row, add nothing more.
                          Case{4, 3, {1, 5}}, Case{4, 4, {1, 5}}, Case{3, 1, {0, 2}}}) {
        EXPECT_EQ(expedition_heads::SumSteps(tables, c.chosen, c.stepItems), c.sums)
            << c.chosen << " heads on " << c.stepItems << " steps";
    }
}

TEST(ExpeditionHeadChoiceTest, TheSelectionRefusesAFullAddADoubleAddAndAStrayRemove) {
    HeadSelection s;
    // The arguments are the slot index, the head's id, the action and the number of open slots.
    EXPECT_TRUE(s.Apply(0, 11, HeadSelection::ADD, 2));
    EXPECT_FALSE(s.Apply(0, 11, HeadSelection::ADD, 2)) << "the slot is chosen already";
    EXPECT_TRUE(s.Apply(4, 15, HeadSelection::ADD, 2));
    EXPECT_FALSE(s.Apply(2, 13, HeadSelection::ADD, 2)) << "every open slot is taken";
    EXPECT_FALSE(s.Apply(2, 13, HeadSelection::REMOVE, 2)) << "not chosen";
    // The three refused calls above left the selection as it was.
    EXPECT_EQ(s.Ids(), (std::vector<int>{11, 15}));

    EXPECT_TRUE(s.Apply(0, 11, HeadSelection::REMOVE, 2));
    EXPECT_EQ(s.Indexes(), (std::vector<int>{4}));
    EXPECT_EQ(s.Ids(), (std::vector<int>{15}));
    // The removal freed a place, so the head refused earlier now fits. It goes to the end although
    // its index 2 is lower than 4.
    EXPECT_TRUE(s.Apply(2, 13, HeadSelection::ADD, 2));
    EXPECT_EQ(s.Ids(), (std::vector<int>{15, 13})) << "the order chosen";
}

TEST(ExpeditionHeadChoiceTest, ACardWritesTheOptionValueInItsShortestForm) {
    struct Case {
        CoreOptionType type;
        float value;
        std::string text;
    };
    // Trailing zeros are dropped and 0.1f shows no float noise. RarityUp is a plain count, so it
    // gets no percent sign.
    for (const Case& c : {Case{CoreOptionType::Attack, 3, "+3%"}, Case{CoreOptionType::CritRate, 0.1f, "+0.1%"},
                          Case{CoreOptionType::GoldBonus, 2.5f, "+2.5%"},
                          Case{CoreOptionType::BossDmg, 12.75f, "+12.75%"}, Case{CoreOptionType::RarityUp, 1, "+1"}}) {
        CoreOptionData option;
        option.coreOption = c.type;
        option.coreOptionValue = c.value;
        EXPECT_EQ(E_ItemOfferOptionTrainCore::OptionValueText(option), c.text);
    }
}

}  // namespace
}  // namespace rh
