/*
 * Checks how bonuses from several sources become one total per stat, and how these totals feed
 * damage, gold and the power figure. Sources are registered by feature, an order table puts the
 * features into groups, and the calculator is bound to that table and the config before it
 * computes. Attack and gold start at 100 and compound from group to group, while the other stats
 * add up, apart from None. The event tests share the global EventManager and the static
 * PowerScreenHooks, so the hooks must be reset between rounds. The end covers the text that
 * reports a change of power.
 */
#include "progression/BonusStatCalculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BoosterEvents.h"
#include "framework/utils/NumberConverter.h"
#include "progression/EquipmentEvents.h"
#include "progression/PowerCalculator.h"
#include "progression/TrainHeadEvents.h"
#include "shell/BonusOrderData.h"
#include "shell/GameConfig.h"
#include "shell/PlayerEvents.h"
#include "station/ChipSocketEvents.h"
#include "station/TrainCoreEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {
namespace {

using F = BonusFeatureType;
using S = BonusStatsType;

// A source whose values the test sets per stat.
class FakeSource : public IBonusSource {
public:
    // A stat that is not in the map reads as zero, so a test lists only the values it cares about.
    std::map<S, BigInteger> values;
    BigInteger GetBonusValue(S stat) const override {
        auto it = values.find(stat);
        return it == values.end() ? BigInteger() : it->second;
    }
};

// Holds everything one calculation needs. Compute hands the calculator the addresses of the
// members orders and config, so a World has to stay where it is afterwards.
struct World {
    BonusOrderData orders;
    GameConfig config;
    std::map<F, std::shared_ptr<FakeSource>> sources;
    BonusStatCalculator calculator;

