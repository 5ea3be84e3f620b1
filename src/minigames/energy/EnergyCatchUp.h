#pragma once
// The offline refill shared by the two energy mini-games' profiles: the refills earned over `secondsAway`
// at one per `intervalSeconds`, counting the countdown that was left at the last save, and the countdown left
// for the next one. A negative time away (a clock set back) counts as none.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace rh {

template <class Profile>
void CatchUpOfflineEnergy(Profile& profile, int64_t secondsAway, int intervalSeconds, const char* mode) {
    if (profile.currentEnergy >= profile.MaxEnergy()) return;
    if (secondsAway < 0) {
        Log::Warningf("{} energy: the last session ended {} s in the future; no refill", mode, -secondsAway);
        secondsAway = 0;
    }
    const int64_t interval = std::max(intervalSeconds, 1);
    const int64_t refills = secondsAway / interval;
    const int64_t rest = secondsAway % interval;
    const int64_t left = static_cast<int64_t>(std::trunc(profile.lastReplenishmentTime));
    const int64_t add = left <= rest ? refills + 1 : refills;
    profile.ModifyCurrentEnergy(static_cast<int>(std::min<int64_t>(add, profile.MaxEnergy())), false);
    if (profile.currentEnergy < profile.MaxEnergy()) {
        const int64_t next = left - rest;
        profile.lastReplenishmentTime = static_cast<double>(next <= 0 ? interval : next);
    } else {
        profile.lastReplenishmentTime = 0;
    }
}

}  // namespace rh
