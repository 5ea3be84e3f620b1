/*
 * Brings up the services in a fixed order and then asks the purchase store to start, handing it a
 * callback. The store's answer arrives in OnIapInitialized, which restores an owned ad removal.
 */
#include "shell/EditorGameBootstrap.h"

#if RAVELHORN_DEV_BUILD
#include "engine/core/Log.h"
#include "liveops/ShopManager.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "services/TrackingManager.h"
#include "shell/GameBootstrap.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

namespace rh {

void EditorGameBootstrap::Awake() {
    // Each service is initialised only if its instance exists, so an absent one does not stop the
    // rest.
    if (TrackingManager* tracking = TrackingManager::Instance()) tracking->Initialize();
    if (GameManager* gm = GameManager::Instance()) gm->Initialize();
    if (AdManager* ads = AdManager::Instance()) ads->Initialize();
    if (SoundManager* sound = SoundManager::Instance()) sound->Initialize();
    PurchaseStore::Service().Initialize(
        GameBootstrap::ProductCatalogue(),
        [this, life = LifeToken()](bool ok, const std::string& msg, const std::vector<StoreProduct>& products) {
            if (!life.expired()) OnIapInitialized(ok, msg, products);
        });
}

void EditorGameBootstrap::OnIapInitialized(bool success, const std::string& message,
                                           const std::vector<StoreProduct>& products) {
    if (!success) {
        Log::Errorf(" Init IAP Failed: {}", message);
        return;
    }
    Log::Infof(" Init IAP Success {}", message);
    for (const StoreProduct& p : products) {
        // Only an owned "RemoveAllAds" matters here. The shop manager applies it when present;
        // otherwise the flag is set directly in the profile.
        if (p.name != "RemoveAllAds" || !p.owned) continue;
        ServiceManager* services = ServiceManager::Instance();
        if (services && services->ShopManager) {
            services->ShopManager->SetNoAds();
        } else if (ShopProfile* shop = GameManager::Profile<ShopProfile>()) {
            shop->isNoAds = true;
        }
    }
}

void EditorGameBootstrap::TestAddBigNumber() { testBigNumber += BigInteger::Pow10(20); }

}  // namespace rh
#endif
