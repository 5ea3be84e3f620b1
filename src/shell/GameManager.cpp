/*
 * Keeps the tables and profiles reachable by class and looks after saving. Initialize registers
 * the default tables, swaps in the configured variants, then loads the profiles, which may look up
 * tables while they load. After that Update runs the processes and the timed save, while pause and
 * quit save at once. isInitialized holds back the timed save and the pause handling until loading
 * is complete. Advertisement events raise the player's counters and are passed on to tracking and
 * attribution.
 */
#include "shell/GameManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "framework/events/EventManager.h"
#include "liveops/IdleRewardProfile.h"
#include "modes/BossHuntProfile.h"
#include "liveops/ShopManager.h"
#include "liveops/ShopProfile.h"
#include "progression/UpgradeProfile.h"
#include "services/AttributionController.h"
#include "services/NotificationManager.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used instead; otherwise "rh::GameConfig" becomes "GameConfig".
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : type.name();
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void DataCollection::Add(std::shared_ptr<GameData> table) {
    if (!table) return;
    // Taking typeid of a reference to a polymorphic object gives the table's real class, not
    // GameData. The reference also stays valid when the pointer is moved in the next statement.
    const GameData& ref = *table;
    dataDictionary_[std::type_index(typeid(ref))].push_back(std::move(table));
}

std::shared_ptr<GameData> DataCollection::GetData(std::type_index type, const std::string& typeName, int index) const {
    auto it = dataDictionary_.find(type);
    if (it == dataDictionary_.end() || it->second.empty()) {
        Log::Errorf("{} : No data found", typeName);
        return nullptr;
    }
    const auto& list = it->second;
    // A negative index counts as out of range too. With two variants, 1 returns the second, while
    // 2 or -1 logs an error and returns the first.
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    Log::Errorf("{} data _ index :{} Index out of range", typeName, index);
    return list.front();
}

void GameManager::Initialize() {
    InitData();
    InitProfiles();
    // This check needs both the player and the upgrade profile, so it waits until all profiles
    // have loaded. Without an upgrade profile the wagon level is taken as 1.
    if (PlayerProfile* player = GetProfile<PlayerProfile>()) {
        const UpgradeProfile* upgrades = GetProfile<UpgradeProfile>();
        player->ValidateWagon(upgrades ? upgrades->levelWagonBuy : 1);
    }
    isInitialized = true;
    // Restarts the save interval, so that time spent loading doesn't count towards the first
    // automatic save.
    lastSaveTime = Time::realtimeSinceStartup();
}

void GameManager::InitData() {
    dataDictionary_.clear();
    dataDictionary_.reserve(10);
    for (size_t i = 0; i < datas.size(); ++i) {
        if (!datas[i]) {
            Log::Errorf("Data is null, index = {}", i);
            continue;
        }
        const GameData& ref = *datas[i];
        // emplace keeps an existing entry, so if two tables in datas have the same class, the
        // first one wins.
        dataDictionary_.emplace(std::type_index(typeid(ref)), datas[i]);
    }
    // Must come last: it finds GameConfig through the dictionary just filled, and its variants
    // overwrite the defaults.
    SetDataByConfig();
}

void GameManager::InitProfiles() {
    lastSaveTime = Time::realtimeSinceStartup();
    profileDictionary_.clear();
    profileDictionary_.reserve(10);
    for (auto& p : profiles) {
        if (!p) continue;
        const IProfile& ref = *p;
        // Registered before its own Load, so a loading profile can find itself and those earlier
        // in the list. A lookup of a later one still gives null.
        profileDictionary_.emplace(std::type_index(typeid(ref)), p);
        p->Load();
    }
}

void GameManager::SetRemoteConfig() {
    for (auto& getter : remoteConfigGetters) {
        if (!getter) continue;
        getter->GetRemoteConfig();
        const IRemoteConfigGetter& ref = *getter;
        Log::Infof("Set Remote Config: {}", ShortTypeName(typeid(ref)));
    }
}

void GameManager::SaveProfileData() {
    for (auto& p : profiles) {
        if (p) p->Save();
    }
    // Settings and progress are written together, in one transaction.
    PlayerStores::Flush();
}

void GameManager::SetDataByConfig() {
    if (!getDataByConfig) return;
    GameConfig* config = GetData<GameConfig>();
    if (!config) {
        Log::Error("GameConfig : No data found");
        return;
    }
    for (const DataVariantSlot& slot : variantSlots) {
        // Reads the slot's field from the record: if upgradeDataIndex is 1, UpgradeData is
        // replaced by its variant 1.
        SetSingleDataByConfig(slot.type, slot.typeName, config->*slot.indexField);
    }
}

void GameManager::SetSingleDataByConfig(std::type_index type, const std::string& typeName, int index) {
    // When the class has no variants, the default stays registered. A pointer obtained from
    // GetData before the swap still refers to the former table, so callers should ask again
    // afterwards.
    if (auto table = dataCollection.GetData(type, typeName, index)) dataDictionary_[type] = std::move(table);
}

