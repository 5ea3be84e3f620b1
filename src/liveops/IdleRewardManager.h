#pragma once
// Works out the reward for the time the player was away: gold, diamonds and pet and weapon shards from the
// offline minutes, capped by the stage's row and raised by the idle bonus percents, and hands it to the
// idle reward pop-up. Also prices one idle minute in gold for the shop.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/BigInteger.h"

namespace rh {

// Shards by item id, in the order the ids were first drawn.
using ShardCounts = std::vector<std::pair<int, int>>;

// One offline reward as the pop-up shows it.
struct IdleOfflineReward {
    BigInteger gold;
    int time = 0;      // the boosted minutes
    BigInteger speed;  // gold per idle minute
    BigInteger diamond;
    ShardCounts weapons;
    ShardCounts pets;
    // Only a reward of more than this many boosted minutes is offered.
    static constexpr int MIN_SHOWN_MINUTES = 10;
    bool IsShown() const { return time > MIN_SHOWN_MINUTES; }
};

class IdleRewardManager {
public:
    // Copied from the stage's row at each computation.
    int enemyPerMinute = 0;
    float diamondPerMinute = 0;
    int maxTimeOffline = 0;
    BigInteger speedEarnRewardOffline;  // gold per idle minute

    // The idle reward pop-up installs itself here (and its hide).
    static inline std::function<void(const IdleOfflineReward&)> showPanel;
    static inline std::function<void()> hidePanel;

    void Init() {}
    // Offers the reward of the profile's offline minutes unless it was already taken.
    void GetInfosOfflineReward();
    // Works the reward out and shows the pop-up when it is worth more than ten minutes; hides it otherwise
    // (nothing is granted and the minutes keep counting).
    void SetInfosRewardOffline(const BigInteger& minutes);
    // The reward for that many offline minutes at the current stage (random shard draws included).
    IdleOfflineReward CalculateRewardOffline(const BigInteger& minutes);
    // Gold of one ZombieSmall1 at the current level with the gold bonus, times the stage row's zombies per
    // minute.
    BigInteger GetGoldPerIdleMinute() const;
    // resource * (100 + bought idle bonus + idle bonus stat) / 100.
    BigInteger RecalculateRewardWithBonusStat(const BigInteger& resource) const;
};

}  // namespace rh
