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
        if (root.contains("rewardType")) {
            std::string name;
            if (json.Text(root["rewardType"], "rewardType", name)) {
                if (auto type = EnumFromName<ItemType>(name))
                    data->rewardType = *type;
                else
                    json.Error("rewardType", "unknown item type '" + name + "'; Gold is used");
            }
        }
        if (root.contains("milestones")) {
            const Json& rows = root["milestones"];
            if (!rows.is_array()) {
                json.Error("milestones", "expected a list");
            } else {
                for (size_t i = 0; i < rows.size(); ++i) {
                    const std::string place = "milestones[" + std::to_string(i) + "]";
                    const Json& row = rows[i];
                    BossHuntLevelMilestone m;
                    const Json* level = row.is_object() ? json.Member(row, place, "level") : nullptr;
                    const Json* stage = level ? json.Member(row, place, "stageDataIncrease") : nullptr;
                    const Json* reward = stage ? json.Member(row, place, "rewardIncrease") : nullptr;
                    if (!reward || !json.Integer(*level, place + ".level", m.level) ||
                        !json.Integer(*stage, place + ".stageDataIncrease", m.stageDataIncrease) ||
                        !json.Integer(*reward, place + ".rewardIncrease", m.rewardIncrease)) {
                        if (!row.is_object()) json.Error(place, "expected an object; the row is skipped");
                        continue;
                    }
                    data->milestones.push_back(m);
                }
                // The rule reads the rows in level order; equal levels keep their authored order.
                std::stable_sort(data->milestones.begin(), data->milestones.end(),
                                 [](const auto& a, const auto& b) { return a.level < b.level; });
            }
        }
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
