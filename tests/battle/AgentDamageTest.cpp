// The damage rule of every hit, and an agent's death.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/AgentDamageDealer.h"
#include "battle/BattleFixture.h"
#include "battle/FlyTextVfx.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/utils/NumberConverter.h"

namespace rh {
namespace {

using test::BattleFixture;

BigInteger Big(const char* text) {
    return *BigInteger::TryParse(text);
}

void SetTotal(BonusStatsType stat, const BigInteger& value) {
    BonusStatCalculator::Current().bonusStatMultipliers[stat] = SerializedBigInteger(value);
}

// Critical rates that make the roll certain either way (the roll is r <= rate with r from 0 to 99).
constexpr int NEVER_CRITICAL = -1;
constexpr int ALWAYS_CRITICAL = 99;

class AgentDamageTest : public BattleFixture {
protected:
    // A zombie standing in the spawn band with `hp` hit points.
    Soldier* Target(const BigInteger& hp, bool boss = false) {
        Soldier* z = SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, 6 + targets++, 12.0f);
        EXPECT_NE(z, nullptr);
        if (boss) z->gameObject()->SetTag(AgentDamageable::BOSS_TAG);
        z->info.Hp.Value = hp;
        return z;
    }
    // The final damage of one hit, as onTakeDamage reports it.
    BigInteger Hit(Soldier* target, const BigInteger& damage, bool byGun = true) {
        BigInteger reported(-1);
        const int id = target->damageable->onTakeDamage.Add(
            [&reported](IDamageDealer*, const BigInteger& final) { reported = final; });
        target->damageable->TakeDamage(damage, byGun ? gun : nullptr);
        target->damageable->onTakeDamage.Remove(id);
        return reported;
    }
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (FlyTextVfx* t : SceneManager::FindObjectsOfType<FlyTextVfx>())
            texts.push_back(t->text.text);
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    int targets = 0;
};

TEST_F(AgentDamageTest, FinalDamageIsOneTruncatingDivisionOfTheBossAndCriticalFactors) {
    struct Case {
        const char* damage;
        bool boss;
        int bossBonus;
        bool critical;
        int criticalDamage;
        const char* expected;
    };
    const Case cases[] = {
        {"1234", false, 50, false, 25, "1234"},  // no boss tag: the boss bonus does not apply
        {"1234", true, 0, false, 25, "1234"},    // a boss without bonus takes the damage as it comes
        {"1000", true, 50, false, 25, "1500"},
        {"1000", false, 0, true, 25, "1250"},
        {"3", true, 33, true, 33, "5"},  // 3 x 133 x 133 / 10000; dividing twice would give 3
        {"7", false, 0, true, 10, "7"},  // 7.7 truncated
        {"0", true, 50, true, 25, "0"},
        {"1000000000000000000000000000000", true, 20, true, 50, "1800000000000000000000000000000"},
        // Around the edges of machine integers: a quotient past 64 bits, a factor past 32 bits, a negative hit.
        {"9223372036854775807", false, 0, false, 0, "9223372036854775807"},
        {"9223372036854775807", true, 50, true, 25, "17293822569102704638"},
        {"9223372036854775807", true, 33, true, 33, "16315222795992412925"},
        {"3", false, 0, true, 2000000000, "60000003"},
        {"-7", false, 0, true, 10, "-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.damage) + (c.boss ? " boss" : "") + (c.critical ? " critical" : ""));
        SetTotal(BonusStatsType::DmgAgainstBoss, c.bossBonus);
        SetTotal(BonusStatsType::CriticalRate, c.critical ? ALWAYS_CRITICAL : NEVER_CRITICAL);
        SetTotal(BonusStatsType::CriticalDmg, c.criticalDamage);
        Soldier* target = Target(Big("10000000000000000000000000000000000"), c.boss);
        const BigInteger hpBefore = target->info.Hp.Value;
        EXPECT_EQ(Hit(target, Big(c.damage)), Big(c.expected));
        EXPECT_EQ(target->damageable->GetHp(), hpBefore - Big(c.expected));
    }
}

TEST_F(AgentDamageTest, CriticalRollHitsWhenTheDrawIsAtMostTheRate) {
    // With 100% critical damage a critical hit deals exactly twice the damage.
    SetTotal(BonusStatsType::CriticalDmg, 100);
    const std::map<int, std::pair<int, int>> expectedShare = {
        {0, {20, 65}},       // 1 in 100 even at a rate of 0
        {49, {1850, 2150}},  // (49 + 1) / 100
        {99, {4000, 4000}},  // every hit
        {250, {4000, 4000}},
    };
    Soldier* target = Target(Big("1000000000000"));
    target->damageable->critVfxPrefab = nullptr;  // thousands of hits in one frame: no effects to pile up
    for (const auto& [rate, range] : expectedShare) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        SetTotal(BonusStatsType::CriticalRate, rate);
        int critical = 0;
        for (int i = 0; i < 4000; ++i)
            critical += Hit(target, 10, false) == 20 ? 1 : 0;
        EXPECT_GE(critical, range.first);
        EXPECT_LE(critical, range.second);
    }
}

TEST_F(AgentDamageTest, AKillingHitLeavesZeroHitPointsReportsInOrderAndLaterHitsChangeNothing) {
    SetTotal(BonusStatsType::CriticalRate, NEVER_CRITICAL);
    world.config->showDamageTxt = true;
    Soldier* target = Target(30);
    std::vector<std::string> order;
    target->damageable->onTakeDamage.Add([&](IDamageDealer* by, const BigInteger& final) {
        order.push_back("takeDamage " + final.ToString() + (by == gun ? " by gun" : ""));
    });
    test::EventRecorder<AgentDeadEvent> deaths;
    EventManager::Instance().AddListener<AgentDeadEvent>(this, [&](AgentDeadEvent& e) {
        // The agent has already gone back to its pool when its death is announced.
        order.push_back(std::string("dead ") + (e.deadAgent == target ? "self" : "other") +
                        (e.deadAgent->gameObject()->activeSelf() ? " active" : " pooled"));
    });
    target->damageable->onDead.Add([&](Vector3) { order.push_back("onDead"); });

    EXPECT_EQ(Hit(target, 1000), 1000);
    EXPECT_EQ(target->damageable->GetHp(), 0);
    EXPECT_TRUE(target->damageable->IsDead());
    EXPECT_EQ(order, (std::vector<std::string>{"takeDamage 1000 by gun", "dead self pooled", "onDead"}));
    EXPECT_EQ(deaths.Count(), 1u);
    EXPECT_TRUE(target->Pool()->IsCached(target->gameObject()));
    EXPECT_FALSE(target->damageable->col->enabled());

    // A second hit in the same step (the shot that was already on its way) is dropped entirely.
    const size_t textsBefore = ShownTexts().size();
    EXPECT_EQ(Hit(target, 5), -1);
    EXPECT_EQ(deaths.Count(), 1u);
    EXPECT_EQ(ShownTexts().size(), textsBefore);
    EventManager::Instance().RemoveAllListeners(this);
}

// A death listener that spawns again at once gets the very object back from the pool; the death's own report
// still tells where the agent died.
TEST_F(AgentDamageTest, ADeathReportsWhereTheAgentDiedEvenWhenAListenerSpawnsItAgainAtOnce) {
    SetTotal(BonusStatsType::CriticalRate, NEVER_CRITICAL);
    Soldier* target = Target(10);
    const Vector3 diedAt = target->damageable->TargetPoint()->position();
    Soldier* respawned = nullptr;
    EventManager::Instance().AddListener<AgentDeadEvent>(this, [&](AgentDeadEvent&) {
        EventManager::Instance().RemoveAllListeners(this);
        respawned = Target(50);
        respawned->transform().SetPosition(diedAt + Vector3(30, 0, 0));
    });
    std::vector<Vector3> reported;
    target->damageable->onDead.Add([&](Vector3 at) { reported.push_back(at); });
    Hit(target, 100);
    ASSERT_EQ(respawned, target);
    EXPECT_EQ(reported, std::vector<Vector3>{diedAt});
    EXPECT_EQ(respawned->damageable->GetHp(), 50);
    EXPECT_TRUE(respawned->gameObject()->activeSelf());
}

TEST_F(AgentDamageTest, DamageTextShowsTheFinalDamageInFullUpTo9999AndShortAbove) {
    SetTotal(BonusStatsType::CriticalRate, NEVER_CRITICAL);
    world.config->showDamageTxt = true;
    Soldier* target = Target(Big("100000000000"));
    for (const char* damage : {"0", "9999", "10000", "123456789"})
        Hit(target, Big(damage));
    std::vector<std::string> expected = {"-0", "-9999",
                                         "-" + NumberConverter::ToStringN0(10000, NumberLengthType::Short),
                                         "-" + NumberConverter::ToStringN0(123456789, NumberLengthType::Short)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ShownTexts(), expected);
    for (FlyTextVfx* t : SceneManager::FindObjectsOfType<FlyTextVfx>()) {
        EXPECT_EQ(t->text.color.r, target->damageable->damageColor.r);
        EXPECT_EQ(t->text.color.a, 1.0f);
    }
    // A hit of 0 still counts as a hit: reported and shown, hit points unchanged.
    EXPECT_EQ(target->damageable->GetHp(), Big("100000000000") - 9999 - 10000 - 123456789);

    // Switched off: no text, the same damage.
    Seconds(1.5f);
    EXPECT_TRUE(ShownTexts().empty());
    world.config->showDamageTxt = false;
    EXPECT_EQ(Hit(target, 10000), 10000);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(AgentDamageTest, FloatingTextRisesFadesAndReturnsToItsPool) {
    SetTotal(BonusStatsType::CriticalRate, NEVER_CRITICAL);
    world.config->showDamageTxt = true;
    context.hasCamera = true;
    context.cameraForward = Vector3(0.0f, -0.8f, 0.6f).Normalized();
    Soldier* target = Target(1000);
    Hit(target, 12);
    std::vector<FlyTextVfx*> texts = SceneManager::FindObjectsOfType<FlyTextVfx>();
    ASSERT_EQ(texts.size(), 1u);
    FlyTextVfx* text = texts.front();
    const float startHeight = text->transform().position().y;
    EXPECT_NEAR(Vector3::Dot(text->transform().forward(), context.cameraForward), 1.0f, 1e-4f);
    Seconds(0.45f);
    EXPECT_EQ(text->text.color.a, 1.0f);  // the fade starts half-way
    Seconds(0.5f);
    EXPECT_LT(text->text.color.a, 0.3f);
    EXPECT_NEAR(text->transform().position().y, startHeight + FlyTextVfx::RISE_HEIGHT, 0.2f);
    Seconds(0.2f);
    EXPECT_FALSE(text->gameObject()->activeSelf());
}

TEST_F(AgentDamageTest, GoldAndExperienceTextsUseTheIconsAndTheShortFormAbove9999) {
    Soldier* z = Target(10);
    FlyTextVfx* text = FastPoolExtension::Spawn<FlyTextVfx>(z->flyTextVfxPrefab, {}, nullptr, 1);
    ASSERT_NE(text, nullptr);
    text->SetGoldText(9999, 1.0f);
    EXPECT_EQ(text->text.text, "+ 9999 <sprite=1>");
    text->SetGoldText(12345, 2.0f);
    EXPECT_EQ(text->text.text, "+ " + NumberConverter::ToStringN0(12345, NumberLengthType::Short) + " <sprite=1>");
    EXPECT_FLOAT_EQ(text->text.fontSize, text->originFontSize * 2.0f);
    text->SetExpText(7, 1.0f);
    EXPECT_EQ(text->text.text, "+ 7 <sprite=2>");
}

TEST_F(AgentDamageTest, AnAgentForgetsATargetThatDiesAndItsOwnStrikeHitsItsTarget) {
    SetTotal(BonusStatsType::CriticalRate, NEVER_CRITICAL);
    Soldier* striker = Target(100);
    Soldier* victim = Target(25);
    striker->info.Damage = 10;
    striker->SetTargetEnemy(victim->damageable);
    std::vector<std::string> blows;
    striker->damageDealer->onDealDamage.Add([&](IDamageable* after, const BigInteger& damage) {
        blows.push_back((after ? "target " : "none ") + damage.ToString());
    });
    striker->damageDealer->DealDamage();
    striker->damageDealer->DealDamage();
    EXPECT_EQ(victim->damageable->GetHp(), 5);
    striker->damageDealer->DealDamage();  // the kill: the death clears the target before the report
    striker->damageDealer->DealDamage();  // no target: nothing
    EXPECT_EQ(blows, (std::vector<std::string>{"target 10", "target 10", "none 10"}));
    EXPECT_EQ(striker->TargetEnemy(), nullptr);
    EXPECT_EQ(striker->damageDealer->AttackPoint(), striker->transform().position() + Vector3::up());
}

TEST_F(AgentDamageTest, StatsRecordFromTheEnemySheetAndItsCloneWithoutTheReward) {
    const RawEnemy& row = *tables.enemyData->GetEnemyData(EnemyType::ZombieRanger2);
    AgentInfo info(row);
    EXPECT_EQ(info.Hp.Value, row.BaseHp);
    EXPECT_EQ(info.gold.Value, row.BaseGold);
    EXPECT_EQ(info.exp, static_cast<float>(row.Exp));
    EXPECT_EQ(info.AttackType, AttackType::Ranger);
    EXPECT_EQ(info.DamageType, DamageType::Single);
    EXPECT_EQ(info.Damage, 0);
    info.Damage = 7;
    info.DamageAoeRange = 2.5f;
    AgentInfo copy = info.Clone();
    EXPECT_EQ(copy.Hp.Value, info.Hp.Value);
    EXPECT_EQ(copy.Damage, 7);
    EXPECT_EQ(copy.DamageAoeRange, 2.5f);
    EXPECT_EQ(copy.MoveSpeed, row.MoveSpeed);
    EXPECT_EQ(copy.AttackSpeed, row.AttackSpeed);
    EXPECT_EQ(copy.gold.Value, 0);
    EXPECT_EQ(copy.exp, 0.0f);
    // The clone's hit points are its own.
    copy.Hp.Value -= 1;
    EXPECT_EQ(info.Hp.Value, row.BaseHp);
}

}  // namespace
}  // namespace rh
