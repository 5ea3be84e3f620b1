/*
 * Drives start-up with two flags, one per awaited service, and a coroutine that polls them each
 * frame. Awake hooks the callbacks before starting the services, then starts the coroutine, which
 * forces a flag itself when a service stays silent too long. The remote configuration step does
 * the heavy work: it sets up the game manager, applies the advertising policy and opens the store,
 * whose answer the coroutine does not wait for. Both completion handlers ignore a second call, so
 * an answer arriving after its time limit has no further effect here.
 */
#include "shell/GameBootstrap.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "liveops/ShopData.h"
#include "liveops/ShopManager.h"
#include "liveops/ShopProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/RaidRewardProfile.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "services/AttributionController.h"
#include "services/NotificationManager.h"
#include "services/RemoteConfigManager.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ItemType.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

namespace rh {

namespace {
constexpr int SANTA_BADASS_TRAIN_HEAD = 2;
constexpr int DRAGON_TRAIN_HEAD = 6;
}  // namespace

// A listed id without a package row is skipped, and without the shop table the catalogue is empty.
// The product name is the package id, which is the text OnIapInitialized compares when it restores
// purchases.
std::vector<StoreProductDefinition> GameBootstrap::ProductCatalogue() {
    std::vector<StoreProductDefinition> out;
    if (const ShopData* shop = GameManager::Data<ShopData>()) {
        for (const std::string& id : shop->packageIdList) {
            const ShopPackageData* p = shop->GetPackageById(id);
            if (!p) continue;
            StoreProductDefinition def;
            def.name = p->PackageId;
            // The cast through int matches the two enums by number, not by name, so their
            // numbering has to stay in step.
            def.type = static_cast<IapProductType>(static_cast<int>(p->PackageType));
            def.storeIds.android = p->PackageIdAndroid;
            def.storeIds.ios = p->PackageIdIOS;
            def.price = p->Price;
            out.push_back(std::move(def));
        }
    }
    return out;
}

void GameBootstrap::Awake() {
    // The coroutine and the store's callback belong to this object, so it has to outlive the scene
    // it starts in.
    SceneManager::DontDestroyOnLoad(gameObject());
    Application::SetTargetFrameRate(60);
    // The flag is static and outlasts any one instance, so each new run has to clear it.
    isBootstrapFinished_ = false;

    // Subscribed before Initialize, so that a fetch completing inside that call is not missed.
    EventManager::Instance().AddListener(this, &GameBootstrap::OnRemoteConfigFetched);
    subscribedToFetch_ = true;
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance()) {
        rc->Initialize();
    } else {
        // The flag stays false here, so the configuration step runs when WaitBootstrap reaches its
        // time limit.
        Log::Error("GameBootstrap: no RemoteConfigManager; starting with the configuration defaults");
    }
    NotificationManager::Initialize();
    if (AdManager* ads = AdManager::Instance()) {
        // Held off until SetAdsByConfig has a configuration to apply.
        ads->adsConfig.checkLoadAds = false;
        adsSubscription_ = ads->OnInitialized.Add(this, [this] { OnAdsInitialized(); });
        ads->Initialize();
    } else {
        Log::Error("GameBootstrap: no AdManager; starting without advertising");
        isAdsInitialized = true;
    }
    StartCoroutine(WaitBootstrap());
}

void GameBootstrap::OnDestroy() {
    // The subscription's lambda captures a bare this, so it must not outlive the object.
    if (AdManager* ads = AdManager::Instance()) ads->OnInitialized.RemoveAll(this);
}

void GameBootstrap::OnAdsInitialized() {
    // Both the service's signal and the time limit lead here; the guard keeps attribution from
    // being started twice.
    if (isAdsInitialized) return;
    Log::Info("GameBootstrap OnAdsInitialized");
    if (AttributionController* attribution = AttributionController::Instance()) attribution->StartManual();
    isAdsInitialized = true;
}

void GameBootstrap::OnRemoteConfigFetched(RemoteConfigFetched&) { RemoteConfigDone(); }

