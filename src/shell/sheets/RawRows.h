/*
 * Gives CSV sheets a typed in-memory form: a row struct per sheet, and around it a sheet struct
 * that the macro stamps out with the same interface each time. LoadSheet builds the file path from
 * SHEET_NAME, reads records through Schema() and stores the result through Rows(), so generic code
 * needs neither the row type nor the list's own name. ForEachRawSheet hands each sheet type to a
 * templated callable. Schema() is only declared here, so a new sheet needs its definition as well
 * as a row struct, a macro line, a line in ForEachRawSheet and a higher RAW_SHEET_COUNT.
 */
#pragma once
// The rows of every data sheet, one plain record per row type with the sheet's columns in order, and the
// sheet types that hold them. Each sheet type has one field, its list of rows, and knows its file name
// (SHEET_NAME + ".csv" under the sheets folder) and its schema. Asset columns (pictures, templates,
// materials, sound clips) hold the asset's name.
#include <string>
#include <string_view>
#include <vector>

#include "battle/AttackType.h"
#include "battle/DamageType.h"
#include "battle/EnemyType.h"
#include "battle/ProjectileAbilityType.h"
#include "battle/ProjectileMoveType.h"
#include "liveops/PackageType.h"
#include "liveops/QuestType.h"
#include "liveops/ShopCategory.h"
#include "modes/CoreOptionType.h"
#include "progression/BonusFeatureType.h"
#include "progression/BonusStatsType.h"
#include "progression/UpgradeType.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "shell/MoveType.h"
#include "shell/PriceCurrencyType.h"
#include "shell/StatsValueType.h"
#include "shell/TrainHeadSkillType.h"
#include "shell/WagonThemeType.h"
#include "shell/sheets/SheetSchema.h"
#include "station/ChipType.h"

