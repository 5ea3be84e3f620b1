/*
 * Keeps the saved counters of a summon shop: level and progress, advertisement summons, and
 * progress towards a purchase offer. The base class holds the logic, while the pet and weapon
 * classes supply the table, the offer threshold and the switch that enables the offer. Load ends
 * with the day check, which compares the time stamped by the last Save with today and refills the
 * daily advertisement summons.
 */
#include "progression/ShopSummonProfile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "framework/time/TimeUtils.h"
#include "liveops/OfferIAPBaseData.h"
#include "progression/SummonData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

// A table set on the object takes precedence over the one from the game data.
const SummonTableData* SummonProfileBase::Table() const {
    return table_ ? table_ : TableFromGame();
}

void SummonProfileBase::Load() {
    const KeyValueStore& store = PlayerStores::Progress();
    summonAdsTime = std::max(0, ProfileDataUtils::GetInt(store, keys_.summonAdsTime, 0));
    summonAdsTimeTodayRemain = std::max(0, ProfileDataUtils::GetInt(store, keys_.summonAdsTimeTodayRemain, 0));
    *count_ = std::max(0, ProfileDataUtils::GetInt(store, keys_.summonCount, 0));
    *level_ = ProfileDataUtils::GetInt(store, keys_.summonLevel, 1);
    if (*level_ < 1) {
        Log::Warningf("{}: saved summon level {} read as 1", keys_.summonLevel, *level_);
        *level_ = 1;
    }
    *countForOffer_ = std::max(0, ProfileDataUtils::GetInt(store, keys_.summonCountForIAPOffer, 0));
    const char* offerKey = keys_.showOfferIAPTime;
    // The legacy key is read only while the current one is absent. Save writes just the current
    // key, so from then on the old value is ignored.
    if (!store.HasKey(offerKey) && keys_.legacyShowOfferIAPTime) offerKey = keys_.legacyShowOfferIAPTime;
    showOfferIAPTime = std::max(0, ProfileDataUtils::GetInt(store, offerKey, 0));
    // Save does not store this flag, so an offer request does not outlive a reload.
    requireShowOfferIAP = false;
    // Comes after the daily count is read, because it may replace that count.
    ReloadLastOnlineTime();
}

void SummonProfileBase::Save() {
    KeyValueStore& store = PlayerStores::Progress();
    store.SetInt(keys_.summonAdsTime, summonAdsTime);
    store.SetInt(keys_.summonAdsTimeTodayRemain, summonAdsTimeTodayRemain);
    store.SetInt(keys_.summonCount, *count_);
    store.SetInt(keys_.summonLevel, *level_);
    // This stamp drives the day check. Saving on a new day before ReloadLastOnlineTime has run
    // would hide the change of day and skip the refill.
    store.SetInt(keys_.lastOnlineTime, TimeUtils::ConvertToTimeInSecond(QX_DateTime::Now()));
    store.SetInt(keys_.summonCountForIAPOffer, *countForOffer_);
    store.SetInt(keys_.showOfferIAPTime, showOfferIAPTime);
}

void SummonProfileBase::ReloadLastOnlineTime() {
    const DateTime now = QX_DateTime::Now();
    const auto saved = ProfileDataUtils::GetDateSeconds(PlayerStores::Progress(), keys_.lastOnlineTime);
    // Nothing saved yet: the player starts with a full day's advertisement summons, or 0 without a
    // table.
    if (!saved) {
        *lastOnline_ = now;
        const SummonTableData* table = Table();
        summonAdsTimeTodayRemain = table ? table->AdsSummonDailyLimit : 0;
        return;
    }
    *lastOnline_ = *saved;
    // Compares with the start of today, not with 24 hours: a save at 23:59 yesterday refills, one
    // at 00:01 today does not.
    if (*lastOnline_ < now.Date()) ResetNewDaySummonTime();
}

void SummonProfileBase::ResetNewDaySummonTime() {
    const SummonTableData* table = Table();
    if (!table) {
        Log::Errorf("{}: no summon table; no advertisement summons today", keys_.summonAdsTimeTodayRemain);
        summonAdsTimeTodayRemain = 0;
        return;
    }
    summonAdsTimeTodayRemain = table->AdsSummonDailyLimit;
}

bool SummonProfileBase::ConsumeSummonAdsTimeRemainToday() {
    if (summonAdsTimeTodayRemain <= 0) return false;
    --summonAdsTimeTodayRemain;
    return true;
}

void SummonProfileBase::AddSummonAdsTime() {
    const SummonTableData* table = Table();
    if (!table) return;
    // Grows by the table's step up to its maximum; NumberSummonAds turns the result into a number
    // of items.
    summonAdsTime = std::min(summonAdsTime + table->AdsSummonIncreaseTime, table->AdsSummonIncreaseTimeMax);
}

int SummonProfileBase::NumberSummonAds() const {
    const SummonTableData* table = Table();
    return table ? table->AdsSummonNumber(summonAdsTime) : 0;
}

void SummonProfileBase::AddSummonCount(int summonTime) {
    if (summonTime <= 0) return;
    *count_ += summonTime;
    if (const SummonTableData* table = Table()) {
        const int required = table->GetRequireSummon(*level_);
        // The surplus carries over: 45 counted, 10 added and 50 required raise the level and leave
        // 5. A call raises the level at most once.
        if (*count_ >= required) {
            *count_ -= required;
            ++*level_;
        }
    }
    *countForOffer_ += summonTime;
    const OfferIAPBaseData* offers = GameManager::Data<OfferIAPBaseData>();
    // The offer count has already grown by now, so it is kept even when no offer table is loaded.
    if (!offers) return;
    // Read before showOfferIAPTime goes up, since the threshold depends on it.
    const int threshold = OfferThreshold(*offers);
    if (*countForOffer_ >= threshold) {
        *countForOffer_ -= threshold;
        const GameConfig* config = GameManager::Data<GameConfig>();
        // A disabled offer only leaves the request unset; the count is still reduced and
        // showOfferIAPTime still advances.
        if (config && OfferEnabled(*config)) requireShowOfferIAP = true;
        ++showOfferIAPTime;
    }
}

const SummonTableData* ShopSummonProfile::TableFromGame() const {
    return GameManager::Data<SummonPetData>();
}
int ShopSummonProfile::OfferThreshold(const OfferIAPBaseData& offers) const {
    return offers.GetOfferPetPackageSummonCount(showOfferIAPTime);
}
bool ShopSummonProfile::OfferEnabled(const GameConfig& config) const {
    return config.enableOfferPackageLegendaryBot;
}

const SummonTableData* ShopSummonWeaponProfile::TableFromGame() const {
    return GameManager::Data<SummonWeaponData>();
}
int ShopSummonWeaponProfile::OfferThreshold(const OfferIAPBaseData& offers) const {
    return offers.GetOfferWeaponPackageSummonCount(showOfferIAPTime);
}
bool ShopSummonWeaponProfile::OfferEnabled(const GameConfig& config) const {
    return config.enableOfferPackageLegendaryWeapon;
}

}  // namespace rh
