#pragma once
// The countdown of one booster, in game seconds: it runs on the game manager's process manager, so the
// double game speed halves its real duration and a time scale of 0 stops it.
#include <functional>

#include "battle/BoosterType.h"
#include "framework/process/CountDownProcess.h"

namespace rh {

class BoosterCountdown : public CountDownProcessPause {
public:
    BoosterCountdown() {
        TimeUpdateCallback.Add(this, [this](int current) {
            if (BoosterTimeUpdateCallback) BoosterTimeUpdateCallback(current, BoosterType);
        });
        TerminateCallback.Add(this, [this] {
            if (BoosterTerminateTimeCallback) BoosterTerminateTimeCallback(BoosterType);
        });
    }

    void SetInfo(int startNumber, int endNumber, rh::BoosterType type) {
        CountDownProcessPause::SetInfo(startNumber, endNumber);
        BoosterType = type;
    }
    // A running countdown continues from `seconds`.
    void JumpTo(int seconds) { current = seconds; }

    rh::BoosterType BoosterType = rh::BoosterType::None;
    // Once per counted second, with the seconds now left.
    std::function<void(int current, rh::BoosterType type)> BoosterTimeUpdateCallback;
    // When the countdown has reached 0.
    std::function<void(rh::BoosterType type)> BoosterTerminateTimeCallback;
};

}  // namespace rh
