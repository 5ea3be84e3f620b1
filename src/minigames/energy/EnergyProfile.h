#pragma once
// What the saved profiles of the two energy mini-games (Zombie Capture, Traffic Escape) share: the maximum
// energy with its bought bonus, the refill interval at the player's recharge bonus, the offline refill, the
// out-of-energy milestones that decide when an end screen offers the extra-energy pop-up, and taking the live
// refill countdown before a save. Each profile keeps its own fields, keys and saving; it derives from
// EnergyProfile<itself> and has currentEnergy, bonusMaxEnergy, lastReplenishmentTime, numberOfTimeOutOfEnergy,
// outOfEnergyMilestoneIndex, energyChangeEvent, ModifyCurrentEnergy and the constants BASE_MAX_ENERGY,
// OUT_OF_ENERGY_MILESTONE and NAME (for the log).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "shell/IProfile.h"

namespace rh {

// The refill interval shared by both energy mini-games, in seconds, for an energy recharge bonus in percent:
// 1800 / (bonus% / 100 + 1). A bonus of -100% or less (no authored source gives one) keeps the base interval.
double EnergyReplenishmentSeconds(double rechargePercent);
// The player's current energy recharge bonus in percent (0 without a calculator).
double CurrentEnergyRechargePercent();
// Whole seconds from the last session's end to the game clock's now; nothing when the last end is unknown.
std::optional<int64_t> SecondsSinceLastSession();

template <class Profile>
class EnergyProfile : public IProfile {
public:
    int MaxEnergy() const { return Profile::BASE_MAX_ENERGY + Self().bonusMaxEnergy; }

    // The first steps of every energy change: add `amount` (held to 0..MaxEnergy unless `canExceedMax`), then
    // raise the profile's change event, whose listeners restart or stop the refill countdown before this
    // returns. Each profile's ModifyCurrentEnergy goes on with its own counting.
    void ChangeEnergyAndAnnounce(int amount, bool canExceedMax) {
        Profile& p = Self();
        int energy = p.currentEnergy + amount;
        if (!canExceedMax) energy = std::clamp(energy, 0, MaxEnergy());
        p.currentEnergy = energy;
        p.energyChangeEvent.currentEnergy = p.currentEnergy;
        p.energyChangeEvent.maxEnergy = MaxEnergy();
        p.energyChangeEvent.Trigger();
    }

    // The bought package's maximum-energy bonus: sets bonusMaxEnergy and adds, beyond the maximum, only the
    // energy by which the bonus grew. A purchase restored again at a later launch therefore adds nothing.
    void ApplyMaxEnergyBonus(int quantity) {
        const int growth = quantity - Self().bonusMaxEnergy;
        Self().bonusMaxEnergy = quantity;
        if (growth > 0) Self().ModifyCurrentEnergy(growth, true);
    }

    // Seconds of one refill at the player's energy recharge bonus.
    double CalculateReplenishmentTimeInSecond() const {
        return EnergyReplenishmentSeconds(CurrentEnergyRechargePercent());
    }

    // The refills earned while the game was closed (since PlayerProfile.lastSessionEndTime), and the countdown
    // left for the next one in lastReplenishmentTime. A clock that went back counts as no time.
    void UpdateDataBasedOnOfflineTime() {
        if (Self().currentEnergy >= MaxEnergy()) return;
        const std::optional<int64_t> away = SecondsSinceLastSession();
        if (!away) return;
        CatchUpOfflineSeconds(*away, static_cast<int>(CalculateReplenishmentTimeInSecond()));
    }

    // The same for a known time away and refill interval (whole seconds): one refill per interval, counting
    // the countdown that was left at the last save.
    void CatchUpOfflineSeconds(int64_t secondsAway, int intervalSeconds) {
        Profile& p = Self();
        if (p.currentEnergy >= MaxEnergy()) return;
        if (secondsAway < 0) {
            Log::Warningf("{} energy: the last session ended {} s in the future; no refill", Profile::NAME,
                          -secondsAway);
            secondsAway = 0;
        }
        const int64_t interval = std::max(intervalSeconds, 1);
        const int64_t refills = secondsAway / interval;
        const int64_t rest = secondsAway % interval;
        const int64_t left = static_cast<int64_t>(std::trunc(p.lastReplenishmentTime));
        const int64_t add = left <= rest ? refills + 1 : refills;
        p.ModifyCurrentEnergy(static_cast<int>(std::min<int64_t>(add, MaxEnergy())), false);
        if (p.currentEnergy < MaxEnergy()) {
            const int64_t next = left - rest;
            p.lastReplenishmentTime = static_cast<double>(next <= 0 ? interval : next);
        } else {
            p.lastReplenishmentTime = 0;
        }
    }

    // Out of energy often enough since the pop-up was last offered: OUT_OF_ENERGY_MILESTONE[milestone index].
    bool ShouldShowExtraEnergyOffer() const {
        const Profile& p = Self();
        const int last = static_cast<int>(Profile::OUT_OF_ENERGY_MILESTONE.size()) - 1;
        const size_t index = static_cast<size_t>(std::clamp(p.outOfEnergyMilestoneIndex, 0, last));
        return p.numberOfTimeOutOfEnergy >= Profile::OUT_OF_ENERGY_MILESTONE[index];
    }

    // The pop-up was offered: the count starts again and the next milestone applies (the last one stays).
    void ResetCountdownToShowOfferExtraEnergy() {
        Profile& p = Self();
        const int last = static_cast<int>(Profile::OUT_OF_ENERGY_MILESTONE.size()) - 1;
        p.numberOfTimeOutOfEnergy = 0;
        p.outOfEnergyMilestoneIndex = std::min(p.outOfEnergyMilestoneIndex + 1, last);
    }

    // Takes the running refill countdown's seconds before saving (when the mode's controller runs).
    void UpdateLatestDataBeforeSaving() {
        if (liveReplenishmentSeconds) Self().lastReplenishmentTime = liveReplenishmentSeconds();
    }
    // Where the live countdown comes from; set by the mode's controller while it exists.
    static inline double (*liveReplenishmentSeconds)() = nullptr;

private:
    Profile& Self() { return static_cast<Profile&>(*this); }
    const Profile& Self() const { return static_cast<const Profile&>(*this); }
};

}  // namespace rh
