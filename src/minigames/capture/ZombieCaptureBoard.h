#pragma once
// The Zombie Capture board as a grid model: tiles, the zombies standing on them and their colours, and the
// shortest free path from a tile to the front row.
//
// Grid coordinates: row 0 is the front row (next to the trains and the waiting line), higher rows lie further
// back; the inner grid is rows 0 .. R-1 by columns 1 .. C; columns 0 and C+1 are the side columns and row R the
// back row, where the level's extra tiles go (never on the back corners). Cells without a tile are holes.
#include <cstdint>
#include <vector>

#include "framework/utils/HashSetPriorityQueue.h"
#include "shell/sheets/RawRows.h"

namespace rh {

struct GridPos {
    int row = 0;
    int col = 0;
    bool operator==(const GridPos&) const = default;
};

struct ZC_ZombieModel {
    int id = 0;
    int colorId = 0;
    GridPos tile;
};

class ZombieCaptureBoard {
public:
    // The four grid steps, in search order: next column, one row back, previous column, one row forward.
    static constexpr GridPos FOUR_WAY_DIRECTIONS[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    static constexpr int NO_ZOMBIE = -1;

    // An empty grid of rows + 1 by columns + 2 cells.
    void Reset(int rowCount, int columnCount);
    // The level's tiles: the inner grid, then RandomTileCount extra tiles on free side or back cells.
    void GenerateTiles(const RawZombieCapture& level);
    // One zombie per tile, each column filled from the back toward the front in a random column order, the
    // colours in triples cycling through DiffColorCount colours. Returns the zombies in spawn order.
    const std::vector<ZC_ZombieModel>& GenerateZombies(const RawZombieCapture& level);
    // Which triple the first train takes: an index into SpawnedZombieMaterialId (0 without triples).
    int ColourOffset(int offsetSpawn) const;

    // The shortest path (in steps) from the tile at (row, col) through free tiles to the nearest front-row
    // tile, both ends included, into `path`; false when there is no tile there or no such path. The starting
    // tile's own zombie does not block it.
    bool TryFindingPath(int fromRow, int fromCol, std::vector<GridPos>& path);
    // The neighbouring tiles that hold a zombie (where a zombie without a path bumps).
    void OccupiedNeighbours(int row, int col, std::vector<GridPos>& out) const;

    bool IsGridPosOutOfBounds(int row, int col) const;
    bool HasTile(int row, int col) const;
    int ZombieAt(int row, int col) const;
    void PlaceTile(int row, int col);
    void SetZombie(int row, int col, int zombieId);
    void ClearZombie(int row, int col) { SetZombie(row, col, NO_ZOMBIE); }
    // Places one more zombie of that colour on a free tile, as the generator does (every third closes a
    // triple of the colour of that third zombie); false when there is no free tile there.
    bool AddZombie(int row, int col, int colorId);

    int Rows() const { return rows_; }
    int Columns() const { return cols_; }
    int TileCount() const;
    const std::vector<ZC_ZombieModel>& Zombies() const { return zombies_; }
    // One colour per complete triple, in spawn order.
    const std::vector<int>& SpawnedZombieMaterialId() const { return spawnedZombieMaterialId_; }

private:
    struct Cell {
        bool hasTile = false;
        int zombie = NO_ZOMBIE;
    };
    int Index(int row, int col) const { return row * cols_ + col; }

    int rows_ = 0;  // grid rows (RowCount + 1)
    int cols_ = 0;  // grid columns (ColumnCount + 2)
    std::vector<Cell> cells_;
    std::vector<ZC_ZombieModel> zombies_;
    std::vector<int> spawnedZombieMaterialId_;
    // Reused by every search.
    std::vector<int> distance_;
    std::vector<int> previous_;
    HashSetPriorityQueue<int, int> queue_{16};
};

}  // namespace rh