    FakeSource& Of(F feature) {
        // This must be a reference: the new source is stored in the map through it, and a second
        // call for the same feature returns the same object. The calculator shares that object, so
        // values changed after registration are seen at the next calculation.
        auto& source = sources[feature];
        if (!source) {
            source = std::make_shared<FakeSource>();
            calculator.SetSource(feature, source);
        }
        return *source;
    }
    void Compute() {
        // Binding waits until here so that a test can fill the groups and the critical hit
        // defaults first.
        calculator.Bind(&orders, &config);
        calculator.CalculateAllBonusStat();
    }
};

struct TotalsCase {
    std::string name;
    // The outer list holds the groups in the order they are applied, and each inner list holds the
    // features whose values are summed before the group is applied.
    std::vector<std::vector<F>> groups;
    // (source, stat, value) contributions.
    std::vector<std::tuple<F, S, int>> contributions;
    float critRate = 10, critDamage = 25;
    std::map<S, long> expected;  // stats not listed: their start values
};

TEST(BonusStatCalculatorTest, TotalsFollowTheGroupsOfTheirSources) {
    // Attack and gold are percentages of the base amount, so 100 means unchanged. The critical
    // values come from the config, and the remaining bonuses start at nothing.
    const std::map<S, long> start = {{S::Attack, 100},       {S::CriticalRate, 10},
                                     {S::CriticalDmg, 25},   {S::GoldBonus, 100},
                                     {S::DNABonus, 0},       {S::EnergyRechargeSpd, 0},
                                     {S::DmgAgainstBoss, 0}, {S::IdleRewardBonus, 0},
                                     {S::PetDmg, 0},         {S::None, 1}};
    // A compounding stat is multiplied by (100 + group sum) / 100 per group. Groups of 10 and 20
    // give 100, 110, 132, while both in one group give 130. Each step is cut to a whole number:
    // gold goes 100, 101, then 101 * 133 / 100 = 134.33, kept as 134. The configured starts are
    // cut as well, so 10.9 plus 2 makes 12 and 25.99 stays 25. Nothing is held at zero: a group of
    // -150 turns 100 into -50.
    const std::vector<TotalsCase> cases = {
        {"no groups: start values", {}, {{F::Pet, S::Attack, 50}, {F::Weapon, S::DNABonus, 9}}, 10, 25, {}},
        {"two groups compound",
         {{F::InBattleUpgrade}, {F::Pet}},
         {{F::InBattleUpgrade, S::Attack, 10}, {F::Pet, S::Attack, 20}},
         10,
         25,
         {{S::Attack, 132}}},
        {"one group adds up first",
         {{F::InBattleUpgrade, F::Pet}},
         {{F::InBattleUpgrade, S::Attack, 10}, {F::Pet, S::Attack, 20}},
         10,
         25,
         {{S::Attack, 130}}},
        {"each group truncates",
         {{F::Booster}, {F::Weapon}},
         {{F::Booster, S::GoldBonus, 1}, {F::Weapon, S::GoldBonus, 33}},
         10,
         25,
         {{S::GoldBonus, 134}}},
        {"other stats add over groups, from the configured start",
         {{F::Weapon}, {F::TrainHead, F::TrainHeadBonus}},
         {{F::Weapon, S::DNABonus, 3},
          {F::TrainHead, S::DNABonus, 4},
          {F::TrainHeadBonus, S::CriticalRate, 2},
          {F::Weapon, S::DmgAgainstBoss, 15},
          {F::TrainHead, S::PetDmg, 6}},
         10.9f,
         25.99f,
         {{S::DNABonus, 7}, {S::CriticalRate, 12}, {S::CriticalDmg, 25}, {S::DmgAgainstBoss, 15}, {S::PetDmg, 6}}},
        {"a source in no group counts nothing, one listed twice counts twice",
         {{F::Pet, F::Pet}},
         {{F::Pet, S::Attack, 10}, {F::Weapon, S::Attack, 40}, {F::Pet, S::IdleRewardBonus, 5}},
         10,
         25,
         {{S::Attack, 120}, {S::IdleRewardBonus, 10}}},
        {"None stays 1 whatever its sources", {{F::Pet}}, {{F::Pet, S::None, 7}}, 10, 25, {}},
        {"a negative group lowers a compounding total",
         {{F::PlayerLevelUp}},
         {{F::PlayerLevelUp, S::Attack, -150}},
         10,
         25,
         {{S::Attack, -50}}},
    };
    for (const TotalsCase& c : cases) {
        World w;
        w.orders.BonusOrders = c.groups;
        w.config.defaultCriticalRate = c.critRate;
        w.config.defaultCriticalDamagePercent = c.critDamage;
        // Of registers a source even for a feature that no group names, which is how the cases
        // show that such a source is ignored.
        for (const auto& [feature, stat, value] : c.contributions)
            w.Of(feature).values[stat] = value;
        w.Compute();
        // The count is the number of stats with a total, not of sources, so it is 10 even in the
        // case without groups.
        EXPECT_EQ(w.calculator.GetBonusCount(), 10) << c.name;
        for (const auto& [stat, startValue] : start) {
            auto it = c.expected.find(stat);
            // A stat the case does not list must still hold its start value, so a bonus that
            // spills into another stat fails here.
            const long want = it != c.expected.end() ? it->second : startValue;
            EXPECT_EQ(w.calculator.GetTotal(stat), BigInteger(want)) << c.name << ": " << EnumName(stat);
        }
    }
}

TEST(BonusStatCalculatorTest, ReadersMultiplyFirstAndDivideOnce) {
    World w;
    w.orders.BonusOrders = {{F::Pet}, {F::Weapon}};
    w.Of(F::Pet).values = {{S::Attack, 10}, {S::GoldBonus, 50}, {S::DNABonus, 3}, {S::EnergyRechargeSpd, 20}};
    w.Of(F::Weapon).values = {{S::Attack, 20}, {S::DmgAgainstBoss, 30}, {S::IdleRewardBonus, 40}};
    w.Compute();
    const BonusStatCalculator& c = w.calculator;
    EXPECT_EQ(c.GetBonusAttack(), BigInteger(132));
    // 1 * 132 / 100 is cut to 1, so a small hit may gain nothing from the bonus.
    EXPECT_EQ(c.CalculateDamage(1), BigInteger(1));
    // Large amounts must stay exact: 10^30 * 132 / 100 is 132 * 10^28 to the last digit, which a
    // floating point step would lose.
    EXPECT_EQ(c.CalculateDamage(BigInteger::Pow10(30)), BigInteger::Pow10(28) * BigInteger(132));
    EXPECT_EQ(c.CalculateGold(0), BigInteger(0));
    EXPECT_EQ(c.CalculateGold(7), BigInteger(10));  // 7 x 150 / 100
    // The DNA total starts at 0, so the reader adds it to 100 itself: 50 * 103 / 100 = 51.5, cut
    // to 51.
    EXPECT_EQ(c.CalculateDna(50), BigInteger(51));
    EXPECT_EQ(c.GetBossBonusDamagePercent(), BigInteger(30));
    EXPECT_EQ(c.GetEnergyRechargePercent(), BigInteger(20));
    EXPECT_EQ(c.GetIdleRewardBonusPercent(), BigInteger(40));
    // A feature without a registered source gives zero instead of failing.
    EXPECT_EQ(c.GetBonusValue(static_cast<F>(10), S::Attack), BigInteger(0));
    EXPECT_EQ(c.GetBonusValue(F::Pet, S::Attack), BigInteger(10));

    // Before any computation the readers give the start values.
    BonusStatCalculator fresh;
    // This calculator was never bound. Its count is 0, yet attack acts as 100 percent, so damage
    // passes through unchanged.
    EXPECT_EQ(fresh.GetBonusCount(), 0);
    EXPECT_EQ(fresh.CalculateDamage(77), BigInteger(77));
    EXPECT_EQ(fresh.GetTotal(S::None), BigInteger(1));
}

// One event and what it must recompute.
struct EventCase {
    std::string name;
    std::function<void()> raise;
    // The first three say which totals must follow the event, and power says whether the power
    // figure must be shown again.
    bool attack, gold, others, power;
};

class BonusStatCalculatorEventTest : public ::testing::Test {
protected:
    // The hooks are static and hold lambdas that refer to a test's local variables. Resetting them
    // here also covers a test that stops early at a failed assertion.
    ~BonusStatCalculatorEventTest() override { PowerScreenHooks::Reset(); }
};

TEST_F(BonusStatCalculatorEventTest, EachEventRecomputesItsStatsAndThePowerFigureAsItConcernsThem) {
    // The event is copied into the returned function, so the case can be raised later in the loop.
    // It is mutable because that copy is the one being triggered.
    auto raise = [](auto event) { return [event]() mutable { event.Trigger(); }; };
    auto booster = [](BoosterType type) {
        return [type] {
            BoosterStatusChange e;
            e.BoosterType = type;
            e.Trigger();
        };
    };
    // Two rows are easy to get wrong: a booster change of type None moves no total but still
    // refreshes power, while a gold upgrade moves the gold total and leaves power alone.
    const std::vector<EventCase> cases = {
        {"attack booster", booster(BoosterType::BonusAttack), true, false, false, true},
        {"gold booster", booster(BoosterType::BonusGold), false, true, false, true},
        {"no booster", booster(BoosterType::None), false, false, false, true},
        {"attack upgrade", raise(AttackBonusUpdateEvent{}), true, false, false, true},
        {"gold upgrade", raise(GoldBonusUpdateEvent{}), false, true, false, false},
        {"level-up bonus", raise(LevelUpBonusChangeEvent{}), true, true, true, true},
        {"pets", raise(PetUpdateInfosEvent{}), true, false, false, true},
        {"weapons", raise(WeaponUpdateInfosEvent{}), true, false, false, true},
        {"head bought", raise(BuyTrainHeadEvent{}), true, true, true, true},
        {"head upgraded", raise(UpgradeTrainHeadEvent{}), true, true, true, true},
        {"lab node", raise(OnSkillNodeChange{}), true, true, true, true},
        {"expedition core", raise(OnTempTrainCoreInfoChange{}), true, true, true, true},
        {"core equipped", raise(OnTrainCoreEquipChange{}), true, true, true, true},
        {"board upgraded", raise(BoardUpgradeEvent{}), true, true, true, true},
        {"board changed", raise(BoardChangedEvent{}), true, true, true, true},
    };
    for (const EventCase& c : cases) {
        World w;
        w.orders.BonusOrders = {{F::Booster}};
        FakeSource& source = w.Of(F::Booster);
        w.calculator.Bind(&w.orders, &w.config);
        PowerCalculator power;
        power.Bind(&w.calculator, nullptr, nullptr);
        power.baseTrainPower = 10;
        // The link has to be set before an event is raised, since the calculator refreshes the
        // power figure through it.
        w.calculator.powerCalculator = &power;
        w.calculator.Init();
        // The first figure is computed before the counting hook is installed, so shown counts only
        // what the event itself causes.
        power.CalculateTotalPower(false);
        int shown = 0;
        PowerScreenHooks::setPower = [&shown](const BigInteger&) { ++shown; };

        // The values change only after Init, so a total the event does not recompute still shows
        // its old figure: 100 instead of 110, or 10 instead of 20 for the critical rate.
        source.values = {{S::Attack, 10}, {S::GoldBonus, 10}, {S::CriticalRate, 10}};
        c.raise();
        EXPECT_EQ(w.calculator.GetBonusAttack(), BigInteger(c.attack ? 110 : 100)) << c.name;
        EXPECT_EQ(w.calculator.GetTotal(S::GoldBonus), BigInteger(c.gold ? 110 : 100)) << c.name;
        EXPECT_EQ(w.calculator.GetCriticalRate(), BigInteger(c.others ? 20 : 10)) << c.name;
        // Power is refreshed at most once per event, even when all totals are recomputed.
        EXPECT_EQ(shown, c.power ? 1 : 0) << c.name;
        // The hook refers to shown, which ends with this round of the loop.
        PowerScreenHooks::Reset();
    }
}

TEST_F(BonusStatCalculatorEventTest, ListenersRegisteredBeforeOrAfterTheCalculatorReadTheNewTotals) {
    World w;
    w.orders.BonusOrders = {{F::Booster}};
    FakeSource& source = w.Of(F::Booster);
    w.calculator.Bind(&w.orders, &w.config);

    // Reads the damage inside its own handler, so what it records depends on whether the totals
    // are already new at that moment.
    struct Reader : EventListenerOwner {
        const BonusStatCalculator* calculator = nullptr;
        std::vector<BigInteger> seen;
        void OnBooster(BoosterStatusChange&) { seen.push_back(calculator->CalculateDamage(1000)); }
    };
    Reader early, late;
    early.calculator = late.calculator = &w.calculator;
    EventManager::Instance().AddListener(&early, &Reader::OnBooster);  // like the pets, set up before
    w.calculator.Init();
    EventManager::Instance().AddListener(&late, &Reader::OnBooster);  // like the guns, made later

    source.values[S::Attack] = 25;
    BoosterStatusChange e;
    e.BoosterType = BoosterType::BonusAttack;
    e.Trigger();
    // 1000 * 125 / 100 = 1250. A value of 1000 would mean that the listener ran before the
    // recalculation. Being registered ahead of the calculator must not cause that, and each
    // listener hears the event just once.
    EXPECT_EQ(early.seen, (std::vector<BigInteger>{1250}));
    EXPECT_EQ(late.seen, (std::vector<BigInteger>{1250}));
}

TEST_F(BonusStatCalculatorEventTest, PowerIsTrainAndPetsScaledByAttackAndCriticalHits) {
    World w;
    w.orders.BonusOrders = {{F::Pet}};
    FakeSource& pet = w.Of(F::Pet);
    // The pet source is still empty, so attack is 100 and the critical values are the config's
    // defaults, 10 and 25.
    w.Compute();
    PowerCalculator power;
    power.Bind(&w.calculator, nullptr, nullptr);
    std::vector<std::pair<BigInteger, BigInteger>> popUps;
    std::vector<BigInteger> topBar;
    PowerScreenHooks::showPowerChange = [&](const BigInteger& a, const BigInteger& b) { popUps.emplace_back(a, b); };
    PowerScreenHooks::setPower = [&](const BigInteger& p) { topBar.push_back(p); };

    power.baseTrainPower = 6;
    power.basePetPower = 4;
    power.CalculateTotalPower(false);  // 10 x 100 = 1000, + 1000 x 25 x 10 / 10000
    EXPECT_EQ(power.TotalPower, BigInteger(1025));
    EXPECT_TRUE(popUps.empty());

    power.CalculateTotalPower(true);  // the same figure: the top bar only
    EXPECT_TRUE(popUps.empty());
    // Both calls reach the top bar, including the one that asked for a pop-up but found no change.
    EXPECT_EQ(topBar, (std::vector<BigInteger>{1025, 1025}));

    pet.values[S::Attack] = 10;
    // The calculator's powerCalculator is not set in this test, so the totals have to be
    // recomputed by hand before the power is. In the other order the power would be built on the
    // old attack.
    w.calculator.CalculateAllBonusStat();
    power.CalculateTotalPower(true);  // 10 x 110 = 1100, + 1100 x 250 / 10000 = 27
    EXPECT_EQ(power.TotalPower, BigInteger(1127));
    ASSERT_EQ(popUps.size(), 1u);
    // The pop-up receives the figure before the change first and the new one second.
    EXPECT_EQ(popUps[0], std::make_pair(BigInteger(1025), BigInteger(1127)));
}

TEST(PowerChangeTextTest, RiseFallAndNoChange) {
    struct Case {
        long before, after;
        std::string oldText, newText;
        PowerChangeText::Tone tone;
    };
    // oldPowerTxt carries the figure after the change and newPowerTxt the signed difference. An
    // unchanged figure gets "+0" without the trailing sprite.
    const std::vector<Case> cases = {
        {400, 502, "<sprite=6> 502", "+102 <sprite=4>", PowerChangeText::Tone::Up},
        {502, 400, "<sprite=6> 400", "-102 <sprite=5>", PowerChangeText::Tone::Down},
        {500, 500, "<sprite=6> 500", "+0", PowerChangeText::Tone::Same},
    };
    for (const Case& c : cases) {
        const PowerChangeText text = PowerChangeText::Make(c.before, c.after);
        EXPECT_EQ(text.oldPowerTxt, c.oldText);
        EXPECT_EQ(text.newPowerTxt, c.newText);
        EXPECT_EQ(text.tone, c.tone);
    }
    // Figures and differences in the short form.
    const BigInteger big = BigInteger::Pow10(9);
    const std::string shortBig = NumberConverter::ToStringN0(big, NumberLengthType::Short);
    // Falling from twice the figure to the figure makes the new value and the difference equal, so
    // one short text serves both checks.
    const PowerChangeText fall = PowerChangeText::Make(big * 2, big);
    EXPECT_EQ(fall.oldPowerTxt, "<sprite=6> " + shortBig);
    EXPECT_EQ(fall.newPowerTxt, "-" + shortBig + " <sprite=5>");
}

}  // namespace
}  // namespace rh
