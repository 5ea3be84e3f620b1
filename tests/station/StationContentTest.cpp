// The authored station content: the lab tree and the chip tables load cleanly and let a player research,
// summon and socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "station/chips/ChipSocketData.h"
#include "station/lab/ZombieLabData.h"

namespace rh {
namespace {

// Loads the real sheets and JSON table from the default content folder and checks them for the
// properties play depends on, not for exact values, so the content can be rebalanced without
// touching the test. A failure here points at the authored data or its loader. Checks that later
// lines build on use ASSERT and stop the test, while the rest use EXPECT, so one run reports
// several bad rows.
const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

TEST(StationContentTest, TheLabTreeAndTheChipTablesAreUsable) {
    // The capture has to exist before the loaders run, or their warnings would not be counted.
    LogCapture log;
    const auto lab = ZombieLabData::FromSheet(CONTENT + "/sheets");
    const ChipSocketTables chips = LoadChipSocketTables(CONTENT + "/sheets", CONTENT + "/tables/ChipSocketData.json");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    ASSERT_GE(lab->GetNumberOfSkillNodes(), 2);
    for (const auto& node : lab->zombieLabSkillNodeData) {
        SCOPED_TRACE(node.nodeId);
        EXPECT_NE(node.bonusType, BonusStatsType::None);
        EXPECT_GT(ZombieLabData::TimeAt(node, 0), 0) << "every research takes some time";
        EXPECT_GT(ZombieLabData::CostAt(node, 0), 0);
        EXPECT_FALSE(node.des.empty());
    }

    const ChipSocketData& socket = *chips.socket;
    // The calls to front() below are undefined on an empty list, hence ASSERT.
    ASSERT_FALSE(socket.generatePieceChipPool.empty());
    ASSERT_FALSE(socket.unlockBoardData.empty());
    EXPECT_LE(socket.unlockBoardData.front().Quantity, 0) << "the first board is open from the start";
    ASSERT_GE(socket.GetBoardMaxLevel(), 1);
    for (ChipType chip : socket.generatePieceChipPool)
        EXPECT_NE(socket.GetBonusStatType(chip), BonusStatsType::None);
    for (int level = 1; level <= socket.GetBoardMaxLevel(); ++level) {
        SCOPED_TRACE(level);
        // A multiset ignores the order of the entries but still notices a colour named twice,
        // which a set would hide.
        std::multiset<ChipType> named;
        for (const auto& entry : *socket.GetChipBonusByLevel(level))
            named.insert(entry.chip);
        EXPECT_EQ(named,
                  std::multiset<ChipType>(socket.generatePieceChipPool.begin(), socket.generatePieceChipPool.end()))
            << "every level names every pool colour once";
    }
    // A piece cannot carry more chips than its grid has cells, and needs at least one.
    const int cells = socket.pieceGridSize.x * socket.pieceGridSize.y;
    for (ItemTier tier : {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare, ItemTier::Epic, ItemTier::Legendary}) {
        const int n = socket.GetChipPerPiece(tier);
        EXPECT_TRUE(n >= 1 && n <= cells) << "rarity " << static_cast<int>(tier);
    }
    for (const auto& [count, shapes] : chips.patterns->invalidPiecePatterns) {
        for (const auto& shape : shapes)
            EXPECT_LE(static_cast<int>(shape.size()), socket.pieceGridSize.x);
    }
    const ChipSummonData& summon = *chips.summon;
    EXPECT_GT(summon.summonX1Price, 0);
    EXPECT_GT(summon.summonX6Price, 0);
    ASSERT_FALSE(summon.SummonMilestones.empty());
    // A player who has not summoned yet must already fall under a milestone.
    EXPECT_EQ(summon.SummonMilestones.front().requireSummon, 0);
    for (const auto& m : summon.SummonMilestones) {
        int total = 0;
        for (const auto& r : m.rarityRates)
            total += r.rate;
        // A sum above zero means at least one rarity has a positive rate, so there is something to
        // draw.
        EXPECT_GT(total, 0) << "milestone " << m.level;
    }
}

}  // namespace
}  // namespace rh
