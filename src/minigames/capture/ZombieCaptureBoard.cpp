/*
 * Builds a level's grid of tiles, stands one zombie on each tile and finds the way out for a
 * zombie. GenerateTiles has to run before GenerateZombies, which fills just the tiles it finds. A
 * zombie's id is its index in zombies_, so its entry stays there when its cell is cleared. The
 * path search reads the same cells, so a cleared cell opens the way for others.
 */
#include "minigames/capture/ZombieCaptureBoard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rh {

void ZombieCaptureBoard::Reset(int rowCount, int columnCount) {
    rows_ = std::max(rowCount, 0) + 1;
    cols_ = std::max(columnCount, 0) + 2;
    cells_.assign(static_cast<size_t>(rows_ * cols_), Cell{});
    zombies_.clear();
    spawnedZombieMaterialId_.clear();
}

bool ZombieCaptureBoard::IsGridPosOutOfBounds(int row, int col) const {
    return row < 0 || col < 0 || row >= rows_ || col >= cols_;
}
bool ZombieCaptureBoard::HasTile(int row, int col) const {
    return !IsGridPosOutOfBounds(row, col) && cells_[static_cast<size_t>(Index(row, col))].hasTile;
}
int ZombieCaptureBoard::ZombieAt(int row, int col) const {
    return HasTile(row, col) ? cells_[static_cast<size_t>(Index(row, col))].zombie : NO_ZOMBIE;
}
void ZombieCaptureBoard::PlaceTile(int row, int col) {
    if (!IsGridPosOutOfBounds(row, col)) cells_[static_cast<size_t>(Index(row, col))].hasTile = true;
}
void ZombieCaptureBoard::SetZombie(int row, int col, int zombieId) {
    if (HasTile(row, col)) cells_[static_cast<size_t>(Index(row, col))].zombie = zombieId;
}
int ZombieCaptureBoard::TileCount() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const Cell& c) { return c.hasTile; }));
}

void ZombieCaptureBoard::GenerateTiles(const RawZombieCapture& level) {
    const int r = level.RowCount;
    const int c = level.ColumnCount;
    Reset(r, c);
    for (int row = 0; row < r; ++row)
        for (int col = 1; col <= c; ++col)
            PlaceTile(row, col);
    // Only as many extra tiles as there are free side and back cells (the table's check keeps rows within it).
    const int extra = std::clamp(level.RandomTileCount, 0, 2 * r + c);
    for (int i = 0; i < extra; ++i) {
        int row = 0;
        int col = 0;
        // Draws again until a free cell comes up; this ends because extra is capped at the number
        // of free cells, for example 2 * 4 + 3 = 11 with 4 rows and 3 columns. Row r takes columns
        // 1 to c, which keeps the corners empty.
        do {
            row = Random::Range(0, r + 1);
            col = row == r ? Random::Range(1, c + 1) : (Random::Range(0, 2) == 0 ? 0 : c + 1);
        } while (HasTile(row, col));
        PlaceTile(row, col);
    }
}

const std::vector<ZC_ZombieModel>& ZombieCaptureBoard::GenerateZombies(const RawZombieCapture& level) {
    zombies_.clear();
    spawnedZombieMaterialId_.clear();
    const int colours = std::max(level.DiffColorCount, 1);
    const int total = TileCount();
    // Holds the next row to fill in each column, counted down from the back. Stepping below row 0
    // wraps to 255, which the test against rows_ reads as full, so rows_ must be at most 255.
    std::vector<uint8_t> nextRow(static_cast<size_t>(cols_), static_cast<uint8_t>(rows_ - 1));
    int colour = 0;
    for (int i = 1; i <= total; ++i) {
        int col = 0;
        for (;;) {
            col = Random::Range(0, cols_);
            uint8_t& next = nextRow[static_cast<size_t>(col)];
            if (next >= rows_) continue;  // the column is full (its value wrapped below 0)
            // A hole uses up this row of the column, and a column is drawn anew. The outer loop
            // stops at the tile count, so a tile is left whenever this loop runs.
            if (!HasTile(next, col)) {
                --next;
                continue;
            }
            break;
        }
        uint8_t& next = nextRow[static_cast<size_t>(col)];
        const ZC_ZombieModel zombie{static_cast<int>(zombies_.size()), colour, {next, col}};
        SetZombie(next, col, zombie.id);
        zombies_.push_back(zombie);
        --next;
        // With two colours, zombies 0 to 2 get colour 0, 3 to 5 colour 1 and 6 to 8 colour 0
        // again. One or two zombies left over at the end add no entry to the list.
        if (i % 3 == 0) {
            spawnedZombieMaterialId_.push_back(colour);
            colour = (colour + 1) % colours;
        }
    }
    return zombies_;
}

