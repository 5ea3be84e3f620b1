// The Zombie Capture board, the waiting line and the rules of a level, on the grid model without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "minigames/capture/ZC_Queue.h"
#include "minigames/capture/ZombieCaptureBoard.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "minigames/capture/ZombieCaptureGame.h"

namespace rh {
namespace {

RawZombieCapture Level(int rows, int cols, int extra, int colours, int offset = 0) {
    RawZombieCapture row;
    row.Level = 1;
    row.RowCount = rows;
    row.ColumnCount = cols;
    row.RandomTileCount = extra;
    row.DiffColorCount = colours;
    row.BaseReward = 100;
    row.RewardIncreaseByLevel = 1.1f;
    row.OffsetSpawn = offset;
    return row;
}

TEST(ZombieCaptureBoardTest, TilesFillTheInnerGridAndExtrasGoOnFreeSideAndBackCellsOnly) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        ZombieCaptureBoard board;
        const RawZombieCapture level = Level(3, 4, 10, 3);  // every free side and back cell
        board.GenerateTiles(level);
        EXPECT_EQ(board.Rows(), 4);
        EXPECT_EQ(board.Columns(), 6);
        EXPECT_EQ(board.TileCount(), 12 + 10);
        EXPECT_FALSE(board.HasTile(3, 0));
        EXPECT_FALSE(board.HasTile(3, 5));
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c <= 4; ++c)
                EXPECT_TRUE(board.HasTile(r, c));
    }
}

TEST(ZombieCaptureBoardTest, ZombiesComeInColourTriplesAndTheOffsetPicksTheFirstTrain) {
    Random::InitState(7);
    ZombieCaptureBoard board;
    board.GenerateTiles(Level(3, 3, 0, 3));
    const auto& zombies = board.GenerateZombies(Level(3, 3, 0, 3));
    ASSERT_EQ(zombies.size(), 9u);
    std::vector<int> colours;
    std::set<std::pair<int, int>> tiles;
    for (const ZC_ZombieModel& z : zombies) {
        colours.push_back(z.colorId);
        tiles.insert({z.tile.row, z.tile.col});
        EXPECT_EQ(board.ZombieAt(z.tile.row, z.tile.col), z.id);
    }
    EXPECT_EQ(colours, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(tiles.size(), 9u);  // one zombie per tile
    EXPECT_EQ(board.SpawnedZombieMaterialId(), (std::vector<int>{0, 1, 2}));

    EXPECT_EQ(board.ColourOffset(0), 0);
    EXPECT_EQ(board.ColourOffset(1), 2);
    EXPECT_EQ(board.ColourOffset(4), 2);
    EXPECT_EQ(board.ColourOffset(-2), 2);
    EXPECT_EQ(ZombieCaptureBoard().ColourOffset(3), 0);  // no triple at all
}

TEST(ZombieCaptureBoardTest, ColumnsFillFromTheBackSoEveryExtraTileGetsAZombie) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        ZombieCaptureBoard board;
        const RawZombieCapture level = Level(2, 2, 3, 2);
        board.GenerateTiles(level);
        board.GenerateZombies(level);
        EXPECT_EQ(board.Zombies().size(), 7u);
        for (int r = 0; r < board.Rows(); ++r)
            for (int c = 0; c < board.Columns(); ++c)
                EXPECT_EQ(board.HasTile(r, c), board.ZombieAt(r, c) != ZombieCaptureBoard::NO_ZOMBIE);
    }
}

ZombieCaptureBoard BoardFrom(const std::vector<std::string>& backToFront) {
    // '.' free tile, ' ' hole, 'z' a zombie (ids in reading order).
    ZombieCaptureBoard board;
    const int rows = static_cast<int>(backToFront.size());
    const int cols = static_cast<int>(backToFront.front().size());
    board.Reset(rows - 1, cols - 2);
    int id = 0;
    for (int r = 0; r < rows; ++r) {
        const std::string& line = backToFront[static_cast<size_t>(rows - 1 - r)];
        for (int c = 0; c < cols; ++c) {
            const char ch = line[static_cast<size_t>(c)];
            if (ch == ' ') continue;
            board.PlaceTile(r, c);
            if (ch == 'z') board.SetZombie(r, c, id++);
        }
    }
    return board;
}

