/*
 * Turns minutes away into an offered reward and tells the pop-up to show or hide.
 * GetInfosOfflineReward takes the minutes from the profile and passes them to
 * SetInfosRewardOffline, which has CalculateRewardOffline do the sums and the random draws. The
 * idle bonus raises the minutes, and gold, diamonds and shard drops all follow from those boosted
 * minutes. Nothing is granted or saved here, and missing table data is logged and yields nothing
 * instead of stopping the game.
 */
#include "liveops/IdleRewardManager.h"

#include <algorithm>
#include <climits>

#include "battle/EnemyType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/idle/IdleRewardData.h"
#include "progression/BonusStatCalculator.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/EnemyData.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"

namespace rh {

namespace {

int CurrentStage() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentGameStage : 1;
}

// Limits the value to the range of int instead of letting the cast wrap: 3000000000 becomes
// 2147483647.
int ToIntClamped(const BigInteger& value) {
    const int64_t v = value.ToInt64();
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// A repeated id raises its own entry, so ids 7, 3, 7 give (7, 2), (3, 1).
void Count(ShardCounts& counts, int id) {
    for (auto& [itemId, shards] : counts) {
        if (itemId == id) {
            ++shards;
            return;
        }
    }
    counts.emplace_back(id, 1);
}

}  // namespace

void IdleRewardManager::GetInfosOfflineReward() {
    const IdleRewardProfile* profile = GameManager::Profile<IdleRewardProfile>();
    if (!profile) {
        Log::Error("IdleRewardManager: no idle reward profile; no offline reward");
        return;
    }
    // When the reward was already taken, neither callback runs and the pop-up is left as it is.
    if (!profile->alreadyTakeReward) SetInfosRewardOffline(BigInteger(profile->minuteOffline));
}

BigInteger IdleRewardManager::GetGoldPerIdleMinute() const {
    const IdleRewardData* table = GameManager::Data<IdleRewardData>();
    const IdleOffLineRewardSingleData* row = table ? table->GetIdleRewardByStage(CurrentStage()) : nullptr;
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    const RawEnemy* enemy = enemies ? enemies->GetEnemyData(EnemyType::ZombieSmall1) : nullptr;
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const LevelData* level =
        stages && player ? stages->GetLevelData(player->currentGameStage, player->currentGameLevel) : nullptr;
    if (!row || !enemy || !level) {
        Log::Error("IdleRewardManager: no offline row, enemy or level data; an idle minute earns no gold");
        return BigInteger();
    }
    // The level's multiplier is a percentage, and multiplying before the whole-number division
    // keeps the precision: 5 gold at 150 gives 750 / 100 = 7. Rounding happens per zombie, so with
    // no further bonus 20 zombies a minute earn 140, not 150.
    BigInteger gold = BigInteger(enemy->BaseGold) * level->goldBonusMultiplier.Value / BigInteger(100);
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->BonusStatCalculator) gold = services->BonusStatCalculator->CalculateGold(gold);
    return gold * BigInteger(row->enemyPerMin);
}

// The two bonuses are added together, not compounded: 20 and 30 make 150 percent, so 60 minutes
// become 90. The division drops the fraction, and a missing profile or calculator adds nothing.
BigInteger IdleRewardManager::RecalculateRewardWithBonusStat(const BigInteger& resource) const {
    const IdleRewardProfile* profile = GameManager::Profile<IdleRewardProfile>();
    BigInteger percent = BigInteger(100) + BigInteger(profile ? profile->GetBaseBonusReward() : 0);
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->BonusStatCalculator)
        percent += services->BonusStatCalculator->GetIdleRewardBonusPercent();
    return resource * percent / BigInteger(100);
}

