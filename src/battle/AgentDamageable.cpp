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

}  // namespace

void AgentDamageable::SetInfo(Agent* _agent) {
    agent = _agent;
    if (col) col->SetEnabled(true);
}

bool AgentDamageable::IsDead() const {
    return agent == nullptr || agent->info.Hp.Value <= 0;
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
    BigInteger dealt = damage;
    BigInteger divisor = 1;
    if (gameObject()->CompareTag(BOSS_TAG)) {
        dealt *= BigInteger(100) + stats.GetBossBonusDamagePercent();
        divisor *= 100;
    }
    const BigInteger criticalRate = stats.GetCriticalRate();
    const BigInteger criticalDamage = stats.GetCriticalDamagePercent();
    // Critical when r <= rate: a rate of c percent is critical with probability (c + 1) / 100.
    const int r = Random::Range(0, 100);
    const Vector3 effectPosition = targetPoint ? targetPoint->position() : transform().position();
    if (BigInteger(r) <= criticalRate) {
        dealt *= BigInteger(100) + criticalDamage;
        divisor *= 100;
        if (critVfxPrefab) FastPoolExtension::Spawn<Vfx>(critVfxPrefab, effectPosition, nullptr, EFFECT_PRELOAD_COUNT);
    }
    // One truncating division, whatever was multiplied in.
    const BigInteger finalDamage = dealt / divisor;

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
    if (hp <= 0) hp = 0;
    onTakeDamage.Invoke(_damageDealer, finalDamage);

    if (agent->info.Hp.Value <= 0) {
        if (col) col->SetEnabled(false);
        // Read now: the death's listeners may already hand the pooled agent out again.
        const Vector3 deadPosition = targetPoint ? targetPoint->position() : transform().position();
        agent->Die();
        onDead.Invoke(deadPosition);
    }
}

}  // namespace rh
