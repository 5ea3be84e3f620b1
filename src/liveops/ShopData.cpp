#include "liveops/ShopData.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace rh {

const std::string& ShopPackageData::GetStoreId() const {
    return Platform::IsIOS() ? PackageIdIOS : PackageIdAndroid;
}

void ShopData::AddPackage(ShopPackageData package) {
    packageIdList.push_back(package.PackageId);
    androidPackageIdList.push_back(package.PackageIdAndroid);
    iOSPackageIdList.push_back(package.PackageIdIOS);
    std::string id = package.PackageId;
    ShopPackagesById.insert_or_assign(std::move(id), std::move(package));
}

const ShopPackageData* ShopData::GetPackageById(const std::string& packageId) const {
    auto it = ShopPackagesById.find(packageId);
    if (it != ShopPackagesById.end()) return &it->second;
    Log::Errorf("GetPackageById failed : cannot find package id {}", packageId);
    return nullptr;
}

std::string ShopData::ConvertStoreIdToPackageId(const std::string& storeId) const {
    const std::vector<std::string>& storeIds = Platform::IsIOS() ? iOSPackageIdList : androidPackageIdList;
    for (size_t i = 0; i < androidPackageIdList.size(); ++i) {
        if (i < storeIds.size() && i < packageIdList.size() && storeIds[i] == storeId) return packageIdList[i];
    }
    Log::Errorf("ConvertStoreIdToPackageId failed : cannot find package id for {}", storeId);
    return std::string();
}

int ShopData::GetFreeGemBuyPerDay() const {
    auto it = ShopPackagesById.find(freeGemPackageId);
    return it == ShopPackagesById.end() ? 0 : it->second.FreeBuyCount + it->second.AdsBuyCount;
}

int ShopData::GetFreeGoldBuyPerDay() const {
    auto it = ShopPackagesById.find(freeGoldPackageId);
    return it == ShopPackagesById.end() ? 0 : it->second.FreeBuyCount + it->second.AdsBuyCount;
}

}  // namespace rh
