/*
 * Loads the tables of the three key modes from JSON and works out stages and rewards per level
 * from them. The templates at the top share one policy: a bad optional field keeps its default, a
 * bad milestone row is dropped, and a bad file still yields a table of defaults. Each loader
 * passes a lambda that fills its own fields on top of that policy. Milestones are sorted while
 * loading, which the later level lookups build on. GetRemoteConfig overrides the daily
 * advertisement limit, so it has to run after loading to have an effect on a loaded table. The
 * Raid differs from the other two by drawing random loot rather than returning one fixed amount.
 */
#include "modes/BossHuntData.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/ContentJson.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {
using Json = JsonFile::Json;

// The caller passes its present limit and stores the result, so without a remote config manager
// the assignment changes nothing.
int ExtraModeMaxAdsPerDay(int current) {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance();
    return rc ? rc->GetInt(RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY) : current;
}

// An optional whole-number member: absent keeps the default, a wrong value is reported and keeps it too.
void ReadInt(const JsonFile& json, const Json& root, const char* key, int& out) {
    if (!root.contains(key)) return;
    // Parsing goes into a copy, so a failed read cannot disturb the default held in out.
    int value = out;
    if (json.Integer(root[key], key, value)) out = value;
}
// The fractional counterpart of ReadInt, with the same handling of absent and wrong values.
void ReadNumber(const JsonFile& json, const Json& root, const char* key, float& out) {
    if (!root.contains(key)) return;
    float value = out;
    if (json.Number(root[key], key, value)) out = value;
}

// An enumeration member given by its name.
template <class E>
bool ReadEnum(const JsonFile& json, const Json& v, const std::string& place, E& out) {
    // out is written only once the name is known, and the false result lets the milestone reader
    // drop the row. ReadItemType is more lenient because a default exists for its field.
    std::string name;
    if (!json.Text(v, place, name)) return false;
    if (auto value = EnumFromName<E>(name)) {
        out = *value;
        return true;
    }
    json.Error(place, "unknown value '" + name + "'");
    return false;
}

// The optional item type member; an unknown name is reported and keeps the default.
void ReadItemType(const JsonFile& json, const Json& root, ItemType& out) {
    if (!root.contains("rewardType")) return;
    std::string name;
    if (!json.Text(root["rewardType"], "rewardType", name)) return;
    if (auto type = EnumFromName<ItemType>(name))
        out = *type;
    else
        json.Error("rewardType", "unknown item type '" + name + "'; " + EnumToString(out) + " is used");
}

