#pragma once
// The bookkeeping rules of an Expedition run, apart from the scene: the fuel a head starts with, the zombies'
// hit-point growth, where the run goes after a wave's core pick, and when a level counts as done.
#include "engine/core/BigInteger.h"
#include "shell/StageDatabase.h"

namespace rh::expedition_rules {

// extraWaveCountLeft before the extra-wave offer has been made in a run.
inline constexpr int SHOW_OFFER_EXTRA_WAVE = -10;

// Whole seconds of fuel: fuelPercent x fuel / 100, rounded down (45 s of fuel last 22 s at 50 %). Nothing
// negative.
int FuelSeconds(int fuelPercent, int fuel);

// The percent that a wave's zombies take of their base hit points: the stage's last level's multiplier, grown
// by that level's hit-point bonus once per increment, in whole numbers with one division at the end.
BigInteger HpMultiplier(const LevelData& lastLevel, int incrementCount);

// What comes after a wave's core pick.
struct NextWaveStep {
    enum class Kind {
        RegularWave,     // the next regular wave starts
        ExtraWaveOffer,  // the regular waves are done: the extra-wave offer shows (once a run)
        ExtraWave,       // one more wave with the last regular wave's data
        Result,          // the run is over: the result shows
    };
    Kind kind = Kind::Result;
    int currentWave = 0;         // the run's wave index afterwards (0-based)
    int extraWaveCountLeft = 0;  // afterwards
    int shownWave = 0;           // the wave the track moves to (regular and extra waves)
};
NextWaveStep NextWave(int currentWave, int wavePerLevel, int extraWaveCountLeft, int offerExtraWaveCount);

// The run reached the level's last wave.
inline bool LevelCountsAsDone(int currentWave, int waveCount) {
    return currentWave >= waveCount - 1;
}

// Zombies a refuelled wave adds: when fewer are alive than the kills still missing, those missing less the
// living, plus 10; otherwise none.
int RefuelZombies(int killTarget, int killed, int alive);

}  // namespace rh::expedition_rules
