#pragma once
// The game's main configuration record: feature stage gates, the advertising policy, battle constants,
// wagon limits and the indexes that pick table variants. Authored values come from the content folder;
// at start-up GetRemoteConfig overwrites the fields that have a remote key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"
#include "shell/ZombieData.h"
#include "station/TrainStationMode.h"

namespace rh {

class GameConfig : public GameData, public IRemoteConfigGetter {
public:
    int stageDataIndex = 0;
    int playerLevelDataIndex = 0;
    int upgradeDataIndex = 0;
    int wagonDataIndex = 0;
    int zombieTheme = 0;
    float spawnZombieInterval = 0;
    std::vector<ZombieData> themeZombieData;
    int bossFightTime = 0;
    float defaultCriticalRate = 10;
    float defaultCriticalDamagePercent = 25;
    bool showDamageTxt = false;
    int stageUnlockBossHunt = 0;
    int stageUnlockRescueCitizen = 0;
    int stageUnlockExpedition = 0;
    float trainSpeed = 0;
    bool stopAtBoss = false;
    int maxWagonCount = 0;
    int addWagonPerBuy = 0;
    std::vector<int> preloadWagons;
    int interAdsInterval = 30;
    int rewardReplaceInterCount = 5;
    int levelShowInterAds = 1;
    bool showOpenAds = true;
    bool showBannerAds = true;
    bool showOpenAdsAtStart = true;
    bool showMRec = true;
    bool showInter = true;
    bool showOpenAdsAfterRewardInter = false;
    int countdownBreakAds = 0;
    bool x2RewardExtraMode = false;
    bool showBuyUpgradeAdsBtn = false;
    int stageShowBuyUpgradeAdsBtn = 0;
    int adsUpgradePerDay = 0;
    std::vector<int> AdsUpgradeTypes{0, 1};
    int adsUpgradeType = 0;
    int numPreOpenSlotEquipPet = 0;
    int stageEnableEquipPet = 0;
    int numPreOpenSlotEquipWeapon = 0;
    int stageEnableEquipWeapon = 0;
    int stageUnlockTrainHead = 0;
    int stageUnlockZombieCapture = 0;
    int zombieCaptureStageData = 0;
    int labWatchAdsSkipTime = 0;
    int stageUnlockChipSocket = 0;
    int stageUnlockTrainCore = 0;
    int rerollTimeTrainCore = 0;
    float x2GameSpeedTimeInMinutes = 10;
    int x2GameSpeedUnlockStage = 4;
    int stageUnlockShop = 3;
    int adsSummonDailyLimit = 3;
    bool enable1stTimeIAPReward = false;
    bool isSoundOn = false;
    bool isMusicOn = false;
    bool isUserClassified = false;
    int userClassifyDataIndex = 0;
    bool enableLeaderboardFunction = false;
    std::string googlePlayBundleID;
    // The web address of the store whose page "/store/apps/details?id=<googlePlayBundleID>" is the game's.
    std::string storeWebAddress;
    std::string iosAppID;
    std::vector<std::string> contactUsRecipients;
    bool enableInviteFriendFunction = false;
    std::string timeEndChristmasEvent;
    int stageEnableChristmasEvent = 0;
    bool showMonthlyLoginEvent = false;
    int stageShowMonthlyLoginEvent = 0;
    std::string timeEndNewYearEvent;
    std::string timeEndLunarNewYearEvent;
    int stageShowNewYearEvent = 0;
    int stageShowDailyMission = 3;
    bool enableChainQuestFunction = false;
    int chainQuestWrapAroundAtQuestIndex = 200;
    int chainQuestWrapAroundClearStageCountBonus = 1;
    bool enableOfferPackageNoAds = false;
    bool enableOfferPackageZombieCapture = false;
    bool enableOfferPackageLegendaryBot = false;
    bool enableOfferPackageLegendaryWeapon = false;
    bool offerInBattleBooster = false;
    int offerInBattleBoosterData = 0;
    bool offerEndBattleBooster = false;
    bool offerOlderPackageTrainHead = false;
    int stageUnlockOfferTrainHeadPackage = 0;
    int stageShowIAPMembership = 0;
    int stageUnlockSurvivalCamp = 0;
    int survivalCampDataIndex = 0;

    // The authored record, relative to the content folder.
    static constexpr std::string_view AUTHORED_FILE = "config/game_config.json";

    // Reads the authored values: a JSON object of field name -> value, every field optional. An unknown key
    // is warned about; a value of the wrong type is logged and the field keeps its default; a missing or
    // malformed file is logged and gives a record of defaults. Never null.
    static std::shared_ptr<GameConfig> LoadAuthored(const std::string& path);
    // The authored record in Application::contentPath().
    static std::string AuthoredPath();

    // Overwrites every field that has a remote key with the remote configuration's current value.
    void GetRemoteConfig() override;
    // The theme's templates: themeZombieData at (theme - 1) modulo its count; none when the list is empty.
    const ZombieData* GetZombieDataByTheme(int theme) const;
    int GetBossRaidUnlockStage() const;
    int GetWeaponGroupUnlockStage() const;
    int GetUnlockStage(TrainStationMode stationMode) const;
};

}  // namespace rh
