#include "modes/BossHuntData.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"
#include "shell/ContentJson.h"

namespace rh {

namespace {
using Json = JsonFile::Json;

int ExtraModeMaxAdsPerDay(int current) {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance();
    return rc ? rc->GetInt(RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY) : current;
}

// An optional whole-number member: absent keeps the default, a wrong value is reported and keeps it too.
void ReadInt(const JsonFile& json, const Json& root, const char* key, int& out) {
    if (!root.contains(key)) return;
    int value = out;
    if (json.Integer(root[key], key, value)) out = value;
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
    if (!root.contains("milestones")) return;
    const Json& rows = root["milestones"];
    if (!rows.is_array()) {
        json.Error("milestones", "expected a list");
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string place = "milestones[" + std::to_string(i) + "]";
        const Json& row = rows[i];
        if (!row.is_object()) {
            json.Error(place, "expected an object; the row is skipped");
            continue;
        }
        Row m;
        if (read(row, place, m)) out.push_back(m);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
}
}  // namespace

std::string BossHuntData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "BossHuntData.json").string();
}

std::shared_ptr<BossHuntData> BossHuntData::LoadAuthored(const std::string& file) {
    auto data = std::make_shared<BossHuntData>();
    try {
        JsonFile json(file);
        if (!json.Load()) return data;
        const Json& root = json.root();
        if (!root.is_object()) {
            json.Error("", "expected an object");
            return data;
        }
        ReadInt(json, root, "maxKey", data->maxKey);
        ReadInt(json, root, "adsKey", data->adsKey);
        ReadInt(json, root, "maxAdsPerDay", data->maxAdsPerDay);
        ReadInt(json, root, "maxAdsPerDay_2", data->maxAdsPerDay_2);
        ReadInt(json, root, "levelTimeOut", data->levelTimeOut);
        ReadInt(json, root, "baseReward", data->baseReward);
        ReadInt(json, root, "baseBossStageData", data->baseBossStageData);
        ReadItemType(json, root, data->rewardType);
        ReadMilestones(json, root, data->milestones, [&json](const Json& row, const std::string& place, auto& m) {
            const Json* level = json.Member(row, place, "level");
            const Json* stage = level ? json.Member(row, place, "stageDataIncrease") : nullptr;
            const Json* reward = stage ? json.Member(row, place, "rewardIncrease") : nullptr;
            return reward && json.Integer(*level, place + ".level", m.level) &&
                   json.Integer(*stage, place + ".stageDataIncrease", m.stageDataIncrease) &&
                   json.Integer(*reward, place + ".rewardIncrease", m.rewardIncrease);
        });
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return data;
}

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
    auto data = std::make_shared<RescueCitizenData>();
    try {
        JsonFile json(file);
        if (!json.Load()) return data;
        const Json& root = json.root();
        if (!root.is_object()) {
            json.Error("", "expected an object");
            return data;
        }
        ReadInt(json, root, "maxKey", data->maxKey);
        ReadInt(json, root, "adsKey", data->adsKey);
        ReadInt(json, root, "maxAdsPerDay", data->maxAdsPerDay);
        ReadInt(json, root, "citizenGroupPerLevel", data->citizenGroupPerLevel);
        ReadInt(json, root, "citizenPerGroup", data->citizenPerGroup);
        ReadInt(json, root, "zombiePerGroup", data->zombiePerGroup);
        ReadInt(json, root, "levelTimeOut", data->levelTimeOut);
        ReadInt(json, root, "baseReward", data->baseReward);
        ReadInt(json, root, "baseEnemyStageData", data->baseEnemyStageData);
        ReadItemType(json, root, data->rewardType);
        ReadMilestones(json, root, data->milestones, [&json](const Json& row, const std::string& place, auto& m) {
            const Json* level = json.Member(row, place, "level");
            const Json* stage = level ? json.Member(row, place, "stageDataIncrease") : nullptr;
            const Json* reward = stage ? json.Member(row, place, "rewardIncrease") : nullptr;
            return reward && json.Integer(*level, place + ".level", m.level) &&
                   json.Integer(*stage, place + ".stageDataIncrease", m.stageDataIncrease) &&
                   json.Number(*reward, place + ".rewardIncrease", m.rewardIncrease);
        });
        // A level needs at least one group of at least one citizen; zero zombies would make no fight.
        for (auto [field, name] : {std::pair{&data->citizenGroupPerLevel, "citizenGroupPerLevel"},
                                   std::pair{&data->citizenPerGroup, "citizenPerGroup"},
                                   std::pair{&data->zombiePerGroup, "zombiePerGroup"}}) {
            if (*field < 1) {
                json.Error(name, "must be at least 1; 1 is used");
                *field = 1;
            }
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return data;
}

int RescueCitizenData::GetEquivalentStage(int level) const {
    return baseEnemyStageData + level_milestones::StageIncrease(milestones, level);
}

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
void RaidData::GetRemoteConfig() {
    maxAdsPerDay = ExtraModeMaxAdsPerDay(maxAdsPerDay);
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

}  // namespace rh
