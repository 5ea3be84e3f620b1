/*
 * Spawns the bosses of one spot, follows the last of them as the spot's boss and tells when it has
 * died. SpawnBoss sets the boss, its starting hit points and the dead flag together, so
 * ListenBossDamage has something to attach to only afterwards. The boss belongs to a different
 * pool than the spot, so each path that lets go of it first takes the damage listener off through
 * ReleaseBoss.
 */
#include "modes/raid/RaidBossGroup.h"

#include "battle/AgentDamageable.h"
#include "battle/BossZombie.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "framework/pool/FastPoolExtension.h"
#include "modes/rescue/RescueCitizenRules.h"
#include "shell/EnemyData.h"
#include "shell/GameManager.h"
#include "shell/ZombieData.h"

namespace rh {

void RaidBossGroup::RegisterTemplate() {
    if (Resources::Load(TEMPLATE)) return;
    Resources::Register(TEMPLATE, [](GameObject& go) { go.AddComponent<RaidBossGroup>(); });
}

BossZombie* RaidBossGroup::SpawnBoss(const BigInteger& hpMultiplier) {
    ReleaseBoss();
    GameController* battle = GameController::ExistingInstance();
    const ZombieData* zombies = battle ? battle->zombieData : nullptr;
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    const RawEnemy* row = enemies ? enemies->GetEnemyData(EnemyType::Boss1) : nullptr;
    if (!zombies || !row) {
        Log::Error("RaidBossGroup: no boss templates or boss row; the spot has no boss");
        return nullptr;
    }
    const Vector3 origin = transform().position();
    const int count = zombiePerGroup > 0 ? zombiePerGroup : 1;
    BossZombie* last = nullptr;
    for (int k = 0; k < count; ++k) {
        // The fan about the direction to the track: 45 degrees off it for a single boss.
        const Vector3 v = rescue_rules::FanDirection(origin, positionOnRail.position, k, count);
        const float distance = Random::Range(zombieSpawnDistanceRange.x, zombieSpawnDistanceRange.y);
        const std::string* templateName = zombies->GetRandomBossPrefab();
        const Prefab* prefab = templateName ? Resources::Load(*templateName) : nullptr;
        BossZombie* spawned =
            prefab ? FastPoolExtension::Spawn<BossZombie>(prefab, origin + v * distance, nullptr, BOSS_PRELOAD)
                   : nullptr;
        if (!spawned) {
            Log::Error("RaidBossGroup: the boss template cannot be spawned");
            continue;
        }
        // The boss stands out along v from the spot, so -v turns it back towards the spot. A zero
        // direction gives no facing and is skipped.
        if (v.SqrMagnitude() > 0.0f) spawned->transform().SetForward(v * -1.0f);
        AgentInfo info(*row);
        info.gold.Value = BigInteger(0);
        info.exp = 0.0f;
        // A percentage, multiplied before dividing to keep the fraction: 250 hit points at 150
        // give 37500 / 100 = 375, whereas 150 / 100 first would truncate to 1.
        info.Hp.Value = info.Hp.Value * hpMultiplier / BigInteger(100);
        spawned->destination = zombieDestination;
        spawned->SetBoss(true);
        spawned->SetInfo(TeamType::Enemy, info);
        // Started last, once the destination, boss flag and agent info are in place.
        spawned->StartFsm();
        last = spawned;
    }
    // With three bosses per spot, only the third one's death clears it. If no spawn worked, the
    // spot counts as clear and the train passes it.
    boss = last;
    maxBossHp_ = last && last->damageable ? last->damageable->GetHp() : BigInteger(0);
    isAllZombieDead_ = last == nullptr;
    return last;
}

void RaidBossGroup::ListenBossDamage(std::function<void()> onDamage) {
    BossZombie* b = boss.Get();
    if (!b || !b->damageable) return;
    // Calling this again replaces the listener instead of adding a second one.
    if (damageListener_) b->damageable->onTakeDamage.Remove(damageListener_);
    damageListener_ =
        b->damageable->onTakeDamage.Add(this, [onDamage = std::move(onDamage)](IDamageDealer*, const BigInteger&) {
            if (onDamage) onDamage();
        });
}

void RaidBossGroup::ReleaseBoss() {
    // Only the spot's own listener goes: the boss keeps the one that moves its hit-point bar, which it needs
    // when the pool hands it to the normal levels again.
    if (BossZombie* b = boss.Get(); b && b->damageable && damageListener_)
        b->damageable->onTakeDamage.Remove(damageListener_);
    damageListener_ = 0;
}

bool RaidBossGroup::CheckRemoveDeadZombie(Agent* deadAgent) {
    BossZombie* b = boss.Get();
    if (!b || deadAgent != b) return false;
    // Must come before the reference is cleared, because the listener is reached through the boss.
    ReleaseBoss();
    boss = nullptr;
    isAllZombieDead_ = true;
    return true;
}

void RaidBossGroup::Despawn() {
    BossZombie* b = boss.Get();
    ReleaseBoss();
    // A boss that is already inactive is not despawned a second time.
    if (b && b->gameObject()->activeSelf()) b->SelfDespawn();
    boss = nullptr;
    isAllZombieDead_ = true;
    SelfDespawn();
}

}  // namespace rh