IdleOfflineReward IdleRewardManager::CalculateRewardOffline(const BigInteger& minutes) {
    IdleOfflineReward reward;
    const IdleRewardData* table = GameManager::Data<IdleRewardData>();
    const int stage = CurrentStage();
    const IdleOffLineRewardSingleData* row = table ? table->GetIdleRewardByStage(stage) : nullptr;
    if (!row) {
        Log::Error("IdleRewardManager: no offline reward row for the current stage; nothing is offered");
        return reward;
    }
    // These members describe the latest computation that found a row; without one, the function
    // has already returned and they keep their old values.
    enemyPerMinute = row->enemyPerMin;
    diamondPerMinute = row->diamondPerMin;
    maxTimeOffline = row->maxTimeOffline;
    speedEarnRewardOffline = GetGoldPerIdleMinute();

    // A clock set back never makes a negative reward.
    const BigInteger counted = BigInteger::Max(BigInteger(), BigInteger::Min(minutes, BigInteger(maxTimeOffline)));
    // The cap applies before the bonus, so the boosted time may exceed maxTimeOffline: 700 minutes
    // capped at 480 and raised to 150 percent give 720.
    const int t = ToIntClamped(RecalculateRewardWithBonusStat(counted));
    reward.time = t;
    reward.speed = speedEarnRewardOffline;
    // The minutes already carry the idle bonus, so it must not be applied to the gold again.
    reward.gold = BigInteger(t) * speedEarnRewardOffline;
    const float diamonds = diamondPerMinute * static_cast<float>(t);
    reward.diamond = BigInteger(static_cast<long long>(diamonds > 0 ? diamonds : 0.0f));

    // Only full intervals of boosted time earn a drop: 95 minutes at an interval of 30 give 3. An
    // interval of zero or less means no drops and avoids dividing by zero.
    const int drops = row->itemDropInterval > 0 ? t / row->itemDropInterval : 0;
    const std::vector<ItemTier> rarities = table->GetRandomlyRarityInStage(stage, drops);
    ServiceManager* services = ServiceManager::ExistingInstance();
    PetManager* pets = services ? services->PetManager.get() : nullptr;
    WeaponManager* weapons = services ? services->WeaponManager.get() : nullptr;
    const bool weaponsUnlocked = weapons && weapons->IsFeatureUnlocked();
    for (ItemTier rarity : rarities) {
        // While weapons are locked or their manager is absent, every drop is treated as a pet,
        // whatever the roll.
        const bool pet = Random::Range(0, 2) == 1 || !weaponsUnlocked;
        int id = 0;
        bool found = false;
        if (pet && pets) {
            // The id alone cannot tell that nothing was drawn, so the randomizer's list is
            // checked, and only after the draw for this rarity.
            id = pets->GetRandomOfferPetSharedByRarity(rarity);
            found = !pets->Randomizer.ElementList().empty();
        } else if (!pet && weapons) {
            id = weapons->GetRandomOfferWeaponSharedByRarity(rarity);
            found = !weapons->Randomizer.ElementList().empty();
        }
        // The player has nothing of that rarity: the drop would go to nobody, so it is not offered.
        if (!found) {
            Log::Infof("IdleRewardManager: no {} of rarity {} to drop a shard for; the drop is skipped",
                       pet ? "pet" : "weapon", static_cast<int>(rarity));
            continue;
        }
        Count(pet ? reward.pets : reward.weapons, id);
    }
    return reward;
}

void IdleRewardManager::SetInfosRewardOffline(const BigInteger& minutes) {
    // Shards are drawn anew on each call, so the same minutes can produce a different offer.
    const IdleOfflineReward reward = CalculateRewardOffline(minutes);
    // The test uses boosted minutes and is strict: 10 hides the pop-up and 11 shows it, while 8
    // real minutes at 150 percent count as 12.
    if (reward.IsShown()) {
        if (showPanel) {
            showPanel(reward);
        } else {
            Log::Infof("IdleRewardManager: an offline reward of {} minutes waits; no pop-up is built", reward.time);
        }
    } else if (hidePanel) {
        hidePanel();
    }
}

}  // namespace rh