void GameBootstrap::RemoteConfigDone() {
    if (isGetRemoteConfigFinished) return;
    // Unsubscribing comes before the long step below, so a fetch event raised during that step
    // cannot enter it again.
    if (subscribedToFetch_) {
        EventManager::Instance().RemoveListener(this, &GameBootstrap::OnRemoteConfigFetched);
        subscribedToFetch_ = false;
    }
    GetRemoteConfig();
    // Raised only after GetRemoteConfig returns, so WaitBootstrap cannot announce the end of
    // start-up while that step is still running.
    isGetRemoteConfigFinished = true;
    const bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    TrackingManager::TrackEvent("start_with_internet", "value", online ? "True" : "False");
}

void GameBootstrap::GetRemoteConfig() {
    if (TrackingManager* tracking = TrackingManager::Instance()) tracking->Initialize();
    // From here on only errors reach the console.
    Log::SetConsoleLevel(LogLevel::Error);
    TrackingManager::TrackUserProperty("is_developer", "False");
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("GameBootstrap: no GameManager; the game cannot load its tables and saves");
        // RemoteConfigDone still raises its flag after this return, so start-up ends, but the
        // store is never opened.
        return;
    }
    // The remote values go in before Initialize because the configuration holds the indexes that
    // pick table variants. SetAdsByConfig and ProductCatalogue read the manager's data, so they
    // follow.
    gm->SetRemoteConfig();
    gm->Initialize();
    if (SoundManager* sound = SoundManager::Instance()) sound->Initialize();
    SetAdsByConfig();
    PurchaseStore::Service().Initialize(
        ProductCatalogue(), [this, life = LifeToken()](bool ok, const std::string& msg, const std::vector<StoreProduct>& p) {
            // The store may answer after this object is gone; the life token is tested before this
            // is touched.
            if (!life.expired()) OnIapInitialized(ok, msg, p);
        });
    Log::Warningf("isGetRemoteConfigFinished = {}", isGetRemoteConfigFinished);
}

void GameBootstrap::SetAdsByConfig() {
    AdManager* ads = AdManager::Instance();
    const GameConfig* config = GameManager::Data<GameConfig>();
    // Leaving here keeps checkLoadAds at the false that Awake gave it.
    if (!ads || !config) return;
    ads->adsConfig.checkLoadAds = true;
    ads->SetShouldShowAppOpen(config->showOpenAds);
    ads->SetShouldMRec(config->showMRec);
    ads->SetShouldShowInter(config->showInter);
    ads->SetShouldShowBanner(config->showBannerAds);
    ads->adsConfig.interAdsIntervalTime = static_cast<float>(config->interAdsInterval);
    // One interval in the record serves both gaps.
    ads->adsConfig.interAfterRewardTime = static_cast<float>(config->interAdsInterval);
    ads->adsConfig.rewardReplaceInterCount = config->rewardReplaceInterCount;
    ads->adsConfig.showOpenAdsAfterRewardInter = config->showOpenAdsAfterRewardInter;
}

