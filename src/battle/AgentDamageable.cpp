#include "battle/AgentDamageable.h"

#include <climits>
#include <string>

#include "battle/Agent.h"
#include "battle/FlyTextVfx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/world/Collider.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "framework/utils/NumberConverter.h"
#include "progression/BonusStatCalculator.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

namespace {

bool ShowDamageText() {
    const GameManager* gm = GameManager::ExistingInstance();
    const GameConfig* config = gm ? gm->GetData<GameConfig>() : nullptr;
    return config && config->showDamageTxt;
}

// A factor of the damage rule that machine integers carry without overflow (with the 100 added to it).
bool IsSmallFactor(const BigInteger& percent) {
    constexpr long LIMIT = 1L << 30;
    return percent.Raw().fits_slong_p() && percent.Raw().get_si() > -LIMIT && percent.Raw().get_si() < LIMIT;
}

// The damage times (100 + boss bonus) and (100 + critical damage), each factor given or not, over 100 for each
// factor given, in one truncating division. Ordinary damage and bonuses fit machine integers, and then no
// big-number temporaries are made; otherwise, or when the quotient does not fit, big numbers give the same.
BigInteger FinalDamage(const BigInteger& damage, const BigInteger* bossBonus, const BigInteger* criticalDamage) {
    if (damage.Raw().fits_slong_p() && (!bossBonus || IsSmallFactor(*bossBonus)) &&
        (!criticalDamage || IsSmallFactor(*criticalDamage))) {
        // |damage| < 2^63 and each factor below 2^31: the product stays below 2^125.
        __int128 dealt = damage.Raw().get_si();
        __int128 divisor = 1;
        if (bossBonus) {
            dealt *= 100 + bossBonus->Raw().get_si();
            divisor *= 100;
        }
        if (criticalDamage) {
            dealt *= 100 + criticalDamage->Raw().get_si();
            divisor *= 100;
        }
        const __int128 quotient = dealt / divisor;  // truncates toward zero, as BigInteger does
        if (quotient >= LONG_MIN && quotient <= LONG_MAX) return BigInteger(static_cast<long>(quotient));
    }
    BigInteger dealt = damage;
    BigInteger divisor = 1;
    if (bossBonus) {
        dealt *= BigInteger(100) + *bossBonus;
        divisor *= 100;
    }
    if (criticalDamage) {
        dealt *= BigInteger(100) + *criticalDamage;
        divisor *= 100;
    }
    return dealt / divisor;
}

}  // namespace

void AgentDamageable::SetInfo(Agent* _agent) {
    agent = _agent;
    if (col) col->SetEnabled(true);
}

bool AgentDamageable::IsDead() const {
    return agent == nullptr || agent->info.Hp.Value.Sign() <= 0;
}

BigInteger AgentDamageable::GetHp() const {
    return agent ? agent->info.Hp.Value : BigInteger();
}

std::string AgentDamageable::DamageText(const BigInteger& finalDamage) {
    if (finalDamage > 9999) return "-" + NumberConverter::ToStringN0(finalDamage, NumberLengthType::Short);
    const int64_t value = finalDamage.ToInt64();
    return "-" + std::to_string(static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value));
}

void AgentDamageable::TakeDamage(const BigInteger& damage, IDamageDealer* _damageDealer) {
    // A hit on an agent with no hit points left (or not set up) is dropped.
    if (IsDead()) return;

    BonusStatCalculator& stats = BonusStatCalculator::Current();
    const bool boss = gameObject()->CompareTag(BOSS_TAG);
    BigInteger bossBonus;
    if (boss) bossBonus = stats.GetBossBonusDamagePercent();
    const BigInteger criticalRate = stats.GetCriticalRate();
    // Critical when r <= rate: a rate of c percent is critical with probability (c + 1) / 100.
    const int r = Random::Range(0, 100);
    const bool critical = mpz_cmp_si(criticalRate.Raw().get_mpz_t(), r) >= 0;
    BigInteger criticalDamage;
    if (critical) criticalDamage = stats.GetCriticalDamagePercent();
    const Vector3 effectPosition = targetPoint ? targetPoint->position() : transform().position();
    // One truncating division, whatever was multiplied in.
    const BigInteger finalDamage =
        FinalDamage(damage, boss ? &bossBonus : nullptr, critical ? &criticalDamage : nullptr);
    if (critical && critVfxPrefab)
        FastPoolExtension::Spawn<Vfx>(critVfxPrefab, effectPosition, nullptr, EFFECT_PRELOAD_COUNT);

    if (damageTextPrefab && ShowDamageText()) {
        if (FlyTextVfx* text =
                FastPoolExtension::Spawn<FlyTextVfx>(damageTextPrefab, effectPosition, nullptr, EFFECT_PRELOAD_COUNT)) {
            text->SetText(DamageText(finalDamage), 1.0f);
            text->SetColor(damageColor);
        }
    }

    damageDealer = _damageDealer;
    BigInteger& hp = agent->info.Hp.Value;
    hp -= finalDamage;
    if (hp.Sign() <= 0) hp = 0;
    onTakeDamage.Invoke(_damageDealer, finalDamage);

    if (agent->info.Hp.Value.Sign() <= 0) {
        if (col) col->SetEnabled(false);
        // Read now: the death's listeners may already hand the pooled agent out again.
        const Vector3 deadPosition = targetPoint ? targetPoint->position() : transform().position();
        agent->Die();
        onDead.Invoke(deadPosition);
    }
}

}  // namespace rh