// The milestone rows; `read(row, place, milestone)` reads one row's members and says whether all were valid.
// Malformed rows are skipped; the rows end in level order, equal levels keeping their authored order.
template <class Row, class ReadRow>
void ReadMilestones(const JsonFile& json, const Json& root, std::vector<Row>& out, ReadRow read) {
    // No milestones member is a valid table: out stays as it was and nothing is reported.
    if (!root.contains("milestones")) return;
    const Json& rows = root["milestones"];
    if (!rows.is_array()) {
        json.Error("milestones", "expected a list");
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // The index in the place text is the row's position in the file, counted from 0, so
        // messages still point at the right row after earlier ones were skipped.
        const std::string place = "milestones[" + std::to_string(i) + "]";
        const Json& row = rows[i];
        if (!row.is_object()) {
            json.Error(place, "expected an object; the row is skipped");
            continue;
        }
        // Each row starts from its type's defaults. A row that fails halfway may be partly filled,
        // but it is discarded here and never reaches the table.
        Row m;
        if (read(row, place, m)) out.push_back(m);
    }
    // The level lookups need ascending levels. Authored levels 5, 1, 5 become 1, 5, 5, with the
    // first 5 still ahead of the second; the Raid's loot table depends on which rows of a level
    // come before the row in force.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
}
// A table file: an object whose members `read` takes; a missing or malformed file logs and leaves the
// defaults.
template <class Table, class Read>
std::shared_ptr<Table> LoadTable(const std::string& file, Read read) {
    // Created outside the try block, so the caller gets a table on each path, never null. If read
    // throws midway, the fields it had already set keep their file values and the rest keep their
    // defaults.
    auto data = std::make_shared<Table>();
    try {
        JsonFile json(file);
        if (!json.Load()) return data;
        const Json& root = json.root();
        if (!root.is_object()) {
            json.Error("", "expected an object");
            return data;
        }
        read(json, root, *data);
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return data;
}

// The daily key fields every key mode's table has.
template <class Table>
void ReadKeyFields(const JsonFile& json, const Json& root, Table& data) {
    // A template, because the tables need no common base for this, just members with these three
    // names.
    ReadInt(json, root, "maxKey", data.maxKey);
    ReadInt(json, root, "adsKey", data.adsKey);
    ReadInt(json, root, "maxAdsPerDay", data.maxAdsPerDay);
}

// The level and stage members of a milestone row.
template <class Row>
bool ReadLevelAndStage(const JsonFile& json, const Json& row, const std::string& place, Row& m) {
    // Each lookup runs only if the one before it succeeded, so the null pointer carries the
    // failure to the return and no missing member is dereferenced. m.level may already be set when
    // the stage turns out bad; the caller must then drop the row.
    const Json* level = json.Member(row, place, "level");
    const Json* stage = level ? json.Member(row, place, "stageDataIncrease") : nullptr;
    return stage && json.Integer(*level, place + ".level", m.level) &&
           json.Integer(*stage, place + ".stageDataIncrease", m.stageDataIncrease);
}

// The level, stage and reward members of a milestone row; the reward is whole or fractional as the row keeps it.
template <class Row>
bool ReadLevelStageAndReward(const JsonFile& json, const Json& row, const std::string& place, Row& m) {
    // Level and stage are parsed before the reward is looked up, so a row with several mistakes
    // stops at the first.
    const Json* reward = ReadLevelAndStage(json, row, place, m) ? json.Member(row, place, "rewardIncrease") : nullptr;
    if (!reward) return false;
    // The choice is made at compile time, since the two readers fill different types and the
    // branch not taken need not compile for this row type.
    if constexpr (std::is_same_v<decltype(m.rewardIncrease), float>)
        return json.Number(*reward, place + ".rewardIncrease", m.rewardIncrease);
    else
        return json.Integer(*reward, place + ".rewardIncrease", m.rewardIncrease);
}

// Counts a level cannot do without: below 1 they are reported and 1 is used.
void AtLeastOne(const JsonFile& json, std::initializer_list<std::pair<int*, const char*>> fields) {
    // The pairs are copied but hold pointers, so the correction lands in the table itself. This
    // must run after the fields are read, otherwise the file's value would overwrite it.
    for (auto [field, name] : fields) {
        if (*field < 1) {
            json.Error(name, "must be at least 1; 1 is used");
            *field = 1;
        }
    }
}
}  // namespace

std::string BossHuntData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "BossHuntData.json").string();
}

// Fields absent from the file keep the initial values of BossHuntData, so a file may list just
// what it changes.
std::shared_ptr<BossHuntData> BossHuntData::LoadAuthored(const std::string& file) {
    return LoadTable<BossHuntData>(file, [](const JsonFile& json, const Json& root, BossHuntData& data) {
        ReadKeyFields(json, root, data);
        ReadInt(json, root, "maxAdsPerDay_2", data.maxAdsPerDay_2);
        ReadInt(json, root, "levelTimeOut", data.levelTimeOut);
        ReadInt(json, root, "baseReward", data.baseReward);
        ReadInt(json, root, "baseBossStageData", data.baseBossStageData);
        ReadItemType(json, root, data.rewardType);
        // json is captured so that row errors are reported against the same file. The generic
        // parameter takes whatever row type the milestones vector holds.
        ReadMilestones(json, root, data.milestones, [&json](const Json& row, const std::string& place, auto& m) {
            return ReadLevelStageAndReward(json, row, place, m);
        });
    });
}

// Only maxAdsPerDay follows the remote value; maxAdsPerDay_2 stays as the table gave it.
void BossHuntData::GetRemoteConfig() {
    maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay);
}
void RescueCitizenData::GetRemoteConfig() {
    maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay);
}

std::string RescueCitizenData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "RescueCitizenData.json").string();
}