void GameBootstrap::OnIapInitialized(bool success, const std::string& message,
                                     const std::vector<StoreProduct>& products) {
    ShopProfile* shop = GameManager::Profile<ShopProfile>();
    // Starts from the saved flag, so an owner keeps the banner off even when the store fails to
    // answer.
    bool noAds = shop && shop->isNoAds;
    if (!success) {
        Log::Errorf(" Init IAP Failed: {}", message);
    } else {
        Log::Infof(" Init IAP Success {}", message);
        ServiceManager* services = ServiceManager::Instance();
        const ShopData* shopData = GameManager::Data<ShopData>();
        auto record = [&](const StoreProduct& p) {
            if (!shop) return;
            // The lookup goes from the Android store id to the package id to the row. An unknown
            // package is still recorded, with price 0.
            const ShopPackageData* package =
                shopData ? shopData->GetPackageById(shopData->ConvertStoreIdToPackageId(p.storeIds.android)) : nullptr;
            shop->AddRestoredPackage(p.storeIds.android, package ? package->Price : 0.0f);
        };
        // A head restored before the service manager exists is queued for its manager's set-up.
        auto unlockHead = [&](int id) {
            if (services && services->TrainHeadManager) {
                if (!services->TrainHeadManager->IsTrainHeadUnlocked(id)) services->TrainHeadManager->UnlockTrainHead(id);
            } else {
                TrainHeadManager::QueueRestoredTrainHead(id);
            }
        };
        for (const StoreProduct& p : products) {
            // The one product whose unowned state also counts: it clears the saved flag. The
            // branches below act only on owned products. If the product is absent from the answer,
            // the saved flag stands.
            if (p.name == "RemoveAllAds") {
                noAds = p.owned;
                if (shop) shop->isNoAds = p.owned;
                if (p.owned) record(p);
                if (services && services->ShopManager && p.owned) {
                    Log::Info("SetNoAds GameBoostrap");
                    services->ShopManager->SetNoAds();
                }
            } else if (p.name == "SantaBadass" && p.owned) {
                unlockHead(SANTA_BADASS_TRAIN_HEAD);
                record(p);
            } else if (p.name == "DragonTrain" && p.owned) {
                unlockHead(DRAGON_TRAIN_HEAD);
                record(p);
            } else if (p.name == "LunaNewYearPass" && p.owned) {
                if (RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>()) raid->ChangePassStatus(true);
                record(p);
            } else if (p.name == "ZombieCapturePackage" && p.owned) {
                const ShopData* data = GameManager::Data<ShopData>();
                const std::string packageId = data ? data->ConvertStoreIdToPackageId(p.storeIds.android) : "";
                const ShopPackageData* package = data && !packageId.empty() ? data->GetPackageById(packageId) : nullptr;
                if (ZombieCaptureProfile* zc = GameManager::Profile<ZombieCaptureProfile>(); package && zc) {
                    for (const RewardItemData& item : package->RewardItems) {
                        if (item.RewardType == ItemType::ZombieDNABonus) {
                            // Assigned, not added, so a bonus of 20 restored on two launches stays
                            // 20.
                            zc->bonusDNAPercentage = item.RewardQuantity;
                        } else if (item.RewardType == ItemType::CaptureEnergyMax) {
                            // Only the growth of the bonus adds energy, so a restore at every launch grants
                            // nothing twice.
                            zc->ApplyMaxEnergyBonus(item.RewardQuantity);
                        }
                    }
                }
                record(p);
            }
        }
    }
    // Reached after a failed answer too, with the saved flag deciding.
    if (noAds) {
        if (GameConfig* config = GameManager::Data<GameConfig>()) config->showBannerAds = false;
    }
}

Coroutine GameBootstrap::WaitBootstrap() {
    // Both limits count from this one moment, so two silent services with limits of 8 s cost about
    // 8 s together, not 16.
    const double started = Time::realtimeSinceStartup();
    while (!(isAdsInitialized && isGetRemoteConfigFinished)) {
        const double waited = Time::realtimeSinceStartup() - started;
        if (!isGetRemoteConfigFinished && waited > remoteConfigWaitSeconds) {
            Log::Warningf("GameBootstrap: remote configuration did not answer within {} s; starting with the defaults",
                          remoteConfigWaitSeconds);
            // Does the same work as a real answer and raises the flag, so this branch runs once.
            RemoteConfigDone();
        }
        if (!isAdsInitialized && waited > adsWaitSeconds) {
            Log::Warningf("GameBootstrap: advertising did not report ready within {} s; starting without it",
                          adsWaitSeconds);
            OnAdsInitialized();
        }
        co_await NextFrame{};
    }
    Finish();
}

void GameBootstrap::Finish() {
    if (isBootstrapFinished_) return;
    // Set before the event goes out, so a listener that asks IsBootstrapFinished already gets
    // true.
    isBootstrapFinished_ = true;
    bootstrapStatusEvent_.isFinished = true;
    bootstrapStatusEvent_.Trigger();
    Log::Info("GameBootstrap Finished");
}

}  // namespace rh
