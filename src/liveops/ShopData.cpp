/*
 * Turns the shop sheet into a catalogue and answers lookups on it. FromSheet merges the sheet's
 * rows into packages and hands each to AddPackage, which fills the id map, the category lists and
 * the three parallel identifier lists together. Lookups by category go through the id lists back
 * to the map, while store identifiers are translated by their position in the parallel lists.
 */
#include "liveops/ShopData.h"

#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace rh {

const std::string& ShopPackageData::GetStoreId() const {
    return Platform::IsIOS() ? PackageIdIOS : PackageIdAndroid;
}

std::shared_ptr<ShopData> ShopData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<ShopData>();
    const RawShopPackageData sheet = LoadSheet<RawShopPackageData>(sheetsFolder);
    // Maps a package id to its position in the packages vector, so rows of one package need not be
    // adjacent. Rows A, B, A give A position 0 with two rewards and B position 1 with one.
    std::map<std::string, size_t> order;
    std::vector<ShopPackageData> packages;
    for (const RawShopPackage& row : sheet.rawShopPackages) {
        if (row.PackageId.empty()) continue;
        // If the id is already known, emplace leaves the stored position alone and the iterator
        // points to the earlier entry.
        auto [it, isNew] = order.emplace(row.PackageId, packages.size());
        // Package fields are taken from the first row of an id; later rows contribute only their
        // reward item.
        if (isNew) {
            ShopPackageData p;
            p.PackageId = row.PackageId;
            p.PackageIdAndroid = row.PackageIdIAndroid;
            p.PackageIdIOS = row.PackageIdIOS;
            p.PackageName = row.PackageName;
            p.PackageType = row.PackageType;
            p.Category = row.Category;
            p.HasWeeklyBonus = row.HasWeeklyBonus;
            p.Tags = row.Tags;
            p.SaleTag = row.SaleTag;
            p.PriceCurrency = row.PriceCurrency;
            p.Price = row.Price;
            p.FreeBuyCount = row.FreeBuyCount;
            p.AdsBuyCount = row.AdsBuyCount;
            packages.push_back(std::move(p));
        }
        packages[it->second].RewardItems.push_back(
            {row.RewardType, row.RewardQuantity, row.RewardExtra, row.RewardIcon});
    }
    for (auto& p : packages)
        data->AddPackage(std::move(p));
    // The train-head offers in their authored order; a package the catalogue does not sell is left out.
    for (const char* id : TRAIN_HEAD_OFFER_IDS)
        if (data->ShopPackagesById.count(id)) data->offerTrainHeadPackageIdList.emplace_back(id);
    return data;
}

// The three lists must grow together, because ConvertStoreIdToPackageId pairs them by index.
// Adding an id again replaces the map entry but appends to these lists once more.
void ShopData::AddPackage(ShopPackageData package) {
    packageIdList.push_back(package.PackageId);
    androidPackageIdList.push_back(package.PackageIdAndroid);
    iOSPackageIdList.push_back(package.PackageIdIOS);
    auto& listed = ShopPackagesByCategory[package.Category];
    if (std::find(listed.begin(), listed.end(), package.PackageId) == listed.end()) listed.push_back(package.PackageId);
    // The key is copied out first because the package itself is moved from in the next statement.
    std::string id = package.PackageId;
    ShopPackagesById.insert_or_assign(std::move(id), std::move(package));
}

// The pointer refers to the entry inside the map, so it is valid only while the catalogue and that
// entry exist.
const ShopPackageData* ShopData::GetPackageById(const std::string& packageId) const {
    auto it = ShopPackagesById.find(packageId);
    if (it != ShopPackagesById.end()) return &it->second;
    Log::Errorf("GetPackageById failed : cannot find package id {}", packageId);
    return nullptr;
}

std::string ShopData::ConvertStoreIdToPackageId(const std::string& storeId) const {
    const std::vector<std::string>& storeIds = Platform::IsIOS() ? iOSPackageIdList : androidPackageIdList;
    for (size_t i = 0; i < androidPackageIdList.size(); ++i) {
        // The first match wins. The bounds checks matter because the lists are public and could
        // differ in length.
        if (i < storeIds.size() && i < packageIdList.size() && storeIds[i] == storeId) return packageIdList[i];
    }
    Log::Errorf("ConvertStoreIdToPackageId failed : cannot find package id for {}", storeId);
    return std::string();
}

// Ids missing from the map are skipped silently. The returned pointers refer to map entries, which
// stay in place when other packages are added.
std::vector<const ShopPackageData*> ShopData::GetPackageByCategory(ShopCategory category) const {
    std::vector<const ShopPackageData*> packages;
    auto it = ShopPackagesByCategory.find(category);
    if (it == ShopPackagesByCategory.end()) return packages;
    for (const std::string& id : it->second) {
        auto p = ShopPackagesById.find(id);
        if (p != ShopPackagesById.end()) packages.push_back(&p->second);
    }
    return packages;
}

// One free buy and two advertisement buys give 3. A package that is not in the catalogue gives 0
// without logging an error.
int ShopData::GetFreeGemBuyPerDay() const {
    auto it = ShopPackagesById.find(freeGemPackageId);
    return it == ShopPackagesById.end() ? 0 : it->second.FreeBuyCount + it->second.AdsBuyCount;
}

int ShopData::GetFreeGoldBuyPerDay() const {
    auto it = ShopPackagesById.find(freeGoldPackageId);
    return it == ShopPackagesById.end() ? 0 : it->second.FreeBuyCount + it->second.AdsBuyCount;
}

}  // namespace rh