bool IsValidPath(const ZombieCaptureBoard& board, const std::vector<GridPos>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (!board.HasTile(path[i].row, path[i].col)) return false;
        if (i > 0 && board.ZombieAt(path[i].row, path[i].col) != ZombieCaptureBoard::NO_ZOMBIE) return false;
        if (i > 0 && std::abs(path[i].row - path[i - 1].row) + std::abs(path[i].col - path[i - 1].col) != 1)
            return false;
    }
    return !path.empty() && path.back().row == 0;
}

TEST(ZombieCaptureBoardTest, PathSearchFindsTheShortestFreeWayToTheFrontRow) {
    struct Case {
        const char* what;
        std::vector<std::string> board;  // back row first
        GridPos from;
        int points;  // 0: no path
    } cases[] = {
        {"front row: its own tile", {" zzz ", " zzz ", " zzz "}, {0, 2}, 1},
        {"free column ahead", {" .z. ", " ... ", " ... "}, {2, 2}, 3},
        {"blocked ahead, round the side", {" .z. ", " zz. ", " .z. "}, {2, 2}, 4},
        {"walled in by zombies", {" zzz ", " zzz ", " zzz "}, {2, 2}, 0},
        {"side tile through the inner grid", {"     ", "z.zz ", " .zz ", " .zz "}, {2, 0}, 4},
        {"holes around: no way", {"     ", "z    ", " zzz ", " zzz "}, {2, 0}, 0},
        {"a hole is not a way", {" z  ", "    ", " .. "}, {2, 1}, 0},
    };
    for (const Case& c : cases) {
        ZombieCaptureBoard board = BoardFrom(c.board);
        std::vector<GridPos> path;
        const bool found = board.TryFindingPath(c.from.row, c.from.col, path);
        EXPECT_EQ(found, c.points > 0) << c.what;
        if (!found) {
            EXPECT_TRUE(path.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(static_cast<int>(path.size()), c.points) << c.what;
        EXPECT_EQ(path.front(), c.from) << c.what;
        EXPECT_TRUE(IsValidPath(board, path)) << c.what;
    }
    ZombieCaptureBoard board = BoardFrom({" z. "});
    std::vector<GridPos> path;
    EXPECT_FALSE(board.TryFindingPath(0, 0, path));  // no tile there
}

TEST(ZombieCaptureBoardTest, AZombieWithoutAPathBumpsOnlyTowardOccupiedNeighbours) {
    ZombieCaptureBoard board = BoardFrom({"     ", "z    ", " zzz ", " zzz "});
    std::vector<GridPos> out;
    board.OccupiedNeighbours(2, 0, out);
    EXPECT_TRUE(out.empty());  // holes and the edge all round: no feedback
    board.OccupiedNeighbours(1, 2, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(ZombieCaptureBoardTest, WaitingLineSlotsFillFromThePointerAndTrainsTakeTheHighestOfTheirColour) {
    ZC_Queue line(7, 3, 62);
    EXPECT_EQ(line.MaxItemCount(), 5);
    const int colours[] = {0, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line.EnqueueZombie(i, colours[i]), 1 + i);
    EXPECT_TRUE(line.IsQueueFull());
    EXPECT_EQ(line.EnqueueZombie(9, 1), ZC_Queue::NO_SLOT);
    // Four red zombies: the three in the highest slots go.
    EXPECT_EQ(line.DequeueZombieWithColorID(0), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(line.ItemCount(), 2);
    EXPECT_EQ(line.ZombieInSlot(1), 0);
    EXPECT_EQ(line.EnqueueZombie(7, 2), 3);  // from the lowest slot emptied
    EXPECT_TRUE(line.DequeueZombieWithColorID(5).empty());

    line.UnlockQueueSlot(0);
    EXPECT_EQ(line.MaxItemCount(), 6);
    line.UnlockQueueSlot(6);
    EXPECT_EQ(line.MaxItemCount(), 7);
    EXPECT_EQ(line.ItemCount(), 3);  // the line keeps its zombies
    line.ClearQueue();
    EXPECT_EQ(line.ItemCount(), 0);
    EXPECT_EQ(line.EnqueueZombie(1, 0), 0);
}

// A level whose zombies all stand in the front row, one per column from column 1, so that each has a path;
// the view's reports are made by hand.
class FrontRowLevel {
public:
    ZombieCaptureGame game;
    std::vector<int> trainColours;
    std::vector<int> leaving;
    std::vector<int> seatWalks;
    int wins = 0;
    int losses = 0;

    explicit FrontRowLevel(const std::vector<int>& colours, int offset = 0) {
        ZombieCaptureBoard board;
        board.Reset(1, static_cast<int>(colours.size()));
        for (size_t i = 0; i < colours.size(); ++i) {
            board.PlaceTile(0, static_cast<int>(i) + 1);
            board.AddZombie(0, static_cast<int>(i) + 1, colours[i]);
        }
        game.onTrainSent = [this](int, int colour) { trainColours.push_back(colour); };
        game.onTrainLeaving = [this](int serial) { leaving.push_back(serial); };
        game.onSeatWalk = [this](int zombie, int, int) { seatWalks.push_back(zombie); };
        game.onWin = [this] { ++wins; };
        game.onLose = [this] { ++losses; };
        game.StartOnBoard(board, offset);
    }
    // Taps the zombie of column `zombie + 1`.
    ZombieCaptureGame::TapResult Tap(int zombie) {
        std::vector<GridPos> path;
        return game.TryMovingZombieFromTile(0, zombie + 1, path).result;
    }
    int Front() const { return game.FrontTrain() ? game.FrontTrain()->serial : -1; }
    // Every seat walk so far ends.
    void SeatWalksEnd() {
        std::vector<int> walks;
        walks.swap(seatWalks);
        for (int z : walks)
            game.OnZombieMovedToTrain(z);
    }
};

using TapResult = ZombieCaptureGame::TapResult;

TEST(ZombieCaptureRulesTest, TrainsComeInTheTripleOrderAndTheLastDepartureWins) {
    FrontRowLevel level({0, 0, 0, 1, 1, 1, 2, 2, 2}, 1);
    EXPECT_EQ(level.trainColours, (std::vector<int>{2}));
    // A zombie tapped while the train still arrives goes to the line; the arrival pulls it.
    EXPECT_EQ(level.Tap(6), TapResult::ToLine);
    level.game.OnTrainArrived(level.Front());
    EXPECT_EQ(level.seatWalks, (std::vector<int>{6}));
    // Its walk to the line ended when the seat walk replaced it: the pull and loss test find nothing to do.
    level.game.OnZombieReachedLine(6);
    EXPECT_EQ(level.losses, 0);
    EXPECT_EQ(level.Tap(7), TapResult::ToTrain);
    EXPECT_EQ(level.Tap(8), TapResult::ToTrain);
    // No seat is left: the next zombie of that colour would wait in the line.
    EXPECT_FALSE(level.game.FrontTrain()->CanCaptureZombie());
    level.game.OnZombieMovedToTrain(7);
    level.game.OnZombieMovedToTrain(8);
    level.SeatWalksEnd();
    ASSERT_EQ(level.leaving.size(), 1u);
    EXPECT_EQ(level.trainColours, (std::vector<int>{2, 1}));
    level.game.OnTrainDeparted(level.leaving[0]);
    EXPECT_EQ(level.wins, 0);

    for (int colourStart : {3, 0}) {
        level.game.OnTrainArrived(level.Front());
        for (int z = colourStart; z < colourStart + 3; ++z)
            EXPECT_EQ(level.Tap(z), TapResult::ToTrain);
        for (int z = colourStart; z < colourStart + 3; ++z)
            level.game.OnZombieMovedToTrain(z);
    }
    EXPECT_EQ(level.trainColours, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(level.game.ZombieCountLeft(), 0);
    EXPECT_EQ(level.game.FrontTrain(), nullptr);
    level.game.OnTrainDeparted(level.leaving[1]);
    EXPECT_EQ(level.wins, 0);  // the last train is still leaving
    level.game.OnTrainDeparted(level.leaving[2]);
    EXPECT_EQ(level.wins, 1);
    level.game.OnTrainDeparted(level.leaving[2]);
    EXPECT_EQ(level.wins, 1);  // once
}

TEST(ZombieCaptureRulesTest, AFullLineLosesOnlyWhenTheWaitingTrainHasArrivedAndPullsNothing) {
    const std::vector<int> colours{0, 0, 0, 1, 1, 1, 2, 2, 2};  // the first train takes colour 0
    {
        // The train waits with free seats; the fifth zombie of other colours fills the line and loses.
        FrontRowLevel level(colours);
        level.game.OnTrainArrived(level.Front());
        for (int z : {3, 4, 5, 6, 7}) {
            EXPECT_EQ(level.Tap(z), TapResult::ToLine);
            level.game.OnZombieReachedLine(z);
            EXPECT_EQ(level.losses, z == 7 ? 1 : 0) << z;
        }
        // Full line: any tap is refused, a matching zombie too.
        EXPECT_EQ(level.Tap(8), TapResult::Refused);
        EXPECT_EQ(level.Tap(0), TapResult::Refused);
    }
    {
        // The same while the train still arrives: no loss on reaching the line; the arrival pulls its colour.
        FrontRowLevel level(colours);
        for (int z : {3, 4, 5, 6, 0}) {
            EXPECT_EQ(level.Tap(z), TapResult::ToLine);
            level.game.OnZombieReachedLine(z);
        }
        EXPECT_EQ(level.losses, 0);
        level.game.OnTrainArrived(level.Front());
        EXPECT_EQ(level.seatWalks, (std::vector<int>{0}));
        EXPECT_EQ(level.losses, 0);
        EXPECT_EQ(level.Tap(1), TapResult::ToTrain);
    }
    {
        // A train that arrives at a full line holding none of its colour: every tap would be refused, so the
        // level is lost then rather than left without an end.
        FrontRowLevel level(colours);
        for (int z : {3, 4, 5, 6, 7}) {
            EXPECT_EQ(level.Tap(z), TapResult::ToLine);
            level.game.OnZombieReachedLine(z);
        }
        level.game.OnTrainArrived(level.Front());
        EXPECT_EQ(level.losses, 1);
    }
    {
        // With a zombie still on its way to the line the arrival waits for that walk's own loss test.
        FrontRowLevel level(colours);
        for (int z : {3, 4, 5, 6}) {
            level.Tap(z);
            level.game.OnZombieReachedLine(z);
        }
        EXPECT_EQ(level.Tap(7), TapResult::ToLine);
        level.game.OnTrainArrived(level.Front());
        EXPECT_EQ(level.losses, 0);
        level.game.OnZombieReachedLine(7);
        EXPECT_EQ(level.losses, 1);
    }
}

TEST(ZombieCaptureRulesTest, ZombiesWithoutAPathStayAndNewLevelsForgetTheOldTrains) {
    ZombieCaptureBoard board;
    board.Reset(2, 1);
    board.PlaceTile(0, 1);
    board.PlaceTile(1, 1);
    board.PlaceTile(1, 0);
    board.AddZombie(0, 1, 0);
    board.AddZombie(1, 1, 0);
    board.AddZombie(1, 0, 0);
    ZombieCaptureGame game;
    int sent = 0;
    game.onTrainSent = [&](int, int) { ++sent; };
    game.StartOnBoard(board, 0);
    std::vector<GridPos> path;
    EXPECT_EQ(game.TryMovingZombieFromTile(1, 1, path).result, TapResult::NoPath);
    EXPECT_EQ(game.Board().ZombieAt(1, 1), 1);
    EXPECT_EQ(game.TryMovingZombieFromTile(2, 1, path).result, TapResult::NoZombie);
    EXPECT_EQ(game.TryMovingZombieFromTile(0, 1, path).result, TapResult::ToLine);
    EXPECT_EQ(path.size(), 1u);
    EXPECT_EQ(game.TryMovingZombieFromTile(1, 1, path).result, TapResult::ToLine);
    EXPECT_EQ(path.size(), 2u);
    EXPECT_EQ(game.TryMovingZombieFromTile(1, 0, path).result, TapResult::ToLine);  // side tile, through (1, 1)
    EXPECT_EQ(path.size(), 3u);

    game.StartOnBoard(board, 0);
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(game.Queue().ItemCount(), 0);
    EXPECT_EQ(game.ZombieCountLeft(), 3);
}

TEST(ZombieCaptureDataTest, RowsThatCannotMakeABoardAreRefusedAndLevelsOutsideTheTableClamp) {
    ZombieCaptureData data;
    std::string why;
    EXPECT_TRUE(data.IsPlayable(Level(3, 3, 0, 3)));
    EXPECT_FALSE(data.IsPlayable(Level(2, 2, 0, 2), &why));  // 4 zombies: a partial triple
    EXPECT_NE(why.find("triples"), std::string::npos);
    EXPECT_FALSE(data.IsPlayable(Level(1, 1, 4, 1)));   // more extra tiles than free cells: could never place
    EXPECT_FALSE(data.IsPlayable(Level(3, 3, 0, 0)));   // no colour
    EXPECT_FALSE(data.IsPlayable(Level(3, 3, 0, 99)));  // more colours than authored
    EXPECT_FALSE(data.IsPlayable(Level(0, 3, 3, 1)));

    data.rawData.rawZombieCaptures = {Level(3, 3, 0, 3), Level(3, 4, 0, 3)};
    EXPECT_EQ(data.GetZombieCaptureLevelData(0).ColumnCount, 3);
    EXPECT_EQ(data.GetZombieCaptureLevelData(-5).ColumnCount, 3);
    EXPECT_EQ(data.GetZombieCaptureLevelData(2).ColumnCount, 4);
    EXPECT_EQ(data.GetZombieCaptureLevelData(50).ColumnCount, 4);
    LogCapture log;
    EXPECT_EQ(data.GetWagonLevelByColorId(2), 3);
    EXPECT_EQ(data.GetWagonLevelByColorId(40), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no prison wagon level"));
}

TEST(ZombieCaptureDataTest, TheLevelRewardGrowsByEveryRowFactorInSinglePrecision) {
    ZombieCaptureData data;
    RawZombieCapture a = Level(3, 3, 0, 3);
    data.rawData.rawZombieCaptures = {a, a};
    struct Case {
        float factor;
        int level, bonus;
        long long reward;
    } cases[] = {
        {1.1f, 1, 100, 121},   // 100 * 1.1 * 1.1
        {1.1f, 1, 120, 145},   // the bought DNA bonus
        {1.1f, 1, 300, 363},   // what the x3 claim adds up to
        {1.1f, 0, 100, 110},   // one factor
        {1.1f, 5, 100, 176},   // beyond the table: the last row's factor for the rest
        {1.15f, 1, 100, 132},  // 1.15f * 1000 is 1150 in single precision (1149 in double)
    };
    for (const Case& c : cases) {
        for (RawZombieCapture& row : data.rawData.rawZombieCaptures)
            row.RewardIncreaseByLevel = c.factor;
        EXPECT_EQ(data.CalculateRewardAtLevel(c.level, c.bonus), BigInteger(c.reward)) << c.factor << " " << c.level;
    }
}

}  // namespace
}  // namespace rh
