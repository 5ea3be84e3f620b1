/*
 * Builds the column tables that tie sheet column names to the fields of row structs. Each Schema()
 * method holds one function-local static table and returns it by const reference, so its callers
 * share a single object and none of them can add columns to it. A table starts as an empty
 * SheetSchema of the row type and grows through a chain of Add calls, or Asset calls where the
 * field also needs an AssetKind. The methods share no state, so they can be called in any order.
 * The provider class is named after its row struct with Data appended.
 */
#include "shell/sheets/RawRows.h"

namespace rh {

// The compiler checks the member pointer in each Add call but not the text beside it. A misspelled
// "AndroidId" would still build, while a misspelled &RawAttributionEvent::AndroidId would not.
// Throughout these tables the text equals the field name letter for letter, including the
// lower-case i in iOSId, so a field rename means deciding about the text as well.
const SheetSchema<RawAttributionEvent>& RawAttributionEventData::Schema() {
    // The chain runs on the first call only, and since C++11 a second thread arriving meanwhile
    // waits for it to finish. If an Add throws, the static stays uninitialised and the next call
    // starts the chain again. The temporary that begins the chain lives until the semicolon, so
    // the finished table has to be stored as an object; a reference to the chain's result could be
    // left dangling.
    static const SheetSchema<RawAttributionEvent> schema = SheetSchema<RawAttributionEvent>()
                                                               .Add("EventName", &RawAttributionEvent::EventName)
                                                               .Add("AndroidId", &RawAttributionEvent::AndroidId)
                                                               .Add("iOSId", &RawAttributionEvent::iOSId);
    // The reference stays valid until static objects are destroyed at program exit. Callers may
    // keep it, but the destructor of another static should not use it unless that static finished
    // construction after this one, because destruction runs in reverse order of construction.
    return schema;
}

// With two columns the whole chain fits on one line, yet it follows the same pattern as the long
// ones: Layer is registered first, BonusType second. Further columns are added by extending the
// chain before the semicolon, since the table is const once it has been initialised.
const SheetSchema<RawBonusOrder>& RawBonusOrderData::Schema() {
    static const SheetSchema<RawBonusOrder> schema =
        SheetSchema<RawBonusOrder>().Add("Layer", &RawBonusOrder::Layer).Add("BonusType", &RawBonusOrder::BonusType);
    return schema;
}

// The five column names here, in this order, are also the whole of the RawRescueCitizen table and
// the first five of RawRaid. The tables are nevertheless separate objects of different types, so a
// column added here does not appear in the other two, and one schema can't be passed where another
// is expected.
const SheetSchema<RawBossHunt>& RawBossHuntData::Schema() {
    static const SheetSchema<RawBossHunt> schema = SheetSchema<RawBossHunt>()
                                                       .Add("BaseStageData", &RawBossHunt::BaseStageData)
                                                       .Add("BaseReward", &RawBossHunt::BaseReward)
                                                       .Add("LevelMilestone", &RawBossHunt::LevelMilestone)
                                                       .Add("StageDataIncrease", &RawBossHunt::StageDataIncrease)
                                                       .Add("RewardIncrease", &RawBossHunt::RewardIncrease);
    return schema;
}

// Six of the seven columns also occur in RawDailyQuest. The one that differs is CanAccumulate, in
// fifth place, where the daily table has IsAdsQuest. Code copied from one quest type to the other
// has to change that field as well as the row type.
const SheetSchema<RawChainQuest>& RawChainQuestData::Schema() {
    static const SheetSchema<RawChainQuest> schema = SheetSchema<RawChainQuest>()
                                                         .Add("Id", &RawChainQuest::Id)
                                                         .Add("QuestType", &RawChainQuest::QuestType)
                                                         .Add("DesLocalizeKey", &RawChainQuest::DesLocalizeKey)
                                                         .Add("Value", &RawChainQuest::Value)
                                                         .Add("CanAccumulate", &RawChainQuest::CanAccumulate)
                                                         .Add("RewardType", &RawChainQuest::RewardType)
                                                         .Add("Quantity", &RawChainQuest::Quantity);
    return schema;
}

// Compared with RawChainQuest, this table swaps CanAccumulate for IsAdsQuest and appends
// UnlockStage, giving eight columns instead of seven. DesLocalizeKey is bound like any other
// field: the schema only pairs the name with the member, and no text lookup happens at this point.
const SheetSchema<RawDailyQuest>& RawDailyQuestData::Schema() {
    static const SheetSchema<RawDailyQuest> schema = SheetSchema<RawDailyQuest>()
                                                         .Add("Id", &RawDailyQuest::Id)
                                                         .Add("QuestType", &RawDailyQuest::QuestType)
                                                         .Add("DesLocalizeKey", &RawDailyQuest::DesLocalizeKey)
                                                         .Add("Value", &RawDailyQuest::Value)
                                                         .Add("IsAdsQuest", &RawDailyQuest::IsAdsQuest)
                                                         .Add("RewardType", &RawDailyQuest::RewardType)
                                                         .Add("Quantity", &RawDailyQuest::Quantity)
                                                         .Add("UnlockStage", &RawDailyQuest::UnlockStage);
    return schema;
}

// AttackSpeed is spelled out here and in RawWagon, but RawPet uses AtkSpd and RawTrainHead uses
// AtkSpeed. AttackRange is spelled the same in all four. Check the exact name in the table
// concerned before copying a column from one to another, as the text itself is not checked at
// build time.
const SheetSchema<RawEnemy>& RawEnemyData::Schema() {
    static const SheetSchema<RawEnemy> schema = SheetSchema<RawEnemy>()
                                                    .Add("Enemy", &RawEnemy::Enemy)
                                                    .Add("BaseHp", &RawEnemy::BaseHp)
                                                    .Add("BaseGold", &RawEnemy::BaseGold)
                                                    .Add("Exp", &RawEnemy::Exp)
                                                    .Add("MoveSpeed", &RawEnemy::MoveSpeed)
                                                    .Add("AttackSpeed", &RawEnemy::AttackSpeed)
                                                    .Add("AttackRange", &RawEnemy::AttackRange)
                                                    .Add("AttackType", &RawEnemy::AttackType);
    return schema;
}

// Id, Reward, Tier, Qty and Rate are also columns of RawShopEventChrismastLuckyRoll; Price and
// Discount exist only in this one of the two. The amount column is the short Qty, as in
// RawMonthlyLogin, whereas the quest and leaderboard reward tables use Quantity.
const SheetSchema<RawEventChristmasShop>& RawEventChristmasShopData::Schema() {
    static const SheetSchema<RawEventChristmasShop> schema = SheetSchema<RawEventChristmasShop>()
                                                                 .Add("Id", &RawEventChristmasShop::Id)
                                                                 .Add("Reward", &RawEventChristmasShop::Reward)
                                                                 .Add("Tier", &RawEventChristmasShop::Tier)
                                                                 .Add("Qty", &RawEventChristmasShop::Qty)
                                                                 .Add("Price", &RawEventChristmasShop::Price)
                                                                 .Add("Discount", &RawEventChristmasShop::Discount)
                                                                 .Add("Rate", &RawEventChristmasShop::Rate);
    return schema;
}

// Thirteen columns, with two milestone and increase pairs: LevelMilestone with LevelStageIncrease,
// and WaveMilestone with WaveStageIncrease. The level pair does not use the name StageDataIncrease
// found in RawBossHunt and RawRaid, although BaseStageData and LevelMilestone are shared with
// them. There is no BaseReward or RewardIncrease column here, so code written for those tables
// can't be pointed at this one by changing the type alone.
const SheetSchema<RawExpedition>& RawExpeditionData::Schema() {
    static const SheetSchema<RawExpedition> schema = SheetSchema<RawExpedition>()
                                                         .Add("BaseStageData", &RawExpedition::BaseStageData)
                                                         .Add("LevelMilestone", &RawExpedition::LevelMilestone)
                                                         .Add("LevelStageIncrease", &RawExpedition::LevelStageIncrease)
                                                         .Add("WaveMilestone", &RawExpedition::WaveMilestone)
                                                         .Add("WaveStageIncrease", &RawExpedition::WaveStageIncrease)
                                                         .Add("MaxZombieCount", &RawExpedition::MaxZombieCount)
                                                         .Add("KilledZombieTarget", &RawExpedition::KilledZombieTarget)
                                                         .Add("CoreOptionIndex", &RawExpedition::CoreOptionIndex)
                                                         .Add("CoreOption", &RawExpedition::CoreOption)
                                                         .Add("CoreOptionValue", &RawExpedition::CoreOptionValue)
                                                         .Add("Grade", &RawExpedition::Grade)
                                                         .Add("Rate", &RawExpedition::Rate)
                                                         .Add("MaxRarity", &RawExpedition::MaxRarity);
    return schema;
}

// Rarity and Rate stand next to each other as two separate columns, as they do in the summon
// tables. EnemyGoldPerMin and DiamondPerMin carry their time base in the name, while
// ItemDropInterval and MaxIdleTime do not, and the schema records no unit for them. Whoever uses
// those two fields has to get the unit from the code that reads them.
const SheetSchema<RawIdleOfflineReward>& RawIdleOfflineRewardData::Schema() {
    static const SheetSchema<RawIdleOfflineReward> schema =
        SheetSchema<RawIdleOfflineReward>()
            .Add("Stage", &RawIdleOfflineReward::Stage)
            .Add("EnemyGoldPerMin", &RawIdleOfflineReward::EnemyGoldPerMin)
            .Add("DiamondPerMin", &RawIdleOfflineReward::DiamondPerMin)
            .Add("ItemDropInterval", &RawIdleOfflineReward::ItemDropInterval)
            .Add("Rarity", &RawIdleOfflineReward::Rarity)
            .Add("Rate", &RawIdleOfflineReward::Rate)
            .Add("MaxIdleTime", &RawIdleOfflineReward::MaxIdleTime);
    return schema;
}

// RewardType, Rarity and Quantity follow the leading column in the same order as in
// RawLeaderboardDailyRankingReward. Only the first column differs: FriendInvited here, Rank there.
const SheetSchema<RawInviteFriendReward>& RawInviteFriendRewardData::Schema() {
    static const SheetSchema<RawInviteFriendReward> schema =
        SheetSchema<RawInviteFriendReward>()
            .Add("FriendInvited", &RawInviteFriendReward::FriendInvited)
            .Add("RewardType", &RawInviteFriendReward::RewardType)
            .Add("Rarity", &RawInviteFriendReward::Rarity)
            .Add("Quantity", &RawInviteFriendReward::Quantity);
    return schema;
}

// Unlike the daily ranking table, this one has no Rarity column, so a row describes its reward by
// RewardType and Quantity alone. IndexToSave is a field of the row in its own right; nothing here
// derives it from the row's position, so reordering rows does not change it.
const SheetSchema<RawLeaderboardAchievement>& RawLeaderboardAchievementData::Schema() {
    static const SheetSchema<RawLeaderboardAchievement> schema =
        SheetSchema<RawLeaderboardAchievement>()
            .Add("RankToReach", &RawLeaderboardAchievement::RankToReach)
            .Add("RewardType", &RawLeaderboardAchievement::RewardType)
            .Add("Quantity", &RawLeaderboardAchievement::Quantity)
            .Add("IndexToSave", &RawLeaderboardAchievement::IndexToSave);
    return schema;
}

// The leading column is Rank, not the RankToReach of RawLeaderboardAchievement. The two tables
// also differ in Rarity, which only this one has, and in IndexToSave, which only the other has.
const SheetSchema<RawLeaderboardDailyRankingReward>& RawLeaderboardDailyRankingRewardData::Schema() {
    static const SheetSchema<RawLeaderboardDailyRankingReward> schema =
        SheetSchema<RawLeaderboardDailyRankingReward>()
            .Add("Rank", &RawLeaderboardDailyRankingReward::Rank)
            .Add("RewardType", &RawLeaderboardDailyRankingReward::RewardType)
            .Add("Rarity", &RawLeaderboardDailyRankingReward::Rarity)
            .Add("Quantity", &RawLeaderboardDailyRankingReward::Quantity);
    return schema;
}

// Eleven columns, several of them lower and upper bounds. The naming is mixed: MinLevelIncrease
// and MaxStageIncrease put the bound first, OfflineTimeMin and LevelCountDifferenceMax put it
// last. If both fields of a pair have the same type, binding "MinLevelIncrease" to the
// MaxLevelIncrease member would still compile, so compare text and member on both lines when
// editing a pair. The table itself does not relate a minimum to its maximum.
const SheetSchema<RawLeaderboardRanking>& RawLeaderboardRankingData::Schema() {
    static const SheetSchema<RawLeaderboardRanking> schema =
        SheetSchema<RawLeaderboardRanking>()
            .Add("TopRanking", &RawLeaderboardRanking::TopRanking)
            .Add("BaseLowestStage", &RawLeaderboardRanking::BaseLowestStage)
            .Add("BaseHighestLevel", &RawLeaderboardRanking::BaseHighestLevel)
            .Add("MinLevelIncrease", &RawLeaderboardRanking::MinLevelIncrease)
            .Add("MaxLevelIncrease", &RawLeaderboardRanking::MaxLevelIncrease)
            .Add("MinStageIncrease", &RawLeaderboardRanking::MinStageIncrease)
            .Add("MaxStageIncrease", &RawLeaderboardRanking::MaxStageIncrease)
            .Add("OfflineTimeMin", &RawLeaderboardRanking::OfflineTimeMin)
            .Add("OfflineTimeMax", &RawLeaderboardRanking::OfflineTimeMax)
            .Add("MaxRankDecrease", &RawLeaderboardRanking::MaxRankDecrease)
            .Add("LevelCountDifferenceMax", &RawLeaderboardRanking::LevelCountDifferenceMax);
    return schema;
}

// BaseQuantity, LevelMilestone and IncreaseParam are stored as separate inputs; no quantity for a
// given level is worked out here. IncreaseParam is also a column of RawUpgradeCost, where it sits
// beside BaseCost and UpgradeCount, so the same name appears with different neighbours.
const SheetSchema<RawLevelReward>& RawLevelRewardData::Schema() {
    static const SheetSchema<RawLevelReward> schema = SheetSchema<RawLevelReward>()
                                                          .Add("RewardType", &RawLevelReward::RewardType)
                                                          .Add("BaseQuantity", &RawLevelReward::BaseQuantity)
                                                          .Add("LevelMilestone", &RawLevelReward::LevelMilestone)
                                                          .Add("IncreaseParam", &RawLevelReward::IncreaseParam);
    return schema;
}

// Nine columns go through Add, and RewardIcon, the tenth, goes through Asset with
// AssetKind::Picture. StartDate and ExpirationDate are ordinary Add columns: no date format or
// time zone is attached to them here, nor any rule that one comes before the other.
const SheetSchema<RawMembershipSubscription>& RawMembershipSubscriptionData::Schema() {
    static const SheetSchema<RawMembershipSubscription> schema =
        SheetSchema<RawMembershipSubscription>()
            .Add("PackName", &RawMembershipSubscription::PackName)
            .Add("StartDate", &RawMembershipSubscription::StartDate)
            .Add("ExpirationDate", &RawMembershipSubscription::ExpirationDate)
            .Add("Group", &RawMembershipSubscription::Group)
            .Add("BonusTitle", &RawMembershipSubscription::BonusTitle)
            .Add("BonusDescription", &RawMembershipSubscription::BonusDescription)
            .Add("BonusType", &RawMembershipSubscription::BonusType)
            .Add("BonusQuantity", &RawMembershipSubscription::BonusQuantity)
            .Add("BonusInterval", &RawMembershipSubscription::BonusInterval)
            .Asset("RewardIcon", &RawMembershipSubscription::RewardIcon, AssetKind::Picture);
    return schema;
}

// RewardType and Reward are two distinct columns, so take care not to bind one name to the other's
// member. Day and Week are likewise both stored; neither is computed from the other in this table.
// The last column is SupId, while RewardPassData calls its own ItemSupId.
const SheetSchema<RawMonthlyLogin>& RawMonthlyLoginData::Schema() {
    static const SheetSchema<RawMonthlyLogin> schema = SheetSchema<RawMonthlyLogin>()
                                                           .Add("Day", &RawMonthlyLogin::Day)
                                                           .Add("Week", &RawMonthlyLogin::Week)
                                                           .Add("RewardType", &RawMonthlyLogin::RewardType)
                                                           .Add("Reward", &RawMonthlyLogin::Reward)
                                                           .Add("Rarity", &RawMonthlyLogin::Rarity)
                                                           .Add("Qty", &RawMonthlyLogin::Qty)
                                                           .Add("SupId", &RawMonthlyLogin::SupId);
    return schema;
}

// Thirteen of these 22 columns are also found in RawWeapon: Id, MaxLevel, Rarity, the four bonus
// columns from Bonus to OwnedBonusByLevelUp, and the six from Level to RewardQuantity. The other
// nine, among them Bot, Dmg and MoveType, exist only on this side. PetPrefab is the single Asset
// entry and has the kind Template. MaxLevel and Level are separate fields, and no limit between
// them is expressed here.
const SheetSchema<RawPet>& RawPetData::Schema() {
    static const SheetSchema<RawPet> schema = SheetSchema<RawPet>()
                                                  .Add("Id", &RawPet::Id)
                                                  .Add("Bot", &RawPet::Bot)
                                                  .Add("MaxLevel", &RawPet::MaxLevel)
                                                  .Add("Rarity", &RawPet::Rarity)
                                                  .Add("Bonus", &RawPet::Bonus)
                                                  .Add("BonusType", &RawPet::BonusType)
                                                  .Add("OwnedBonus", &RawPet::OwnedBonus)
                                                  .Add("OwnedBonusByLevelUp", &RawPet::OwnedBonusByLevelUp)
                                                  .Asset("PetPrefab", &RawPet::PetPrefab, AssetKind::Template)
                                                  .Add("Dmg", &RawPet::Dmg)
                                                  .Add("DmgBonusByLevelUp", &RawPet::DmgBonusByLevelUp)
                                                  .Add("AtkSpd", &RawPet::AtkSpd)
                                                  .Add("AttackRange", &RawPet::AttackRange)
                                                  .Add("DmgType", &RawPet::DmgType)
                                                  .Add("AoeRange", &RawPet::AoeRange)
                                                  .Add("MoveType", &RawPet::MoveType)
                                                  .Add("Level", &RawPet::Level)
                                                  .Add("RequireShard", &RawPet::RequireShard)
                                                  .Add("BasePower", &RawPet::BasePower)
                                                  .Add("PowerBonusByLevelUp", &RawPet::PowerBonusByLevelUp)
                                                  .Add("RewardType", &RawPet::RewardType)
                                                  .Add("RewardQuantity", &RawPet::RewardQuantity);
    return schema;
}

// Four short names lie close together: Type, Bonus, Value and ValueType. Type and ValueType are
// different columns, and so are Bonus and Value, which makes a crossed pair easy to miss when
// reading. Keep text and member identical on each line.
const SheetSchema<RawPlayerLevelBonus>& RawPlayerLevelBonusData::Schema() {
    static const SheetSchema<RawPlayerLevelBonus> schema = SheetSchema<RawPlayerLevelBonus>()
                                                               .Add("Type", &RawPlayerLevelBonus::Type)
                                                               .Add("Bonus", &RawPlayerLevelBonus::Bonus)
                                                               .Add("Value", &RawPlayerLevelBonus::Value)
                                                               .Add("ValueType", &RawPlayerLevelBonus::ValueType)
                                                               .Add("Rate", &RawPlayerLevelBonus::Rate);
    return schema;
}

// The first five columns match RawBossHunt, and RewardType, Rarity and Rate follow. A change meant
// for all the stage and reward tables of this shape has to be made in three places: here, in
// RawBossHunt and in RawRescueCitizen.
const SheetSchema<RawRaid>& RawRaidData::Schema() {
    static const SheetSchema<RawRaid> schema = SheetSchema<RawRaid>()
                                                   .Add("BaseStageData", &RawRaid::BaseStageData)
                                                   .Add("BaseReward", &RawRaid::BaseReward)
                                                   .Add("LevelMilestone", &RawRaid::LevelMilestone)
                                                   .Add("StageDataIncrease", &RawRaid::StageDataIncrease)
                                                   .Add("RewardIncrease", &RawRaid::RewardIncrease)
                                                   .Add("RewardType", &RawRaid::RewardType)
                                                   .Add("Rarity", &RawRaid::Rarity)
                                                   .Add("Rate", &RawRaid::Rate);
    return schema;
}

// Carries the same five names as RawBossHunt, but its member pointers go into RawRescueCitizen.
// Because the row type is part of the SheetSchema type, each struct keeps its own table even while
// the columns coincide.
const SheetSchema<RawRescueCitizen>& RawRescueCitizenData::Schema() {
    static const SheetSchema<RawRescueCitizen> schema =
        SheetSchema<RawRescueCitizen>()
            .Add("BaseStageData", &RawRescueCitizen::BaseStageData)
            .Add("BaseReward", &RawRescueCitizen::BaseReward)
            .Add("LevelMilestone", &RawRescueCitizen::LevelMilestone)
            .Add("StageDataIncrease", &RawRescueCitizen::StageDataIncrease)
            .Add("RewardIncrease", &RawRescueCitizen::RewardIncrease);
    return schema;
}

// The row type is spelled Chrismast, while RawEventChristmasShop is spelled Christmas, so a search
// for one spelling misses the other. The spelling affects only C++ names, as it occurs in none of
// the column texts. BoardType, in second place, is the one column here that the shop table lacks.
const SheetSchema<RawShopEventChrismastLuckyRoll>& RawShopEventChrismastLuckyRollData::Schema() {
    static const SheetSchema<RawShopEventChrismastLuckyRoll> schema =
        SheetSchema<RawShopEventChrismastLuckyRoll>()
            .Add("Id", &RawShopEventChrismastLuckyRoll::Id)
            .Add("BoardType", &RawShopEventChrismastLuckyRoll::BoardType)
            .Add("Reward", &RawShopEventChrismastLuckyRoll::Reward)
            .Add("Tier", &RawShopEventChrismastLuckyRoll::Tier)
            .Add("Qty", &RawShopEventChrismastLuckyRoll::Qty)
            .Add("Rate", &RawShopEventChrismastLuckyRoll::Rate);
    return schema;
}

const SheetSchema<RawShopPackage>& RawShopPackageData::Schema() {
    static const SheetSchema<RawShopPackage> schema =
        SheetSchema<RawShopPackage>()
            .Add("PackageId", &RawShopPackage::PackageId)
            .Add("PackageIdIAndroid", &RawShopPackage::PackageIdIAndroid)
            .Add("PackageIdIOS", &RawShopPackage::PackageIdIOS)
            .Add("PackageName", &RawShopPackage::PackageName)
            .Add("PackageType", &RawShopPackage::PackageType)
            .Add("Category", &RawShopPackage::Category)
            .Add("HasWeeklyBonus", &RawShopPackage::HasWeeklyBonus)
            .Add("Tags", &RawShopPackage::Tags)
            .Add("SaleTag", &RawShopPackage::SaleTag)
            .Add("PriceCurrency", &RawShopPackage::PriceCurrency)
            .Add("Price", &RawShopPackage::Price)
            .Add("FreeBuyCount", &RawShopPackage::FreeBuyCount)
            .Add("AdsBuyCount", &RawShopPackage::AdsBuyCount)
            .Add("RewardType", &RawShopPackage::RewardType)
            .Asset("RewardIcon", &RawShopPackage::RewardIcon, AssetKind::Picture)
            .Add("RewardQuantity", &RawShopPackage::RewardQuantity)
            .Add("RewardExtra", &RawShopPackage::RewardExtra);
    return schema;
}

// The columns contain two type and value pairs: ChipType with Value, and FullBoardBonusType with
// FullBoardBonusValue. The first pair's value has the bare name Value, so it is the position in
// the chain, not the name, that shows where it belongs. UpgradeResource and UpgradeCost form a
// similar pair.
const SheetSchema<RawSocketBoard>& RawSocketBoardData::Schema() {
    static const SheetSchema<RawSocketBoard> schema =
        SheetSchema<RawSocketBoard>()
            .Add("Level", &RawSocketBoard::Level)
            .Add("UpgradeResource", &RawSocketBoard::UpgradeResource)
            .Add("UpgradeCost", &RawSocketBoard::UpgradeCost)
            .Add("ChipType", &RawSocketBoard::ChipType)
            .Add("Value", &RawSocketBoard::Value)
            .Add("FullBoardBonusType", &RawSocketBoard::FullBoardBonusType)
            .Add("FullBoardBonusValue", &RawSocketBoard::FullBoardBonusValue);
    return schema;
}

// There is no Id or Level column, so a row can be told apart only by its UnlockResource or by its
// position in the sheet. The resource column is UnlockResource here and UpgradeResource in
// RawSocketBoard; the two are not interchangeable.
const SheetSchema<RawSocketBoardUnlock>& RawSocketBoardUnlockData::Schema() {
    static const SheetSchema<RawSocketBoardUnlock> schema =
        SheetSchema<RawSocketBoardUnlock>()
            .Add("UnlockResource", &RawSocketBoardUnlock::UnlockResource)
            .Add("Quantity", &RawSocketBoardUnlock::Quantity);
    return schema;
}

// Clip is the only field in these tables registered with AssetKind::SoundClip. The kind is passed
// explicitly in each Asset call, next to the member pointer, so changing what a field refers to
// means revisiting that third argument too.
const SheetSchema<RawSound>& RawSoundData::Schema() {
    static const SheetSchema<RawSound> schema = SheetSchema<RawSound>()
                                                    .Add("SoundType", &RawSound::SoundType)
                                                    .Asset("Clip", &RawSound::Clip, AssetKind::SoundClip);
    return schema;
}

// Enemy is a column both here and in RawEnemy, and Stage both here and in RawIdleOfflineReward.
// The schemas declare no link between tables, so matching rows across them is left to the code
// that uses them. InitEnemy, MaxEnemy and TargetEnemyKill are three separate counts, and no order
// between them is stated.
const SheetSchema<RawStage>& RawStageData::Schema() {
    static const SheetSchema<RawStage> schema = SheetSchema<RawStage>()
                                                    .Add("Stage", &RawStage::Stage)
                                                    .Add("MapId", &RawStage::MapId)
                                                    .Add("Level", &RawStage::Level)
                                                    .Add("InitEnemy", &RawStage::InitEnemy)
                                                    .Add("MaxEnemy", &RawStage::MaxEnemy)
                                                    .Add("TargetEnemyKill", &RawStage::TargetEnemyKill)
                                                    .Add("TimeOut", &RawStage::TimeOut)
                                                    .Add("EnemyBonusHp", &RawStage::EnemyBonusHp)
                                                    .Add("BonusGold", &RawStage::BonusGold)
                                                    .Add("Enemy", &RawStage::Enemy)
                                                    .Add("EnemySpawnRate", &RawStage::EnemySpawnRate);
    return schema;
}

// This table, RawSummonPet and RawSummonWeapon have the same four columns in the same order:
// Level, RequireSummon, Rarity, Rate. Each method still builds its own static on its own first
// call, so calling this one does not prepare the other two.
const SheetSchema<RawSummonChip>& RawSummonChipData::Schema() {
    static const SheetSchema<RawSummonChip> schema = SheetSchema<RawSummonChip>()
                                                         .Add("Level", &RawSummonChip::Level)
                                                         .Add("RequireSummon", &RawSummonChip::RequireSummon)
                                                         .Add("Rarity", &RawSummonChip::Rarity)
                                                         .Add("Rate", &RawSummonChip::Rate);
    return schema;
}

// A column needed by all three summon tables has to be added to three structs and three chains.
// Adding it here alone compiles without complaint and leaves the chip and weapon tables as they
// were.
const SheetSchema<RawSummonPet>& RawSummonPetData::Schema() {
    static const SheetSchema<RawSummonPet> schema = SheetSchema<RawSummonPet>()
                                                        .Add("Level", &RawSummonPet::Level)
                                                        .Add("RequireSummon", &RawSummonPet::RequireSummon)
                                                        .Add("Rarity", &RawSummonPet::Rarity)
                                                        .Add("Rate", &RawSummonPet::Rate);
    return schema;
}

// When copying a line from the chip or pet chain, change the struct name in the member pointer
// along with the rest. The text can stay, because the column names are identical across the three.
const SheetSchema<RawSummonWeapon>& RawSummonWeaponData::Schema() {
    static const SheetSchema<RawSummonWeapon> schema = SheetSchema<RawSummonWeapon>()
                                                           .Add("Level", &RawSummonWeapon::Level)
                                                           .Add("RequireSummon", &RawSummonWeapon::RequireSummon)
                                                           .Add("Rarity", &RawSummonWeapon::Rarity)
                                                           .Add("Rate", &RawSummonWeapon::Rate);
    return schema;
}

// The level column is called BuildingLevel rather than the plain Level used by most tables that
// have one, and the stage column is StageUnlock rather than the UnlockStage of RawDailyQuest.
// ProductType, ProductValue and ProductionTime begin alike but are three separate fields. No time
// unit is recorded for ProductionTime.
const SheetSchema<RawSurvivalCamp>& RawSurvivalCampData::Schema() {
    static const SheetSchema<RawSurvivalCamp> schema = SheetSchema<RawSurvivalCamp>()
                                                           .Add("IslandId", &RawSurvivalCamp::IslandId)
                                                           .Add("StageUnlock", &RawSurvivalCamp::StageUnlock)
                                                           .Add("BuildingId", &RawSurvivalCamp::BuildingId)
                                                           .Add("BuildingLevel", &RawSurvivalCamp::BuildingLevel)
                                                           .Add("UnlockCost", &RawSurvivalCamp::UnlockCost)
                                                           .Add("ProductType", &RawSurvivalCamp::ProductType)
                                                           .Add("ProductValue", &RawSurvivalCamp::ProductValue)
                                                           .Add("ProductionTime", &RawSurvivalCamp::ProductionTime)
                                                           .Add("Capacity", &RawSurvivalCamp::Capacity);
    return schema;
}

// Nineteen columns. Rows and columns each have four bounds: a minimum and maximum count, then a
// minimum and maximum distance. Five rate columns follow, from GoStraightRate to UTurnRightRate;
// the table neither adds them up nor says what they should total. The reward pair is BaseReward
// with RewardIncreaseByLevel, as in RawZombieCapture, not the RewardIncrease of RawBossHunt.
const SheetSchema<RawTrafficEscape>& RawTrafficEscapeData::Schema() {
    static const SheetSchema<RawTrafficEscape> schema =
        SheetSchema<RawTrafficEscape>()
            .Add("Level", &RawTrafficEscape::Level)
            .Add("MinColumn", &RawTrafficEscape::MinColumn)
            .Add("MaxColumn", &RawTrafficEscape::MaxColumn)
            .Add("MinColumnDistance", &RawTrafficEscape::MinColumnDistance)
            .Add("MaxColumnDistance", &RawTrafficEscape::MaxColumnDistance)
            .Add("MinRow", &RawTrafficEscape::MinRow)
            .Add("MaxRow", &RawTrafficEscape::MaxRow)
            .Add("MinRowDistance", &RawTrafficEscape::MinRowDistance)
            .Add("MaxRowDistance", &RawTrafficEscape::MaxRowDistance)
            .Add("GoStraightRate", &RawTrafficEscape::GoStraightRate)
            .Add("TurnLeftRate", &RawTrafficEscape::TurnLeftRate)
            .Add("TurnRightRate", &RawTrafficEscape::TurnRightRate)
            .Add("UTurnLeftRate", &RawTrafficEscape::UTurnLeftRate)
            .Add("UTurnRightRate", &RawTrafficEscape::UTurnRightRate)
            .Add("MaxWagonInMap", &RawTrafficEscape::MaxWagonInMap)
            .Add("MaxRunDistance", &RawTrafficEscape::MaxRunDistance)
            .Add("MaxEmptySlot", &RawTrafficEscape::MaxEmptySlot)
            .Add("BaseReward", &RawTrafficEscape::BaseReward)
            .Add("RewardIncreaseByLevel", &RawTrafficEscape::RewardIncreaseByLevel);
    return schema;
}

// Nine of the twelve columns form three groups of the same shape: a base value, an IncreaseByLevel
// and a MultiplyByRank, for Atk, GoldBonus and Exp. A new stat following that shape needs three
// columns. BaseExpToRankUp and IncreaseExpToRankUp stand outside the groups and are easily
// confused with BaseExp and ExpIncreaseByLevel. Rarity leads and there is no Id column.
const SheetSchema<RawTrainCore>& RawTrainCoreData::Schema() {
    static const SheetSchema<RawTrainCore> schema =
        SheetSchema<RawTrainCore>()
            .Add("Rarity", &RawTrainCore::Rarity)
            .Add("BaseAtk", &RawTrainCore::BaseAtk)
            .Add("AtkIncreaseByLevel", &RawTrainCore::AtkIncreaseByLevel)
            .Add("AtkMultiplyByRank", &RawTrainCore::AtkMultiplyByRank)
            .Add("BaseGoldBonus", &RawTrainCore::BaseGoldBonus)
            .Add("GoldBonusIncreaseByLevel", &RawTrainCore::GoldBonusIncreaseByLevel)
            .Add("GoldBonusMultiplyByRank", &RawTrainCore::GoldBonusMultiplyByRank)
            .Add("BaseExpToRankUp", &RawTrainCore::BaseExpToRankUp)
            .Add("IncreaseExpToRankUp", &RawTrainCore::IncreaseExpToRankUp)
            .Add("BaseExp", &RawTrainCore::BaseExp)
            .Add("ExpIncreaseByLevel", &RawTrainCore::ExpIncreaseByLevel)
            .Add("ExpMultiplyByRank", &RawTrainCore::ExpMultiplyByRank);
    return schema;
}

// The longest chain, with 27 columns, and none of them is an Asset. The suffixes vary within this
// one table: BaseBonusIncreaseByLevelUp and DmgIncreaseByLevelUp end in LevelUp,
// IncreaseCostByLevel ends in Level, and SkillPowerIncrease has no suffix. Base bonus and extra
// bonus are separate sets, with ExtraBonusLevelUnlock belonging only to the second. Since the
// texts are not checked at build time, copy them from the struct rather than typing them by
// analogy.
const SheetSchema<RawTrainHead>& RawTrainHeadData::Schema() {
    static const SheetSchema<RawTrainHead> schema =
        SheetSchema<RawTrainHead>()
            .Add("Id", &RawTrainHead::Id)
            .Add("Name", &RawTrainHead::Name)
            .Add("UnlockType", &RawTrainHead::UnlockType)
            .Add("PriceInfo", &RawTrainHead::PriceInfo)
            .Add("WagonTheme", &RawTrainHead::WagonTheme)
            .Add("BaseBonusType", &RawTrainHead::BaseBonusType)
            .Add("BaseBonusValue", &RawTrainHead::BaseBonusValue)
            .Add("BaseBonusIncreaseByLevelUp", &RawTrainHead::BaseBonusIncreaseByLevelUp)
            .Add("UpgradePriceType", &RawTrainHead::UpgradePriceType)
            .Add("BaseUpgradeCost", &RawTrainHead::BaseUpgradeCost)
            .Add("Level", &RawTrainHead::Level)
            .Add("IncreaseCostByLevel", &RawTrainHead::IncreaseCostByLevel)
            .Add("Rarity", &RawTrainHead::Rarity)
            .Add("Skill", &RawTrainHead::Skill)
            .Add("ProjectileCount", &RawTrainHead::ProjectileCount)
            .Add("SkillBaseDamage", &RawTrainHead::SkillBaseDamage)
            .Add("DmgIncreaseByLevelUp", &RawTrainHead::DmgIncreaseByLevelUp)
            .Add("AtkSpeed", &RawTrainHead::AtkSpeed)
            .Add("AttackRange", &RawTrainHead::AttackRange)
            .Add("DmgType", &RawTrainHead::DmgType)
            .Add("AoeRange", &RawTrainHead::AoeRange)
            .Add("BaseSkillPower", &RawTrainHead::BaseSkillPower)
            .Add("SkillPowerIncrease", &RawTrainHead::SkillPowerIncrease)
            .Add("ExtraBonusLevelUnlock", &RawTrainHead::ExtraBonusLevelUnlock)
            .Add("ExtraBonusType", &RawTrainHead::ExtraBonusType)
            .Add("ExtraBonusValue", &RawTrainHead::ExtraBonusValue)
            .Add("Fuel", &RawTrainHead::Fuel);
    return schema;
}

// Skill is also a column of RawTrainHead, which holds the numeric skill fields, while this table
// adds only a Description. Nothing here ensures that a skill named in one table is present in the
// other.
const SheetSchema<RawTrainSkill>& RawTrainSkillData::Schema() {
    static const SheetSchema<RawTrainSkill> schema = SheetSchema<RawTrainSkill>()
                                                         .Add("Skill", &RawTrainSkill::Skill)
                                                         .Add("Description", &RawTrainSkill::Description);
    return schema;
}

// BaseBonus and Bonus are two different columns with UpgradeCount between them. UpgradeType and
// UpgradeCount are shared with RawUpgradeCost, but WagonLevel exists only here, so rows of the two
// tables can't be matched on WagonLevel.
const SheetSchema<RawUpgradeBonus>& RawUpgradeBonusData::Schema() {
    static const SheetSchema<RawUpgradeBonus> schema = SheetSchema<RawUpgradeBonus>()
                                                           .Add("UpgradeType", &RawUpgradeBonus::UpgradeType)
                                                           .Add("BaseBonus", &RawUpgradeBonus::BaseBonus)
                                                           .Add("UpgradeCount", &RawUpgradeBonus::UpgradeCount)
                                                           .Add("Bonus", &RawUpgradeBonus::Bonus)
                                                           .Add("WagonLevel", &RawUpgradeBonus::WagonLevel);
    return schema;
}

// The cost counterpart of RawUpgradeBonus: BaseCost takes the place of BaseBonus, and
// IncreaseParam that of Bonus. The schema exposes these inputs only; combining base, count and
// parameter into a price is not done here.
const SheetSchema<RawUpgradeCost>& RawUpgradeCostData::Schema() {
    static const SheetSchema<RawUpgradeCost> schema = SheetSchema<RawUpgradeCost>()
                                                          .Add("UpgradeType", &RawUpgradeCost::UpgradeType)
                                                          .Add("BaseCost", &RawUpgradeCost::BaseCost)
                                                          .Add("UpgradeCount", &RawUpgradeCost::UpgradeCount)
                                                          .Add("IncreaseParam", &RawUpgradeCost::IncreaseParam);
    return schema;
}

// ShowInter and InterInterval are registered separately, so an interval can be present in a row
// whatever the switch says. CheckInterval and InterInterval have no unit in the schema.
// RequiredTotalIap and RequiredVideoAds are also independent columns, with nothing here saying
// whether one or both must be met.
const SheetSchema<RawUserClass>& RawUserClassData::Schema() {
    static const SheetSchema<RawUserClass> schema = SheetSchema<RawUserClass>()
                                                        .Add("ClassId", &RawUserClass::ClassId)
                                                        .Add("CheckInterval", &RawUserClass::CheckInterval)
                                                        .Add("RequiredTotalIap", &RawUserClass::RequiredTotalIap)
                                                        .Add("RequiredVideoAds", &RawUserClass::RequiredVideoAds)
                                                        .Add("ShowInter", &RawUserClass::ShowInter)
                                                        .Add("InterInterval", &RawUserClass::InterInterval)
                                                        .Add("ShowBanner", &RawUserClass::ShowBanner);
    return schema;
}

// Five of the fifteen columns are assets: WagonMaterial and GunMaterial with the kind Material,
// and GunPrefab, ProjectilePrefab and MuzzlePrefab with the kind Template. They are mixed in with
// plain columns such as GunScale and ProjectileMove, so check for Add or Asset line by line when
// inserting a field. The damage names are written in full, Damage and DamageType, where RawPet
// uses Dmg and DmgType.
const SheetSchema<RawWagon>& RawWagonData::Schema() {
    static const SheetSchema<RawWagon> schema =
        SheetSchema<RawWagon>()
            .Add("Level", &RawWagon::Level)
            .Add("Damage", &RawWagon::Damage)
            .Add("AttackSpeed", &RawWagon::AttackSpeed)
            .Add("AttackRange", &RawWagon::AttackRange)
            .Add("SpecialAbility", &RawWagon::SpecialAbility)
            .Add("DamageType", &RawWagon::DamageType)
            .Add("AoeRange", &RawWagon::AoeRange)
            .Asset("WagonMaterial", &RawWagon::WagonMaterial, AssetKind::Material)
            .Asset("GunPrefab", &RawWagon::GunPrefab, AssetKind::Template)
            .Add("GunScale", &RawWagon::GunScale)
            .Asset("GunMaterial", &RawWagon::GunMaterial, AssetKind::Material)
            .Asset("ProjectilePrefab", &RawWagon::ProjectilePrefab, AssetKind::Template)
            .Add("ProjectileMove", &RawWagon::ProjectileMove)
            .Asset("MuzzlePrefab", &RawWagon::MuzzlePrefab, AssetKind::Template)
            .Add("BasePower", &RawWagon::BasePower);
    return schema;
}

// Differs from RawPet by Gear, EquippedBonus and EquippedBonusByLevelUp, which only this table
// has; its other thirteen columns occur in both. Owned and equipped bonuses are parallel pairs,
// each with a base and a ByLevelUp field, so a swapped member pointer would be hard to spot. There
// is no Asset entry, in contrast to the pet table.
const SheetSchema<RawWeapon>& RawWeaponData::Schema() {
    static const SheetSchema<RawWeapon> schema = SheetSchema<RawWeapon>()
                                                     .Add("Id", &RawWeapon::Id)
                                                     .Add("MaxLevel", &RawWeapon::MaxLevel)
                                                     .Add("Gear", &RawWeapon::Gear)
                                                     .Add("Rarity", &RawWeapon::Rarity)
                                                     .Add("Bonus", &RawWeapon::Bonus)
                                                     .Add("BonusType", &RawWeapon::BonusType)
                                                     .Add("OwnedBonus", &RawWeapon::OwnedBonus)
                                                     .Add("OwnedBonusByLevelUp", &RawWeapon::OwnedBonusByLevelUp)
                                                     .Add("EquippedBonus", &RawWeapon::EquippedBonus)
                                                     .Add("EquippedBonusByLevelUp", &RawWeapon::EquippedBonusByLevelUp)
                                                     .Add("Level", &RawWeapon::Level)
                                                     .Add("RequireShard", &RawWeapon::RequireShard)
                                                     .Add("BasePower", &RawWeapon::BasePower)
                                                     .Add("PowerBonusByLevelUp", &RawWeapon::PowerBonusByLevelUp)
                                                     .Add("RewardType", &RawWeapon::RewardType)
                                                     .Add("RewardQuantity", &RawWeapon::RewardQuantity);
    return schema;
}

// RowCount, ColumnCount, RandomTileCount and DiffColorCount are independent inputs. The table does
// not tie the tile count to the grid, for instance to rows times columns, so code that builds a
// grid from a row has to handle that relation itself.
const SheetSchema<RawZombieCapture>& RawZombieCaptureData::Schema() {
    static const SheetSchema<RawZombieCapture> schema =
        SheetSchema<RawZombieCapture>()
            .Add("Level", &RawZombieCapture::Level)
            .Add("RowCount", &RawZombieCapture::RowCount)
            .Add("ColumnCount", &RawZombieCapture::ColumnCount)
            .Add("RandomTileCount", &RawZombieCapture::RandomTileCount)
            .Add("DiffColorCount", &RawZombieCapture::DiffColorCount)
            .Add("BaseReward", &RawZombieCapture::BaseReward)
            .Add("RewardIncreaseByLevel", &RawZombieCapture::RewardIncreaseByLevel)
            .Add("OffsetSpawn", &RawZombieCapture::OffsetSpawn);
    return schema;
}

// Value, Cost and ResearchTime are each followed directly by their own IncreaseByLevel column,
// which makes six of the ten. Keeping each pair together makes an omission easy to see when
// another one is added. The description column is the short Des, unlike Description in
// RawTrainSkill.
const SheetSchema<RawZombieLab>& RawZombieLabData::Schema() {
    static const SheetSchema<RawZombieLab> schema =
        SheetSchema<RawZombieLab>()
            .Add("NodeId", &RawZombieLab::NodeId)
            .Add("MaxLevel", &RawZombieLab::MaxLevel)
            .Add("BonusType", &RawZombieLab::BonusType)
            .Add("Des", &RawZombieLab::Des)
            .Add("Value", &RawZombieLab::Value)
            .Add("ValueIncreaseByLevel", &RawZombieLab::ValueIncreaseByLevel)
            .Add("Cost", &RawZombieLab::Cost)
            .Add("CostIncreaseByLevel", &RawZombieLab::CostIncreaseByLevel)
            .Add("ResearchTime", &RawZombieLab::ResearchTime)
            .Add("ResearchTimeIncreaseByLevel", &RawZombieLab::ResearchTimeIncreaseByLevel);
    return schema;
}

// The row struct has no Raw prefix and already ends in Data, so appending Data as for the other
// providers gives RewardPassDataData. The amount is RewardQty here, neither the plain Qty of
// RawMonthlyLogin nor the RewardQuantity of RawPet. IsFree is a field of each row, so free and
// other rewards share this one table.
const SheetSchema<RewardPassData>& RewardPassDataData::Schema() {
    static const SheetSchema<RewardPassData> schema = SheetSchema<RewardPassData>()
                                                          .Add("PassId", &RewardPassData::PassId)
                                                          .Add("PassLevel", &RewardPassData::PassLevel)
                                                          .Add("BossKill", &RewardPassData::BossKill)
                                                          .Add("Reward", &RewardPassData::Reward)
                                                          .Add("Rarity", &RewardPassData::Rarity)
                                                          .Add("ItemSupId", &RewardPassData::ItemSupId)
                                                          .Add("RewardQty", &RewardPassData::RewardQty)
                                                          .Add("IsFree", &RewardPassData::IsFree);
    return schema;
}

}  // namespace rh
