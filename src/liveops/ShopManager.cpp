#include "liveops/ShopManager.h"

#include "engine/core/Log.h"
#include "liveops/ShopData.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void ShopManager::Init() {
    shopProfile_ = GameManager::Profile<ShopProfile>();
    shopData_ = GameManager::Data<ShopData>();
    Log::Info("SetNoAds ShopManager Init");
    if (shopProfile_ && shopProfile_->isNoAds) SetNoAds();
}

void ShopManager::SetNoAds() {
    if (!shopProfile_) shopProfile_ = GameManager::Profile<ShopProfile>();
    if (!shopProfile_) {
        Log::Error("ShopManager.SetNoAds: no ShopProfile registered");
        return;
    }
    shopProfile_->SetNoAds();
    ApplyNoAds();
}

void ShopManager::ApplyNoAds() {
    const bool isNoAds = shopProfile_ && shopProfile_->isNoAds;
    if (AdManager* ads = AdManager::Instance()) {
        ads->noAds = isNoAds;
        ads->SetShouldMRec(false);
        ads->SetShouldShowBanner(false);
        ads->SetShouldShowInter(false);
        ads->SetShouldShowAppOpen(false);
        ads->HideBanner();
    }
    noAdsEvent_.isNoAds = isNoAds;
    noAdsEvent_.Trigger();
    bannerAdsChangeEvent_.showBanner = false;
    bannerAdsChangeEvent_.Trigger();
}

bool ShopManager::IsBoughtBefore(const std::string& packageId) const {
    const ShopProfile* p = shopProfile_ ? shopProfile_ : GameManager::Profile<ShopProfile>();
    return p && p->IsBoughtBefore(packageId);
}

bool ShopManager::IsShopUnlock() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageUnlockShop;
}

}  // namespace rh
