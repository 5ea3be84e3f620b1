#pragma once
// The saved summon state of pets (ShopSummonProfile) and weapons (ShopSummonWeaponProfile), in the progress
// store: the summon level and the items summoned towards the next, the advertisement summons left today and
// their growth, and the count towards the legendary package offer.
//
// Daily advertisement summons refill only when the game starts on a later calendar day than the last save
// (the first start of all fills them too); a session that runs past midnight keeps its count.
#include "engine/core/DateTime.h"
#include "progression/SummonItemType.h"
#include "shell/IProfile.h"

namespace rh {

class GameConfig;
class OfferIAPBaseData;
class SummonTableData;

class SummonProfileBase : public IProfile {
public:
    struct Keys {
        const char* summonAdsTime;
        const char* summonAdsTimeTodayRemain;
        const char* summonCount;
        const char* summonLevel;
        const char* lastOnlineTime;
        const char* summonCountForIAPOffer;
        const char* showOfferIAPTime;
        // Read when `showOfferIAPTime` is absent: where saves of older versions kept it.
        const char* legacyShowOfferIAPTime;
    };

    int summonAdsTime = 0;             // growth of the advertisement summon, never reset
    int summonAdsTimeTodayRemain = 0;  // advertisement summons left today
    int showOfferIAPTime = 0;          // offers triggered so far: the index into the thresholds
    bool requireShowOfferIAP = false;  // the offer is due (not saved)

    SummonProfileBase(const SummonProfileBase&) = delete;
    SummonProfileBase& operator=(const SummonProfileBase&) = delete;

    void Save() override;
    void Load() override;

    void ReloadLastOnlineTime();
    void ResetNewDaySummonTime();
    bool HasSummonAdsTime() const { return summonAdsTimeTodayRemain > 0; }
    bool ConsumeSummonAdsTimeRemainToday();
    void AddSummonAdsTime();
    // Items of the next advertisement summon.
    int NumberSummonAds() const;

    int SummonCount() const { return *count_; }
    int SummonLevel() const { return *level_; }
    int SummonCountForIAPOffer() const { return *countForOffer_; }
    const DateTime& LastOnlineTime() const { return *lastOnline_; }
    SummonItemType Kind() const { return kind_; }
    const Keys& keys() const { return keys_; }

    // The kind's table from the game manager, or the one set for tests.
    const SummonTableData* Table() const;
    void SetTable(const SummonTableData* table) { table_ = table; }

protected:
    SummonProfileBase(const Keys& keys, SummonItemType kind, int* count, int* countForOffer, int* level,
                      DateTime* lastOnline)
        : keys_(keys),
          kind_(kind),
          count_(count),
          countForOffer_(countForOffer),
          level_(level),
          lastOnline_(lastOnline) {}

    // Counts a summon of `summonTime` items: the level rises at most once per call, and the offer falls due
    // each time its count reaches the threshold (the threshold is taken off even with the offer switched off).
    void AddSummonCount(int summonTime);

    virtual const SummonTableData* TableFromGame() const = 0;
    virtual int OfferThreshold(const OfferIAPBaseData& offers) const = 0;
    virtual bool OfferEnabled(const GameConfig& config) const = 0;

private:
    Keys keys_;
    SummonItemType kind_;
    int* count_;
    int* countForOffer_;
    int* level_;
    DateTime* lastOnline_;
    const SummonTableData* table_ = nullptr;
};

class ShopSummonProfile : public SummonProfileBase {
public:
    static constexpr Keys KEYS{"summon_ads_time",
                               "summon_ads_time_today_remain",
                               "pet_summon_count",
                               "pet_summon_level",
                               "pet_summon_last_online_time",
                               "pet_summon_count_for_iap_offer",
                               "show_offer_iap_pet_time",
                               nullptr};

    int petSummonCount = 0;
    int petSummonCountForIAPOffer = 0;
    int petSummonLevel = 1;
    DateTime petSummonLastOnlineTime;

    ShopSummonProfile()
        : SummonProfileBase(KEYS, SummonItemType::PetShard, &petSummonCount, &petSummonCountForIAPOffer,
                            &petSummonLevel, &petSummonLastOnlineTime) {}
    void AddSummonPetCount(int summonTime) { AddSummonCount(summonTime); }

protected:
    const SummonTableData* TableFromGame() const override;
    int OfferThreshold(const OfferIAPBaseData& offers) const override;
    bool OfferEnabled(const GameConfig& config) const override;
};

class ShopSummonWeaponProfile : public SummonProfileBase {
public:
    // Older versions saved the weapon offer index under the pet's key, so each overwrote the other; it has
    // its own key now and is read from the old one until first saved.
    static constexpr Keys KEYS{"weapon_summon_ads_time",
                               "weapon_summon_ads_time_today_remain",
                               "weapon_summon_count",
                               "weapon_summon_level",
                               "weapon_summon_last_time_online",
                               "weapon_summon_count_for_iap_offer",
                               "show_offer_iap_weapon_time",
                               "show_offer_iap_pet_time"};

    int weaponSummonCount = 0;
    int weaponSummonCountForIAPOffer = 0;
    int weaponSummonLevel = 1;
    DateTime weaponSummonLastOnlineTime;

    ShopSummonWeaponProfile()
        : SummonProfileBase(KEYS, SummonItemType::WeaponShard, &weaponSummonCount, &weaponSummonCountForIAPOffer,
                            &weaponSummonLevel, &weaponSummonLastOnlineTime) {}
    void AddSummonWeaponCount(int summonTime) { AddSummonCount(summonTime); }

protected:
    const SummonTableData* TableFromGame() const override;
    int OfferThreshold(const OfferIAPBaseData& offers) const override;
    bool OfferEnabled(const GameConfig& config) const override;
};

}  // namespace rh
