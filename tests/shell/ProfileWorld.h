/*
 * Builds the game's saved profiles around one GameManager so that tests can save, reload and
 * inspect them. A test makes a ProfileWorld, may change its tables, extraDatas or
 * makeExtraProfiles, then calls Start, which opens the stores and hands tables and new profiles to
 * the manager. Restart replaces the profiles but keeps the tables, clock, folder and manager,
 * which separates what was saved from what a profile merely held in memory. Time, Clock and
 * PlayerStores are process-wide, so two worlds must not be alive together. EventRecorder works
 * apart from the world, on the global EventManager.
 */
#pragma once
// A small world for profile tests: the saved-state stores in a temporary folder, a fixed game clock, a game
// manager holding the tables and one instance of every saved profile, loaded in the game's order (tutorial
// first, then the player, then the profiles that read the player's session times). Quit saves everything
// as quitting the game does; Start again builds fresh profile objects on the same stores.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerStores.h"
#include "framework/events/EventManager.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/OfferIAPBaseData.h"
#include "liveops/ShopData.h"
#include "liveops/ShopProfile.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "progression/PlayerLevelData.h"
#include "progression/UpgradeProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"

namespace rh::test {

// Owns one directory from construction to destruction. Copying is off because the first copy
// destroyed would delete the directory the other still uses.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravelhorn-profiles-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the buffer it is given, so it needs the
        // string's own writable storage. It returns null on failure, which leaves path_ empty.
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor; an empty path means there is nothing to remove.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Records every raise of one event class (copies of the event) while it lives.
template <class T>
class EventRecorder {
public:
    EventRecorder() {
        // The listener captures this and is registered under this as its key, so the recorder has
        // to stay at one address; the destructor unregisters by the same key before events goes
        // away.
        EventManager::Instance().AddListener<T>(this, [this](T& e) { events.push_back(e); });
    }
    ~EventRecorder() { EventManager::Instance().RemoveAllListeners(this); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    size_t Count() const { return events.size(); }
    std::vector<T> events;
};

class ProfileWorld {
public:
    static inline const DateTime START = DateTime::FromCivil(2026, 3, 2, 10, 0, 0);  // a Monday

    ProfileWorld() : clock(std::make_shared<ManualClock>(START)) {
        // Time is reset and the manual clock installed before the Engine is built, so anything it
        // reads from them while starting sees START. The clock is shared with Clock, so a test
        // moves the game's time through the clock member.
        Time::Reset();
        Clock::SetDevice(clock);
        engine = std::make_unique<Engine>();

        config = std::make_shared<GameConfig>();
        config->maxWagonCount = 12;
        config->preloadWagons = {1, 3, 2};
        config->enableOfferPackageNoAds = true;
        config->stageUnlockBossHunt = 5;
        config->stageEnableEquipWeapon = 6;
        config->stageEnableEquipPet = 6;
        config->stageUnlockTrainHead = 8;
        config->stageUnlockZombieCapture = 8;
        config->stageUnlockSurvivalCamp = 10;
        config->stageUnlockExpedition = 12;
        config->stageUnlockRescueCitizen = 14;
        config->stageUnlockChipSocket = 16;

        offers = std::make_shared<OfferIAPBaseData>();
        offers->offerNoAdsRewardWatchedCount_ss1 = {3, 5};
        offers->offerNoAdsRewardWatchedCount_ss2 = {4};
        offers->offerBoosterLoseTimeCount = {2, 3};
        offers->offerZombieCapturePackageEnergySpendCount = {10, 20};

        levels = std::make_shared<PlayerLevelData>();
        levels->playerLevels = {{0, 0}, {1, 100}, {2, 200}, {3, 300}};

        shopData = std::make_shared<ShopData>();
        shopData->AddPackage(Package("RemoveAllAds", PackageType::NonConsumable, PriceCurrencyType::Iap, 4.99f));
        shopData->AddPackage(
            Package("ZombieCapturePackage", PackageType::NonConsumable, PriceCurrencyType::Iap, 2.99f));
        shopData->AddPackage(Package("GemPack1", PackageType::Consumable, PriceCurrencyType::Iap, 0.99f, true));
        ShopPackageData freeGem = Package("FreeGem", PackageType::Consumable, PriceCurrencyType::Ads, 0);
        // The counts are set before AddPackage, so they are in place whether the table copies the
        // package or not.
        freeGem.FreeBuyCount = 2;
        freeGem.AdsBuyCount = 3;
        shopData->AddPackage(freeGem);
        ShopPackageData freeGold = Package("FreeGold", PackageType::Consumable, PriceCurrencyType::Ads, 0);
        freeGold.FreeBuyCount = 1;
        freeGold.AdsBuyCount = 1;
        shopData->AddPackage(freeGold);
        // These ids must match the PackageId of the two packages added just above.
        shopData->freeGemPackageId = "FreeGem";
        shopData->freeGoldPackageId = "FreeGold";

        bossHuntData = std::make_shared<BossHuntData>();
        bossHuntData->maxKey = 3;

        raidPass = std::make_shared<RaidRewardPassData>();
        // Makes four rows that differ in their second value alone, 1 to 4.
        for (int level = 1; level <= 4; ++level)
            raidPass->LevelDatas.push_back({0, level, 5, ItemType::Gold, ItemTier::Common, 0, 100, true});
        raidPass->listPassId = {0};
        raidPass->listPackagePassId = {"LunaNewYearPass"};
    }