std::shared_ptr<RescueCitizenData> RescueCitizenData::LoadAuthored(const std::string& file) {
    return LoadTable<RescueCitizenData>(file, [](const JsonFile& json, const Json& root, RescueCitizenData& data) {
        ReadKeyFields(json, root, data);
        ReadInt(json, root, "citizenGroupPerLevel", data.citizenGroupPerLevel);
        ReadInt(json, root, "citizenPerGroup", data.citizenPerGroup);
        ReadInt(json, root, "zombiePerGroup", data.zombiePerGroup);
        ReadInt(json, root, "levelTimeOut", data.levelTimeOut);
        ReadInt(json, root, "baseReward", data.baseReward);
        ReadInt(json, root, "baseEnemyStageData", data.baseEnemyStageData);
        ReadItemType(json, root, data.rewardType);
        ReadMilestones(json, root, data.milestones, [&json](const Json& row, const std::string& place, auto& m) {
            return ReadLevelStageAndReward(json, row, place, m);
        });
        // A level needs at least one group of at least one citizen; zero zombies would make no fight.
        AtLeastOne(json, {{&data.citizenGroupPerLevel, "citizenGroupPerLevel"},
                          {&data.citizenPerGroup, "citizenPerGroup"},
                          {&data.zombiePerGroup, "zombiePerGroup"}});
    });
}

// The base stage applies at all levels, and the milestones add their increase for the given level
// to it.
int RescueCitizenData::GetEquivalentStage(int level) const {
    return baseEnemyStageData + level_milestones::StageIncrease(milestones, level);
}

// The map has one entry, as this mode pays a single item type. The sum is made in BigInteger, so a
// large increase does not overflow an int.
std::map<ItemType, BigInteger> RescueCitizenData::GetLevelReward(int level) const {
    return {{rewardType, BigInteger(baseReward) + level_milestones::RewardIncrease(milestones, level)}};
}

void RescueCitizenData::TestGetEquivalentStage(int level) const {
    Log::Infof("boss Hunt level {} ~ stage {}", level, GetEquivalentStage(level));
}

void RescueCitizenData::TestGetLevelReward(int level) const {
    for (const auto& [type, amount] : GetLevelReward(level))
        Log::Infof("Rescue Mode level {} : reward {} - {}", level, EnumToString(type), amount.ToString());
}

int BossHuntData::GetEquivalentStage(int bossHuntLevel) const {
    return baseBossStageData + level_milestones::StageIncrease(milestones, bossHuntLevel);
}

std::map<ItemType, BigInteger> BossHuntData::GetLevelReward(int level) const {
    return {{rewardType, BigInteger(baseReward) + level_milestones::RewardIncrease(milestones, level)}};
}

void BossHuntData::TestGetEquivalentStage(int level) const {
    Log::Infof("boss Hunt level {} ~ stage {}", level, GetEquivalentStage(level));
}

void BossHuntData::TestGetLevelReward(int level) const {
    for (const auto& [type, amount] : GetLevelReward(level))
        Log::Infof("boss Hunt level {} : reward {} - {}", level, EnumToString(type), amount.ToString());
}

// ---- the Raid ----

std::string RaidData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "RaidData.json").string();
}

