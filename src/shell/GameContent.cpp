/*
 * Collects the content of the game manager: reads the tables from the content folder, appends them
 * to gm.datas, and lists the saved profiles in the order they are to load. A table with variants
 * goes in twice: its first variant in datas as the default, and the whole set in dataCollection,
 * with a slot naming the GameConfig field that picks one. The function only fills lists;
 * GameManager::Initialize later turns them into lookups by type, applies the slots and loads the
 * profiles. The templates wrap this work in callbacks, so registering them reads no table.
 */
#include "shell/GameContent.h"

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "shell/BattleTables.h"
#include "shell/ItemTables.h"

#include "battle/BoosterProfile.h"
#include "battle/BoostersBaseData.h"
#include "engine/core/Prefab.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/events/EventChristmasShopData.h"
#include "liveops/NewYearEventManager.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/OfferIAPBaseData.h"
#include "liveops/ShopData.h"
#include "liveops/idle/IdleRewardData.h"
#include "liveops/login/MonthlyLoginData.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "liveops/shop/MembershipSubscriptionData.h"
#include "liveops/ShopProfile.h"
#include "liveops/quests/QuestData.h"
#include "liveops/quests/QuestProfile.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/camp/SurvivalCampData.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "minigames/traffic/TrafficEscapeData.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/expedition/E_BaseBonusProcessSelectTrainData.h"
#include "modes/expedition/E_StageUnlockSlotSelectedTrain.h"
#include "modes/expedition/ExpeditionData.h"
#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "progression/PetProfile.h"
#include "progression/PlayerLevelBonusData.h"
#include "progression/PlayerLevelData.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "progression/TrainHeadProfile.h"
#include "progression/UpgradeData.h"
#include "progression/UpgradeProfile.h"
#include "progression/WeaponProfile.h"
#include "services/NotificationData.h"
#include "services/RemoteConfigManager.h"
#include "services/ServiceTemplates.h"
#include "services/UserClassifyData.h"
#include "services/UserClassifyProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/SoundManager.h"
#include "shell/TutorialProfile.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"
#include "station/chips/ChipSocketData.h"
#include "station/chips/ChipSocketProfile.h"
#include "station/cores/TrainCoreData.h"
#include "station/cores/TrainCoreProfile.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabProfile.h"
// Leaderboard and sharing.
#include "liveops/leaderboard/LeaderboardData.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "liveops/social/SharingProfile.h"
#include "shell/SheetData.h"

