#pragma once
// The Zombie Capture table: one row per level (board size, extra tiles, colours, reward), the colours a zombie
// may wear, which prison wagon level each colour's train shows, and the energy advertisement values.
//
// Rows that cannot make a playable board are left out when the sheet loads (logged): zombies must come in
// whole triples (one train each), the extra tiles must fit the free side and back cells, and the colours
// must be at least one and at most those authored.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class ZombieCaptureData : public GameData {
public:
    // The zombies' colours; a zombie's colour id is an index into it.
    std::vector<Color> zombieMaterials{Color(0.9f, 0.25f, 0.2f, 1), Color(0.25f, 0.55f, 0.95f, 1),
                                       Color(0.3f, 0.8f, 0.3f, 1),  Color(0.95f, 0.8f, 0.2f, 1),
                                       Color(0.7f, 0.35f, 0.9f, 1), Color(0.95f, 0.55f, 0.15f, 1)};
    std::map<int, int> mapColorIdWithWagonLevel{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    int maxAdsPerDay = 5;
    int freeExtraEnergyEachTime = 2;
    RawZombieCaptureData rawData;

    // The sheet's rows, checked; a missing sheet gives one small level so that the mode stays playable.
    static std::shared_ptr<ZombieCaptureData> FromSheet(const std::string& sheetsFolder);
    // Whether a row can make a board; `why` says what is wrong.
    bool IsPlayable(const RawZombieCapture& row, std::string* why = nullptr) const;

    // The row of a level (from 1); a level beyond the table plays the last row, one below 1 the first.
    const RawZombieCapture& GetZombieCaptureLevelData(int level) const;
    // The wagon level whose prison meshes a colour's train shows (at least 1; an unmapped colour logs and
    // gives 1).
    int GetWagonLevelByColorId(int colorId) const;
    Color GetZombieMaterial(int index) const;
    // The zombie DNA a won level pays: the base grown by the factors of rows level+1 (or the last) down to 1,
    // then the player's DNA bonus, then `bonusPercentage`.
    BigInteger CalculateRewardAtLevel(int level, int bonusPercentage) const;

private:
    static const RawZombieCapture& FallbackRow();
};

}  // namespace rh
