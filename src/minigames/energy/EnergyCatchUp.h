#pragma once
// The energy rules shared by the two energy mini-games' profiles: the offline refill, and the out-of-energy
// milestones that decide when an end screen offers the extra-energy pop-up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"

namespace rh {

// Whole seconds from the last session's end to the game clock's now; nothing when the last end is unknown.
std::optional<int64_t> SecondsSinceLastSession();

// The refills earned over `secondsAway` at one per `intervalSeconds`, counting the countdown that was left at
// the last save, and the countdown left for the next one. A negative time away (a clock set back) counts as
// none.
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

// The refills earned while the game was closed (since PlayerProfile.lastSessionEndTime).
template <class Profile>
void CatchUpEnergySinceLastSession(Profile& profile, const char* mode) {
    if (profile.currentEnergy >= profile.MaxEnergy()) return;
    const std::optional<int64_t> away = SecondsSinceLastSession();
    if (!away) return;
    CatchUpOfflineEnergy(profile, *away, static_cast<int>(profile.CalculateReplenishmentTimeInSecond()), mode);
}

// Out of energy often enough since the pop-up was last offered: OUT_OF_ENERGY_MILESTONE[milestone index].
template <class Profile>
bool IsExtraEnergyOfferDue(const Profile& profile) {
    const int last = static_cast<int>(Profile::OUT_OF_ENERGY_MILESTONE.size()) - 1;
    const size_t index = static_cast<size_t>(std::clamp(profile.outOfEnergyMilestoneIndex, 0, last));
    return profile.numberOfTimeOutOfEnergy >= Profile::OUT_OF_ENERGY_MILESTONE[index];
}

// The pop-up was offered: the count starts again and the next milestone applies (the last one stays).
template <class Profile>
void AdvanceExtraEnergyMilestone(Profile& profile) {
    const int last = static_cast<int>(Profile::OUT_OF_ENERGY_MILESTONE.size()) - 1;
    profile.numberOfTimeOutOfEnergy = 0;
    profile.outOfEnergyMilestoneIndex = std::min(profile.outOfEnergyMilestoneIndex + 1, last);
}

}  // namespace rh
