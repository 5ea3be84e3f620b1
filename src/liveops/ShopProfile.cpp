/*
 * Reads, updates and writes the player's saved shop state. Load fetches the values, converts old
 * bought lists, rebuilds a missing spent total and only then applies the week and day resets,
 * because the resets overwrite loaded values. Purchases enter through AddBoughtPackage, and
 * AddRestoredPackage relies on its result to count a price once. Apart from SetNoAds, which stores
 * its own flag, changes stay in memory until Save runs. The resets compare the player's last
 * session end with the present time, at load and on each resume.
 */
#include "liveops/ShopProfile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "framework/utils/StringExtension.h"
#include "liveops/ShopData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

// The list reads in Load and the list writes in Save pass this same flag, so the lists are read
// back from where they were written.
constexpr bool PROGRESS = true;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Empty text counts as no date and quietly gives the earliest date. Text that does not parse gives
// the same date but is logged, so a damaged value does not stop the load.
DateTime ReadDateText(const KeyValueStore& store, const char* key) {
    const std::string text = store.GetString(key);
    if (text.empty()) return ProfileDataUtils::MinDate();
    if (std::optional<DateTime> date = ProfileDataUtils::ParseDateText(text)) return *date;
    Log::Errorf("Saved date \"{}\" cannot be read (\"{}\"); using the earliest date", key, text);
    return ProfileDataUtils::MinDate();
}

}  // namespace

void ShopProfile::Load() {
    const KeyValueStore& progress = PlayerStores::Progress();
    const KeyValueStore& settings = PlayerStores::Settings();
    const ShopData* shopData = GameManager::Data<ShopData>();
    if (!shopData) Log::Error("ShopProfile.Load: no ShopData registered");

    // Without a saved count the player starts with the full daily allowance, or with 0 when the
    // shop table is not registered.
    freeGemBuyCount =
        ProfileDataUtils::GetInt(progress, FREE_GEM_COUNT, shopData ? shopData->GetFreeGemBuyPerDay() : 0);
    freeGoldBuyCount =
        ProfileDataUtils::GetInt(progress, FREE_GOLD_COUNT, shopData ? shopData->GetFreeGoldBuyPerDay() : 0);
    isNoAds = ProfileDataUtils::GetBool(progress, NO_ADS, false);
    auto thisWeek = PlayerPrefsExtension::GetList<std::string>(BOUGHT_PACKAGES_THIS_WEEK, PROGRESS);
    auto bought = PlayerPrefsExtension::GetList<std::string>(BOUGHT_PACKAGES, PROGRESS);
    firstIAPAtStage = ProfileDataUtils::GetInt(progress, FIRST_IAP_AT_STAGE, NO_PURCHASE_STAGE);
    membershipPurchaseDate = ReadDateText(progress, MEMBERSHIP_PURCHASE_DATE);
    lastTimeClaimedMembershipReward = ReadDateText(progress, LAST_TIME_CLAIMED_MEMBERSHIP);

    // Saves of older versions kept store identifiers in the lists; they are converted once. Without the
    // catalogue nothing can be converted, so the lists stay as they are until a later start.
    const bool convert = !settings.HasKey(ID_CONVERTED);
    boughtThisWeekPackages = thisWeek ? std::move(*thisWeek) : std::vector<std::string>{};
    boughtPackages = bought ? std::move(*bought) : std::vector<std::string>{};
    if (convert && shopData) {
        CheckConvertStoreIdToPackageId(boughtThisWeekPackages, *shopData);
        CheckConvertStoreIdToPackageId(boughtPackages, *shopData);
    }
    // True when the marker was already saved or the lists were converted just now. While it is
    // false Save leaves the marker out, so the next load tries the conversion again.
    idConverted_ = !convert || shopData != nullptr;

    // A save without a total gets one from the bought list. It must follow the conversion, since
    // the lookup is by package identifier. Packages with another currency are skipped: two store
    // packages at 2 and 5 plus one paid in gold give 7.
    if (settings.HasKey(TOTAL_IAP)) {
        totalIapAmount = static_cast<float>(settings.GetFloat(TOTAL_IAP));
    } else {
        totalIapAmount = 0;
        if (shopData) {
            for (const std::string& id : boughtPackages) {
                auto it = shopData->ShopPackagesById.find(id);
                if (it != shopData->ShopPackagesById.end() && it->second.PriceCurrency == PriceCurrencyType::Iap) {
                    totalIapAmount += it->second.Price;
                }
            }
        }
    }
    HasNotPurchasedBefore = boughtPackages.empty();
    CheckResetByNextWeek();
    CheckResetByNextDay();
}

void ShopProfile::CheckConvertStoreIdToPackageId(std::vector<std::string>& list, const ShopData& shopData) {
    std::vector<std::string> converted;
    converted.reserve(list.size());
    for (const std::string& storeId : list) {
        // An identifier that converts to blank text is dropped, so the list can come out shorter;
        // the order of the rest is kept.
        std::string packageId = shopData.ConvertStoreIdToPackageId(storeId);
        if (!StringExtension::IsNullOrWhitespace(packageId)) converted.push_back(std::move(packageId));
    }
    list = std::move(converted);
}

