/*
 * Fills the configuration record from two sources and answers questions about it. LoadAuthored
 * builds a new record with the defaults from the class, then overlays the JSON file's fields
 * through a table that pairs each key with a typed reader. GetRemoteConfig later writes remote
 * values over that same record, so it has to run after the load or the authored values would be
 * lost to it in the wrong order. The unlock and theme lookups compute from the current fields on
 * each call and cache nothing, so they follow a later overwrite.
 */
#include "shell/GameConfig.h"

#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"

namespace rh {

// Each assignment is unconditional: whatever the manager returns for a key replaces the authored
// value, even when that is 0, false or an empty text. Fields not assigned here, such as
// trainSpeed, bossFightTime and themeZombieData, keep their authored values. A new remote field
// needs its own line here as well as its key.
void GameConfig::GetRemoteConfig() {
    RemoteConfigManager* rc = RemoteConfigManager::Instance();
    if (!rc) {
        Log::Error("GameConfig: there is no remote config manager; the authored values stay");
        return;
    }
    using K = RemoteConfigKeys;
    // Field and key names do not always correspond word for word: stageDataIndex, for instance,
    // reads STAGE_DATABASE_INDEX, and x2GameSpeedUnlockStage reads X2SPEED_UNLOCK_STAGE. Check the
    // pair when adding or renaming one.
    interAdsInterval = rc->GetInt(K::INTER_ADS_INTERVAL);
    rewardReplaceInterCount = rc->GetInt(K::REWARD_REPLACE_INTER_COUNT);
    levelShowInterAds = rc->GetInt(K::LEVEL_SHOW_INTER_ADS);
    showOpenAds = rc->GetBool(K::SHOW_OPEN_APP_ADS);
    showBannerAds = rc->GetBool(K::SHOW_BANNER_ADS);
    showOpenAdsAtStart = rc->GetBool(K::SHOW_OPEN_APP_ADS_AT_START);
    showMRec = rc->GetBool(K::SHOW_MREC);
    showOpenAdsAfterRewardInter = rc->GetBool(K::SHOW_OPEN_ADS_AFTER_REWARD_INTER);
    countdownBreakAds = rc->GetInt(K::COUNTDOWN_BREAK_ADS);
    showInter = rc->GetBool(K::SHOW_INTER);
    showBuyUpgradeAdsBtn = rc->GetBool(K::SHOW_BUY_UPGRADE_ADS_BTN);
    maxWagonCount = rc->GetInt(K::MAX_WAGON_COUNT);
    zombieTheme = rc->GetInt(K::ZOMBIE_THEME);
    numPreOpenSlotEquipPet = rc->GetInt(K::NUM_PRE_OPEN_SLOT_EQUIP_PET);
    stageEnableEquipPet = rc->GetInt(K::STAGE_ENABLE_EQUIP_PET);
    numPreOpenSlotEquipWeapon = rc->GetInt(K::NUM_PRE_OPEN_SLOT_EQUIP_WEAPON);
    stageEnableEquipWeapon = rc->GetInt(K::STAGE_ENABLE_EQUIP_WEAPONS);
    stageUnlockTrainHead = rc->GetInt(K::STAGE_UNLOCK_TRAIN_HEAD);
    upgradeDataIndex = rc->GetInt(K::UPGRADE_DATA_INDEX);
    wagonDataIndex = rc->GetInt(K::WAGON_DATA_INDEX);
    stageDataIndex = rc->GetInt(K::STAGE_DATABASE_INDEX);
    playerLevelDataIndex = rc->GetInt(K::PLAYER_LEVEL_DATA_INDEX);
    stageUnlockBossHunt = rc->GetInt(K::STAGE_UNLOCK_BOSS_HUNT);
    stageUnlockRescueCitizen = rc->GetInt(K::STAGE_UNLOCK_RESCUE_CITIZEN);
    x2GameSpeedUnlockStage = rc->GetInt(K::X2SPEED_UNLOCK_STAGE);
    stageUnlockShop = rc->GetInt(K::STAGE_UNLOCK_SHOP);
    adsSummonDailyLimit = rc->GetInt(K::ADS_SUMMON_DAILY_LIMIT);
    enable1stTimeIAPReward = rc->GetBool(K::ENABLE_1ST_TIME_IAP_REWARD);
    isSoundOn = rc->GetBool(K::IS_SOUND_ON);
    isMusicOn = rc->GetBool(K::IS_MUSIC_ON);
    isUserClassified = rc->GetBool(K::IS_USER_CLASSIFIED);
    userClassifyDataIndex = rc->GetInt(K::USER_CLASSIFIED_DATA_INDEX);
    enableLeaderboardFunction = rc->GetBool(K::ENABLE_LEADERBOARD_FUNCTION);
    enableInviteFriendFunction = rc->GetBool(K::ENABLE_INVITE_FRIEND_FUNCTION);
    stageEnableChristmasEvent = rc->GetInt(K::STAGE_ENABLE_CHRISTMAS_EVENT);
    // The event end times are copied as text; their format is not checked here, so code that
    // parses them has to cope with an empty or malformed value.
    timeEndChristmasEvent = rc->GetString(K::TIME_END_CHRISTMAS_EVENT);
    showMonthlyLoginEvent = rc->GetBool(K::SHOW_MONTHLY_LOGIN_EVENT);
    stageShowMonthlyLoginEvent = rc->GetInt(K::STAGE_SHOW_MONTHLY_LOGIN_EVENT);
    timeEndNewYearEvent = rc->GetString(K::TIME_END_NEW_YEAR_EVENT);
    timeEndLunarNewYearEvent = rc->GetString(K::TIME_END_LUNAR_NEW_YEAR_EVENT);
    stageShowNewYearEvent = rc->GetInt(K::STAGE_SHOW_NEW_YEAR_EVENT);
    stageShowDailyMission = rc->GetInt(K::STAGE_SHOW_DAILY_MISSION);
    enableChainQuestFunction = rc->GetBool(K::ENABLE_CHAIN_QUEST_FUNCTION);
    adsUpgradePerDay = rc->GetInt(K::ADS_UPGRADE_PER_DAY);
    adsUpgradeType = rc->GetInt(K::ADS_UPGRADE_TYPE);
    stageUnlockZombieCapture = rc->GetInt(K::ZOMBIE_CAPTURE_UNLOCK_STAGE);
    zombieCaptureStageData = rc->GetInt(K::ZOMBIE_CAPTURE_STAGE_DATA);
    labWatchAdsSkipTime = rc->GetInt(K::LAB_WATCH_ADS_SKIP_TIME);
    stageUnlockChipSocket = rc->GetInt(K::STAGE_UNLOCK_CHIP_SOCKET);
    enableOfferPackageNoAds = rc->GetBool(K::ENABLE_OFFER_PACKAGE_NO_ADS);
    enableOfferPackageZombieCapture = rc->GetBool(K::ENABLE_OFFER_PACKAGE_ZOMBIE_CAPTURE);
    enableOfferPackageLegendaryBot = rc->GetBool(K::ENABLE_OFFER_PACKAGE_LEGENDARY_BOT);
    enableOfferPackageLegendaryWeapon = rc->GetBool(K::ENABLE_OFFER_PACKAGE_LEGENDARY_WEAPON);
    offerInBattleBooster = rc->GetBool(K::IN_BATTLE_BOOSTER_OFFER);
    offerInBattleBoosterData = rc->GetInt(K::IN_BATTLE_BOOSTER_OFFER_DATA);
    offerEndBattleBooster = rc->GetBool(K::END_BATTLE_BOOSTER_OFFER);
    offerOlderPackageTrainHead = rc->GetBool(K::OLDER_PACKAGE_TRAIN_HEAD_OFFER);
    stageShowIAPMembership = rc->GetInt(K::STAGE_SHOW_IAP_MEMBERSHIP);
    stageUnlockSurvivalCamp = rc->GetInt(K::STAGE_UNLOCK_SURVIVAL_CAMP);
    survivalCampDataIndex = rc->GetInt(K::SURVIVAL_CAMP_DATA);
    stageUnlockExpedition = rc->GetInt(K::STAGE_UNLOCK_EXPEDITION);
    rerollTimeTrainCore = rc->GetInt(K::REROLL_TIME_TRAIN_CORE);
    x2RewardExtraMode = rc->GetBool(K::X2_REWARD_EXTRA_MODE);
}

const ZombieData* GameConfig::GetZombieDataByTheme(int theme) const {
    // Also guards the modulo below against a division by zero.
    if (themeZombieData.empty()) return nullptr;
    int n = static_cast<int>(themeZombieData.size());
    // Themes count from 1 and wrap in both directions. The remainder of a negative number is
    // negative in C++, hence the added n and the second modulo. With three entries, theme 1 gives
    // index 0, theme 4 gives 3 % 3 = 0, and theme 0 gives (-1 + 3) % 3 = 2, the last entry.
    int i = ((theme - 1) % n + n) % n;
    // Points into the list, so the pointer is valid only until themeZombieData is changed or the
    // record is destroyed.
    return &themeZombieData[static_cast<size_t>(i)];
}

// The earliest of the three mode gates decides: gates of 12, 8 and 15 give 8. A gate left at its
// default of 0 therefore pulls the result down to 0.
int GameConfig::GetBossRaidUnlockStage() const {
    return std::min({stageUnlockBossHunt, stageUnlockRescueCitizen, stageUnlockExpedition});
}

int GameConfig::GetUnlockStage(TrainStationMode stationMode) const {
    switch (stationMode) {
        case TrainStationMode::ZombieLab:
        case TrainStationMode::ZombieCapture: return stageUnlockZombieCapture;
        case TrainStationMode::Core: return stageUnlockExpedition;
        case TrainStationMode::ChipSocket: return stageUnlockChipSocket;
        // A mode without a gate of its own counts as open from stage 1.
        default: return 1;
    }
}

// ---- authored values ----

namespace {

using Json = nlohmann::json;

// Each reader leaves `out` untouched when the value has the wrong type.
bool ReadValue(const Json& j, int& out) {
    // A number written with a fraction, such as 2.0, is stored as floating point and refused here,
    // so nothing is silently rounded.
    if (!j.is_number_integer()) return false;
    // Unsigned values get their own range test because reading a huge one as int64_t would wrap:
    // 18446744073709551615 would become -1 and pass the signed check. Here 3000000000 is refused,
    // being above 2147483647.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    const auto v = j.get<int64_t>();
    // Compared while still 64 bits wide, since after the cast to int an overflow could no longer
    // be seen.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadValue(const Json& j, float& out) {
    // Accepts whole numbers as well, so 10 and 10.0 both suit a float field.
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool ReadValue(const Json& j, bool& out) {
    // Only true and false count; 0 and 1 are numbers and are refused.
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadValue(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// The list reader below calls the element's overload by its plain name, so this one has to be
// declared before that template for lists of ZombieData to find it.
bool ReadValue(const Json& j, ZombieData& out);

// Reads a list all or nothing, picking the element reader by T. An empty array is valid and
// empties the field.
template <class T>
bool ReadValue(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    // Collected aside so that a bad element leaves the field as it was: [4, "x"] for
    // AdsUpgradeTypes fails at the second element and the default {0, 1} remains.
    std::vector<T> items;
    items.reserve(j.size());
    for (const Json& e : j) {
        T item{};
        if (!ReadValue(e, item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

bool ReadValue(const Json& j, ZombieData& out) {
    if (!j.is_object()) return false;
    // Built aside for the same reason as the list. A key that is left out is not an error; its
    // member stays as ZombieData initialises it.
    ZombieData data;
    for (const auto& [key, value] : j.items()) {
        if (key == "normalZombiePrefabs") {
            if (!ReadValue(value, data.normalZombiePrefabs)) return false;
        } else if (key == "bossZombiePrefabs") {
            if (!ReadValue(value, data.bossZombiePrefabs)) return false;
        } else {
            // Stricter than the top level, where an unknown key is only warned about: here it
            // rejects the object, and with it the whole themeZombieData list.
            return false;
        }
    }
    out = std::move(data);
    return true;
}

// Gives the wording that completes "should be ..." in LoadAuthored's error message, chosen at
// compile time from the field's type.
template <class T>
constexpr std::string_view TypeDescription() {
    if constexpr (std::is_same_v<T, int>) {
        return "a 32-bit integer";
    } else if constexpr (std::is_same_v<T, float>) {
        return "a number";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "a boolean";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a text";
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        return "a list of integers";
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return "a list of texts";
    } else {
        // Meant for the list of ZombieData, but any type without a branch above ends up here too,
        // so a new kind of field needs its own branch or its error message will mislead.
        return "a list of {\"normalZombiePrefabs\": [...], \"bossZombiePrefabs\": [...]}";
    }
}

// One row of the key table. The differing member types are hidden behind read, which lets a single
// vector hold them all. The name is a view and does not own its text, so it must come from
// something that lives as long as the table, such as a string literal.
struct FieldReader {
    std::string_view name;
    std::string_view type;
    std::function<bool(const Json&, GameConfig&)> read;
};

// T is deduced from the member pointer, which selects both the reader and the description. The
// lambda keeps the pointer, not a record, so one table serves any GameConfig passed to it.
template <class T>
FieldReader Field(std::string_view name, T GameConfig::*member) {
    return {name, TypeDescription<T>(), [member](const Json& j, GameConfig& c) { return ReadValue(j, c.*member); }};
}

// Turns the member's own name into the JSON key, so the two cannot drift apart. Renaming a member
// therefore also renames its key, and an authored file with the old key gets the unknown-field
// warning.
#define RH_CONFIG_FIELD(field) Field(#field, &GameConfig::field)

// A member missing from this table cannot be set from the file: its key would be reported as
// unknown. The order of the rows has no effect on the result.
const std::vector<FieldReader>& FieldReaders() {
    // Built once, on the first call, and shared afterwards, so the returned reference stays valid
    // for later loads.
    static const std::vector<FieldReader> readers = {
        RH_CONFIG_FIELD(stageDataIndex),
        RH_CONFIG_FIELD(playerLevelDataIndex),
        RH_CONFIG_FIELD(upgradeDataIndex),
        RH_CONFIG_FIELD(wagonDataIndex),
        RH_CONFIG_FIELD(zombieTheme),
        RH_CONFIG_FIELD(spawnZombieInterval),
        RH_CONFIG_FIELD(themeZombieData),
        RH_CONFIG_FIELD(bossFightTime),
        RH_CONFIG_FIELD(defaultCriticalRate),
        RH_CONFIG_FIELD(defaultCriticalDamagePercent),
        RH_CONFIG_FIELD(showDamageTxt),
        RH_CONFIG_FIELD(stageUnlockBossHunt),
        RH_CONFIG_FIELD(stageUnlockRescueCitizen),
        RH_CONFIG_FIELD(stageUnlockExpedition),
        RH_CONFIG_FIELD(trainSpeed),
        RH_CONFIG_FIELD(stopAtBoss),
        RH_CONFIG_FIELD(maxWagonCount),
        RH_CONFIG_FIELD(addWagonPerBuy),
        RH_CONFIG_FIELD(preloadWagons),
        RH_CONFIG_FIELD(interAdsInterval),
        RH_CONFIG_FIELD(rewardReplaceInterCount),
        RH_CONFIG_FIELD(levelShowInterAds),
        RH_CONFIG_FIELD(showOpenAds),
        RH_CONFIG_FIELD(showBannerAds),
        RH_CONFIG_FIELD(showOpenAdsAtStart),
        RH_CONFIG_FIELD(showMRec),
        RH_CONFIG_FIELD(showInter),
        RH_CONFIG_FIELD(showOpenAdsAfterRewardInter),
        RH_CONFIG_FIELD(countdownBreakAds),
        RH_CONFIG_FIELD(x2RewardExtraMode),
        RH_CONFIG_FIELD(showBuyUpgradeAdsBtn),
        RH_CONFIG_FIELD(stageShowBuyUpgradeAdsBtn),
        RH_CONFIG_FIELD(adsUpgradePerDay),
        RH_CONFIG_FIELD(AdsUpgradeTypes),
        RH_CONFIG_FIELD(adsUpgradeType),
        RH_CONFIG_FIELD(numPreOpenSlotEquipPet),
        RH_CONFIG_FIELD(stageEnableEquipPet),
        RH_CONFIG_FIELD(numPreOpenSlotEquipWeapon),
        RH_CONFIG_FIELD(stageEnableEquipWeapon),
        RH_CONFIG_FIELD(stageUnlockTrainHead),
        RH_CONFIG_FIELD(stageUnlockZombieCapture),
        RH_CONFIG_FIELD(zombieCaptureStageData),
        RH_CONFIG_FIELD(labWatchAdsSkipTime),
        RH_CONFIG_FIELD(stageUnlockChipSocket),
        RH_CONFIG_FIELD(stageUnlockTrainCore),
        RH_CONFIG_FIELD(rerollTimeTrainCore),
        RH_CONFIG_FIELD(x2GameSpeedTimeInMinutes),
        RH_CONFIG_FIELD(x2GameSpeedUnlockStage),
        RH_CONFIG_FIELD(stageUnlockShop),
        RH_CONFIG_FIELD(adsSummonDailyLimit),
        RH_CONFIG_FIELD(enable1stTimeIAPReward),
        RH_CONFIG_FIELD(isSoundOn),
        RH_CONFIG_FIELD(isMusicOn),
        RH_CONFIG_FIELD(isUserClassified),
        RH_CONFIG_FIELD(userClassifyDataIndex),
        RH_CONFIG_FIELD(enableLeaderboardFunction),
        RH_CONFIG_FIELD(googlePlayBundleID),
        RH_CONFIG_FIELD(storeWebAddress),
        RH_CONFIG_FIELD(iosAppID),
        RH_CONFIG_FIELD(contactUsRecipients),
        RH_CONFIG_FIELD(enableInviteFriendFunction),
        RH_CONFIG_FIELD(timeEndChristmasEvent),
        RH_CONFIG_FIELD(stageEnableChristmasEvent),
        RH_CONFIG_FIELD(showMonthlyLoginEvent),
        RH_CONFIG_FIELD(stageShowMonthlyLoginEvent),
        RH_CONFIG_FIELD(timeEndNewYearEvent),
        RH_CONFIG_FIELD(timeEndLunarNewYearEvent),
        RH_CONFIG_FIELD(stageShowNewYearEvent),
        RH_CONFIG_FIELD(stageShowDailyMission),
        RH_CONFIG_FIELD(enableChainQuestFunction),
        RH_CONFIG_FIELD(chainQuestWrapAroundAtQuestIndex),
        RH_CONFIG_FIELD(chainQuestWrapAroundClearStageCountBonus),
        RH_CONFIG_FIELD(enableOfferPackageNoAds),
        RH_CONFIG_FIELD(enableOfferPackageZombieCapture),
        RH_CONFIG_FIELD(enableOfferPackageLegendaryBot),
        RH_CONFIG_FIELD(enableOfferPackageLegendaryWeapon),
        RH_CONFIG_FIELD(offerInBattleBooster),
        RH_CONFIG_FIELD(offerInBattleBoosterData),
        RH_CONFIG_FIELD(offerEndBattleBooster),
        RH_CONFIG_FIELD(offerOlderPackageTrainHead),
        RH_CONFIG_FIELD(stageUnlockOfferTrainHeadPackage),
        RH_CONFIG_FIELD(stageShowIAPMembership),
        RH_CONFIG_FIELD(stageUnlockSurvivalCamp),
        RH_CONFIG_FIELD(survivalCampDataIndex),
    };
    return readers;
}

#undef RH_CONFIG_FIELD

}  // namespace

std::string GameConfig::AuthoredPath() {
    // The path operator adds the separator where needed. AUTHORED_FILE has to stay relative,
    // because joining an absolute path would discard the content folder.
    return (std::filesystem::path(Application::contentPath()) / AUTHORED_FILE).string();
}

std::shared_ptr<GameConfig> GameConfig::LoadAuthored(const std::string& path) {
    // Created before the file is read, so each early return below can hand back a complete record
    // of defaults.
    auto config = std::make_shared<GameConfig>();
    JsonFileResult file = ReadJsonFile(path);
    if (file.status == JsonFileStatus::Missing) {
        Log::Errorf("GameConfig {}: file not found; using the defaults", path);
        return config;
    }
    if (!file.ok()) {
        Log::Errorf("GameConfig {}: {}; using the defaults", path, file.error);
        return config;
    }
    const Json& doc = file.value;
    // An array or a bare value can be well-formed JSON, yet has no field names to match.
    if (!doc.is_object()) {
        Log::Errorf("GameConfig {}: expected an object of field -> value; using the defaults", path);
        return config;
    }
    const auto& readers = FieldReaders();
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        // Names must match exactly, including case: "showinter" does not find showInter.
        auto reader = std::find_if(readers.begin(), readers.end(), [&](const FieldReader& r) { return r.name == key; });
        if (reader == readers.end()) {
            Log::Warningf("GameConfig {}: unknown field \"{}\"; ignored", path, key);
            continue;
        }
        // Each field stands alone, so one bad value does not undo the others. With
        // "interAdsInterval": "45", the text is refused, the field stays 30, and the loop goes on
        // to the next key.
        if (!reader->read(value, *config)) {
            Log::Errorf("GameConfig {}: \"{}\" should be {}; keeping its default", path, key, reader->type);
        }
    }
    return config;
}

}  // namespace rh
