#pragma once
// The zombie-lab research tree at run time: starts, counts down and completes the research of one node at a
// time, and sums what the nodes add to each stat (the bonus calculator's zombie-lab source).
//
// A research is paid by the caller (DNA to start, diamonds to finish now, an advertisement to skip time); the
// manager only changes the nodes. Completion raises OnSkillNodeChange with the node's stat. The lab screen
// installs itself as `screen` to be refreshed and to announce completed research.
#include <memory>

#include "station/ZombieLabEvents.h"
#include "station/lab/ZombieLabContdown.h"

namespace rh {

class ZombieLabData;
class ZombieLabProfile;

class IZombieLabScreen {
public:
    virtual ~IZombieLabScreen() = default;
    virtual void SetInfos() = 0;
    virtual void ShowResearchComplete(int nodeSkillId) = 0;
};

class ZombieLabManager {
public:
    ZombieLabManager() = default;
    ~ZombieLabManager();
    ZombieLabManager(const ZombieLabManager&) = delete;
    ZombieLabManager& operator=(const ZombieLabManager&) = delete;

    // Starts the countdown of the first node (table order) with a research left; called once the profiles
    // are loaded.
    void InitInfosSkillNodes();
    void Init() { InitInfosSkillNodes(); }

    // Starts the research of the node's next level. Refused (false, logged) while another research runs:
    // only one may run at a time. A research of no time completes at once.
    bool ActiveUpgradeProcess(int skillnodeid);
    // Launches a countdown from the node's saved seconds left (when at least 1).
    void ReloadInfosSkillNodes(int skillnodeid);
    void UpdateCountDown(int current, int skillnodeid);
    void TerminateCountDown(int skillnodeid);
    // Finishes the node's running research now; nothing when it has none.
    void CompleteNowUpgradeProcess(int skillnodeid);
    // Takes `value` seconds off the node's running research; below 0 it completes at once, at exactly 0 after
    // the next counted second.
    void UpgradeProcessSubtractValue(int skillnodeid, int value);

    int GetSkillNodeBonusFinalValue(BonusStatsType bonusStatsType) const;
    bool IsSkillNodeUpgradeRunning() const;
    int GetIdSkillNodeUpgradeRunning() const;
    // Opens a locked node; the screen is refreshed 0.1 s later.
    void UnlockSkillNode(int nodeSkillId);

    const ZombieLabContdown* CountDown() const { return countDown.get(); }

    IZombieLabScreen* screen = nullptr;

private:
    void RefreshScreen();
    void LaunchCountDown(int skillnodeid, int seconds);

    std::unique_ptr<ZombieLabContdown> countDown;
    std::unique_ptr<ZombieLabContdown> retiredCountDown;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    OnSkillNodeChange onSkillNodeChange;
    UpdateCountDownSkinNodeUpgradeProcess updateCountDownSkinNodeUpgradeProcess;
};

}  // namespace rh
