#pragma once
// The countdown boosters: attack and gold, each raising its stat by a percentage while its time runs. Every
// advertisement watched for a booster adds its Duration; every second one raises its level. The seconds
// left follow the countdown into the saved profile, so a booster resumes at the next start. At 0 the
// booster expires (tooltip, BoosterStatusChange false), or with the automatic booster it renews itself
// 2 s of real time later, one level higher, for its package duration.
//
// Created and set up by the service manager. The booster pop-up reads ShowItemBoosterInfos and calls
// ActivateBoosterByAds; the bonus calculator reads GetBoosterBonusFinalValue.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "battle/BoosterCountdown.h"
#include "battle/BoosterEvents.h"
#include "battle/BoosterItemData.h"
#include "battle/BoosterProfile.h"
#include "engine/tween/Tween.h"

namespace rh {

class BoostersBaseData;
struct BoosterBaseData;
class ProcessManager;

class BoosterManager {
public:
    // The boosters that count down, in the order of `countDown`.
    static constexpr std::array<BoosterType, 2> COUNTDOWN_BOOSTERS{BoosterType::BonusAttack, BoosterType::BonusGold};
    // Seconds a booster without time left runs at start-up when the automatic booster is owned.
    static constexpr int AUTO_BOOSTER_START_SECONDS = 5;
    // Real seconds between a booster's end and its automatic renewal.
    static constexpr float AUTO_RENEW_DELAY_SECONDS = 2.0f;
    static constexpr const char* EXPIRED_TOOLTIP = "Tooltip_BoosterExpired";
    // The reward placement of an activation, followed by the booster's name.
    static constexpr const char* REWARD_PLACEMENT = "booster_countdown_used";

    BoosterManager() = default;
    ~BoosterManager();
    BoosterManager(const BoosterManager&) = delete;
    BoosterManager& operator=(const BoosterManager&) = delete;

    // One countdown per booster, index 0 attack, 1 gold.
    std::vector<std::unique_ptr<BoosterCountdown>> countDown;

    void Init();
    void InitInfosBoosters();

    // 0 for None, and for a booster without time left unless `uiShow`; else BaseBonus + LevelUpBonus x level.
    int GetBoosterBonusFinalValue(BoosterType type, bool uiShow) const;
    // One advertisement's worth: Duration more seconds, the level rule, and BoosterStatusChange true.
    void ActivateBooster(BoosterType type);
    // Starts an idle booster's countdown from its seconds left, or moves a running one there.
    void ReloadInfosBoosters(BoosterType type);
    void UpdateCountDown(int current, BoosterType type);
    void TerminateCountDown(BoosterType type);
    // The renewal of the automatic booster: package duration, one level more, BoosterStatusChange true.
    void ActiveAutoBooster(BoosterType type);
    // After the automatic booster was bought: every countdown booster gets the package duration.
    void ReloadInfoAfterBuyAutoBooster();

    BoosterItemData ShowItemBoosterInfos(BoosterType type) const;
    bool IsBoosterRunning() const;
    bool IsBoosterRunning(BoosterType type) const;

    // What a row's activate button does: a rewarded video; once watched, ActivateBooster, `onActivated`
    // (the rows refresh) and the reward report "booster_countdown_used" + the booster's name.
    void ActivateBoosterByAds(BoosterType type, std::function<void()> onActivated = {});

    BoosterProfile* profile() const { return profile_; }
    BoosterCountdown* CountdownOf(BoosterType type) const;

private:
    const BoosterBaseData* DataOf(BoosterType type) const;
    BoosterStatusInfos* InfosOf(BoosterType type) const;
    void RaiseStatus(BoosterType type, bool enabled);

    BoosterProfile* profile_ = nullptr;
    BoosterProfile ownProfile_;  // without a registered profile (a tool or a test), nothing is saved
    const BoostersBaseData* data_ = nullptr;
    ProcessManager* processManager_ = nullptr;
    BoosterStatusChange boosterStatusChange_;
    UpdateCountDownProcess updateCountDownProcess_;
    std::map<BoosterType, TweenHandle> pendingRenewals_;
};

}  // namespace rh
