#pragma once
// The player's saved shop state: the daily free buys of the free gem and gold packages, the packages ever
// bought and bought this week, the first purchase's stage, the money spent through the store, the
// no-advertising purchase and the membership dates.
//
// Bought lists hold package identifiers (older saves held store identifiers; the first load converts them
// once). Load reads PlayerProfile.lastSessionEndTime, so it comes after the player's profile.
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "shell/IProfile.h"

namespace rh {

class ShopData;

class ShopProfile : public IProfile {
public:
    static constexpr const char* FREE_GEM_COUNT = "free_gem_count";
    static constexpr const char* FREE_GOLD_COUNT = "free_gold_count";
    static constexpr const char* BOUGHT_PACKAGES_THIS_WEEK = "bought_packages_this_week";
    static constexpr const char* BOUGHT_PACKAGES = "bought_packages";
    static constexpr const char* FIRST_IAP_AT_STAGE = "first_iap_at_stage";
    static constexpr const char* TOTAL_IAP = "total_iap";  // settings store
    static constexpr const char* NO_ADS = "no_ads";
    static constexpr const char* MEMBERSHIP_PURCHASE_DATE = "membership_purchase_date";
    static constexpr const char* LAST_TIME_CLAIMED_MEMBERSHIP = "last_time_claimed_membership";
    static constexpr const char* ID_CONVERTED = "id_converted";  // settings store
    static constexpr int NO_PURCHASE_STAGE = 99999;

    int freeGemBuyCount = 0;
    int freeGoldBuyCount = 0;
    std::vector<std::string> boughtThisWeekPackages;
    std::vector<std::string> boughtPackages;
    int firstIAPAtStage = NO_PURCHASE_STAGE;  // the stage of the first purchase
    float totalIapAmount = 0;                 // the prices of every package bought or restored
    bool isNoAds = false;
    DateTime membershipPurchaseDate;
    DateTime lastTimeClaimedMembershipReward;
    // Not saved.
    bool HasNotPurchasedBefore = true;

    void Save() override;
    void Load() override;

    bool IsBoughtThisWeek(const std::string& packageId) const;
    bool IsBoughtBefore(const std::string& packageId) const;
    // Records a purchase: the first purchase ever sets firstIAPAtStage to the player's stage; the package
    // goes into the bought list (and the this-week list with a weekly bonus), each at most once. A store
    // identifier the catalogue does not know records nothing. True when the package was not bought before.
    bool AddBoughtPackage(const std::string& storeId, bool hasWeeklyBonus);
    // A purchase the store reports again (a restore, at every launch): recorded as above, and its price is
    // added to totalIapAmount only the first time. True when the package was not bought before.
    bool AddRestoredPackage(const std::string& storeId, float price);
    // No-advertising bought: the flag, the banner off and "no_ads" written at once.
    void SetNoAds();
    // On resume: the week reset, then the day reset.
    void ProcessApplicationPause(bool isPause);

    void CheckResetByNextWeek();
    void CheckResetByNextDay();
    // Same calendar year and same week number (weeks start on Monday; week 1 is the first with four days
    // of the new year). A week that spans the new year counts as two.
    static bool AreDatesInSameWeek(const DateTime& date1, const DateTime& date2);
    static int WeekOfYear(const DateTime& date);

private:
    void CheckConvertStoreIdToPackageId(std::vector<std::string>& list, const ShopData& shopData);
    bool idConverted_ = false;
};

}  // namespace rh
