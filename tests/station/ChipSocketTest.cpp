// The chip-socket model: placing pieces on boards, the bonus totals, making pieces (generated shapes,
// summons, compose), the collection query, and the saved state with its damaged-value fallbacks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerStores.h"
#include "shell/ProfileWorld.h"
#include "station/ChipSocketManager.h"
#include "station/chips/ChipSocketData.h"
#include "station/chips/ChipSocketProfile.h"

namespace rh {
namespace {

using C = ChipType;
using Cell = std::tuple<int, int, ChipType>;

// Starts a world with three boards of 3 by 3 tiles and small round tables, so that the expected
// totals can be worked out by hand. The tests keep the shared table pointers and change them after
// the start, and the manager is expected to work from the changed tables.
class ChipSocketTest : public ::testing::Test {
protected:
    ChipSocketTest() {
        socket = std::make_shared<ChipSocketData>();
        // Board and piece grid have the same size, and a piece is placed by its middle cell (1,1).
        // Its origin on the board is therefore the centre minus (1,1): centre (2,1) gives origin
        // (1,0).
        socket->socketBoardSize = {3, 3};
        socket->pieceGridSize = {3, 3};
        socket->generatePieceChipPool = {C::Red, C::Yellow, C::Blue};
        // Legendary needs 9 chips, the whole 3 by 3 grid, so it is also the largest count that can
        // be generated here.
        socket->chipCountByRarity = {{ItemTier::Common, 2},
                                     {ItemTier::Uncommon, 3},
                                     {ItemTier::Rare, 4},
                                     {ItemTier::Epic, 5},
                                     {ItemTier::Legendary, 9}};
        socket->tileUnlockData = {{{0, 2}, SocketTileDirection::Right, 3}};  // the top row
        socket->chipBonusStatDict = {{C::Red, BonusStatsType::Attack},
                                     {C::Yellow, BonusStatsType::GoldBonus},
                                     {C::Blue, BonusStatsType::CriticalDmg}};
        // A price of 0 makes a board start open: boards 0 and 2 are open and board 1 is locked.
        socket->unlockBoardData = {{ItemType::Diamond, 0}, {ItemType::Diamond, 100}, {ItemType::Diamond, 0}};
        // The first list is the value of each chip by colour, the second the bonus of a full
        // board. At level 1 a red chip gives 2 Attack, and a full board adds 10 more.
        SocketBoardData level1{
            1, ItemType::Diamond, 0, {{C::Red, 2}, {C::Yellow, 3}, {C::Blue, 1}}, {{BonusStatsType::Attack, 10}}};
        SocketBoardData level2{2,
                               ItemType::Diamond,
                               50,
                               {{C::Red, 4}, {C::Yellow, 6}, {C::Blue, 2}},
                               {{BonusStatsType::Attack, 20}, {BonusStatsType::GoldBonus, 5}}};
        socket->boardData = {level1, level2};
        patterns = std::make_shared<ChipSocketPatternData>();
        summon = std::make_shared<ChipSummonData>();
        // Each milestone gives one rarity the whole weight, so the random draw has a certain
        // result: Common from 0 summons, Legendary from 3.
        summon->SummonMilestones = {{1, 0, {{ItemTier::Common, 100}}},
                                    {2, 3, {{ItemTier::Rare, 0}, {ItemTier::Legendary, 100}}}};
        world.extraDatas = {socket, patterns, summon};
        // A function instead of a finished object, so a restarted world can build a new profile
        // whose state has to come from the store.
        world.makeExtraProfiles = [] {
            return std::vector<std::shared_ptr<IProfile>>{std::make_shared<ChipSocketProfile>()};
        };
        world.Start();
        // Made after the world has started, because the manager works on the profile and tables
        // that the start puts in place.
        manager = std::make_unique<ChipSocketManager>();
        manager->Init();
    }

    // Looked up on each call, since a restart replaces the profile. A reference taken before
    // Restart must not be used after it.
    ChipSocketProfile& Profile() { return *GameManager::Profile<ChipSocketProfile>(); }

    // Puts a hand-made piece straight into the collection, past the generator and the summon
    // count. Ids come from the profile and start at 0 in a fresh store, which several tests rely
    // on. Cells are given as x, y with y = 0 at the bottom; the ones not named stay None.
    std::shared_ptr<ChipPieceInfo> AddPiece(ItemTier rarity, std::vector<Cell> cells) {
        auto piece = std::make_shared<ChipPieceInfo>();
        piece->id = Profile().GetPieceId();
        piece->rarity = rarity;
        piece->chips = MakeChipGrid(socket->pieceGridSize);
        for (const auto& [x, y, chip] : cells)
            piece->chips[x][y] = chip;
        Profile().AddPiece(piece);
        return piece;
    }
    // A full 3 by 3 piece of one colour.
    std::shared_ptr<ChipPieceInfo> FullPiece(ChipType chip) {
        std::vector<Cell> cells;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                cells.emplace_back(x, y, chip);
        return AddPiece(ItemTier::Legendary, cells);
    }
    // The old manager goes before the world it works on, and the new one is initialised from the
    // reloaded profile. Board references taken from the old manager are dead afterwards.
    void Restart() {
        manager.reset();
        world.Restart();
        manager = std::make_unique<ChipSocketManager>();
        manager->Init();
    }
    // Reads the totals as last computed, so the tests call UpdateAllBonuses after placing pieces
    // and before asking. The narrowing to int is fine for the small numbers used here.
    int Bonus(BonusStatsType stat) { return static_cast<int>(manager->GetBonusStats(stat).ToInt64()); }

