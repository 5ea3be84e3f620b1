// The cost of saving every profile, as the auto-save, pause and quit do: each profile writes all its keys
// into the stores (unchanged values cost nothing there) and one flush commits both stores to a file in the
// temporary folder. The player's state is that of a long game: sixty wagons, a wallet of 30-40 digit
// numbers, bought packages, a raid pass of fifty levels. Between two saves the wallet, the counters and the
// clock move, as they do in play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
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
#include "shell/TutorialProfile.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "ravelhorn-bench-profiles-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? fs::path(made) : fs::path();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

rh::BigInteger Big(const char* text) {
    return *rh::BigInteger::TryParse(text);
}

void BM_SaveAllProfiles(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Error);
    TempFolder folder;
    auto clock = std::make_shared<rh::ManualClock>(rh::DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
    rh::Clock::SetDevice(clock);
    rh::Time::Reset();
    auto engine = std::make_unique<rh::Engine>();
    rh::PlayerStores::Open(folder.Path());

    auto config = std::make_shared<rh::GameConfig>();
    config->maxWagonCount = 60;
    config->preloadWagons = {1, 1, 1};
    auto shopData = std::make_shared<rh::ShopData>();
    for (int i = 0; i < 40; ++i) {
        rh::ShopPackageData p;
        p.PackageId = "Package" + std::to_string(i);
        p.PackageIdAndroid = "com.ravelhorn.package" + std::to_string(i);
        p.PackageIdIOS = "ios.package" + std::to_string(i);
        p.PriceCurrency = rh::PriceCurrencyType::Iap;
        p.Price = 4.99f;
        shopData->AddPackage(std::move(p));
    }
    auto raidPass = std::make_shared<rh::RaidRewardPassData>();
    for (int level = 1; level <= 50; ++level)
        raidPass->LevelDatas.push_back({0, level, 5, rh::ItemType::Gold, rh::ItemTier::Common, 0, 100, true});

    auto tutorial = std::make_shared<rh::TutorialProfile>();
    auto player = std::make_shared<rh::PlayerProfile>();
    auto shop = std::make_shared<rh::ShopProfile>();
    auto idle = std::make_shared<rh::IdleRewardProfile>();
    auto bossHunt = std::make_shared<rh::BossHuntProfile>();
    auto raid = std::make_shared<rh::RaidRewardProfile>();
    auto zombieCapture = std::make_shared<rh::ZombieCaptureProfile>();
    auto trafficEscape = std::make_shared<rh::TrafficEscapeProfile>();
    auto upgrade = std::make_shared<rh::UpgradeProfile>();

    rh::GameManager* gm = rh::GameObject::Create("GameManager")->AddComponent<rh::GameManager>();
    gm->datas = {config,   std::make_shared<rh::OfferIAPBaseData>(), std::make_shared<rh::PlayerLevelData>(),
                 shopData, std::make_shared<rh::BossHuntData>(),     raidPass};
    gm->profiles = {tutorial, player, shop, idle, bossHunt, raid, zombieCapture, trafficEscape, upgrade};
    gm->Initialize();

    // A player some weeks into the game.
    player->currentGameStage = 42;
    player->currentGameLevel = 7;
    player->currentPlayerLevel = 63;
    player->currentGold = Big("123456789012345678901234567890123456");
    player->currentDiamond = Big("987654321098765432109876543210");
    player->trainTicket = Big("5550000000000000000000000000000");
    player->currentZombieDNA = Big("31415926535897932384626433832795");
    player->currentChip = Big("27182818284590452353602874713527");
    std::vector<int> wagons;
    for (int i = 0; i < 60; ++i)
        wagons.push_back(30 - i % 25);
    player->SetWagons(wagons);
    player->SaveLevelUpBonusWaitClaim({0, 3, 8});
    player->SetUserName("Conductor of the night train");
    for (int i = 0; i < 12; ++i)
        shop->AddBoughtPackage("com.ravelhorn.package" + std::to_string(i * 3), i % 2 == 0);
    tutorial->CompleteAllTut(17);
    for (int i = 0; i < 30; ++i)
        raid->ItemStatus[static_cast<size_t>(i)].claimAble = true;
    raid->idCrDataPass = 0;
    upgrade->upgradeCount[rh::UpgradeType::AttackBonus] = 1200;
    gm->SaveProfileData();

    const rh::BigInteger income = Big("1000000000000000000000000");
    for (auto _ : state) {
        // What changes between two saves in play: the wallet, a kill or two of experience, an ad, a boss
        // key, the energy, the clock.
        player->AddGoldWithoutReload(income);
        player->AddDiamondWithoutReload(3);
        player->currentExp += 2;
        player->watchedAdsCount += 1;
        bossHunt->bossHuntKeyCount ^= 1;
        zombieCapture->currentEnergy ^= 1;
        clock->Advance(120);
        gm->SaveProfileData();
    }
    state.SetItemsProcessed(state.iterations());

    engine.reset();
    rh::PlayerStores::Close();
    rh::Clock::SetDevice(std::make_shared<rh::SystemClock>());
}
BENCHMARK(BM_SaveAllProfiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
