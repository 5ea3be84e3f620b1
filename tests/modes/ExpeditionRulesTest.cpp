// The rules of an Expedition run: fuel, the zombies' hit points, the wave order with the extra-wave offer,
// the refill's extra zombies; and the in-battle screen's fuel bar and wave track arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "modes/expedition/ExpeditionInBattlePanel.h"
#include "modes/expedition/ExpeditionRules.h"

namespace rh {
namespace {

using namespace expedition_rules;
using Kind = NextWaveStep::Kind;

TEST(ExpeditionRulesTest, FuelIsAWholePercentOfTheHeadsFuel) {
    struct Case {
        int percent, fuel, seconds;
    };
    for (const Case c : {Case{100, 45, 45}, Case{50, 45, 22}, Case{50, 1, 0}, Case{100, 0, 0}, Case{150, 100, 150},
                         Case{-50, 100, 0}}) {
        EXPECT_EQ(FuelSeconds(c.percent, c.fuel), c.seconds) << c.percent << "% of " << c.fuel;
    }
}

TEST(ExpeditionRulesTest, HitPointsGrowByTheLastLevelsBonusOncePerIncrementWithOneDivision) {
    LevelData last;
    last.hpBonusMultiplier.Value = BigInteger(999);
    last.enemyBonusHp = 10.0f;
    EXPECT_EQ(HpMultiplier(last, 0), BigInteger(999));
    // 999 x 110 x 110 / 10000 = 1208.79: one division at the end (dividing at every step would give 1207).
    EXPECT_EQ(HpMultiplier(last, 2), BigInteger(1208));
    // The bonus is a whole percent: 10.7 counts as 10.
    last.enemyBonusHp = 10.7f;
    EXPECT_EQ(HpMultiplier(last, 2), BigInteger(1208));
    // Far waves stay exact.
    last.hpBonusMultiplier.Value = BigInteger(100);
    last.enemyBonusHp = 100.0f;
    EXPECT_EQ(HpMultiplier(last, 70), BigInteger(100) * BigInteger::Pow(BigInteger(2), 70));
}

// Plays a run's wave order from its first wave to the result: the waves shown, and whether the extra-wave
// offer was made (and then taken, as `takeOffer` says).
std::vector<int> PlayWaves(int wavePerLevel, int offerExtraWaveCount, bool takeOffer, int& offersMade) {
    std::vector<int> shown = {0};
    int current = 0;
    int left = SHOW_OFFER_EXTRA_WAVE;
    offersMade = 0;
    for (int guard = 0; guard < 100; ++guard) {
        const NextWaveStep step = NextWave(current, wavePerLevel, left, offerExtraWaveCount);
        if (step.kind == Kind::Result) break;
        if (step.kind == Kind::ExtraWaveOffer) {
            ++offersMade;
            if (!takeOffer) break;
            left = offerExtraWaveCount;  // the offer's reward, then the next wave
            continue;
        }
        current = step.currentWave;
        left = step.extraWaveCountLeft;
        shown.push_back(step.shownWave);
        EXPECT_LT(current, wavePerLevel);
    }
    return shown;
}

TEST(ExpeditionRulesTest, AfterTheLastRegularWaveTheOfferAddsExactlyItsWavesOnce) {
    int offers = 0;
    EXPECT_EQ(PlayWaves(3, 5, true, offers), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(PlayWaves(3, 5, false, offers), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(PlayWaves(1, 2, true, offers), (std::vector<int>{0, 1, 2}));
    // An offer of no waves goes straight to the result.
    EXPECT_EQ(PlayWaves(2, 0, true, offers), (std::vector<int>{0, 1}));

    // The extra waves repeat the last regular wave's data.
    const NextWaveStep extra = NextWave(2, 3, 5, 5);
    EXPECT_EQ(extra.kind, Kind::ExtraWave);
    EXPECT_EQ(extra.currentWave, 2);
    EXPECT_EQ(extra.extraWaveCountLeft, 4);
}

TEST(ExpeditionRulesTest, ARefillSpawnsTheMissingKillsPlusTenOnlyWhenTooFewAreAlive) {
    EXPECT_EQ(RefuelZombies(10, 4, 2), 14);
    EXPECT_EQ(RefuelZombies(10, 4, 6), 0);
    EXPECT_EQ(RefuelZombies(10, 4, 9), 0);
    EXPECT_EQ(RefuelZombies(10, 0, 0), 20);
    EXPECT_TRUE(LevelCountsAsDone(4, 5));
    EXPECT_FALSE(LevelCountsAsDone(3, 5));
}

TEST(ExpeditionInBattleScreenTest, TheFuelBarBlendsFromEndToMiddleToStart) {
    const Color start{0, 1, 0, 1}, middle{1, 1, 0, 1}, end{1, 0, 0, 1};
    struct Case {
        float v;
        Color expected;
    };
    for (const Case c : {Case{0.0f, end}, Case{0.25f, {1, 0.5f, 0, 1}}, Case{0.5f, middle},
                         Case{0.75f, {0.5f, 1, 0, 1}}, Case{1.0f, start}, Case{-1.0f, end}, Case{2.0f, start}}) {
        SCOPED_TRACE(c.v);
        const Color got = ExpeditionInBattleTrainItemUI::SliderColorAt(c.v, start, middle, end);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
    }
    EXPECT_FLOAT_EQ(ExpeditionInBattleTrainItemUI::FuelFill(30, 60), 0.5f);
    // A head without fuel shows an empty bar instead of a division by zero.
    EXPECT_FLOAT_EQ(ExpeditionInBattleTrainItemUI::FuelFill(30, 0), 0.0f);
}

TEST(ExpeditionInBattleScreenTest, TheWaveTrackSpreadsItsDotsAndAOneWaveTrackStaysFinite) {
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::DotX(900, 10, 0), 0.0f);
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::DotX(900, 10, 9), 900.0f);
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::DotX(900, 10, 3), 300.0f);
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::WaveFill(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::DotX(900, 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(ExpeditionInBattlePanel::WaveFill(0, 1), 1.0f);
}

}  // namespace
}  // namespace rh
