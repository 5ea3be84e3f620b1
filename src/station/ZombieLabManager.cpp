/*
 * Runs a node's research from start to completion, with the seconds left kept in the profile so
 * that a countdown can resume from them. ActiveUpgradeProcess writes the time into the node and
 * launches a countdown, whose callbacks lead to UpdateCountDown while it counts and to
 * TerminateCountDown at its end. Finishing early and skipping time go through TerminateCountDown
 * too, so a research completes in one place. A node counts as running while its saved time is
 * above 0, so the profile, not the countdown object, decides whether another research may start.
 */
#include "station/ZombieLabManager.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "shell/GameManager.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabProfile.h"

namespace rh {

namespace {
ZombieLabProfile* Profile() {
    return GameManager::Profile<ZombieLabProfile>();
}
ZombieLabData* Data() {
    return GameManager::Data<ZombieLabData>();
}
}  // namespace

// The delayed refresh of UnlockSkillNode can fire after the manager is gone; the cleared flag
// tells it not to touch the manager.
ZombieLabManager::~ZombieLabManager() {
    *alive_ = false;
}

// There is one countdown object, so the search stops at the first node with time left.
// TerminateCountDown calls this again when another such node remains.
void ZombieLabManager::InitInfosSkillNodes() {
    const ZombieLabProfile* profile = Profile();
    const ZombieLabData* data = Data();
    if (!profile || !data) return;
    for (const auto& row : data->zombieLabSkillNodeData) {
        const SkillNodeSingleInfos* node = profile->Find(row.nodeId);
        if (node && node->remainUpgradeTime > 0) {
            LaunchCountDown(row.nodeId, node->remainUpgradeTime);
            return;
        }
    }
}

void ZombieLabManager::LaunchCountDown(int skillnodeid, int seconds) {
    // The previous countdown may be the one whose end is running this: it stays alive until the next start.
    retiredCountDown = std::move(countDown);
    countDown = std::make_unique<ZombieLabContdown>();
    countDown->SetInfo(seconds, 0, skillnodeid);
    // Both callbacks are attached before the launch so that no report of the countdown can be
    // missed.
    countDown->SkillNodeTimeUpdateCallback.Add(this, [this](int current, int id) { UpdateCountDown(current, id); });
    countDown->SkillNodeUpgradeTerminateTimeCallback.Add(this, [this](int id) { TerminateCountDown(id); });
    // The process manager gets a plain pointer; the countdown stays owned by this class, which is
    // why the replaced one is parked in retiredCountDown instead of being destroyed here.
    if (GameManager* gm = GameManager::ExistingInstance()) gm->processManager.LaunchProcess(countDown.get());
    // The starting value is announced at once, so listeners need not wait for the first counted
    // second.
    updateCountDownSkinNodeUpgradeProcess.skillNodeId = skillnodeid;
    updateCountDownSkinNodeUpgradeProcess.cdValue = seconds;
    updateCountDownSkinNodeUpgradeProcess.Trigger();
}

bool ZombieLabManager::ActiveUpgradeProcess(int skillnodeid) {
    ZombieLabProfile* profile = Profile();
    const ZombieLabData* data = Data();
    if (!profile || !data) return false;
    const int running = GetIdSkillNodeUpgradeRunning();
    if (running != -1) {
        Log::Warningf("ZombieLabManager: node {} cannot start while node {} researches", skillnodeid, running);
        return false;
    }
    const SkillNodeSingleInfos* node = profile->Find(skillnodeid);
    // A node without a saved entry starts from level 0.
    const int level = node ? node->crLeve : 0;
    // The table's time is multiplied by 60 to give the seconds the countdown uses: a table value
    // of 5 becomes 300.
    profile->ChangeDataSkillNodeByNodeId(skillnodeid, data->GetFinalResearchTimeByLevel(skillnodeid, level) * 60,
                                         ZombieLabProfile::KEEP);
    // Looked up again because the first search may have found no entry, and the time tested next
    // must be the one just stored.
    node = profile->Find(skillnodeid);
    if (node && node->remainUpgradeTime < 1) {
        // A research that takes no time (or a table with a negative one) completes at once instead of
        // staying in research with no countdown.
        TerminateCountDown(skillnodeid);
        return true;
    }
    ReloadInfosSkillNodes(skillnodeid);
    RefreshScreen();
    return true;
}

void ZombieLabManager::ReloadInfosSkillNodes(int skillnodeid) {
    const ZombieLabProfile* profile = Profile();
    const SkillNodeSingleInfos* node = profile ? profile->Find(skillnodeid) : nullptr;
    if (!node || node->remainUpgradeTime < 1) return;
    LaunchCountDown(skillnodeid, node->remainUpgradeTime);
}

// Stores the counted value in the profile before raising the event, so a listener that reads the
// node sees the same time as the event carries. A value of 0 still passes the check below.
void ZombieLabManager::UpdateCountDown(int current, int skillnodeid) {
    ZombieLabProfile* profile = Profile();
    if (!profile) return;
    const SkillNodeSingleInfos* node = profile->Find(skillnodeid);
    // The countdown's pass after its end reports one value below 0, and a countdown replaced or completed
    // early must not write a time into a node that no longer researches.
    if (current < 0 || !node || node->unlockStatus != ZombieLabNodeSkillStatus::InUpgradeProcess) return;
    profile->UpdateSkillNodeStatusInfos(skillnodeid, current);
    updateCountDownSkinNodeUpgradeProcess.skillNodeId = skillnodeid;
    updateCountDownSkinNodeUpgradeProcess.cdValue = current;
    updateCountDownSkinNodeUpgradeProcess.Trigger();
}

// Reached from the countdown's end, from a research of no time, from finishing now and from
// skipping time. The status check ignores a node that is not in research, so a late call cannot
// complete it again.
void ZombieLabManager::TerminateCountDown(int skillnodeid) {
    ZombieLabProfile* profile = Profile();
    const ZombieLabData* data = Data();
    if (!profile || !data) return;
    SkillNodeSingleInfos* node = profile->GetSkillNodeStatusInfosById(skillnodeid);
    if (!node || node->unlockStatus != ZombieLabNodeSkillStatus::InUpgradeProcess) return;
    profile->ChangeDataSkillNodeByNodeId(skillnodeid, ZombieLabProfile::KEEP, 1);
    // Must follow the change above, so that the test uses the node's updated level. The event
    // comes last, when level and status are both settled for listeners that recompute the stat.
    if (data->CheckMaxLevel(skillnodeid, node->crLeve)) node->unlockStatus = ZombieLabNodeSkillStatus::MaxLevel;
    RefreshScreen();
    if (screen) screen->ShowResearchComplete(skillnodeid);
    const SingleZombieLabSkillNodeData* row = data->GetZombieLabSkillNodeDataById(skillnodeid);
    // A node without a table row still raises the event, with None as its stat.
    onSkillNodeChange.bonusStatsType = row ? row->bonusType : BonusStatsType::None;
    onSkillNodeChange.Trigger();
    // Only a damaged save holds a second research with time left; it gets its countdown now rather than
    // waiting, shown as running, for the next start.
    if (GetIdSkillNodeUpgradeRunning() != -1 && (!countDown || countDown->State() != ProcessState::STARTED))
        InitInfosSkillNodes();
}

void ZombieLabManager::CompleteNowUpgradeProcess(int skillnodeid) {
    const ZombieLabProfile* profile = Profile();
    const SkillNodeSingleInfos* node = profile ? profile->Find(skillnodeid) : nullptr;
    if (!node || node->remainUpgradeTime <= 0) return;
    // Cancelled first so that it does not go on counting for a finished node. TerminateCountDown
    // also launches a leftover research only when no countdown is in the STARTED state.
    if (countDown) countDown->Cancel();
    TerminateCountDown(skillnodeid);
}

void ZombieLabManager::UpgradeProcessSubtractValue(int skillnodeid, int value) {
    const ZombieLabProfile* profile = Profile();
    const SkillNodeSingleInfos* node = profile ? profile->Find(skillnodeid) : nullptr;
    if (!node || node->remainUpgradeTime <= 0) return;
    if (!countDown || countDown->skillNodeId != skillnodeid || countDown->State() != ProcessState::STARTED) {
        // No live countdown for it (none should be missing): finish what the advertisement paid for.
        if (node->remainUpgradeTime - value < 0) TerminateCountDown(skillnodeid);
        return;
    }
    // With 90 seconds left, taking off 60 leaves 30 and the countdown goes on; with 40 left the
    // result is -20, so it is cancelled and the research completes here.
    const int next = countDown->Current() - value;
    countDown->SetCurrent(next);
    if (next < 0) {
        countDown->Cancel();
        TerminateCountDown(skillnodeid);
    }
}

// Several nodes may raise the same stat, so their values are added: nodes giving 10 and 15 return
// 25. A node without a saved entry adds nothing.
int ZombieLabManager::GetSkillNodeBonusFinalValue(BonusStatsType bonusStatsType) const {
    const ZombieLabProfile* profile = Profile();
    const ZombieLabData* data = Data();
    if (!profile || !data) return 0;
    int total = 0;
    for (const auto& row : data->zombieLabSkillNodeData) {
        if (row.bonusType != bonusStatsType) continue;
        if (const SkillNodeSingleInfos* node = profile->Find(row.nodeId))
            total += ZombieLabData::ValueAt(row, node->crLeve);
    }
    return total;
}

bool ZombieLabManager::IsSkillNodeUpgradeRunning() const {
    return GetIdSkillNodeUpgradeRunning() != -1;
}

// Goes by the time left, not by the status, and returns the first match in table order. The -1 for
// no running research is also the answer while the profile or the tables are unavailable.
int ZombieLabManager::GetIdSkillNodeUpgradeRunning() const {
    const ZombieLabProfile* profile = Profile();
    const ZombieLabData* data = Data();
    if (!profile || !data) return -1;
    for (const auto& row : data->zombieLabSkillNodeData) {
        const SkillNodeSingleInfos* node = profile->Find(row.nodeId);
        if (node && node->remainUpgradeTime > 0) return row.nodeId;
    }
    return -1;
}

void ZombieLabManager::UnlockSkillNode(int nodeSkillId) {
    ZombieLabProfile* profile = Profile();
    if (!profile) return;
    auto it = profile->currentSkillNodeSingleInfos.find(nodeSkillId);
    // Only a locked node opens: a node already open, researching or at its maximum keeps its state.
    if (it == profile->currentSkillNodeSingleInfos.end() || it->second.unlockStatus != ZombieLabNodeSkillStatus::Lock)
        return;
    it->second.unlockStatus = ZombieLabNodeSkillStatus::Unlocked;
    // The state changes at once; only the refresh waits. The callback holds a weak pointer to the
    // flag, so it neither keeps the flag alive nor uses the manager after its destruction.
    std::weak_ptr<bool> alive = alive_;
    Tween::DelayedCall(0.1f, [this, alive] {
        if (auto a = alive.lock(); a && *a) RefreshScreen();
    });
}

void ZombieLabManager::RefreshScreen() {
    // Without an installed lab screen there is nothing to refresh, and research goes on all the
    // same.
    if (screen) screen->SetInfos();
}

}  // namespace rh