// HasNotPurchasedBefore is left out, as each load derives it again from the bought list.
void ShopProfile::Save() {
    KeyValueStore& progress = PlayerStores::Progress();
    KeyValueStore& settings = PlayerStores::Settings();
    progress.SetInt(FREE_GEM_COUNT, freeGemBuyCount);
    progress.SetInt(FREE_GOLD_COUNT, freeGoldBuyCount);
    PlayerPrefsExtension::SetList<std::string>(BOUGHT_PACKAGES_THIS_WEEK, boughtThisWeekPackages, PROGRESS);
    PlayerPrefsExtension::SetList<std::string>(BOUGHT_PACKAGES, boughtPackages, PROGRESS);
    progress.SetInt(FIRST_IAP_AT_STAGE, firstIAPAtStage);
    settings.SetFloat(TOTAL_IAP, totalIapAmount);
    ProfileDataUtils::SetBool(progress, NO_ADS, isNoAds);
    progress.SetString(MEMBERSHIP_PURCHASE_DATE, ProfileDataUtils::FormatDateText(membershipPurchaseDate));
    progress.SetString(LAST_TIME_CLAIMED_MEMBERSHIP, ProfileDataUtils::FormatDateText(lastTimeClaimedMembershipReward));
    // The marker goes with the converted lists, in the same save.
    if (idConverted_) settings.SetInt(ID_CONVERTED, 1);
}

bool ShopProfile::IsBoughtThisWeek(const std::string& packageId) const {
    return Contains(boughtThisWeekPackages, packageId);
}

bool ShopProfile::IsBoughtBefore(const std::string& packageId) const {
    return Contains(boughtPackages, packageId);
}

bool ShopProfile::AddBoughtPackage(const std::string& storeId, bool hasWeeklyBonus) {
    const ShopData* shopData = GameManager::Data<ShopData>();
    if (!shopData) {
        Log::Errorf("ShopProfile.AddBoughtPackage: no ShopData registered; purchase {} not recorded", storeId);
        return false;
    }
    // A store identifier the catalogue does not know is no purchase of any package (the conversion logs it).
    const std::string packageId = shopData->ConvertStoreIdToPackageId(storeId);
    if (packageId.empty()) return false;
    // This has to run before the package is added below, because an empty bought list is the only
    // sign of a first purchase.
    if (boughtPackages.empty()) {
        const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
        if (player) {
            firstIAPAtStage = player->currentGameStage;
        } else {
            Log::Error("ShopProfile.AddBoughtPackage: no PlayerProfile registered; first purchase stage not set");
        }
    }
    // The weekly list is updated before the early return, so a package bought in an earlier week
    // is marked again this week even though the result is false.
    if (hasWeeklyBonus && !Contains(boughtThisWeekPackages, packageId)) boughtThisWeekPackages.push_back(packageId);
    if (Contains(boughtPackages, packageId)) return false;
    // HasNotPurchasedBefore stays as loaded: the first-purchase reward reads it after the purchase is recorded.
    boughtPackages.push_back(packageId);
    return true;
}

bool ShopProfile::AddRestoredPackage(const std::string& storeId, float price) {
    // False also covers an unknown identifier and a missing table, so the price is left out then
    // too. A package at 5 reported twice adds 5 the first time and nothing the second.
    if (!AddBoughtPackage(storeId, false)) return false;
    totalIapAmount += price;
    return true;
}

void ShopProfile::SetNoAds() {
    isNoAds = true;
    if (GameConfig* config = GameManager::Data<GameConfig>()) config->showBannerAds = false;
    ProfileDataUtils::SetBool(PlayerStores::Progress(), NO_ADS, true);
}

void ShopProfile::ProcessApplicationPause(bool isPause) {
    if (isPause) return;
    CheckResetByNextWeek();
    CheckResetByNextDay();
}

void ShopProfile::CheckResetByNextWeek() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a last session end there is nothing to compare with, and the week's list stays as
    // loaded.
    if (!player || !player->lastSessionEndTime) return;
    if (!AreDatesInSameWeek(*player->lastSessionEndTime, QX_DateTime::Now())) boughtThisWeekPackages.clear();
}

void ShopProfile::CheckResetByNextDay() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    if (DateTimeExtensions::IsSameDay(*player->lastSessionEndTime, QX_DateTime::Now())) return;
    const ShopData* shopData = GameManager::Data<ShopData>();
    if (!shopData) return;
    // Both counts are set to the allowance, not increased by it, so unused free buys do not carry
    // over to the new day.
    freeGemBuyCount = shopData->GetFreeGemBuyPerDay();
    freeGoldBuyCount = shopData->GetFreeGoldBuyPerDay();
}

int ShopProfile::WeekOfYear(const DateTime& date) {
    constexpr int MONDAY = 1;
    constexpr int FULL_DAYS = 4;
    // Counted from 0, so 1 January is day 0 and the divisions by 7 below come out as whole weeks.
    const int dayOfYear = date.DayOfYear() - 1;
    // The weekday of 1 January, from the date's own weekday (may be negative; made positive below).
    const int dayForJan1 = date.DayOfWeek() - dayOfYear % 7;
    // Days from 1 January to the first Monday of the year.
    int offset = (MONDAY - dayForJan1 + 14) % 7;
    // With four or more days before that Monday, the year's first week starts in the week of 1 January.
    if (offset != 0 && offset >= FULL_DAYS) offset -= 7;
    // Monday 4 January 2021 has dayOfYear 3 and offset 3, so day is 0 and the week is 1. Friday 1
    // January 2021 gives 0 - 3 = -3 and falls through to the year before.
    const int day = dayOfYear - offset;
    if (day >= 0) return day / 7 + 1;
    // Early January days before week 1 belong to the last week of the year before.
    return WeekOfYear(date.Date().AddDays(-(dayOfYear + 1)));
}

// Thursday 31 December 2020 and Friday 1 January 2021 both have week number 53, yet the years
// differ and the result is false.
bool ShopProfile::AreDatesInSameWeek(const DateTime& date1, const DateTime& date2) {
    return date1.Year() == date2.Year() && WeekOfYear(date1) == WeekOfYear(date2);
}

}  // namespace rh
