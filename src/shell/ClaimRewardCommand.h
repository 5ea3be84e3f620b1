#pragma once
// The one path by which reward rows become the player's: each row's amount (base quantity x multiplier) is
// credited by its kind (wallet, mode keys, mini-game energy, pet and weapon shards, core EXP, train cores) and
// turned into the entries a screen shows. A train-core row gives one core of its rarity whose level is the
// amount. Optionally the shared reward pop-up shows those entries after a delay on real time.
//
// A kind that claiming cannot credit is logged and gives no entry: nothing is ever shown as received that the
// player did not get.
#include <optional>
#include <vector>

#include "shell/ItemData.h"
#include "shell/RawReward.h"

namespace rh {

class ClaimRewardCommand {
public:
    // Claims every row in order and returns the display entries: one per summoned pet or weapon for a shard
    // row (value 1 each), one with the core's level for a train-core row, one with the base quantity for any
    // other credited row.
    static std::vector<ItemData> Execute(const std::vector<RawReward>& listRawRewards, bool shouldShowUI,
                                         float delayBeforeShowingUI);
    // The same for one row; the first display entry, or none when the row gave none (a kind that cannot be
    // credited, a shard row that drew nothing).
    static std::optional<ItemData> Execute(const RawReward& singleReward, bool shouldShowUI,
                                           float delayBeforeShowingUI);

    // Whether claiming credits this kind.
    static bool IsSupported(ItemType type);
    // A reward amount as a key or energy count: clamped to the 32-bit range (logged when it had to be).
    static int ToCount(const BigInteger& amount);
};

}  // namespace rh