// Reads the common fields like the other modes, then the loot box curve and milestone rows that
// also carry a reward type, a rarity and a drop weight. The range corrections come last, when all
// values are in.
std::shared_ptr<RaidData> RaidData::LoadAuthored(const std::string& file) {
    return LoadTable<RaidData>(file, [](const JsonFile& json, const Json& root, RaidData& data) {
        ReadKeyFields(json, root, data);
        ReadInt(json, root, "bossGroupPerLevel", data.bossGroupPerLevel);
        ReadInt(json, root, "bossPerGroup", data.bossPerGroup);
        ReadInt(json, root, "bonusTimeOnKillBoss", data.bonusTimeOnKillBoss);
        ReadNumber(json, root, "lootBoxReachMaxSpeedDuration", data.lootBoxReachMaxSpeedDuration);
        ReadNumber(json, root, "lootBoxMovementSpeed", data.lootBoxMovementSpeed);
        ReadNumber(json, root, "lootBoxMinScale", data.lootBoxMinScale);
        ReadNumber(json, root, "bonusRewardPercentage", data.bonusRewardPercentage);
        ReadInt(json, root, "levelTimeOut", data.levelTimeOut);
        ReadInt(json, root, "baseReward", data.baseReward);
        ReadInt(json, root, "baseBossStageData", data.baseBossStageData);
        if (root.contains("lootBoxAnimCurve")) {
            const Json& keys = root["lootBoxAnimCurve"];
            std::vector<Keyframe> frames;
            // An empty list counts as wrong, whereas an absent member keeps the default curve
            // without a message.
            bool valid = keys.is_array() && !keys.empty();
            // Stops at the first bad key. [[0, 0], [1, 1]] gives two keyframes, but [[0, 0], [1]]
            // fails at index 1 and the entire curve is refused.
            for (size_t i = 0; valid && i < keys.size(); ++i) {
                Keyframe key;
                valid = keys[i].is_array() && keys[i].size() == 2 &&
                        json.Number(keys[i][0], "lootBoxAnimCurve[" + std::to_string(i) + "]", key.time) &&
                        json.Number(keys[i][1], "lootBoxAnimCurve[" + std::to_string(i) + "]", key.value);
                // A bad key may be pushed too, but valid is false by then and frames is thrown
                // away.
                frames.push_back(key);
            }
            if (valid)
                data.lootBoxAnimCurve = AnimationCurve(std::move(frames));
            else
                json.Error("lootBoxAnimCurve", "expected a list of [time, value] keys; the default curve is used");
        }
        ReadMilestones(json, root, data.milestones, [&json](const Json& row, const std::string& place, auto& m) {
            // The same chain of lookups as in ReadLevelAndStage: one null makes all later ones
            // null, so testing rate below covers every member.
            const Json* reward =
                ReadLevelAndStage(json, row, place, m) ? json.Member(row, place, "rewardIncrease") : nullptr;
            const Json* type = reward ? json.Member(row, place, "rewardType") : nullptr;
            const Json* rarity = type ? json.Member(row, place, "rarity") : nullptr;
            const Json* rate = rarity ? json.Member(row, place, "dropRate") : nullptr;
            // The tests run left to right and stop at the first failure. Type and rarity must be
            // names of known values, because a row has no fallback for them.
            if (!(rate && json.Integer(*reward, place + ".rewardIncrease", m.rewardIncrease) &&
                  ReadEnum(json, *type, place + ".rewardType", m.rewardType) &&
                  ReadEnum(json, *rarity, place + ".rarity", m.rarity) &&
                  json.Integer(*rate, place + ".dropRate", m.dropRate)))
                return false;
            // Loot that claiming cannot credit would be drawn and never given.
            if (!ClaimRewardCommand::IsSupported(m.rewardType)) {
                json.Error(place + ".rewardType",
                           EnumToString(m.rewardType) + " cannot be given as loot; the row is skipped");
                return false;
            }
            // Zero is accepted and adds no weight. A negative value would lower the total that the
            // weights of the other rows are measured against.
            if (m.dropRate < 0) {
                json.Error(place + ".dropRate", "must not be negative; the row is skipped");
                return false;
            }
            return true;
        });
        AtLeastOne(json, {{&data.bossGroupPerLevel, "bossGroupPerLevel"}, {&data.bossPerGroup, "bossPerGroup"}});
        // Both ends are allowed: 0 and 1 stay as they are, while 1.2 becomes 0.5 rather than being
        // clamped to 1.
        if (data.lootBoxMinScale < 0.0f || data.lootBoxMinScale > 1.0f) {
            json.Error("lootBoxMinScale", "must lie in 0..1; 0.5 is used");
            data.lootBoxMinScale = 0.5f;
        }
    });
}

void RaidData::GetRemoteConfig() {
    maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay);
}

int RaidData::GetEquivalentStage(int raidLevel) const {
    return baseBossStageData + level_milestones::StageIncrease(milestones, raidLevel);
}