void GameManager::CheckAutoSave() {
    if (!isInitialized) return;
    double now = Time::realtimeSinceStartup();
    // The comparison is strict: after a save at 300 s, a frame at exactly 420 s doesn't save, but
    // the next one does. The interval then restarts from that frame's time.
    if (now - lastSaveTime > AUTO_SAVE_SECONDS) {
        SaveProfileData();
        lastSaveTime = now;
    }
}

void GameManager::Update() {
    // Processes run before the save check, so a save made in this frame includes their changes.
    processManager.UpdateProcesses(Time::deltaTime());
    CheckAutoSave();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!isInitialized || !isInGameplay) return;
    if (paused) {
        SaveProfileData();
        NotificationManager::ScheduleAllNotifications();
        return;
    }
    IdleRewardProfile* idle = GetProfile<IdleRewardProfile>();
    // The idle profile is read back from the stores before the services handle the resume, and
    // lastTimeOnline is cleared only after they have had their turn. Keep these three steps in
    // order.
    if (idle) idle->Load();
    if (ServiceManager* services = ServiceManager::Instance()) services->ProcessApplicationPause(false);
    if (idle) idle->lastTimeOnline.clear();
    // The boss-hunt keys of a new day (the battle controller's boss-hunt mode takes this over when it lands).
    if (BossHuntProfile* bossHunt = GetProfile<BossHuntProfile>()) bossHunt->ProcessApplicationPause(false);
    // These callbacks run before the player, shop and upgrade profiles handle the resume, so they
    // see those profiles as they were. Empty entries are skipped because calling an empty
    // std::function throws.
    for (auto& f : onResume) {
        if (f) f();
    }
    if (PlayerProfile* player = GetProfile<PlayerProfile>()) player->ProcessApplicationPause(false);
    if (ShopProfile* shop = GetProfile<ShopProfile>()) shop->ProcessApplicationPause(false);
    if (UpgradeProfile* upgrades = GetProfile<UpgradeProfile>()) upgrades->ProcessApplicationPause(false);
    NotificationManager::CancelAllNotifications();
}

void GameManager::OnApplicationFocus(bool focused) {
    // Unlike the pause handling, this isn't tied to gameplay, so notifications are also cancelled
    // when focus returns on another scene.
    if (focused) NotificationManager::CancelAllNotifications();
}

void GameManager::Start() {
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &GameManager::OnAdsStart);
    bus.AddListener(this, &GameManager::OnAdsClose);
    bus.AddListener(this, &GameManager::OnAdsRevPaid);
}

void GameManager::OnAdsStart(AdsStartEvent& e) {
    PlayerProfile* player = GetProfile<PlayerProfile>();
    AttributionController* attribution = AttributionController::Instance();
    switch (e.adsType) {
        case AdsType::Interstitial:
            TrackingManager::TrackEvent("interstitial_watched");
            if (player) {
                // Raised before it is reported, so the first advertisement is sent as 1. Without a
                // player profile there is no count to send, and only the tracking event goes out.
                ++player->interAdsCount;
                if (attribution) attribution->TrackInterEvent(player->interAdsCount);
            }
            break;
        case AdsType::Rewarded:
            TrackingManager::TrackEvent("reward_watched");
            if (player) {
                ++player->rewardAdsCount;
                if (attribution) attribution->TrackRewardEvent(player->rewardAdsCount);
            }
            break;
        case AdsType::AppOpen: TrackingManager::TrackEvent("openapp_ads_watched"); break;
        default: break;
    }
}

void GameManager::OnAdsClose(AdsCloseEvent& e) {
    if (e.adsType != AdsType::Rewarded) return;
    PlayerProfile* player = GetProfile<PlayerProfile>();
    if (!player) return;
    player->AddWatchAdsCount(1);
    ServiceManager* services = ServiceManager::Instance();
    // If the service host or the shop manager is absent, the package counts as not bought and the
    // offer can still appear.
    const bool bought = services && services->ShopManager && services->ShopManager->IsBoughtBefore(idPackNoAds);
    if (player->requireShowOfferNoAds && !bought) ScreenHooks::ShowOfferNoAds();
}

void GameManager::OnAdsRevPaid(AdsRevPaidEvent& e) {
    // The list alternates names and values, so entries must be added or removed in pairs.
    TrackingManager::TrackEvent(
        "ad_impression",
        std::vector<TrackParameter>{std::string("ad_format"), e.adFormat, std::string("ad_platform"), e.adPlatform,
                                    std::string("ad_source"), e.adSource, std::string("ad_unit_name"), e.adUnitId,
                                    std::string("value"), e.value, std::string("currency"), e.currency});
    if (AttributionController* attribution = AttributionController::Instance()) {
        attribution->TrackAdRevenue(e.value, e.adSource, e.adUnitId, e.adPlacement);
    }
}

// Writes what has changed since the last automatic save, which can be up to about two minutes of
// play.
void GameManager::OnApplicationQuit() { SaveProfileData(); }

}  // namespace rh
