#pragma once
// The countdown of one research: whole seconds of scaled frame time (double speed counts twice as fast, a
// frozen time scale stops it), reporting each second and the end with the node under research.
#include "framework/events/MulticastDelegate.h"
#include "framework/process/CountDownProcess.h"

namespace rh {

class ZombieLabContdown : public CountDownProcessPause {
public:
    using OnBoosterTimeUpdate = MulticastDelegate<int, int>;  // (current, skillNodeId)
    using OnBoosterTerminate = MulticastDelegate<int>;        // (skillNodeId)

    int skillNodeId = 0;
    OnBoosterTimeUpdate SkillNodeTimeUpdateCallback;
    OnBoosterTerminate SkillNodeUpgradeTerminateTimeCallback;

    void SetInfo(int startNumber, int endNumber, int nodeId) {
        CountDownProcessPause::SetInfo(startNumber, endNumber);
        skillNodeId = nodeId;
    }
    // Adding to it extends the countdown, taking off shortens it.
    void SetCurrent(int value) { current = value; }

    void TimedUpdate() override { SkillNodeTimeUpdateCallback.Invoke(current, skillNodeId); }
    void OnTerminate() override {
        CountDownProcessPause::OnTerminate();
        SkillNodeUpgradeTerminateTimeCallback.Invoke(skillNodeId);
    }
};

}  // namespace rh