bool ZombieCaptureBoard::AddZombie(int row, int col, int colorId) {
    if (!HasTile(row, col) || ZombieAt(row, col) != NO_ZOMBIE) return false;
    const ZC_ZombieModel zombie{static_cast<int>(zombies_.size()), colorId, {row, col}};
    SetZombie(row, col, zombie.id);
    zombies_.push_back(zombie);
    if (zombies_.size() % 3 == 0) spawnedZombieMaterialId_.push_back(colorId);
    return true;
}

int ZombieCaptureBoard::ColourOffset(int offsetSpawn) const {
    const int m = static_cast<int>(spawnedZombieMaterialId_.size());
    if (m == 0) return 0;
    // Steps backwards through the list. In C++ the remainder keeps the sign of the dividend, hence
    // the added m: with m = 5, offset 2 gives -2, then 3, and offset 5 gives 0.
    return ((-offsetSpawn % m) + m) % m;
}

bool ZombieCaptureBoard::TryFindingPath(int fromRow, int fromCol, std::vector<GridPos>& path) {
    path.clear();
    if (!HasTile(fromRow, fromCol)) return false;
    const size_t cellCount = cells_.size();
    distance_.assign(cellCount, -1);
    previous_.assign(cellCount, -1);
    queue_.Clear();
    const int start = Index(fromRow, fromCol);
    distance_[static_cast<size_t>(start)] = 0;
    queue_.Enqueue(start, 0);
    while (queue_.Count() > 0) {
        const int current = queue_.Dequeue();
        const int row = current / cols_;
        const int col = current % cols_;
        // The first front-row cell taken from the queue ends the search. previous_ is -1 at the
        // start tile, which stops the walk back; a start in row 0 gives a path of one cell.
        if (row == 0) {
            for (int at = current; at != -1; at = previous_[static_cast<size_t>(at)])
                path.push_back({at / cols_, at % cols_});
            std::reverse(path.begin(), path.end());
            return true;
        }
        for (const GridPos& step : FOUR_WAY_DIRECTIONS) {
            const int nr = row + step.row;
            const int nc = col + step.col;
            if (!HasTile(nr, nc) || ZombieAt(nr, nc) != NO_ZOMBIE) continue;
            const int neighbour = Index(nr, nc);
            const int d = distance_[static_cast<size_t>(current)] + 1;
            int& known = distance_[static_cast<size_t>(neighbour)];
            if (known != -1 && d >= known) continue;
            known = d;
            previous_[static_cast<size_t>(neighbour)] = current;
            if (!queue_.Contains(neighbour)) queue_.Enqueue(neighbour, d);
        }
    }
    return false;
}

void ZombieCaptureBoard::OccupiedNeighbours(int row, int col, std::vector<GridPos>& out) const {
    out.clear();
    for (const GridPos& step : FOUR_WAY_DIRECTIONS) {
        const int nr = row + step.row;
        const int nc = col + step.col;
        if (HasTile(nr, nc) && ZombieAt(nr, nc) != NO_ZOMBIE) out.push_back({nr, nc});
    }
}

}  // namespace rh