    // Members are destroyed in reverse order: with the world declared first and the manager last,
    // the manager is gone before the world is taken down.
    test::ProfileWorld world;
    std::shared_ptr<ChipSocketData> socket;
    std::shared_ptr<ChipSocketPatternData> patterns;
    std::shared_ptr<ChipSummonData> summon;
    std::unique_ptr<ChipSocketManager> manager;
};

// ---- the board ----

TEST_F(ChipSocketTest, PlacementRule) {
    SocketBoardRuntimeInfo& board = *manager->GetBoardInfo(0);
    auto bar = AddPiece(ItemTier::Common, {{0, 1, C::Red}, {1, 1, C::Red}});  // a bar on the piece's middle row
    manager->PlacePiece(board, bar, {1, 1});                                  // board cells (0,1) and (1,1)
    // An upright pair: its middle cell and the one below it.
    auto other = AddPiece(ItemTier::Common, {{1, 1, C::Blue}, {1, 0, C::Blue}});
    // The origin is checked for refused placements too, so the caller gets a position even when
    // the piece does not fit.
    struct Case {
        const char* what;
        const ChipPieceInfo* piece;
        Vector2Int centre;
        bool fits;
        Vector2Int origin;
    };
    // For example, centre (2,1) puts the upright pair on tiles (2,1) and (2,0), both free. Centre
    // (2,0) would need tile (2,-1), which is off the board. The bar moved to centre (2,1) covers
    // (1,1) and (2,1); the first is its own tile, and a piece never blocks itself.
    const Case cases[] = {
        {"free cells", other.get(), {2, 1}, true, {1, 0}},
        {"over another piece", other.get(), {1, 2}, false, {0, 1}},
        {"into the locked top row", other.get(), {2, 2}, false, {1, 1}},
        {"off the board", other.get(), {2, 0}, false, {1, -1}},
        {"over its own cells", bar.get(), {1, 1}, true, {0, 0}},
        {"partly over its own cells", bar.get(), {2, 1}, true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [fits, origin] = manager->CanPlacePieceInBoard(board, *c.piece, c.centre);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(origin, c.origin);
    }
    // Asking whether a piece fits must not move anything: after all the cases the bar is still
    // equipped and on its first tiles.
    EXPECT_TRUE(bar->isEquipped);
    EXPECT_EQ(board.Tile({0, 1}).pieceId, bar->id);
    EXPECT_EQ(board.ChipCount(C::Red), 2);

    manager->TakeOffPiece(board, board.info->pieces.front());
    // The chip counts are recounted explicitly before they are read, since they are kept apart
    // from the tiles.
    board.ReloadChipCount();
    EXPECT_FALSE(bar->isEquipped);
    EXPECT_TRUE(board.info->pieces.empty());
    EXPECT_EQ(board.Tile({0, 1}).chip, C::None);
    EXPECT_EQ(board.ChipCount(C::Red), 0);
}

TEST_F(ChipSocketTest, ChipsAddTheirColoursStatAndOnlyAFullyOpenFullBoardAddsItsBonus) {
    SocketBoardRuntimeInfo& open = *manager->GetBoardInfo(0);
    auto red = AddPiece(
        ItemTier::Common,
        {{0, 0, C::Red}, {1, 0, C::Red}, {2, 0, C::Red}, {0, 1, C::Yellow}, {1, 1, C::Yellow}, {2, 1, C::Blue}});
    // Six chips cover rows 0 and 1: three red, two yellow and one blue, on 6 of 9 tiles.
    manager->PlacePiece(open, red, {1, 1});  // fills both open rows
    manager->UpdateAllBonuses();
    EXPECT_TRUE(open.IsFull() == false) << "the locked top row keeps the board from being full";
    // Level 1 values: 3 red at 2 give 6 Attack, 2 yellow at 3 give 6 GoldBonus, 1 blue at 1 gives
    // 1 CriticalDmg.
    EXPECT_EQ(Bonus(BonusStatsType::Attack), 3 * 2);
    EXPECT_EQ(Bonus(BonusStatsType::GoldBonus), 2 * 3);
    EXPECT_EQ(Bonus(BonusStatsType::CriticalDmg), 1);
    // A stat that no chip colour or board feeds reads as zero.
    EXPECT_EQ(Bonus(BonusStatsType::PetDmg), 0);

    // A locked board adds nothing, whatever it holds.
    manager->PlacePiece(*manager->GetBoardInfo(1), AddPiece(ItemTier::Common, {{1, 1, C::Red}}), {1, 1});
    // Two boards, each opened and full, add their full-board bonuses together.
    for (int b : {0, 2}) {
        SocketBoardRuntimeInfo& board = *manager->GetBoardInfo(b);
        // Opens the top row, the single locked group of each board; without it the board could not
        // become full.
        board.UnlockAdsTile(0);
        if (b == 0) {
            manager->PlacePiece(board, AddPiece(ItemTier::Common, {{0, 1, C::Blue}, {1, 1, C::Blue}, {2, 1, C::Blue}}),
                                {1, 2});  // the piece's middle row on the board's top row
        } else {
            manager->PlacePiece(board, FullPiece(C::Yellow), {1, 1});
        }
        EXPECT_TRUE(board.IsFull());
    }
    manager->UpdateAllBonuses();
    // Board 0 gives 6 from its red chips, and the two full boards add 10 each, 26 in all. The red
    // chip on locked board 1 would make it 28 if it were counted.
    EXPECT_EQ(Bonus(BonusStatsType::Attack), 3 * 2 + 10 + 10);
    // Two yellow chips on board 0 give 6 and the nine on board 2 give 27.
    EXPECT_EQ(Bonus(BonusStatsType::GoldBonus), 2 * 3 + 9 * 3);
    EXPECT_EQ(Bonus(BonusStatsType::CriticalDmg), 1 + 3);
    EXPECT_EQ(manager->allBoardChipBonusDict.at(C::Yellow).count, 2 + 9);
    // The order does not follow the counts: there are 3 red, 11 yellow and 4 blue chips, yet red
    // comes first.
    EXPECT_EQ(manager->chipBonusOrder, (std::vector<ChipType>{C::Red, C::Yellow, C::Blue}));
}

TEST_F(ChipSocketTest, UpgradeRecomputesBeforeItsEventAndStopsAtTheLastLevel) {
    SocketBoardRuntimeInfo& board = *manager->GetBoardInfo(2);
    board.UnlockAdsTile(0);
    manager->PlacePiece(board, FullPiece(C::Red), {1, 1});
    manager->UpdateAllBonuses();
    // Nine red chips at 2 each plus the full-board bonus of 10 make 28, the starting point for the
    // upgrade.
    ASSERT_EQ(Bonus(BonusStatsType::Attack), 9 * 2 + 10);
    // Starts at a value no total can have, so a listener that is never called fails the check
    // below.
    int attackSeenByListener = -1;
    test::EventRecorder<BoardUpgradeEvent> upgrades;
    // Reads the total from inside the event, which is how the order is tested: had the event come
    // before the recomputation, the listener would see 28 instead of 56.
    EventManager::Instance().AddListener<BoardUpgradeEvent>(
        this, [&](BoardUpgradeEvent&) { attackSeenByListener = Bonus(BonusStatsType::Attack); });
    board.owner = manager.get();
    EXPECT_TRUE(board.Upgrade());
    ASSERT_EQ(upgrades.Count(), 1u);
    // The event carries the index of the board and the level just reached, not the level left.
    EXPECT_EQ(upgrades.events[0].boarId, 2);
    EXPECT_EQ(upgrades.events[0].level, 2);
    EXPECT_EQ(attackSeenByListener, 9 * 4 + 20);
    // Level 2 brings a second full-board bonus, 5 GoldBonus, although the board holds no yellow
    // chip.
    EXPECT_EQ(Bonus(BonusStatsType::GoldBonus), 5);
    EXPECT_TRUE(board.IsMaxLevel());
    LogCapture log;
    // The table has two level rows, so a further upgrade is refused: it returns false, sends no
    // event and leaves level and totals alone.
    EXPECT_FALSE(board.Upgrade());
    EXPECT_EQ(board.info->level, 2);
    EXPECT_EQ(upgrades.Count(), 1u);
    EXPECT_EQ(Bonus(BonusStatsType::Attack), 9 * 4 + 20) << "the bonuses of the last level stay";
    // The listener captures locals of this test by reference, so it has to be gone before they
    // are.
    EventManager::Instance().RemoveAllListeners(this);
}

TEST_F(ChipSocketTest, ASavedPlacementThatNoLongerFitsIsDroppedAndItsPieceFreed) {
    auto keeps = AddPiece(ItemTier::Common, {{1, 1, C::Red}});
    // Placed at (0,0), this piece covers tiles (0,0) and (0,1). The first belongs to the other
    // piece, the second is free.
    auto clashes = AddPiece(ItemTier::Common, {{1, 1, C::Blue}, {1, 2, C::Blue}});
    auto info = Profile().boardInfos[0];
    // Flags and placements are written by hand, past the placement check, to imitate a save that
    // no longer agrees with the rules.
    keeps->isEquipped = clashes->isEquipped = true;
    info->pieces = {{keeps->id, {0, 0}, keeps}, {clashes->id, {0, 0}, clashes}};  // the second overlaps the first
    // The constructor is what is tested: it lays the saved placements out in list order, so the
    // earlier piece wins, and it removes the misfit from the shared info itself.
    SocketBoardRuntimeInfo board(info, socket->socketBoardSize);
    ASSERT_EQ(info->pieces.size(), 1u);
    EXPECT_EQ(info->pieces[0].pieceId, keeps->id);
    EXPECT_FALSE(clashes->isEquipped);
    EXPECT_EQ(board.Tile({0, 1}).chip, C::None) << "the dropped piece's written cells are reset";
    // Undoing the dropped piece must clear only its own cells; the red chip on the contested tile
    // stays.
    EXPECT_EQ(board.Tile({0, 0}).chip, C::Red);
    EXPECT_EQ(board.ChipCount(C::Blue), 0);
}

// ---- making pieces ----

TEST_F(ChipSocketTest, GeneratedShapesAreConnectedAndGrowFromTheStartCell) {
    LogCapture log;
    // Three bad requests, each refused with a log: 10 chips for 9 cells, a grid without width, and
    // no chips at all.
    EXPECT_FALSE(manager->GenerateChipGrid({3, 3}, 10, {C::Red}));
    EXPECT_FALSE(manager->GenerateChipGrid({0, 3}, 1, {C::Red}));
    EXPECT_FALSE(manager->GenerateChipGrid({3, 3}, 0, {C::Red}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid grid parameters."), 3);
    // The size is valid here, so the missing colours are reported with a message of their own.
    EXPECT_FALSE(manager->GenerateChipGrid({3, 3}, 2, {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Please provide a non-empty list of colors for cell colors."));

    for (const Vector2Int size : {Vector2Int{3, 3}, Vector2Int{4, 2}, Vector2Int{5, 5}}) {
        const auto one = manager->GenerateChipGrid(size, 1, {C::Yellow});
        ASSERT_TRUE(one);
        // With one chip only the start cell is filled. It is the remainder of each side divided by
        // 2: (1,1) for 3 by 3 and 5 by 5, (0,0) for 4 by 2.
        EXPECT_EQ((*one)[size.x % 2][size.y % 2], C::Yellow);
        // Asking for as many chips as there are cells shows that growth can reach every cell and
        // does not stop early.
        const auto full = manager->GenerateChipGrid(size, size.x * size.y, {C::Blue});
        ASSERT_TRUE(full);
        for (const auto& column : *full)
            for (ChipType c : column)
                EXPECT_EQ(c, C::Blue);
    }
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        // Runs through 2 to 8 chips as the seed rises: seed 1 gives 3, seed 6 gives 8, seed 7
        // gives 2.
        const int n = 2 + static_cast<int>(seed % 7);
        const auto grid = manager->GenerateChipGrid({3, 3}, n, {C::Red, C::Yellow, C::Blue});
        ASSERT_TRUE(grid);
        // Count the cells reachable from the start cell through occupied neighbours.
        std::set<std::pair<int, int>> seen{{1, 1}};
        std::vector<std::pair<int, int>> todo{{1, 1}};
        int occupied = 0;
        for (const auto& column : *grid)
            for (ChipType c : column)
                occupied += c != C::None;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            // Only the four side neighbours connect cells; chips that touch at a corner do not
            // count as joined.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx > 2 || ny > 2 || (*grid)[nx][ny] == C::None) continue;
                // The insert succeeds only on the first visit, so no cell is queued twice and the
                // walk ends.
                if (seen.insert({nx, ny}).second) todo.push_back({nx, ny});
            }
        }
        // Both counts are needed. The first proves that n chips were made, the second that the
        // walk reached them all. The walk counts the start cell without looking at it, so an empty
        // one would push the second count over n whenever its neighbours lead to every chip.
        EXPECT_EQ(occupied, n) << "seed " << seed;
        EXPECT_EQ(static_cast<int>(seen.size()), n) << "seed " << seed;
    }
}

TEST_F(ChipSocketTest, AForbiddenShapeIsRegeneratedFiveTimesAtMostThenKept) {
    // A pattern with no cells matches every grid: every 2-chip shape is forbidden, 3-chip shapes are free.
    patterns->invalidPiecePatterns[2] = {ChipSocketPatternData::Pattern{}};
    struct Case {
        ItemTier rarity;
        int warnings;
    };
    // Common makes 2 chips and meets the forbidden list each time; Uncommon makes 3 and passes at
    // the first try.
    for (const Case c : {Case{ItemTier::Common, 5}, Case{ItemTier::Uncommon, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.rarity));
        LogCapture log;
        auto piece = manager->GeneratePiece(c.rarity);
        ASSERT_TRUE(piece) << "the fifth shape is kept even when still forbidden";
        EXPECT_EQ(piece->ChipCount(), socket->GetChipPerPiece(c.rarity));
        // One warning per retry, numbered from 1, so the total shows where the loop gave up.
        EXPECT_EQ(log.Count(LogLevel::Warning, "Regenerating chip grid. Attempt"), c.warnings);
        for (int attempt = 1; attempt <= c.warnings; ++attempt)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Regenerating chip grid. Attempt " + std::to_string(attempt)));
        // Generating only builds the piece; adding it to the collection is a separate step.
        EXPECT_TRUE(Profile().pieceInfos.empty()) << "a generated piece is not in the collection yet";
    }
}

TEST(ChipPatternTest, ShapesCompareOccupancyOverThePatternsOwnExtent) {
    ChipGrid grid(3, std::vector<ChipType>(3, C::None));
    grid[0][0] = C::Red;
    grid[1][0] = C::Blue;  // an L-less bar at the bottom
    struct Case {
        const char* what;
        ChipSocketPatternData::Pattern pattern;
        bool same;
    };
    // The outer list of a pattern runs over x and the inner over y, as in the grid, so {{true},
    // {true}} is two wide and one high. The pattern {{true}} looks at cell (0,0) alone and never
    // sees the chip at (1,0). {{true}, {false}} fails because it wants (1,0) empty.
    const Case cases[] = {
        {"the bar, colours ignored", {{true}, {true}}, true},
        {"a smaller extent that misses a chip is still the same over its cells", {{true}}, true},
        {"an extra cell", {{true, true}, {true, false}}, false},
        {"a missing cell", {{true}, {false}}, false},
        {"the whole grid", {{true, false, false}, {true, false, false}, {false, false, false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChipSocketPatternData::IsSamePattern(grid, c.pattern), c.same);
    }
    ChipSocketPatternData data;
    EXPECT_FALSE(data.IsInvalidPattern(grid, 2)) << "no shapes listed for 2 chips";
    // The first pattern wants an empty (0,0) and fails, the second matches: one match in the list
    // is enough. The list is looked up by chip count, so asking for 3 chips finds nothing.
    data.invalidPiecePatterns[2] = {{{false}}, {{true}, {true}}};
    EXPECT_TRUE(data.IsInvalidPattern(grid, 2));
    EXPECT_FALSE(data.IsInvalidPattern(grid, 3));
}

TEST(ChipSummonDataTest, TheLastMilestoneReachedGivesTheRates) {
    ChipSummonData data;
    // Without milestones the answer is an empty list, not an error.
    EXPECT_TRUE(data.GetSummonRates(5).empty());
    // Two milestones share the count 20, so the cases also settle a tie: the later row wins and
    // Rare is never given.
    data.SummonMilestones = {
        {1, 10, {{ItemTier::Common, 1}}}, {2, 20, {{ItemTier::Rare, 1}}}, {3, 20, {{ItemTier::Epic, 1}}}};
    // A count of 0 lies below the first milestone at 10 and still gets its rates; 19 has not yet
    // reached 20.
    const std::pair<int, ItemTier> cases[] = {{0, ItemTier::Common},
                                              {10, ItemTier::Common},
                                              {19, ItemTier::Common},
                                              {20, ItemTier::Epic},
                                              {999, ItemTier::Epic}};
    for (const auto& [count, tier] : cases) {
        SCOPED_TRACE(count);
        ASSERT_EQ(data.GetSummonRates(count).size(), 1u);
        EXPECT_EQ(data.GetSummonRates(count)[0].rarity, tier);
    }
}

TEST_F(ChipSocketTest, ASummonDrawsEveryPieceFromTheMilestoneReachedBeforeIt) {
    // The milestone at 3 is passed in the middle of these six. The rates must be chosen once,
    // before the first piece, or the later ones would be Legendary.
    const auto six = manager->CreatePieces(6, true);
    ASSERT_EQ(six.size(), 6u);
    for (const auto& p : six)
        EXPECT_EQ(p->rarity, ItemTier::Common) << "the count was 0 when the summon began";
    EXPECT_EQ(Profile().summonCount, 6);
    EXPECT_EQ(Profile().pieceInfos.size(), 6u);
    // This is the next id to hand out: the six pieces took 0 to 5.
    EXPECT_EQ(Profile().maxPieceId, 6);

    // The flag false leaves the summon count alone, but the rates still follow it: 6 is past the
    // milestone at 3.
    const auto next = manager->CreatePieces(1, false);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->rarity, ItemTier::Legendary);
    EXPECT_EQ(next[0]->id, 6);
    EXPECT_EQ(Profile().summonCount, 6) << "an advertisement summon does not count";

    // A rarity that cannot be made is skipped; the summon still counts what was asked for.
    socket->chipCountByRarity.erase(ItemTier::Legendary);
    LogCapture log;
    // Both draws are Legendary, which has no chip count any more, so nothing is made. The count
    // still goes from 6 to 8, and the collection stays at 6 + 1 pieces.
    EXPECT_TRUE(manager->CreatePieces(2, true).empty());
    EXPECT_EQ(Profile().summonCount, 8);
    EXPECT_EQ(Profile().pieceInfos.size(), 7u);
}

TEST_F(ChipSocketTest, PaidSummonsTakeTheirChipsFirstAndAdvertisementSummonsKeepToTheDailyLimit) {
    summon->summonX1Price = 100;
    summon->summonX6Price = 500;
    summon->summonAdsPerDay = 2;
    std::vector<std::string> tooltips;
    ScreenHooks::showTooltip = [&](const std::string& text) { tooltips.push_back(text); };
    world.player->currentChip = BigInteger(650);
    struct Case {
        int count;
        size_t pieces;
        int chipsLeft;
        int summonCount;
    };
    // The rows share one wallet and depend on their order. 650 less 500 leaves 150, less 100
    // leaves 50, which is too little for another single summon. A count of 5 has no price and
    // changes nothing.
    const Case cases[] = {{6, 6, 150, 6}, {1, 1, 50, 7}, {1, 0, 50, 7} /* short */, {5, 0, 50, 7} /* no such summon */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LogCapture log;
        EXPECT_EQ(manager->SummonWithChips(c.count).size(), c.pieces);
        EXPECT_EQ(world.player->currentChip.ToInt64(), c.chipsLeft);
        EXPECT_EQ(Profile().summonCount, c.summonCount);
    }
    // Only the purchase that was short of chips shows a tooltip; the unknown count of 5 shows
    // none.
    EXPECT_EQ(tooltips.size(), 1u) << "the wallet tells the player the chips are short";
    for (int i = 0; i < 2; ++i) {
        // The daily limit is asked for before each advertisement; the second summon uses up the
        // allowance of 2.
        ASSERT_TRUE(manager->CanSummonByAds());
        EXPECT_EQ(manager->SummonAfterAds().size(), 1u);
    }
    EXPECT_FALSE(manager->CanSummonByAds());
    EXPECT_EQ(Profile().todaySummonAdsCount, 2);
    EXPECT_EQ(Profile().summonCount, 7);
    // Six and one bought, plus two from advertisements, which add pieces without raising the
    // summon count.
    EXPECT_EQ(Profile().pieceInfos.size(), 9u);
}

TEST_F(ChipSocketTest, ComposeMakesOnePieceOfTheNextRarityInPlaceOfItsInputs) {
    struct Case {
        ItemTier from, to;
    };
    // Legendary has no rarity above it, so composing there gives another Legendary.
    for (const Case c : {Case{ItemTier::Common, ItemTier::Uncommon}, Case{ItemTier::Epic, ItemTier::Legendary},
                         Case{ItemTier::Legendary, ItemTier::Legendary}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        std::vector<std::shared_ptr<ChipPieceInfo>> inputs;
        for (int i = 0; i < 3; ++i)
            inputs.push_back(AddPiece(c.from, {{1, 1, C::Red}}));
        // Pieces made in earlier rounds stay in the collection, so the size is compared with this
        // round's start.
        const size_t before = Profile().pieceInfos.size();
        auto made = manager->ComposePiece(inputs);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->rarity, c.to);
        EXPECT_EQ(made->ChipCount(), socket->GetChipPerPiece(c.to));
        EXPECT_EQ(Profile().pieceInfos.size(), before - 3 + 1);
        for (const auto& in : inputs)
            EXPECT_EQ(Profile().GetPieceInfo(in->id), nullptr);
        // The returned piece is the very object the collection holds, not a copy.
        EXPECT_EQ(Profile().GetPieceInfo(made->id), made.get());
    }
    // Rare, which Uncommon composes into, can no longer be made. The new piece therefore has to
    // succeed before any input is removed.
    socket->chipCountByRarity.erase(ItemTier::Rare);
    auto a = AddPiece(ItemTier::Uncommon, {{1, 1, C::Red}});
    auto b = AddPiece(ItemTier::Uncommon, {{1, 1, C::Red}});
    LogCapture log;
    EXPECT_EQ(manager->ComposePiece({a, b}), nullptr);
    EXPECT_NE(Profile().GetPieceInfo(a->id), nullptr) << "a failed compose keeps its inputs";
    EXPECT_NE(Profile().GetPieceInfo(b->id), nullptr);
}

TEST_F(ChipSocketTest, TheCollectionQueryFiltersAndSorts) {
    // The ids 0 to 3 follow from the order of these four calls, and the expected lists below use
    // them.
    auto redAmongBlue = AddPiece(ItemTier::Rare, {{0, 0, C::Blue}, {1, 0, C::Red}, {2, 0, C::Blue}});  // 0
    auto blue = AddPiece(ItemTier::Epic, {{1, 1, C::Blue}});                                           // 1
    auto legendary = AddPiece(ItemTier::Legendary, {{1, 1, C::Yellow}});                               // 2
    auto rare = AddPiece(ItemTier::Rare, {{1, 1, C::Yellow}});                                         // 3
    auto ids = [](const std::vector<std::shared_ptr<ChipPieceInfo>>& list) {
        std::vector<int> out;
        for (const auto& p : list)
            out.push_back(p->id);
        return out;
    };
    struct Case {
        RarityFilter rarity;
        ChipFilter chip;
        std::vector<int> expected;
    };
    // Higher rarities come first, and the two Rare pieces follow as 0, 3. A piece passes the
    // colour filter when any of its chips has one of the chosen colours: piece 0 is found under
    // Red with a single red chip among blue ones.
    const Case cases[] = {
        {RarityFilter::All, ChipFilter::All, {2, 1, 0, 3}},
        {RarityFilter::All, ChipFilter::Red, {0}},
        {RarityFilter::All, ChipFilter::Yellow | ChipFilter::Red, {2, 0, 3}},
        {RarityFilter::Epic, ChipFilter::All, {1}},
        {RarityFilter::Epic, ChipFilter::Red | ChipFilter::Yellow | ChipFilter::Green, {}},  // blue only under All
        {RarityFilter::Rare, ChipFilter::All, {0, 3}},
    };
    for (const Case& c : cases) {
        // Packs both filters into one number for the failure text, with the rarity in the
        // hundreds.
        SCOPED_TRACE(static_cast<int>(c.rarity) * 100 + static_cast<int>(c.chip));
        EXPECT_EQ(ids(manager->GetPiecesByFilter(c.rarity, c.chip)), c.expected);
    }
}

// ---- the saved state ----

TEST_F(ChipSocketTest, AFreshStoreHasOneBoardPerUnlockRowAndNothingElse) {
    ASSERT_EQ(Profile().boardInfos.size(), 3u);
    // Follows from the unlock prices 0, 100 and 0 in the fixture.
    const bool open[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        const SocketBoardInfo& b = *Profile().boardInfos[i];
        EXPECT_EQ(b.index, static_cast<int>(i));
        EXPECT_EQ(b.isUnlock, open[i]);
        EXPECT_EQ(b.level, 1);
        ASSERT_EQ(b.adsLocks.size(), 1u);
        EXPECT_FALSE(b.adsLocks[0].isUnlock);
        EXPECT_TRUE(b.pieces.empty());
    }
    EXPECT_TRUE(Profile().pieceInfos.empty());
    EXPECT_EQ(Profile().maxPieceId, 0);
    EXPECT_EQ(Profile().summonCount, 0);
    EXPECT_EQ(Profile().todaySummonAdsCount, 0);
    EXPECT_EQ(manager->BoardCount(), 3);
}

TEST_F(ChipSocketTest, EverythingComesBackAfterARestartInTheSavedForm) {
    auto top = AddPiece(ItemTier::Epic, {{0, 2, C::Red}, {1, 2, C::Yellow}, {2, 2, C::Blue}});  // id 0
    auto loose = AddPiece(ItemTier::Uncommon, {{1, 1, C::Yellow}});                             // id 1
    SocketBoardRuntimeInfo& board = *manager->GetBoardInfo(2);
    // The piece lies in the top row, so the row has to be opened before the piece can be placed.
    board.UnlockAdsTile(0);
    manager->PlacePiece(board, top, {1, 1});
    // Board 1 gets values that differ from a fresh board, so that a default put in place of a
    // saved one would show.
    Profile().boardInfos[1]->isUnlock = true;
    Profile().boardInfos[1]->level = 2;
    Profile().summonCount = 12;
    Profile().todaySummonAdsCount = 2;
    manager->UpdateAllBonuses();
    const int attack = Bonus(BonusStatsType::Attack);
    Restart();

    const KeyValueStore& store = PlayerStores::Progress();
    // Cells are saved row by row from the bottom, at index y * 3 + x: red at (0,2) becomes entry
    // 6. The colours are written as 1, 2 and 4 for Red, Yellow and Blue.
    EXPECT_EQ(store.GetString("piece_chip_0"), "0,0,0,0,0,0,1,2,4");
    EXPECT_EQ(store.GetString("piece_ids"), "0,1");
    EXPECT_EQ(store.GetString("piece_rarities"), "3,1");
    EXPECT_EQ(store.GetString("socket_board_unlocks"), "True,True,True");
    EXPECT_EQ(store.GetString("socket_board_levels"), "1,2,1");
    EXPECT_EQ(store.GetString("socket_board_ads_2"), "True");
    // The coordinate is the tile under the middle of the piece, the same value that PlacePiece
    // takes.
    EXPECT_EQ(store.GetString("board_piece_2"), R"([{"coord":{"x":1,"y":1},"pieceId":0}])");
    EXPECT_EQ(store.GetString("board_piece_0"), "[]");

    ChipSocketProfile& p = Profile();
    EXPECT_EQ(p.maxPieceId, 2);
    EXPECT_EQ(p.summonCount, 12);
    EXPECT_EQ(p.todaySummonAdsCount, 2) << "the same day";
    ASSERT_EQ(p.pieceInfos.size(), 2u);
    // The old piece is still alive through its shared pointer, so the loaded chips are compared
    // with the ones placed before the restart.
    EXPECT_EQ(p.pieceInfos[0]->chips, top->chips);
    EXPECT_EQ(p.pieceInfos[0]->rarity, ItemTier::Epic);
    EXPECT_TRUE(p.pieceInfos[0]->isEquipped);
    EXPECT_FALSE(p.pieceInfos[1]->isEquipped);
    EXPECT_EQ(p.boardInfos[1]->level, 2);
    EXPECT_TRUE(p.boardInfos[2]->adsLocks[0].isUnlock);
    EXPECT_EQ(manager->GetBoardInfo(2)->Tile({2, 2}).chip, C::Blue);
    // The test does not call UpdateAllBonuses after the restart: the totals must be there once the
    // manager is initialised.
    EXPECT_EQ(Bonus(BonusStatsType::Attack), attack);
    (void)loose;

    // The steps of a restart are done one by one because the clock has to move between quitting
    // and starting. No manager exists at the check, so the daily count is reset without its help.
    manager.reset();
    world.Quit();
    world.clock->Advance(24 * 3600.0);
    world.Start();
    EXPECT_EQ(Profile().todaySummonAdsCount, 0) << "a later day";
}

TEST_F(ChipSocketTest, ABoardAddedToTheTableStartsFreshAndOldBoardsKeepTheirState) {
    // Opened by hand although its price is 100, so it can only come back open from the save.
    Profile().boardInfos[1]->isUnlock = true;
    // The save holds three boards and the table now five: of the new ones, the free board starts
    // open and the board priced at 500 starts locked.
    socket->unlockBoardData.push_back({ItemType::Diamond, 0});
    socket->unlockBoardData.push_back({ItemType::Diamond, 500});
    Restart();
    ASSERT_EQ(Profile().boardInfos.size(), 5u);
    EXPECT_TRUE(Profile().boardInfos[1]->isUnlock);
    EXPECT_TRUE(Profile().boardInfos[3]->isUnlock);
    EXPECT_FALSE(Profile().boardInfos[4]->isUnlock);
    EXPECT_EQ(Profile().boardInfos[4]->level, 1);
}

TEST_F(ChipSocketTest, DamagedSavedValuesFallBackWithALogAndLoseNoPiece) {
    KeyValueStore& store = PlayerStores::Progress();
    // Writes a complete, sound save first, so that only the keys overwritten below are damaged.
    Profile().Save();
    // The repeated 1 and the unreadable x are dropped, which leaves the ids 0, 1 and 5.
    store.SetString("piece_ids", "0,1,1,x,5");
    store.SetString("piece_rarities", "2,9");
    // Eleven values for nine cells: the last two are surplus. The 7 is entry 4, the middle cell
    // (1,1).
    store.SetString("piece_chip_0", "1,0,0,0,7,0,0,0,0,3,3");
    store.SetString("piece_chip_5", "");  // missing cells: an empty piece
    // Too low for the saved ids: counting on from 2 would reach 5 again, so the value is raised to
    // 6, one past the highest id.
    store.SetInt("piece_id_max", 2);
    store.SetString("socket_board_levels", "0");
    store.SetString("board_piece_0", R"([{"pieceId":0,"coord":{"x":1,"y":1}},{"pieceId":"one"}])");
    // Piece 0 already sits on board 0, so this entry is dropped. That leaves the same tile free
    // for piece 1.
    store.SetString("board_piece_2", R"([{"pieceId":0,"coord":{"x":1,"y":1}},{"pieceId":1,"coord":{"x":1,"y":1}}])");
    store.SetString("board_piece_1", "{not json");
    LogCapture log;
    // Loads in place instead of calling Restart, which saves the profile and would replace the
    // damaged values. Init follows, to build the boards from what was loaded.
    Profile().Load();
    manager->Init();

    ChipSocketProfile& p = Profile();
    ASSERT_EQ(p.pieceInfos.size(), 3u);
    EXPECT_EQ(p.pieceInfos[0]->rarity, ItemTier::Rare);
    EXPECT_EQ(p.pieceInfos[1]->rarity, ItemTier::Common) << "rarity 9";
    EXPECT_EQ(p.pieceInfos[2]->rarity, ItemTier::Common) << "no rarity saved";
    EXPECT_EQ(p.pieceInfos[0]->chips[0][0], C::Red);
    EXPECT_EQ(p.pieceInfos[0]->chips[1][1], C::None) << "7 is no colour";
    EXPECT_EQ(p.pieceInfos[2]->ChipCount(), 0);
    EXPECT_EQ(p.maxPieceId, 6) << "a new piece never reuses an id";
    // The saved level 0 lies outside the table's levels 1 to 2 and falls back to 1.
    EXPECT_EQ(p.boardInfos[0]->level, 1);
    ASSERT_EQ(p.boardInfos[0]->pieces.size(), 1u);
    EXPECT_EQ(p.boardInfos[0]->pieces[0].pieceId, 0);
    ASSERT_EQ(p.boardInfos[2]->pieces.size(), 1u) << "a piece already placed is not placed twice";
    EXPECT_EQ(p.boardInfos[2]->pieces[0].pieceId, 1);
    EXPECT_TRUE(p.boardInfos[1]->pieces.empty());
    // Each kind of damage has to leave its own trace in the log, so that no fallback happens
    // silently.
    for (const char* key :
         {"listed twice", "parse to int failed", "rarity 9", "has no rarity", "is no chip colour",
          "more than a piece has", "\"piece_id_max\"", "outside 1..2", "cannot be read", "no list of placements"})
        EXPECT_TRUE(log.Contains(key)) << key;
}

}  // namespace
}  // namespace rh
