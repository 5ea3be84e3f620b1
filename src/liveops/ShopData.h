#pragma once
// The shop's catalogue: every package by its identifier, the store identifiers of each package on the two
// platforms (three parallel lists), the train-head offers and the free gem and gold packages.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "liveops/PackageType.h"
#include "liveops/ShopCategory.h"
#include "shell/GameData.h"
#include "shell/ItemType.h"
#include "shell/PriceCurrencyType.h"

namespace rh {

struct RewardItemData {
    ItemType RewardType = ItemType::Gold;
    int RewardQuantity = 0;
    // A pet, weapon or train-head identifier for those kinds; the weekly bonus of a diamond reward.
    std::string RewardExtra;
    // The picture its preview row shows (none for rewards made in code).
    std::string Icon = {};
};

struct ShopPackageData {
    std::string PackageId;
    std::string PackageIdAndroid;
    std::string PackageIdIOS;
    std::string PackageName;
    rh::PackageType PackageType = rh::PackageType::Consumable;
    ShopCategory Category = ShopCategory::Other;
    bool HasWeeklyBonus = false;
    std::vector<std::string> Tags;
    std::string SaleTag;
    PriceCurrencyType PriceCurrency = PriceCurrencyType::None;
    float Price = 0;
    int FreeBuyCount = 0;
    int AdsBuyCount = 0;
    std::vector<RewardItemData> RewardItems;

    // The iOS identifier on iPhone, the Android one elsewhere.
    const std::string& GetStoreId() const;
};

class ShopData : public GameData {
public:
    std::map<std::string, ShopPackageData> ShopPackagesById;
    // Package identifiers by the page or offer that lists them, in display order.
    std::map<ShopCategory, std::vector<std::string>> ShopPackagesByCategory;
    std::vector<std::string> packageIdList;
    std::vector<std::string> androidPackageIdList;
    std::vector<std::string> iOSPackageIdList;
    std::vector<std::string> offerTrainHeadPackageIdList;
    static constexpr const char* TRAIN_HEAD_OFFER_IDS[] = {"SantaBadass", "BigBoy", "DragonTrain"};
    std::string freeGemPackageId;
    std::string freeGoldPackageId;

    // Adds a package to the map and its identifiers to the three parallel lists.
    void AddPackage(ShopPackageData package);
    // The catalogue from the shop sheet: one row per reward item, rows of one package id grouped in order.
    static std::shared_ptr<ShopData> FromSheet(const std::string& sheetsFolder);

    // The package, or none with the error "GetPackageById failed : cannot find package id " and the id.
    const ShopPackageData* GetPackageById(const std::string& packageId) const;
    // The package identifier at the store identifier's position, or the empty text with the error
    // "ConvertStoreIdToPackageId failed : cannot find package id for " and the store identifier.
    std::string ConvertStoreIdToPackageId(const std::string& storeId) const;
    // Free buys per day (free plus advertisement buys) of the free gem and free gold packages.
    int GetFreeGemBuyPerDay() const;
    // The packages of one category in display order (none for a category without packages).
    std::vector<const ShopPackageData*> GetPackageByCategory(ShopCategory category) const;
    int GetFreeGoldBuyPerDay() const;
};

}  // namespace rh
