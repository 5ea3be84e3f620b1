/*
 * Exercises GameConfig from three sides: loading the record from a JSON file, overwriting its
 * fields from the remote config manager, and the lookups that work on the resulting values. The
 * remote tests first set up a manager through the fixture, then call GetRemoteConfig on a record
 * and compare fields; the call takes no manager, so the order of those steps matters. The loading
 * tests write small files into the fixture's data directory and check both the record and the log.
 * LogCapture objects are made just before the call under test, so that counts cover that call and
 * not the setup.
 */
#include "engine/core/Application.h"
#include "shell/BattleTables.h"
#include "shell/GameConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/RemoteConfigTestSupport.h"

namespace rh {
namespace {

using testing_support::RemoteConfigFixture;

// The prefix of the error logged for a key the manager does not have. Cutting it off a message
// leaves the bare key, which lets the first test rebuild the list of keys that were asked for.
constexpr std::string_view MISSING = "REMOTE CONFIG : cannot find parameter : ";

class GameConfigTest : public RemoteConfigFixture {
protected:
    // Builds a manager on the authored remote data but lets the test decide whether it fetches.
    // The flag has to be set before the data is moved into the manager. A scripted service must
    // also be installed before this call, because initialization and the ten frames that follow
    // happen in here, and the result of a fetch is expected to be in when it returns.
    RemoteConfigManager* AuthoredManager(bool fetch) {
        RemoteConfigData data = RemoteConfigData::Load(RemoteConfigData::AuthoredPath());
        data.isGetRemoteConfig = fetch;
        RemoteConfigManager* m = MakeManager(std::move(data));
        m->Initialize();
        Frames(10);
        return m;
    }
};

// Runs with a manager that has no parameters at all, so each remote read fails and logs its key.
// The log thus becomes a record of which keys are read and in what order, without a need to look
// inside GetRemoteConfig.
TEST_F(GameConfigTest, ReadsEveryRemoteFieldInOrderAndOverwritesItEvenWhenTheKeyIsMissing) {
    MakeManager(Data(false, {}))->Initialize();
    GameConfig config;
    config.trainSpeed = 6;
    LogCapture log;
    config.GetRemoteConfig();

    // Other messages may be in the log too, so only errors that start with the prefix count as a
    // key.
    std::vector<std::string> keys;
    for (const LogEntry& e : log.Entries()) {
        if (e.level == LogLevel::Error && e.message.starts_with(MISSING))
            keys.push_back(e.message.substr(MISSING.size()));
    }
    // The vectors are compared whole, so a key that is added, dropped, read twice or moved makes
    // the test fail. A new remote field needs its key entered here at the position where
    // GetRemoteConfig reads it.
    const std::vector<std::string> expected = {"inter_ads_interval",
                                               "reward_replace_inter_count",
                                               "level_show_inter_ads",
                                               "show_open_app_ads",
                                               "show_banner_ads",
                                               "show_open_app_ads_at_start",
                                               "show_mrec",
                                               "show_open_ads_after_reward_inter",
                                               "countdown_break_ads",
                                               "show_inter",
                                               "show_buy_upgrade_ads_btn",
                                               "max_wagon_count",
                                               "zombie_theme",
                                               "num_pre_open_slot_equip_pet",
                                               "stage_enable_equip_pet",
                                               "num_pre_open_slot_equip_weapon",
                                               "stage_enable_equip_weapons",
                                               "stage_unlock_train_head",
                                               "upgrade_data_index",
                                               "wagon_data_index",
                                               "stage_database_index",
                                               "player_level_data_index",
                                               "stage_unlock_boss_hunt",
                                               "stage_unlock_rescue_citizens",
                                               "x2_speed_unlock_stage",
                                               "stage_unlock_shop",
                                               "ads_summon_daily_limit",
                                               "enable_1st_time_iap_reward",
                                               "is_sound_on",
                                               "is_music_on",
                                               "is_user_classified",
                                               "user_classified_data_index",
                                               "enable_leaderboard_function",
                                               "enable_invite_friend_function",
                                               "stage_enable_christmas_event",
                                               "time_end_christmas_event",
                                               "show_monthly_login_event",
                                               "stage_show_monthly_login_event",
                                               "time_end_new_year_event",
                                               "time_end_lunar_new_year_event",
                                               "stage_show_new_year_event",
                                               "stage_show_daily_mission",
                                               "enable_chain_quest_function",
                                               "ads_upgrade_per_day",
                                               "ads_upgrade_type",
                                               "stage_unlock_zombie_capture",
                                               "zombie_capture_stage_data",
                                               "lab_watch_ads_skip_time",
                                               "stage_unlock_chip_socket",
                                               "enable_offer_package_no_ads",
                                               "enable_offer_package_zombie_capture",
                                               "enable_offer_package_legendary_bot",
                                               "enable_offer_package_legendary_weapons",
                                               "in_battle_booster_offer",
                                               "in_battle_booster_offer_data",
                                               "end_battle_booster_offer",
                                               "older_package_train_head_offer",
                                               "stage_show_iap_membership",
                                               "stage_unlock_survival_camp",
                                               "survival_camp_data_index",
                                               "stage_unlock_expedition",
                                               "reroll_time_train_core",
                                               "x2_reward_extra_mode"};
    EXPECT_EQ(keys, expected);

    // Missing keys read as 0, false or empty, over the record's own starting values.
    EXPECT_EQ(config.interAdsInterval, 0);
    // The record starts this field at 3, so a 0 here shows that the missing key really overwrote
    // it.
    EXPECT_EQ(config.stageUnlockShop, 0);
    EXPECT_EQ(config.x2GameSpeedUnlockStage, 0);
    EXPECT_FALSE(config.showBannerAds);
    EXPECT_FALSE(config.showInter);
    // Fields without a remote key are left alone.
    EXPECT_EQ(config.trainSpeed, 6);
    // This is the record's own starting value, not the authored one: the authored file sets 4, but
    // this record was never loaded from a file.
    EXPECT_EQ(config.chainQuestWrapAroundAtQuestIndex, 200);
    EXPECT_EQ(config.x2GameSpeedTimeInMinutes, 10);
}

// Covers the case where the manager is up but does not fetch: its defaults still win over whatever
// the loaded record holds.
TEST_F(GameConfigTest, WithoutAFetchTheRemoteDefaultsReplaceTheAuthoredValues) {
    AuthoredManager(false);
    auto config = GameConfig::LoadAuthored(GameConfig::AuthoredPath());
    // These three values differ from the remote defaults on purpose. Had they been equal, the test
    // could not tell a field that was overwritten from one that was left alone.
    config->stageUnlockShop = 99;
    config->maxWagonCount = 1;
    config->timeEndChristmasEvent = "authored";
    LogCapture log;
    config->GetRemoteConfig();
    // A missing key logs an error, so a log without warnings or errors also shows that the
    // authored remote data has an entry for each key that is read.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_EQ(config->stageUnlockShop, 3);
    EXPECT_EQ(config->maxWagonCount, 8);
    EXPECT_EQ(config->timeEndChristmasEvent, "12/31/2026 23:59:59");
    // The speed has no remote key, so the 6 from the authored file survives the remote read.
    EXPECT_EQ(config->trainSpeed, 6.0f);
}

TEST_F(GameConfigTest, TheAuthoredRemoteDefaultsMatchTheRecordsStartingValues) {
    // Where the record starts with a value other than 0 or false, the remote default carries the same value,
    // so that nothing changes for a player whom the remote side never reaches.
    AuthoredManager(false);
    // One record stays untouched as the reference while the other goes through the remote read;
    // the int fields are then compared pairwise, so the expected numbers are not repeated here.
    const GameConfig initial;
    GameConfig config;
    config.GetRemoteConfig();
    // Pairs a pointer to member with its name, because the loop would otherwise report a mismatch
    // without saying which field it was.
    struct IntField {
        const char* name;
        int GameConfig::*field;
    };
    for (const IntField& f : {IntField{"stageUnlockShop", &GameConfig::stageUnlockShop},
                              IntField{"stageShowDailyMission", &GameConfig::stageShowDailyMission},
                              IntField{"adsSummonDailyLimit", &GameConfig::adsSummonDailyLimit},
                              IntField{"levelShowInterAds", &GameConfig::levelShowInterAds},
                              IntField{"interAdsInterval", &GameConfig::interAdsInterval},
                              IntField{"rewardReplaceInterCount", &GameConfig::rewardReplaceInterCount},
                              IntField{"x2GameSpeedUnlockStage", &GameConfig::x2GameSpeedUnlockStage}}) {
        EXPECT_EQ(config.*f.field, initial.*f.field) << f.name;
    }
    for (bool GameConfig::*field : {&GameConfig::showBannerAds, &GameConfig::showOpenAds,
                                    &GameConfig::showOpenAdsAtStart, &GameConfig::showMRec, &GameConfig::showInter}) {
        EXPECT_TRUE(config.*field);
    }
    // Gates that open the features one by one, and a theme that exists.
    EXPECT_GE(config.zombieTheme, 1);
    EXPECT_GT(config.maxWagonCount, 0);
    // Strict comparisons: if two of these stages became equal, both features would open at once
    // and the test would fail.
    EXPECT_LT(config.stageUnlockTrainHead, config.stageUnlockExpedition);
    EXPECT_LT(config.stageUnlockBossHunt, config.stageUnlockChipSocket);
}

// Follows values from the service through the manager into the record. Several keys do not match
// their field names, for example stage_database_index fills stageDataIndex and
// x2_speed_unlock_stage fills x2GameSpeedUnlockStage, so a mix-up between key and field shows
// here.
TEST_F(GameConfigTest, FetchedValuesReachTheirFieldsThroughTheRemoteKeys) {
    auto service = UseScripted();
    // The service delivers text and the read turns it into the type of the field: "21" becomes the
    // int 21, "false" the bool false, and the date stays a string.
    service->remoteValues = {{"stage_unlock_rescue_citizens", "21"},
                             {"x2_speed_unlock_stage", "9"},
                             {"stage_unlock_zombie_capture", "13"},
                             {"survival_camp_data_index", "2"},
                             {"enable_offer_package_legendary_weapons", "false"},
                             {"stage_database_index", "2"},
                             {"show_banner_ads", "false"},
                             {"time_end_new_year_event", "01/02/2027 00:00:00"}};
    AuthoredManager(true);
    // Exactly one fetch must have succeeded. Without this stop a failed fetch would leave the
    // defaults in place and the checks below would fail for a misleading reason.
    ASSERT_EQ(recorder->results, std::vector<bool>{true});
    GameConfig config;
    config.GetRemoteConfig();
    EXPECT_EQ(config.stageUnlockRescueCitizen, 21);
    EXPECT_EQ(config.x2GameSpeedUnlockStage, 9);
    EXPECT_EQ(config.stageUnlockZombieCapture, 13);
    EXPECT_EQ(config.survivalCampDataIndex, 2);
    EXPECT_FALSE(config.enableOfferPackageLegendaryWeapon);
    EXPECT_EQ(config.stageDataIndex, 2);
    EXPECT_FALSE(config.showBannerAds);
    EXPECT_EQ(config.timeEndNewYearEvent, "01/02/2027 00:00:00");
    // Keys the remote side does not set keep their defaults.
    EXPECT_EQ(config.stageUnlockShop, 3);
    EXPECT_TRUE(config.enableOfferPackageLegendaryBot);
}

// No manager is made here. That differs from a manager without the key: the missing key gives 0,
// while the missing manager logs one error and leaves the fields as they were.
TEST_F(GameConfigTest, WithoutAManagerTheValuesStay) {
    GameConfig config;
    config.stageUnlockShop = 7;
    LogCapture log;
    config.GetRemoteConfig();
    EXPECT_EQ(config.stageUnlockShop, 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameConfig: there is no remote config manager"));
}

// Themes count from 1 and wrap in both directions. With three entries the index is theme - 1
// brought into 0 to 2: theme 7 gives 6, which wraps to 0 and "A"; theme 0 gives -1, which wraps to
// 2 and "C"; theme -1 gives -2, which wraps to 1 and "B". A plain C++ remainder would stay
// negative for the last two.
TEST(GameConfigRulesTest, ZombieThemesWrapAroundTheList) {
    GameConfig config;
    // An empty list has to be answered before wrapping, since a remainder by a size of 0 is
    // undefined.
    EXPECT_EQ(config.GetZombieDataByTheme(1), nullptr);
    config.themeZombieData = {{{"A"}, {}}, {{"B"}, {}}, {{"C"}, {}}};
    const std::vector<std::pair<int, std::string>> cases = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "A"},
                                                            {7, "A"}, {0, "C"}, {-1, "B"}};
    for (const auto& [theme, first] : cases) {
        const ZombieData* d = config.GetZombieDataByTheme(theme);
        ASSERT_NE(d, nullptr) << theme;
        EXPECT_EQ(d->normalZombiePrefabs.front(), first) << theme;
    }
}

// Each gate gets a different stage, so the returned number tells which field was read. ZombieLab
// and ZombieCapture share one gate, and a mode without a case of its own falls back to stage 1.
TEST(GameConfigRulesTest, UnlockStagesByStationRoomAndTheFirstSideMode) {
    GameConfig config;
    config.stageUnlockZombieCapture = 6;
    config.stageUnlockExpedition = 12;
    config.stageUnlockChipSocket = 15;
    config.stageUnlockBossHunt = 5;
    config.stageUnlockRescueCitizen = 8;
    EXPECT_EQ(config.GetUnlockStage(TrainStationMode::ZombieLab), 6);
    EXPECT_EQ(config.GetUnlockStage(TrainStationMode::ZombieCapture), 6);
    EXPECT_EQ(config.GetUnlockStage(TrainStationMode::Core), 12);
    EXPECT_EQ(config.GetUnlockStage(TrainStationMode::ChipSocket), 15);
    EXPECT_EQ(config.GetUnlockStage(static_cast<TrainStationMode>(9)), 1);
    EXPECT_EQ(config.GetBossRaidUnlockStage(), 5);
    // The boss raid opens with the earliest side mode: boss hunt at 5 decides first, and once
    // expedition drops to 2 that becomes the smallest.
    config.stageUnlockExpedition = 2;
    EXPECT_EQ(config.GetBossRaidUnlockStage(), 2);
}

class GameConfigLoadTest : public RemoteConfigFixture {};

TEST_F(GameConfigLoadTest, BadValuesAreLoggedAndKeepTheirDefaults) {
    // The first six entries each break their field in another way: text for a number, a fraction
    // for an int, a value above the 32-bit int limit of 2147483647, a list of mixed kinds, a
    // number for a bool, and a string where a nested list belongs. A fault inside a list rejects
    // the whole field, so no half-filled list remains. The entries after the unknown field are
    // valid and must still load.
    WriteDataFile("game_config.json", R"({
        "trainSpeed": "fast",
        "maxWagonCount": 3.5,
        "stageUnlockShop": 5000000000,
        "preloadWagons": [1, "x"],
        "showDamageTxt": 1,
        "themeZombieData": [{"normalZombiePrefabs": ["Zombie_Walker"], "bossZombiePrefabs": "Boss_Brute"}],
        "someRetiredField": 3,
        "bossFightTime": 45,
        "spawnZombieInterval": 2,
        "contactUsRecipients": ["a@example.org", "b@example.org"],
        "AdsUpgradeTypes": [2]
    })");
    LogCapture log;
    auto config = GameConfig::LoadAuthored((dataDir / "game_config.json").string());
    ASSERT_NE(config, nullptr);
    const GameConfig defaults;
    EXPECT_EQ(config->trainSpeed, defaults.trainSpeed);
    EXPECT_EQ(config->maxWagonCount, defaults.maxWagonCount);
    EXPECT_EQ(config->stageUnlockShop, defaults.stageUnlockShop);
    EXPECT_TRUE(config->preloadWagons.empty());
    EXPECT_FALSE(config->showDamageTxt);
    EXPECT_TRUE(config->themeZombieData.empty());
    // Each bad field gives exactly one error, which together with the total of 6 below rules out
    // extra errors for nested values.
    for (const char* field :
         {"trainSpeed", "maxWagonCount", "stageUnlockShop", "preloadWagons", "showDamageTxt", "themeZombieData"}) {
        EXPECT_EQ(log.Count(LogLevel::Error, fmt::format("\"{}\" should be", field)), 1) << field;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"trainSpeed\" should be a number; keeping its default"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown field \"someRetiredField\"; ignored"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 6);

