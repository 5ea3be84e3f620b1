/*
 * Plain whole-number arithmetic on the arguments with no state kept here, so the caller must store
 * the wave index and extra-wave count that NextWave returns and pass them in at the next pick.
 */
#include "modes/expedition/ExpeditionRules.h"

#include <algorithm>
#include <cmath>

namespace rh::expedition_rules {

int FuelSeconds(int fuelPercent, int fuel) {
    // The product is taken in 64 bits because two ints can overflow 32, and the clamp keeps the
    // cast back to int in range.
    const long long seconds = static_cast<long long>(fuelPercent) * fuel / 100;
    return static_cast<int>(std::clamp<long long>(seconds, 0, 1000000000LL));
}

BigInteger HpMultiplier(const LevelData& lastLevel, int incrementCount) {
    const BigInteger growth(static_cast<long long>(std::trunc(lastLevel.enemyBonusHp + 100.0f)));
    BigInteger numerator = lastLevel.hpBonusMultiplier.Value;
    BigInteger denominator(1);
    for (int i = 0; i < incrementCount; ++i) {
        numerator = numerator * growth;
        denominator = denominator * BigInteger(100);
    }
    // Dividing at each step would lose fractions: 10 grown twice by 115 gives 132250 / 10000 = 13,
    // against 11 and then 12.
    return numerator / denominator;
}

NextWaveStep NextWave(int currentWave, int wavePerLevel, int extraWaveCountLeft, int offerExtraWaveCount) {
    NextWaveStep step;
    if (currentWave < wavePerLevel - 1) {
        step.kind = NextWaveStep::Kind::RegularWave;
        step.currentWave = currentWave + 1;
        step.extraWaveCountLeft = extraWaveCountLeft;
        step.shownWave = step.currentWave;
        return step;
    }
    if (extraWaveCountLeft == SHOW_OFFER_EXTRA_WAVE) {
        step.kind = NextWaveStep::Kind::ExtraWaveOffer;
        step.currentWave = currentWave;
        step.extraWaveCountLeft = extraWaveCountLeft;
        step.shownWave = currentWave;
        return step;
    }
    // With 10 waves and 5 extra, a count of 5 becomes 4 and shows wave 9 + 5 - 4 = 10; a count of
    // 1 shows 14, and 0 ends the run.
    step.currentWave = wavePerLevel - 1;
    step.extraWaveCountLeft = extraWaveCountLeft - 1;
    if (extraWaveCountLeft <= 0) {
        step.kind = NextWaveStep::Kind::Result;
        step.shownWave = step.currentWave;
        return step;
    }
    step.kind = NextWaveStep::Kind::ExtraWave;
    step.shownWave = step.currentWave + offerExtraWaveCount - step.extraWaveCountLeft;
    return step;
}

int RefuelZombies(int killTarget, int killed, int alive) {
    const int missing = killTarget - killed;
    if (alive >= missing) return 0;
    return missing - alive + 10;
}

}  // namespace rh::expedition_rules