namespace rh {

namespace {
// Built anew from the content path on each call, so nothing is cached if that path is set late.
// The result is a plain string, which is what the table loaders are given.
std::string SheetsFolder() { return (std::filesystem::path(Application::contentPath()) / "sheets").string(); }
std::string TablesFile(const char* name) {
    return (std::filesystem::path(Application::contentPath()) / "tables" / name).string();
}

// The user-class table and its variants: RawUserClassData.csv, RawUserClassData.1.csv, ... (rows in class order).
std::vector<std::shared_ptr<UserClassifyData>> LoadUserClassTables(const std::string& sheets) {
    std::vector<std::shared_ptr<UserClassifyData>> variants;
    // There is no fixed number of variants: the loop ends at the first numbered file that is
    // absent. Numbers must therefore run without a gap; with the base file, .1 and .3 present, the
    // result holds two tables and .3 is not read.
    for (int k = 0;; ++k) {
        std::string name(RawUserClassData::SHEET_NAME);
        // The number goes between the sheet name and the extension: k = 0 gives the bare name, k =
        // 2 gives the name followed by ".2".
        if (k > 0) name += "." + std::to_string(k);
        const std::string path = (std::filesystem::path(sheets) / (name + std::string(SHEET_FILE_EXTENSION))).string();
        std::error_code ec;
        // The base file is not tested, so it is read in any case and the returned list has at
        // least one table, which the caller's front() relies on. The error_code overload makes a
        // path that can't be examined count as absent instead of throwing.
        if (k > 0 && !std::filesystem::is_regular_file(path, ec)) break;
        auto table = std::make_shared<UserClassifyData>();
        // The rows are appended in sheet order, so a class is known by its position in
        // userClassData; moving a row in the sheet renumbers the classes.
        for (const RawUserClass& row : ReadSheetRows(path, RawUserClassData::Schema())) {
            UserClassData c;
            c.checkInterval = row.CheckInterval;
            c.requiredIapTotalAmount = row.RequiredTotalIap;
            c.requiredVideoAdsPerInterval = row.RequiredVideoAds;
            c.showInterstitial = row.ShowInter;
            c.interstitialInterval = row.InterInterval;
            c.showBanner = row.ShowBanner;
            table->userClassData.push_back(c);
        }
        variants.push_back(std::move(table));
    }
    return variants;
}
}  // namespace

// To add a table with variants, do three things: push its default into datas, add the variants to
// dataCollection in index order, and add a slot. Without the default, GetData has nothing to
// return when getDataByConfig is off; without the slot, the configuration can't choose a variant.
void SetUpGameManager(GameManager& gm) {
    gm.getDataByConfig = true;
    // These tables are kept in locals because they are also remote-configuration readers. The same
    // shared object goes into datas and into remoteConfigGetters, so a reader works on the
    // registered table and not on a second copy.
    auto config = GameConfig::LoadAuthored(GameConfig::AuthoredPath());
    auto bossHunt = BossHuntData::LoadAuthored(BossHuntData::AuthoredPath());
    auto rescue = RescueCitizenData::LoadAuthored(RescueCitizenData::AuthoredPath());
    auto raid = RaidData::LoadAuthored(RaidData::AuthoredPath());
    auto luckyRoll = ChristmasEventLuckyRollData::FromSheet(SheetsFolder());
    auto levels = PlayerLevelData::FromFile(
        (std::filesystem::path(Application::contentPath()) / "tables" / "PlayerLevelData.json").string());
    // This assignment replaces the whole list, so a table pushed before it would be lost; later
    // tables are appended. A table's position here is the index that InitData logs when an entry
    // is null.
    gm.datas = {config,
                levels,
                PlayerLevelBonusData::FromSheet(SheetsFolder()),
                std::make_shared<OfferIAPBaseData>(),
                ShopData::FromSheet(SheetsFolder()),
                MembershipSubscriptionData::FromSheet(SheetsFolder()),
                bossHunt,
                rescue,
                raid,
                luckyRoll,
                RaidRewardPassData::FromSheet(SheetsFolder(), {"LunaNewYearPass"}),
                ChainQuestData::FromSheet(SheetsFolder()),
                DailyQuestData::FromSheet(SheetsFolder())};
    // The level table is also added as a variant, since its slot below looks in dataCollection and
    // not in datas. If no variant were there, the slot would log an error and the default would
    // stay in use.
    gm.dataCollection.Add(levels);
    const auto userClasses = LoadUserClassTables(SheetsFolder());
    // The first variant doubles as the default. InitData registers it, and the slot then replaces
    // it with the variant at the configured index, which may be the same table.
    gm.datas.push_back(userClasses.front());
    for (const auto& table : userClasses)
        gm.dataCollection.Add(table);
    gm.datas.push_back(NotificationData::LoadAuthored(NotificationData::AuthoredPath()));
    // The template argument is the lookup key; the string serves only the log messages. The field
    // is held as a pointer to member, so its value is read when the slots are applied and not now.
    gm.AddVariantSlot<UserClassifyData>("UserClassifyData", &GameConfig::userClassifyDataIndex);
    gm.AddVariantSlot<PlayerLevelData>("PlayerLevelData", &GameConfig::playerLevelDataIndex);
    // The returned list must not be empty, because front() is taken without a test. The same holds
    // for the upgrade and camp variants further down.
    const auto boosters = LoadBoostersBaseData(TablesFile("BoostersBaseData.json"));
    gm.datas.push_back(boosters.front());
    for (const auto& variant : boosters)
        gm.dataCollection.Add(variant);
    // The field's name doesn't end in DataIndex like the others, but it is used in the same way,
    // as the index into the booster variants.
    gm.AddVariantSlot<BoostersBaseData>("BoostersBaseData", &GameConfig::offerInBattleBoosterData);
    const auto upgrades = UpgradeData::LoadVariants(SheetsFolder());
    gm.datas.push_back(upgrades.front());
    for (const auto& variant : upgrades)
        gm.dataCollection.Add(variant);
    gm.AddVariantSlot<UpgradeData>("UpgradeData", &GameConfig::upgradeDataIndex);
    // Stages, wagons, enemies and maps from the sheets; after the record so that the record's variant indexes
    // apply to them, and it picks up the zombie templates of each theme.
    LoadBattleTables(gm);
    // Pets, weapons, train heads, the bonus groups, the sprite collection and the small lookup tables.
    LoadItemTables(gm);
    // The pet and weapon summon tables; before the profiles, which read them while loading.
    LoadSummonTables(gm);
    // The station: the lab's research tree and the chip-socket tables.
    gm.datas.push_back(ZombieLabData::FromSheet(SheetsFolder()));
    // One call yields three tables, registered one by one because GetData finds a table by its
    // exact class; the struct that carries them is not itself registered.
    const ChipSocketTables chipTables = LoadChipSocketTables(SheetsFolder(), TablesFile("ChipSocketData.json"));
    gm.datas.insert(gm.datas.end(), {chipTables.socket, chipTables.patterns, chipTables.summon});
    // The train cores and the expedition's core options.
    gm.datas.push_back(TrainCoreData::FromSheet(SheetsFolder()));
    // The Expedition: its options, levels and waves, and the head selection's slot and bonus tables.
    gm.datas.push_back(ExpeditionData::Load(SheetsFolder(), ExpeditionData::AuthoredWavesPath()));
    gm.datas.push_back(E_StageUnlockSlotSelectedTrain::LoadAuthored(E_StageUnlockSlotSelectedTrain::AuthoredPath()));
    gm.datas.push_back(
        E_BaseBonusProcessSelectTrainData::LoadAuthored(E_BaseBonusProcessSelectTrainData::AuthoredPath()));
    // The mini-games.
    gm.datas.push_back(ZombieCaptureData::FromSheet(SheetsFolder()));
    gm.datas.push_back(TrafficEscapeData::FromSheet(SheetsFolder()));
    // SetRemoteConfig calls the readers in this order. As with datas above, the assignment
    // discards earlier contents, so a further reader has to be appended after this line.
    gm.remoteConfigGetters = {config, bossHunt, raid, rescue, luckyRoll};
    // The tutorial flags first: the player's profile writes them while it loads, and the others read the
    // player's last session.
    gm.profiles = {std::make_shared<TutorialProfile>(),      std::make_shared<PlayerProfile>(),
                   std::make_shared<TrainHeadProfile>(),     std::make_shared<PetProfile>(),
                   std::make_shared<WeaponProfile>(),        std::make_shared<ShopProfile>(),
                   std::make_shared<IdleRewardProfile>(),    std::make_shared<BossHuntProfile>(),
                   std::make_shared<RaidRewardProfile>(),    std::make_shared<ZombieCaptureProfile>(),
                   std::make_shared<TrafficEscapeProfile>(), std::make_shared<UpgradeProfile>(),
                   std::make_shared<BoosterProfile>(),
                   std::make_shared<UserClassifyProfile>(),
                   std::make_shared<ZombieLabProfile>(),     std::make_shared<ChipSocketProfile>(),
                   std::make_shared<QuestProfile>()};
    // InitProfiles walks the list from front to back, so appended profiles load after all those
    // above and can already find them. SaveProfileData goes through the list in the same order.
    gm.profiles.push_back(std::make_shared<ShopSummonProfile>());
    gm.profiles.push_back(std::make_shared<ShopSummonWeaponProfile>());
    // The offline reward table, the login calendar's table and its saved state.
    gm.datas.push_back(IdleRewardData::FromSheet(SheetsFolder()));
    gm.datas.push_back(MonthlyLoginData::FromSheet(SheetsFolder()));
    // Whether a table is pushed before or after a profile makes no difference here, because
    // InitData registers all of datas before the first profile loads. Only the order among the
    // profiles counts.
    gm.profiles.push_back(std::make_shared<MonthlyLoginProfile>());
    // Leaderboard and sharing: the ranking brackets, achievements, daily rewards and invitation ladder; their
    // profiles after the player's, whose last session they read.
    gm.datas.push_back(SheetData<RawLeaderboardRankingData>::FromSheet(SheetsFolder()));
    // SheetData instantiated for another row type is a separate class, so these sheets get
    // separate keys in the lookup although they share one template.
    gm.datas.push_back(SheetData<RawLeaderboardAchievementData>::FromSheet(SheetsFolder()));
    gm.datas.push_back(LeaderboardData::FromSheet(SheetsFolder()));
    gm.datas.push_back(SheetData<RawInviteFriendRewardData>::FromSheet(SheetsFolder()));
    gm.profiles.push_back(std::make_shared<LeaderboardProfile>());
    gm.profiles.push_back(std::make_shared<SharingProfile>());
    gm.profiles.push_back(std::make_shared<TrainCoreProfile>());
    // Survival Camp: its table, and its profile after the player's (the catch-up reads the last session).
    const auto camps = SurvivalCampData::LoadVariants(
        SheetsFolder(), (std::filesystem::path(Application::contentPath()) / "tables").string());
    gm.datas.push_back(camps.front());
    for (const auto& variant : camps)
        gm.dataCollection.Add(variant);
    // The slot is applied at the end of InitData, so SurvivalCampProfile already sees the chosen
    // variant when it loads.
    gm.AddVariantSlot<SurvivalCampData>("SurvivalCampData", &GameConfig::survivalCampDataIndex);
    gm.profiles.push_back(std::make_shared<SurvivalCampProfile>());
    // The seasonal events' saved state (the Christmas profile reads the lucky-roll and shop tables' defaults).
    gm.datas.push_back(EventChristmasShopData::FromSheet(SheetsFolder()));
    gm.profiles.push_back(std::make_shared<ChristmasEventProfile>());
    gm.profiles.push_back(std::make_shared<NewYearEventProfile>());
}

// The two singletons registered here go under the name in their own kSingleton, so renaming one
// there also renames its template.
void RegisterGameTemplates() {
    RegisterServiceTemplates();
    RemoteConfigManager::RegisterTemplate();
    Resources::Register(std::string(GameManager::kSingleton.Name),
                        [](GameObject& go) { SetUpGameManager(*go.AddComponent<GameManager>()); });
    Resources::Register(std::string(SoundManager::kSingleton.Name),
                        [](GameObject& go) {
                            // The sound tables are read inside the callback, once the component
                            // has been added, so registration doesn't depend on their files.
                            go.AddComponent<SoundManager>()->SetTables(LoadSoundTables(SoundTablesPath()));
                        });
}

}  // namespace rh