    EXPECT_EQ(config->bossFightTime, 45);
    // The file holds the whole number 2, which is accepted for a float field, whereas 3.5 for an
    // int field is refused.
    EXPECT_EQ(config->spawnZombieInterval, 2.0f);
    EXPECT_EQ(config->contactUsRecipients, (std::vector<std::string>{"a@example.org", "b@example.org"}));
    EXPECT_EQ(config->AdsUpgradeTypes, std::vector<int>{2});
}

// Three ways to have no usable object: no file, JSON that breaks off, and valid JSON whose root is
// a list. All three still return a record, so callers get defaults and not a null pointer.
TEST_F(GameConfigLoadTest, AMissingOrMalformedFileGivesTheDefaults) {
    WriteDataFile("broken.json", R"({"trainSpeed": 6,)");
    WriteDataFile("list.json", R"([{"trainSpeed": 6}])");
    for (const std::string name : {"absent.json", "broken.json", "list.json"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto config = GameConfig::LoadAuthored((dataDir / name).string());
        ASSERT_NE(config, nullptr);
        // Both written files contain a speed of 6, so a 0 shows that nothing was taken from them.
        EXPECT_EQ(config->trainSpeed, 0.0f);
        EXPECT_EQ(config->stageUnlockShop, 3);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "using the defaults"));
    }
}

