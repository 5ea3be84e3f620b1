/*
 * Loads, holds and saves the level, status and remaining research seconds of each node, along with
 * the advertisement skip quota. Load reads the stored values, lets Init work out the time away and
 * the quota, and then corrects the remaining times, so that order matters. Save stamps the current
 * time, which the next Load measures from. The other methods work on the map in memory, and their
 * changes reach the store only through Save.
 */
#include "station/lab/ZombieLabProfile.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ProfileDataUtils.h"
#include "station/lab/ZombieLabData.h"

namespace rh {

namespace {

// Id first, then field: node 3's level is stored under "3crLeve". Load and Save share these keys,
// so changing the form or a field name loses existing progress.
std::string NodeKey(int id, const char* field) {
    return std::to_string(id) + field;
}

// A missing key quietly gives the fallback, as for a node never saved. Text that names no status,
// or names None, is logged and gives the fallback too.
ZombieLabNodeSkillStatus ReadStatus(const KeyValueStore& store, int id, ZombieLabNodeSkillStatus fallback) {
    const std::string key = NodeKey(id, "unlockStatus");
    if (!store.HasKey(key)) return fallback;
    const std::string text = store.GetString(key);
    const auto status = EnumFromName<ZombieLabNodeSkillStatus>(text);
    if (!status || *status == ZombieLabNodeSkillStatus::None) {
        Log::Errorf("Saved value \"{}\" = \"{}\" is no node status; using {}", key, text, EnumName(fallback));
        return fallback;
    }
    return *status;
}

}  // namespace

void ZombieLabProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    // Emptied before refilling, so pointers handed out earlier by the lookups do not survive a
    // Load.
    currentSkillNodeSingleInfos.clear();
    if (const ZombieLabData* data = GameManager::Data<ZombieLabData>()) {
        bool first = true;
        for (const auto& row : data->zombieLabSkillNodeData) {
            SkillNodeSingleInfos node;
            const std::string levelKey = NodeKey(row.nodeId, "crLeve");
            node.crLeve = ProfileDataUtils::GetInt(settings, levelKey, 0);
            if (node.crLeve < 0) {
                Log::Errorf("Saved value \"{}\" = {} is no level; using 0", levelKey, node.crLeve);
                node.crLeve = 0;
            }
            // The first row's Unlocked is only a fallback; a saved status takes precedence over
            // it.
            node.unlockStatus = ReadStatus(settings, row.nodeId,
                                           first ? ZombieLabNodeSkillStatus::Unlocked : ZombieLabNodeSkillStatus::Lock);
            node.remainUpgradeTime = ProfileDataUtils::GetInt(settings, NodeKey(row.nodeId, "remainUpgradeTime"), 0);
            currentSkillNodeSingleInfos[row.nodeId] = node;
            first = false;
        }
    } else {
        Log::Error("ZombieLabProfile: no ZombieLabData table; the lab has no nodes");
    }
    // Both values must be read before Init, which measures from the first and may replace the
    // second with a new day's quota.
    lastOnlineTime = settings.GetString(LAST_TIME_ONLINE);
    watchAdsSkipTimeToday = ProfileDataUtils::GetInt(settings, WATCH_AD_SKIP_TIME_TODAY, 0);
    Init();
    // Remaining time has meaning only during research. Setting the others to -1 keeps the next
    // loop from counting down a leftover value.
    for (auto& [id, node] : currentSkillNodeSingleInfos) {
        if (node.unlockStatus != ZombieLabNodeSkillStatus::InUpgradeProcess) node.remainUpgradeTime = -1;
    }
    for (auto& [id, node] : currentSkillNodeSingleInfos) {
        if (secondOffline > 0 && node.remainUpgradeTime > 0) {
            // Takes off the time away but stops at 1, leaving the last second to run: 600 left
            // after 250 away gives 350, after 900 away gives 1.
            node.remainUpgradeTime = std::max(1, node.remainUpgradeTime - secondOffline);
        }
        // A research with no time left always finishes a second after start-up, also when no time passed
        // since the save (saved between its last second and its completion): it would otherwise stay in
        // research, with no countdown, for good.
        if (node.unlockStatus == ZombieLabNodeSkillStatus::InUpgradeProcess && node.remainUpgradeTime <= 0) {
            node.remainUpgradeTime = 1;
        }
    }
    watchAdSkipTimeCount = ProfileDataUtils::GetInt(settings, WATCH_AD_SKIP_TIME_COUNT, 0);
}