namespace rh {

// The parts every sheet type shares: its row type, its name (also the file name), its schema and access to
// its row list.
#define RH_RAW_SHEET(SheetType, RowType, rowList)                  \
    struct SheetType {                                             \
        using Row = RowType;                                       \
        static constexpr std::string_view SHEET_NAME = #SheetType; \
        static const SheetSchema<Row>& Schema();                   \
        std::vector<Row>& Rows() { return rowList; }               \
        const std::vector<Row>& Rows() const { return rowList; }   \
        std::vector<Row> rowList;                                  \
    }

// Text columns take the cell as written, without trimming, and an empty cell is valid. An id with
// a stray space therefore loads, but compares unequal to the plain one.
struct RawAttributionEvent {
    std::string EventName;
    std::string AndroidId;
    std::string iOSId;
};
// The macro body stops at the closing brace, so the semicolon here completes the struct. The first
// argument also becomes text: this sheet is read from "RawAttributionEventData.csv", and renaming
// the type changes the file that is looked for.
RH_RAW_SHEET(RawAttributionEventData, RawAttributionEvent, rawAttributionEvents);

// The loader value-initialises a row before reading its cells, so a field that the schema does not
// map keeps the default given here. BonusType{} is the enumeration's zero value, which need not
// have a name.
struct RawBonusOrder {
    int Layer = 0;
    rh::BonusFeatureType BonusType{};
};
RH_RAW_SHEET(RawBonusOrderData, RawBonusOrder, rawBonusOrders);

// RewardIncrease is a whole number like the rest: for "1.5" the integer reader stops at the point,
// refuses the cell, and the row is skipped. RawRescueCitizen has a column of the same name that
// accepts fractions.
struct RawBossHunt {
    int BaseStageData = 0;
    int BaseReward = 0;
    int LevelMilestone = 0;
    int StageDataIncrease = 0;
    int RewardIncrease = 0;
};
RH_RAW_SHEET(RawBossHuntData, RawBossHunt, rawBossHunts);

struct RawChainQuest {
    int Id = 0;
    // The rh:: qualifier matters because the field has the same name as its type. Without it
    // QuestType would change meaning inside the struct, which compilers may reject.
    rh::QuestType QuestType{};
    std::string DesLocalizeKey;
    // Loading does not check that this text is a number or a known name; conversion and its errors
    // are left to the code that uses the row.
    std::string Value;
    bool CanAccumulate = false;
    rh::ItemType RewardType{};
    int Quantity = 0;
};
RH_RAW_SHEET(RawChainQuestData, RawChainQuest, rawChainQuests);

struct RawDailyQuest {
    int Id = 0;
    rh::QuestType QuestType{};
    std::string DesLocalizeKey;
    std::string Value;
    // Accepts true/false or 1/0. An empty cell does not mean false: it is an error that drops the
    // whole quest row.
    bool IsAdsQuest = false;
    rh::ItemType RewardType{};
    int Quantity = 0;
    int UnlockStage = 0;
};
RH_RAW_SHEET(RawDailyQuestData, RawDailyQuest, rawDailyQuests);

struct RawEnemy {
    rh::EnemyType Enemy{};
    // Whole-number columns must fit a 32-bit int: 2147483647 loads, while 2147483648 is reported
    // as out of range and the enemy's row is skipped.
    int BaseHp = 0;
    int BaseGold = 0;
    int Exp = 0;
    float MoveSpeed = 0;
    float AttackSpeed = 0;
    float AttackRange = 0;
    rh::AttackType AttackType{};
};
RH_RAW_SHEET(RawEnemyData, RawEnemy, rawEnemys);

struct RawEventChristmasShop {
    int Id = 0;
    rh::ItemType Reward{};
    // An empty cell is refused for an enumeration, so a reward for which the tier has no meaning
    // still needs a valid ItemTier name or number.
    rh::ItemTier Tier{};
    int Qty = 0;
    int Price = 0;
    int Discount = 0;
    int Rate = 0;
};
RH_RAW_SHEET(RawEventChristmasShopData, RawEventChristmasShop, rawEventChristmasShops);

struct RawExpedition {
    int BaseStageData = 0;
    int LevelMilestone = 0;
    int LevelStageIncrease = 0;
    int WaveMilestone = 0;
    int WaveStageIncrease = 0;
    int MaxZombieCount = 0;
    int KilledZombieTarget = 0;
    int CoreOptionIndex = 0;
    rh::CoreOptionType CoreOption{};
    float CoreOptionValue = 0;
    int Grade = 0;
    int Rate = 0;
    // A plain int, unlike the ItemTier columns of other rows: a tier's name is refused here, and a
    // number is not checked against the enumeration.
    int MaxRarity = 0;
};
RH_RAW_SHEET(RawExpeditionData, RawExpedition, rawExpeditions);

struct RawIdleOfflineReward {
    int Stage = 0;
    int EnemyGoldPerMin = 0;
    // A fraction such as "0.5" loads here, but the same text in EnemyGoldPerMin skips the row.
    float DiamondPerMin = 0;
    int ItemDropInterval = 0;
    rh::ItemTier Rarity{};
    int Rate = 0;
    int MaxIdleTime = 0;
};
RH_RAW_SHEET(RawIdleOfflineRewardData, RawIdleOfflineReward, rawIdleOfflineRewards);

// The loader appends rows in file order and neither sorts nor merges them, so two rows with the
// same FriendInvited remain two entries.
struct RawInviteFriendReward {
    int FriendInvited = 0;
    rh::ItemType RewardType{};
    rh::ItemTier Rarity{};
    int Quantity = 0;
};
RH_RAW_SHEET(RawInviteFriendRewardData, RawInviteFriendReward, rawInviteFriendRewards);

struct RawLeaderboardAchievement {
    int RankToReach = 0;
    rh::ItemType RewardType{};
    int Quantity = 0;
    int IndexToSave = 0;
};
RH_RAW_SHEET(RawLeaderboardAchievementData, RawLeaderboardAchievement, rawLeaderboardAchievements);

struct RawLeaderboardDailyRankingReward {
    int Rank = 0;
    rh::ItemType RewardType{};
    rh::ItemTier Rarity{};
    int Quantity = 0;
};
RH_RAW_SHEET(RawLeaderboardDailyRankingRewardData, RawLeaderboardDailyRankingReward, rawLeaderboardDailyRankingRewards);

// Cells are checked one at a time, not against each other. A row with MinLevelIncrease 5 and
// MaxLevelIncrease 3 loads, so code that draws from these ranges cannot assume they are ordered.
struct RawLeaderboardRanking {
    int TopRanking = 0;
    int BaseLowestStage = 0;
    int BaseHighestLevel = 0;
    int MinLevelIncrease = 0;
    int MaxLevelIncrease = 0;
    int MinStageIncrease = 0;
    int MaxStageIncrease = 0;
    float OfflineTimeMin = 0;
    float OfflineTimeMax = 0;
    int MaxRankDecrease = 0;
    int LevelCountDifferenceMax = 0;
};
RH_RAW_SHEET(RawLeaderboardRankingData, RawLeaderboardRanking, rawLeaderboardRankings);

struct RawLevelReward {
    rh::ItemType RewardType{};
    int BaseQuantity = 0;
    int LevelMilestone = 0;
    float IncreaseParam = 0;
};
RH_RAW_SHEET(RawLevelRewardData, RawLevelReward, rawLevelRewards);

struct RawMembershipSubscription {
    std::string PackName;
    // Both dates stay text; loading accepts whatever the cell holds, and the format matters only
    // where they are parsed.
    std::string StartDate;
    std::string ExpirationDate;
    int Group = 0;
    std::string BonusTitle;
    std::string BonusDescription;
    rh::ItemType BonusType{};
    int BonusQuantity = 0;
    int BonusInterval = 0;
    std::string RewardIcon;  // picture
};
RH_RAW_SHEET(RawMembershipSubscriptionData, RawMembershipSubscription, rawMembershipSubscriptions);

struct RawMonthlyLogin {
    int Day = 0;
    int Week = 0;
    // Free text, whereas Reward is checked against ItemType: an unknown word loads here, but in
    // Reward it skips the row.
    std::string RewardType;
    rh::ItemType Reward{};
    rh::ItemTier Rarity{};
    int Qty = 0;
    int SupId = 0;
};
RH_RAW_SHEET(RawMonthlyLoginData, RawMonthlyLogin, rawMonthlyLogins);

struct RawPet {
    int Id = 0;
    std::string Bot;
    int MaxLevel = 0;
    rh::ItemTier Rarity{};
    rh::BonusStatsType Bonus{};
    // Here BonusType is a StatsValueType and Bonus holds the BonusStatsType. In RawZombieLab the
    // field called BonusType is itself the BonusStatsType, so go by the type when moving code
    // between these rows.
    rh::StatsValueType BonusType{};
    int OwnedBonus = 0;
    int OwnedBonusByLevelUp = 0;
    std::string PetPrefab;  // template
    int Dmg = 0;
    int DmgBonusByLevelUp = 0;
    float AtkSpd = 0;
    float AttackRange = 0;
    rh::DamageType DmgType{};
    float AoeRange = 0;
    rh::MoveType MoveType{};
    // The loader enforces no unique key, so one Id may occur on several rows with different
    // levels. A lookup by Id alone has to choose among them.
    int Level = 0;
    int RequireShard = 0;
    int BasePower = 0;
    int PowerBonusByLevelUp = 0;
    rh::ItemType RewardType{};
    int RewardQuantity = 0;
};
RH_RAW_SHEET(RawPetData, RawPet, rawPets);

// Type, Bonus and ValueType are text and not enumerations, so a misspelt name passes loading and
// shows up only where the text is interpreted.
struct RawPlayerLevelBonus {
    std::string Type;
    std::string Bonus;
    int Value = 0;
    std::string ValueType;
    float Rate = 0;
};
RH_RAW_SHEET(RawPlayerLevelBonusData, RawPlayerLevelBonus, rawPlayerLevelBonuss);

struct RawRaid {
    int BaseStageData = 0;
    int BaseReward = 0;
    int LevelMilestone = 0;
    int StageDataIncrease = 0;
    int RewardIncrease = 0;
    rh::ItemType RewardType{};
    rh::ItemTier Rarity{};
    int Rate = 0;
};
RH_RAW_SHEET(RawRaidData, RawRaid, rawRaids);

struct RawRescueCitizen {
    int BaseStageData = 0;
    int BaseReward = 0;
    int LevelMilestone = 0;
    int StageDataIncrease = 0;
    float RewardIncrease = 0;
};
RH_RAW_SHEET(RawRescueCitizenData, RawRescueCitizen, rawRescueCitizens);

struct RawShopEventChrismastLuckyRoll {
    int Id = 0;
    std::string BoardType;
    rh::ItemType Reward{};
    rh::ItemTier Tier{};
    int Qty = 0;
    int Rate = 0;
};
// The file name follows the type's spelling exactly, so the sheet must be named
// "RawShopEventChrismastLuckyRollData.csv".
RH_RAW_SHEET(RawShopEventChrismastLuckyRollData, RawShopEventChrismastLuckyRoll, rawShopEventChrismastLuckyRolls);

struct RawShopPackage {
    std::string PackageId;
    std::string PackageIdIAndroid;
    std::string PackageIdIOS;
    std::string PackageName;
    rh::PackageType PackageType{};
    rh::ShopCategory Category{};
    bool HasWeeklyBonus = false;
    // Split at ';' with items kept untrimmed: "a;b" gives two tags, "a;b;" gives three with the
    // last one empty, and an empty cell gives none.
    std::vector<std::string> Tags;
    std::string SaleTag;
    rh::PriceCurrencyType PriceCurrency{};
    // A float holds most decimal prices only approximately: 4.99 is stored as about 4.9899998, so
    // comparing it for equality with a double 4.99 fails.
    float Price = 0;
    int FreeBuyCount = 0;
    int AdsBuyCount = 0;
    rh::ItemType RewardType{};
    std::string RewardIcon;  // picture
    int RewardQuantity = 0;
    std::string RewardExtra;
};
RH_RAW_SHEET(RawShopPackageData, RawShopPackage, rawShopPackages);

struct RawSocketBoard {
    int Level = 0;
    rh::ItemType UpgradeResource{};
    int UpgradeCost = 0;
    rh::ChipType ChipType{};
    int Value = 0;
    rh::BonusStatsType FullBoardBonusType{};
    int FullBoardBonusValue = 0;
};
RH_RAW_SHEET(RawSocketBoardData, RawSocketBoard, rawSocketBoards);

struct RawSocketBoardUnlock {
    rh::ItemType UnlockResource{};
    int Quantity = 0;
};
RH_RAW_SHEET(RawSocketBoardUnlockData, RawSocketBoardUnlock, rawSocketBoardUnlocks);

struct RawSound {
    std::string SoundType;
    std::string Clip;  // sound clip
};
RH_RAW_SHEET(RawSoundData, RawSound, rawSounds);

// A row has room for one Enemy, so a stage with several kinds needs several rows. The loader keeps
// them in file order and does not group them by Stage.
struct RawStage {
    int Stage = 0;
    int MapId = 0;
    int Level = 0;
    int InitEnemy = 0;
    int MaxEnemy = 0;
    int TargetEnemyKill = 0;
    int TimeOut = 0;
    int EnemyBonusHp = 0;
    int BonusGold = 0;
    rh::EnemyType Enemy{};
    int EnemySpawnRate = 0;
};
RH_RAW_SHEET(RawStageData, RawStage, rawStages);

// The three summon rows have the same fields but are separate types, each with its own schema and
// file. A column added to one does not reach the others, though a template can treat them alike.
struct RawSummonChip {
    int Level = 0;
    int RequireSummon = 0;
    rh::ItemTier Rarity{};
    int Rate = 0;
};
RH_RAW_SHEET(RawSummonChipData, RawSummonChip, rawSummonChips);

struct RawSummonPet {
    int Level = 0;
    int RequireSummon = 0;
    rh::ItemTier Rarity{};
    int Rate = 0;
};
RH_RAW_SHEET(RawSummonPetData, RawSummonPet, rawSummonPets);

struct RawSummonWeapon {
    int Level = 0;
    int RequireSummon = 0;
    rh::ItemTier Rarity{};
    int Rate = 0;
};
RH_RAW_SHEET(RawSummonWeaponData, RawSummonWeapon, rawSummonWeapons);

struct RawSurvivalCamp {
    int IslandId = 0;
    int StageUnlock = 0;
    int BuildingId = 0;
    int BuildingLevel = 0;
    int UnlockCost = 0;
    rh::ItemType ProductType{};
    // ProductValue and Capacity are text among whole-number columns and need converting before any
    // arithmetic.
    std::string ProductValue;
    int ProductionTime = 0;
    std::string Capacity;
};
RH_RAW_SHEET(RawSurvivalCampData, RawSurvivalCamp, rawSurvivalCamps);

struct RawTrafficEscape {
    int Level = 0;
    int MinColumn = 0;
    int MaxColumn = 0;
    int MinColumnDistance = 0;
    int MaxColumnDistance = 0;
    int MinRow = 0;
    int MaxRow = 0;
    int MinRowDistance = 0;
    int MaxRowDistance = 0;
    // The five direction rates are read independently, and no total is checked or stored with
    // them.
    int GoStraightRate = 0;
    int TurnLeftRate = 0;
    int TurnRightRate = 0;
    int UTurnLeftRate = 0;
    int UTurnRightRate = 0;
    int MaxWagonInMap = 0;
    int MaxRunDistance = 0;
    int MaxEmptySlot = 0;
    int BaseReward = 0;
    float RewardIncreaseByLevel = 0;
};
RH_RAW_SHEET(RawTrafficEscapeData, RawTrafficEscape, rawTrafficEscapes);

struct RawTrainCore {
    rh::ItemTier Rarity{};
    int BaseAtk = 0;
    int AtkIncreaseByLevel = 0;
    // Multiplying an int column by this float gives a float, which is exact for whole numbers only
    // up to 16777216; 16777217 would already be rounded.
    float AtkMultiplyByRank = 0;
    int BaseGoldBonus = 0;
    int GoldBonusIncreaseByLevel = 0;
    float GoldBonusMultiplyByRank = 0;
    int BaseExpToRankUp = 0;
    int IncreaseExpToRankUp = 0;
    int BaseExp = 0;
    int ExpIncreaseByLevel = 0;
    float ExpMultiplyByRank = 0;
};
RH_RAW_SHEET(RawTrainCoreData, RawTrainCore, rawTrainCores);

struct RawTrainHead {
    int Id = 0;
    std::string Name;
    rh::PriceCurrencyType UnlockType{};
    std::string PriceInfo;
    rh::WagonThemeType WagonTheme{};
    rh::BonusStatsType BaseBonusType{};
    int BaseBonusValue = 0;
    int BaseBonusIncreaseByLevelUp = 0;
    rh::ItemType UpgradePriceType{};
    int BaseUpgradeCost = 0;
    int Level = 0;
    float IncreaseCostByLevel = 0;
    rh::ItemTier Rarity{};
    rh::TrainHeadSkillType Skill{};
    int ProjectileCount = 0;
    int SkillBaseDamage = 0;
    int DmgIncreaseByLevelUp = 0;
    float AtkSpeed = 0;
    float AttackRange = 0;
    rh::DamageType DmgType{};
    float AoeRange = 0;
    float BaseSkillPower = 0;
    float SkillPowerIncrease = 0;
    int ExtraBonusLevelUnlock = 0;
    rh::BonusStatsType ExtraBonusType{};
    int ExtraBonusValue = 0;
    int Fuel = 0;
};
RH_RAW_SHEET(RawTrainHeadData, RawTrainHead, rawTrainHeads);

// Sheets load independently, so a skill used in RawTrainHead but absent here raises no loading
// error.
struct RawTrainSkill {
    rh::TrainHeadSkillType Skill{};
    std::string Description;
};
RH_RAW_SHEET(RawTrainSkillData, RawTrainSkill, rawTrainSkills);

struct RawUpgradeBonus {
    rh::UpgradeType UpgradeType{};
    float BaseBonus = 0;
    int UpgradeCount = 0;
    float Bonus = 0;
    // A float, although RawWagon's Level is an int, so "2.5" also loads here.
    float WagonLevel = 0;
};
RH_RAW_SHEET(RawUpgradeBonusData, RawUpgradeBonus, rawUpgradeBonuss);

struct RawUpgradeCost {
    rh::UpgradeType UpgradeType{};
    float BaseCost = 0;
    int UpgradeCount = 0;
    float IncreaseParam = 0;
};
RH_RAW_SHEET(RawUpgradeCostData, RawUpgradeCost, rawUpgradeCosts);

struct RawUserClass {
    int ClassId = 0;
    float CheckInterval = 0;
    float RequiredTotalIap = 0;
    int RequiredVideoAds = 0;
    bool ShowInter = false;
    float InterInterval = 0;
    bool ShowBanner = false;
};
RH_RAW_SHEET(RawUserClassData, RawUserClass, rawUserClasss);

struct RawWagon {
    int Level = 0;
    int Damage = 0;
    float AttackSpeed = 0;
    float AttackRange = 0;
    rh::ProjectileAbilityType SpecialAbility{};
    rh::DamageType DamageType{};
    float AoeRange = 0;
    // Only the name is stored; loading does not check that such an asset exists.
    std::string WagonMaterial;  // material
    std::string GunPrefab;      // template
    float GunScale = 0;
    std::string GunMaterial;       // material
    std::string ProjectilePrefab;  // template
    rh::ProjectileMoveType ProjectileMove{};
    std::string MuzzlePrefab;  // template
    int BasePower = 0;
};
RH_RAW_SHEET(RawWagonData, RawWagon, rawWagons);

struct RawWeapon {
    int Id = 0;
    int MaxLevel = 0;
    std::string Gear;
    rh::ItemTier Rarity{};
    rh::BonusStatsType Bonus{};
    rh::StatsValueType BonusType{};
    int OwnedBonus = 0;
    int OwnedBonusByLevelUp = 0;
    int EquippedBonus = 0;
    int EquippedBonusByLevelUp = 0;
    int Level = 0;
    int RequireShard = 0;
    int BasePower = 0;
    int PowerBonusByLevelUp = 0;
    rh::ItemType RewardType{};
    int RewardQuantity = 0;
};
RH_RAW_SHEET(RawWeaponData, RawWeapon, rawWeapons);

struct RawZombieCapture {
    int Level = 0;
    int RowCount = 0;
    int ColumnCount = 0;
    int RandomTileCount = 0;
    int DiffColorCount = 0;
    int BaseReward = 0;
    float RewardIncreaseByLevel = 0;
    int OffsetSpawn = 0;
};
RH_RAW_SHEET(RawZombieCaptureData, RawZombieCapture, rawZombieCaptures);

struct RawZombieLab {
    int NodeId = 0;
    int MaxLevel = 0;
    rh::BonusStatsType BonusType{};
    std::string Des;
    int Value = 0;
    int ValueIncreaseByLevel = 0;
    int Cost = 0;
    int CostIncreaseByLevel = 0;
    int ResearchTime = 0;
    int ResearchTimeIncreaseByLevel = 0;
};
RH_RAW_SHEET(RawZombieLabData, RawZombieLab, rawZombieLabs);

struct RewardPassData {
    int PassId = 0;
    int PassLevel = 0;
    int BossKill = 0;
    rh::ItemType Reward{};
    rh::ItemTier Rarity{};
    int ItemSupId = 0;
    int RewardQty = 0;
    // An int and not a bool: "1" and "0" load, but "true" is refused and skips the row.
    int IsFree = 0;
};
RH_RAW_SHEET(RewardPassDataData, RewardPassData, rewardPassDatas);

#undef RH_RAW_SHEET

// Calls f.template operator()<Sheet>() for every sheet type, in alphabetical order.
template <class F>
void ForEachRawSheet(F&& f) {
    // The template keyword is required because the type of f depends on F. One callable object
    // receives all the calls and can gather state across them; its return values are dropped. A
    // sheet left out of this list is skipped without a compile error.
    f.template operator()<RawAttributionEventData>();
    f.template operator()<RawBonusOrderData>();
    f.template operator()<RawBossHuntData>();
    f.template operator()<RawChainQuestData>();
    f.template operator()<RawDailyQuestData>();
    f.template operator()<RawEnemyData>();
    f.template operator()<RawEventChristmasShopData>();
    f.template operator()<RawExpeditionData>();
    f.template operator()<RawIdleOfflineRewardData>();
    f.template operator()<RawInviteFriendRewardData>();
    f.template operator()<RawLeaderboardAchievementData>();
    f.template operator()<RawLeaderboardDailyRankingRewardData>();
    f.template operator()<RawLeaderboardRankingData>();
    f.template operator()<RawLevelRewardData>();
    f.template operator()<RawMembershipSubscriptionData>();
    f.template operator()<RawMonthlyLoginData>();
    f.template operator()<RawPetData>();
    f.template operator()<RawPlayerLevelBonusData>();
    f.template operator()<RawRaidData>();
    f.template operator()<RawRescueCitizenData>();
    f.template operator()<RawShopEventChrismastLuckyRollData>();
    f.template operator()<RawShopPackageData>();
    f.template operator()<RawSocketBoardData>();
    f.template operator()<RawSocketBoardUnlockData>();
    f.template operator()<RawSoundData>();
    f.template operator()<RawStageData>();
    f.template operator()<RawSummonChipData>();
    f.template operator()<RawSummonPetData>();
    f.template operator()<RawSummonWeaponData>();
    f.template operator()<RawSurvivalCampData>();
    f.template operator()<RawTrafficEscapeData>();
    f.template operator()<RawTrainCoreData>();
    f.template operator()<RawTrainHeadData>();
    f.template operator()<RawTrainSkillData>();
    f.template operator()<RawUpgradeBonusData>();
    f.template operator()<RawUpgradeCostData>();
    f.template operator()<RawUserClassData>();
    f.template operator()<RawWagonData>();
    f.template operator()<RawWeaponData>();
    f.template operator()<RawZombieCaptureData>();
    f.template operator()<RawZombieLabData>();
    f.template operator()<RewardPassDataData>();
}

// Equals the number of calls in ForEachRawSheet and is kept by hand, so both change together.
constexpr int RAW_SHEET_COUNT = 42;

}  // namespace rh