TEST_F(GameConfigLoadTest, TheAuthoredRecordLoadsCleanlyWithPlayableValues) {
    LogCapture log;
    auto config = GameConfig::LoadAuthored(GameConfig::AuthoredPath());
    // Unknown fields log a warning, so this also catches a misspelt or retired name in the
    // authored file.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_GT(config->trainSpeed, 0.0f);
    EXPECT_GT(config->spawnZombieInterval, 0.0f);
    EXPECT_GT(config->bossFightTime, 0);
    EXPECT_GT(config->addWagonPerBuy, 0);
    EXPECT_FALSE(config->preloadWagons.empty());
    // Both sides come from the authored file; changing either the preloaded wagons or the limit
    // there must keep this relation.
    EXPECT_LE(static_cast<int>(config->preloadWagons.size()), config->maxWagonCount);
    // The zombie templates of each theme come with the battle content.
    EXPECT_TRUE(config->themeZombieData.empty());
    // The list has to be filled before the theme lookup, which returns null while it is empty.
    config->themeZombieData = LoadBattleTables(Application::contentPath()).themeZombieData;
    const ZombieData* theme = config->GetZombieDataByTheme(config->zombieTheme);
    ASSERT_NE(theme, nullptr);
    EXPECT_FALSE(theme->normalZombiePrefabs.empty());
    EXPECT_FALSE(theme->bossZombiePrefabs.empty());
    EXPECT_EQ(config->googlePlayBundleID, "com.ravelhorn.game");
    EXPECT_EQ(config->contactUsRecipients, std::vector<std::string>{"support@ravelhorn.example"});
    // The authored chain wraps around to its fifth row.
    EXPECT_EQ(config->chainQuestWrapAroundAtQuestIndex, 4);
}

}  // namespace
}  // namespace rh