// Sets secondOffline and, when a new day has begun, refills the skip quota. With no saved time
// there is nothing to measure, so the quota starts full.
void ZombieLabProfile::Init() {
    if (lastOnlineTime.empty()) {
        secondOffline = 0;
        ResetWatchAdsRemainNewDay();
        return;
    }
    const DateTime now = QX_DateTime::Now();
    const auto last = ProfileDataUtils::ParseDateText(lastOnlineTime);
    if (!last) {
        Log::Warningf("Saved value \"{}\" = \"{}\" is no date; no offline time, a new skip quota", LAST_TIME_ONLINE,
                      lastOnlineTime);
        secondOffline = 0;
        ResetWatchAdsRemainNewDay();
        return;
    }
    const int64_t seconds = static_cast<int64_t>(now.SecondsSince(*last));
    // A clock set back gives a negative difference, which counts as no time away; a very long
    // absence is capped to fit an int.
    secondOffline = seconds > 0 ? static_cast<int>(std::min<int64_t>(seconds, INT32_MAX)) : 0;
    // Compares calendar days, not 24 hours: saved at 23:50 and loaded at 00:10, the player gets a
    // new quota after 1200 seconds.
    if (*last < DateTimeExtensions::Midnight(now)) ResetWatchAdsRemainNewDay();
}

// Writes nodes by the table's rows, so without a table no node is written, while the time and the
// skip counters still are.
void ZombieLabProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    if (const ZombieLabData* data = GameManager::Data<ZombieLabData>()) {
        for (const auto& row : data->zombieLabSkillNodeData) {
            auto it = currentSkillNodeSingleInfos.find(row.nodeId);
            if (it == currentSkillNodeSingleInfos.end()) continue;
            settings.SetInt(NodeKey(row.nodeId, "crLeve"), it->second.crLeve);
            settings.SetString(NodeKey(row.nodeId, "unlockStatus"), EnumName(it->second.unlockStatus));
            settings.SetInt(NodeKey(row.nodeId, "remainUpgradeTime"), it->second.remainUpgradeTime);
        }
    }
    // Stamped at every save, so time away counts from the last save.
    lastOnlineTime = ProfileDataUtils::FormatDateText(QX_DateTime::Now());
    settings.SetString(LAST_TIME_ONLINE, lastOnlineTime);
    settings.SetInt(WATCH_AD_SKIP_TIME_COUNT, watchAdSkipTimeCount);
    settings.SetInt(WATCH_AD_SKIP_TIME_TODAY, watchAdsSkipTimeToday);
}

// Leaves watchAdSkipTimeCount alone; without a config the quota is 0.
void ZombieLabProfile::ResetWatchAdsRemainNewDay() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    watchAdsSkipTimeToday = config ? config->labWatchAdsSkipTime : 0;
}

// A time other than KEEP puts the node in research with that many seconds. KEEP on a researching
// node ends the research: open again, time -1. The level is a step to add, not a new value: 1
// takes level 2 to 3. MaxLevel is not set here, and an unknown id is ignored.
void ZombieLabProfile::ChangeDataSkillNodeByNodeId(int id, int crTimeUpdateRemain, int level) {
    auto it = currentSkillNodeSingleInfos.find(id);
    if (it == currentSkillNodeSingleInfos.end()) return;
    SkillNodeSingleInfos& node = it->second;
    if (crTimeUpdateRemain != KEEP) {
        node.remainUpgradeTime = crTimeUpdateRemain;
        node.unlockStatus = ZombieLabNodeSkillStatus::InUpgradeProcess;
    } else if (node.unlockStatus == ZombieLabNodeSkillStatus::InUpgradeProcess) {
        node.unlockStatus = ZombieLabNodeSkillStatus::Unlocked;
        node.remainUpgradeTime = -1;
    }
    if (level != KEEP) node.crLeve += level;
}

// Changes the time only and leaves the status alone, unlike ChangeDataSkillNodeByNodeId.
void ZombieLabProfile::UpdateSkillNodeStatusInfos(int id, int remainUpgradeTime) {
    auto it = currentSkillNodeSingleInfos.find(id);
    if (it != currentSkillNodeSingleInfos.end()) it->second.remainUpgradeTime = remainUpgradeTime;
}

// Returns a pointer into the map, so edits through it change the profile directly.
SkillNodeSingleInfos* ZombieLabProfile::GetSkillNodeStatusInfosById(int id) {
    auto it = currentSkillNodeSingleInfos.find(id);
    if (it == currentSkillNodeSingleInfos.end()) {
        Log::Error("GetSkillNodeStatusInfosById: can't find id = " + std::to_string(id));
        return nullptr;
    }
    return &it->second;
}

// Gives the node's whole record, not just its level; it differs from GetSkillNodeStatusInfosById
// only in the logged text.
SkillNodeSingleInfos* ZombieLabProfile::GetCurrentLevelNodeSkillById(int id) {
    auto it = currentSkillNodeSingleInfos.find(id);
    if (it == currentSkillNodeSingleInfos.end()) {
        Log::Error("GetCurrentLevelNodeSkillById: can't find id = " + std::to_string(id));
        return nullptr;
    }
    return &it->second;
}

// The quiet, read-only lookup, for callers to whom a missing id is an ordinary case.
const SkillNodeSingleInfos* ZombieLabProfile::Find(int id) const {
    auto it = currentSkillNodeSingleInfos.find(id);
    return it == currentSkillNodeSingleInfos.end() ? nullptr : &it->second;
}

}  // namespace rh
