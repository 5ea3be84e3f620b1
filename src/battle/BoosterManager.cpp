/*
 * Runs the timed boosters, with the profile's remaining seconds as the shared state that
 * everything else reads. An activation writes the seconds to the profile, ReloadInfosBoosters
 * carries them into the countdown, and each tick writes the new value back and raises an event for
 * the interface. When a countdown ends, the booster is either renewed after a short delay or
 * reported as expired. Init must come before activation, because it finds the profile and table
 * and creates the countdowns.
 */
#include "battle/BoosterManager.h"

#include <climits>

#include "battle/BoostersBaseData.h"
#include "engine/core/Log.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/ScreenHooks.h"

namespace rh {

// Pending renewals capture this manager, so they are killed before it goes away.
BoosterManager::~BoosterManager() {
    for (auto& [type, renewal] : pendingRenewals_)
        renewal.Kill();
}

void BoosterManager::Init() {
    profile_ = GameManager::Profile<BoosterProfile>();
    if (!profile_) {
        Log::Error("BoosterManager: no booster profile; booster times are not saved");
        profile_ = &ownProfile_;
    }
    data_ = GameManager::Data<BoostersBaseData>();
    if (!data_) Log::Error("BoosterManager: no booster table; boosters give nothing");
    GameManager* gm = GameManager::Instance();
    processManager_ = gm ? &gm->processManager : nullptr;
    if (!processManager_) Log::Error("BoosterManager: no GameManager to run the booster countdowns on");
    InitInfosBoosters();
}

void BoosterManager::InitInfosBoosters() {
    countDown.clear();
    // Every listed type gets a countdown, even an idle one, because ActivateBooster refuses a type
    // that has none.
    for (BoosterType type : COUNTDOWN_BOOSTERS) {
        BoosterStatusInfos& infos = profile_->GetBoosterStatusInfos(type);
        auto countdown = std::make_unique<BoosterCountdown>();
        countdown->SetInfo(infos.remainDuration, 0, type);
        countdown->BoosterTimeUpdateCallback = [this](int current, BoosterType t) { UpdateCountDown(current, t); };
        countdown->BoosterTerminateTimeCallback = [this](BoosterType t) { TerminateCountDown(t); };
        // The raw pointer is taken before the move; the countdown itself stays where it is on the
        // heap, so the pointer remains valid as the vector grows.
        BoosterCountdown* launched = countdown.get();
        countDown.push_back(std::move(countdown));
        if (infos.remainDuration <= 0) {
            // An idle booster is left unlaunched until someone activates it, unless the automatic
            // booster is owned.
            if (!profile_->CheckHasAutoBooster()) continue;
            // Runs out after a few seconds, and the renewal follows.
            launched->SetInfo(AUTO_BOOSTER_START_SECONDS, 0, type);
        }
        if (processManager_) processManager_->LaunchProcess(launched);
    }
}

// Returns null for a type without a countdown, which callers use as the test for a booster that
// can run.
BoosterCountdown* BoosterManager::CountdownOf(BoosterType type) const {
    for (const auto& countdown : countDown) {
        if (countdown->BoosterType == type) return countdown.get();
    }
    return nullptr;
}

const BoosterBaseData* BoosterManager::DataOf(BoosterType type) const {
    return data_ ? data_->GetBoosterData(type) : nullptr;
}

BoosterStatusInfos* BoosterManager::InfosOf(BoosterType type) const {
    return profile_ ? &profile_->GetBoosterStatusInfos(type) : nullptr;
}

void BoosterManager::RaiseStatus(BoosterType type, bool enabled) {
    // The event object is a reused member, so both fields are written before each trigger.
    boosterStatusChange_.BoosterType = type;
    boosterStatusChange_.enableStatus = enabled;
    boosterStatusChange_.Trigger();
}

// Base bonus plus a fixed step per level: base 50, step 10 and level 3 give 80. An idle booster
// gives 0 unless uiShow is set, which lets the pop-up show what it would give.
int BoosterManager::GetBoosterBonusFinalValue(BoosterType type, bool uiShow) const {
    if (type == BoosterType::None) return 0;
    const BoosterStatusInfos* infos = InfosOf(type);
    if (!infos || (infos->remainDuration <= 0 && !uiShow)) return 0;
    const BoosterBaseData* data = DataOf(type);
    if (!data) return 0;
    // Computed in 64 bits and then held to the int range, so a very high level cannot wrap to a
    // negative bonus.
    const long long value =
        static_cast<long long>(data->BaseBonus) + static_cast<long long>(data->LevelUpBonus) * infos->levelUpgraded;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

void BoosterManager::ActivateBooster(BoosterType type) {
    const BoosterBaseData* data = type == BoosterType::None ? nullptr : DataOf(type);
    if (!data || !CountdownOf(type)) {
        Log::Errorf("BoosterManager: {} cannot be activated", EnumToString(type));
        return;
    }
    // The profile must be changed first, because the reload reads the remaining seconds from it;
    // listeners are told last, when profile and countdown already agree.
    profile_->ChangeDataBoosterByType(data->Duration, type);
    ReloadInfosBoosters(type);
    RaiseStatus(type, true);
}

void BoosterManager::ReloadInfosBoosters(BoosterType type) {
    const BoosterStatusInfos* infos = InfosOf(type);
    BoosterCountdown* countdown = CountdownOf(type);
    if (!infos || !countdown || infos->remainDuration <= 0) return;
    // A running countdown is moved to the new time in place; launching it again would put the same
    // process in the manager twice. One that is idle or finished is set up afresh, and launched
    // only if it is not already waiting to start.
    if (countdown->State() == ProcessState::STARTED) {
        countdown->JumpTo(infos->remainDuration);
        return;
    }
    countdown->SetInfo(infos->remainDuration, 0, type);
    if (processManager_ && !processManager_->IsWaiting(countdown)) processManager_->LaunchProcess(countdown);
}

void BoosterManager::UpdateCountDown(int current, BoosterType type) {
    // The tick a finished countdown gives after its end carries -1.
    if (current < 0) return;
    // Stored before the event goes out, so a listener that asks the manager for the booster sees
    // the same seconds as the event carries.
    profile_->UpdateBoosterStatusInfos(type, current);
    updateCountDownProcess_.BoosterType = type;
    updateCountDownProcess_.cdValue = current;
    updateCountDownProcess_.Trigger();
}

void BoosterManager::TerminateCountDown(BoosterType type) {
    // Activated again between the last second and this notice: the new run has taken over.
    if (const BoosterStatusInfos* infos = InfosOf(type); infos && infos->remainDuration > 0) return;
    if (profile_->CheckHasAutoBooster()) {
        // An earlier renewal of this type is dropped first, so two cannot fire and raise the level
        // twice. No expiry tooltip or status change is raised on this path; ActiveAutoBooster
        // reports the booster as active.
        pendingRenewals_[type].Kill();
        pendingRenewals_[type] = Tween::DelayedCall(
            AUTO_RENEW_DELAY_SECONDS, [this, type] { ActiveAutoBooster(type); }, true);
        return;
    }
    ScreenHooks::ShowTooltipWord(EXPIRED_TOOLTIP);
    // The 0 is stored before the status event, so listeners reading the bonus during it already
    // get none.
    profile_->UpdateBoosterStatusInfos(type, 0);
    RaiseStatus(type, false);
    ReloadInfosBoosters(type);
}

void BoosterManager::ActiveAutoBooster(BoosterType type) {
    const BoosterBaseData* data = DataOf(type);
    BoosterStatusInfos* infos = InfosOf(type);
    if (!data || !infos) return;
    // A renewal sets the full package time rather than adding to it, and each one raises the level
    // by one without counting an advertisement.
    infos->remainDuration = data->packageAutoDuration;
    infos->levelUpgraded += 1;
    ReloadInfosBoosters(type);
    RaiseStatus(type, true);
}

void BoosterManager::ReloadInfoAfterBuyAutoBooster() {
    for (BoosterType type : COUNTDOWN_BOOSTERS) {
        const BoosterBaseData* data = DataOf(type);
        BoosterStatusInfos* infos = InfosOf(type);
        const BoosterCountdown* countdown = CountdownOf(type);
        if (!data || !infos || !countdown) continue;
        // Read before the reload, which may relaunch the countdown and change its state. Boosters
        // already running get no status event, as nothing switches on for them.
        const bool running = countdown->State() == ProcessState::STARTED && countdown->Current() > 0;
        // The package time replaces what was left: 300 seconds remaining with a package of 1800
        // become 1800, not 2100.
        infos->remainDuration = data->packageAutoDuration;
        ReloadInfosBoosters(type);
        if (!running) RaiseStatus(type, true);
    }
}

// Builds a fresh snapshot for a row, asking for the bonus with uiShow so that an idle booster
// still shows its percentage. Without a table entry the value and the offered time stay 0.
BoosterItemData BoosterManager::ShowItemBoosterInfos(BoosterType type) const {
    BoosterItemData item;
    item.type = type;
    item.value = GetBoosterBonusFinalValue(type, true);
    if (const BoosterStatusInfos* infos = InfosOf(type)) {
        item.level = infos->levelUpgraded;
        item.upgradeProgress = infos->totalWatchAdsCount;
        item.durationTotal = static_cast<float>(infos->remainDuration);
    }
    if (const BoosterBaseData* data = type == BoosterType::None ? nullptr : DataOf(type)) {
        item.durationOffer = static_cast<float>(data->Duration);
    }
    return item;
}

bool BoosterManager::IsBoosterRunning() const {
    if (!profile_) return false;
    for (const auto& [type, infos] : profile_->currentBoostersInfos) {
        if (infos.remainDuration > 0) return true;
    }
    return false;
}

// Judged by the stored seconds, not the countdown's state, so a booster counts as running from the
// moment it is activated, before its first tick.
bool BoosterManager::IsBoosterRunning(BoosterType type) const {
    const BoosterStatusInfos* infos = InfosOf(type);
    return infos && infos->remainDuration > 0;
}

void BoosterManager::ActivateBoosterByAds(BoosterType type, std::function<void()> onActivated) {
    // The same placement string is used for showing the advertisement and for reporting its
    // reward, so the two can be matched.
    const std::string placement = std::string(REWARD_PLACEMENT) + EnumToString(type);
    AdRequests::ShowRewardedVideo(
        [this, type, placement, onActivated = std::move(onActivated)] {
            // The booster is activated before the caller's callback, which typically redraws rows
            // from the new time; the callback may be empty.
            ActivateBooster(type);
            if (onActivated) onActivated();
            AdRequests::TrackRewardComplete(placement);
        },
        {}, placement);
}

}  // namespace rh