// Types other than the two shard kinds are open at once. A shard needs its manager to exist and to
// report the feature as unlocked; if the services or the manager are missing, it counts as locked
// and stays out of the loot table.
bool RaidData::IsFeatureUnlockedForRewardType(ItemType type) {
    if (type != ItemType::WeaponShard && type != ItemType::PetShard) return true;
    const ServiceManager* services = ServiceManager::ExistingInstance();
    if (type == ItemType::WeaponShard)
        return services && services->WeaponManager && services->WeaponManager->IsFeatureUnlocked();
    return services && services->PetManager && services->PetManager->IsFeatureUnlocked();
}

// Refills the caller's randomizer with the loot available at this level, then draws from it once
// per item. The randomizer is working space: its former contents are lost, and afterwards it holds
// this level's table. An empty result means that the boss drops nothing.
std::vector<RawReward> RaidData::GetLevelReward(int level, WeightedRandomizer<LootPair>& rewardRandomizer) const {
    rewardRandomizer.ClearElementList();
    // Emptying keeps the old total weight; it is worked out again so that an empty table draws nothing.
    rewardRandomizer.AdjustWeight();
    std::vector<RawReward> rows;
    const BigInteger count = BigInteger(baseReward) + level_milestones::RewardIncrease(milestones, level);
    // A negative index means that no milestone applies to this level yet, so there is no loot
    // table to draw from, whatever baseReward says.
    const int inForce = level_milestones::RowInForce(milestones, level);
    if (inForce < 0) return rows;
    // The loot table: the row in force and the rows of its level before it.
    const int groupLevel = milestones[static_cast<size_t>(inForce)].level;
    // The rows are sorted, so those of one level lie together. With levels 1, 1, 5, 5 and inForce
    // 3, groupLevel is 5, rows 0 and 1 are passed over and rows 2 and 3 enter with their drop
    // rates as weights.
    for (int i = 0; i <= inForce; ++i) {
        const RaidLevelMilestone& row = milestones[static_cast<size_t>(i)];
        if (row.level != groupLevel || !IsFeatureUnlockedForRewardType(row.rewardType)) continue;
        rewardRandomizer.AddOrUpdateValue({row.rewardType, row.rarity}, row.dropRate);
    }
    // Reached when all rows of the group are locked or weigh 0. It must come before the draws,
    // which need a positive total.
    if (rewardRandomizer.TotalWeight() <= 0) {
        Log::Warningf("raid level {}: no loot of its table is available; the boss drops nothing", level);
        return rows;
    }
    if (count <= BigInteger(0)) return rows;
    // The amount is capped while it is still a BigInteger, so the conversion to int happens only
    // for values below the cap. A count equal to the cap is drawn in full without a warning.
    int draws = MAX_LOOT_PER_BOSS;
    if (count < BigInteger(MAX_LOOT_PER_BOSS))
        draws = static_cast<int>(count.ToDouble());
    else if (count > BigInteger(MAX_LOOT_PER_BOSS))
        Log::Warningf("raid level {}: {} loot items are more than one boss drops; {} are drawn", level,
                      count.ToString(), MAX_LOOT_PER_BOSS);
    rows.reserve(static_cast<size_t>(draws));
    // Each draw becomes its own row of quantity 1. Equal pairs are not merged, so the number of
    // rows is the number of draws.
    for (int i = 0; i < draws; ++i) {
        const LootPair pair = rewardRandomizer.GetRandom();
        RawReward reward;
        reward.RewardType = pair.first;
        reward.Rarity = pair.second;
        reward.BaseQuantity = BigInteger(1);
        reward.RewardMultiplier = 1;
        rows.push_back(reward);
    }
    return rows;
}

void RaidData::TestGetLevelReward(int level) const {
    // A local randomizer, so that printing a level does not replace the loot table of one in use.
    // The output is one random sample, not the list of possible loot.
    WeightedRandomizer<LootPair> randomizer(10, 0);
    for (const RawReward& reward : GetLevelReward(level, randomizer))
        Log::Infof("raid level {} : reward {} - {} - {}", level, EnumToString(reward.RewardType),
                   EnumToString(reward.Rarity), reward.BaseQuantity.ToString());
}

void RaidData::TestGetEquivalentStage(int level) const {
    Log::Infof("raid level {} ~ stage {}", level, GetEquivalentStage(level));
}

}  // namespace rh