    ~ProfileWorld() {
        // The engine goes first, while the stores, manual clock and hooks it ran with are still in
        // place. The rest puts process-wide state back so that the next test does not inherit a
        // stopped clock or this world's hooks. After a Quit, Close runs here a second time.
        engine.reset();
        PlayerStores::Close();
        Clock::SetDevice(std::make_shared<SystemClock>());
        ScreenHooks::Reset();
        Localization::Clear();
    }

    // The store identifier of a package: its id with a store prefix.
    static std::string StoreId(const std::string& packageId) { return "com.ravelhorn." + packageId; }

    // The Android and iOS ids differ on purpose of lookup: "GemPack1" gets "ios.GemPack1" for iOS
    // and the StoreId form for Android, so an id from the wrong platform does not match.
    static ShopPackageData Package(const std::string& id, PackageType type, PriceCurrencyType currency, float price,
                                   bool weekly = false) {
        ShopPackageData p;
        p.PackageId = id;
        p.PackageIdAndroid = StoreId(id);
        p.PackageIdIOS = "ios." + id;
        p.PackageName = id;
        p.PackageType = type;
        p.PriceCurrency = currency;
        p.Price = price;
        p.HasWeeklyBonus = weekly;
        return p;
    }

    // Opens the stores and loads a fresh set of profiles, as a start of the game does.
    void Start() {
        PlayerStores::Open(folder.Path());
        // Made on the first Start and reused afterwards, so whatever the manager itself holds
        // carries over a Restart.
        if (!gm) gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        tutorial = std::make_shared<TutorialProfile>();
        player = std::make_shared<PlayerProfile>();
        shop = std::make_shared<ShopProfile>();
        idle = std::make_shared<IdleRewardProfile>();
        bossHunt = std::make_shared<BossHuntProfile>();
        raid = std::make_shared<RaidRewardProfile>();
        zombieCapture = std::make_shared<ZombieCaptureProfile>();
        trafficEscape = std::make_shared<TrafficEscapeProfile>();
        upgrade = std::make_shared<UpgradeProfile>();
        // Both lists are assigned, not appended to, so a second Start leaves no tables or profiles
        // from the run before; extras follow the standard ones.
        gm->datas = {config, offers, levels, shopData, bossHuntData, raidPass};
        gm->datas.insert(gm->datas.end(), extraDatas.begin(), extraDatas.end());
        gm->profiles = {tutorial, player, shop, idle, bossHunt, raid, zombieCapture, trafficEscape, upgrade};
        // An unset std::function tests false, and calling it would throw, hence the check.
        if (makeExtraProfiles) {
            for (auto& profile : makeExtraProfiles())
                gm->profiles.push_back(profile);
        }
        // Comes last because the stores must be open and both lists complete by the time the
        // manager loads them.
        gm->Initialize();
    }

    // Saves every profile and closes the stores, as quitting the game does.
    void Quit() {
        // Saving has to precede Close, and Start must have run, since gm is null until then. The
        // profile objects stay in memory until the next Start replaces them.
        gm->SaveProfileData();
        PlayerStores::Close();
    }

    // To simulate time away from the game, call Quit, move the clock, then call Start instead.
    void Restart() {
        Quit();
        Start();
    }

    // More tables, and a maker of more profiles (fresh ones at every start), for the tests that need them.
    std::vector<std::shared_ptr<GameData>> extraDatas;
    std::function<std::vector<std::shared_ptr<IProfile>>()> makeExtraProfiles;

    // Declared first so that it is destroyed last: the files are removed after the destructor body
    // has closed the stores and the profiles are gone.
    TempFolder folder;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;

    std::shared_ptr<GameConfig> config;
    std::shared_ptr<OfferIAPBaseData> offers;
    std::shared_ptr<PlayerLevelData> levels;
    std::shared_ptr<ShopData> shopData;
    std::shared_ptr<BossHuntData> bossHuntData;
    std::shared_ptr<RaidRewardPassData> raidPass;

    // Start points these at new objects, so a raw pointer or reference taken before a Restart must
    // be fetched again.
    std::shared_ptr<TutorialProfile> tutorial;
    std::shared_ptr<PlayerProfile> player;
    std::shared_ptr<ShopProfile> shop;
    std::shared_ptr<IdleRewardProfile> idle;
    std::shared_ptr<BossHuntProfile> bossHunt;
    std::shared_ptr<RaidRewardProfile> raid;
    std::shared_ptr<ZombieCaptureProfile> zombieCapture;
    std::shared_ptr<TrafficEscapeProfile> trafficEscape;
    std::shared_ptr<UpgradeProfile> upgrade;
};

}  // namespace rh::test
