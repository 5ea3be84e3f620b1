#pragma once
// The choice a new player level offers, without its pop-up: two Normal picks (take one for free) and a
// Special one (all three for a rewarded advertisement). It draws the picks, keeps them pending in
// PlayerProfile (so that a choice left open comes back after a restart), and applies what the player claims
// to the profile's level-up bonus totals.
//
// It sits in the gameplay scene; the level-up bonus pop-up reads the picks from it, shows them when
// ScreenHooks::showLevelUpBonus is called, hides on ScreenHooks::hideLevelUpBonus, and binds its three buttons
// to ClaimBonus1, ClaimBonus2 and ClaimBonusAds.
//
// Every pick of a choice is applied at most once: claiming the free pick while the advertisement of the
// three-bonus offer plays (the main screen clears its pop-ups) leaves the advertisement only the other two to
// add, and a second press of a claim button adds nothing.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "framework/events/GameEvent.h"
#include "framework/singleton/Singleton.h"
#include "progression/LevelUpBonusItem.h"
#include "progression/PlayerLevelBonusData.h"
#include "progression/UpgradeEvents.h"

namespace rh {

class LevelUpBonusChoice : public Singleton<LevelUpBonusChoice> {
public:
    // Seconds of game time after the start before a pending choice is shown again.
    static constexpr float WAITING_CLAIM_DELAY = 5.5f;
    // The rewarded placement of the three-bonus offer.
    static constexpr const char* REWARD_PLACEMENT = "level_up_upgrade";

    // Stand-ins for the services, for tools and tests: shows a rewarded advertisement and reports whether it
    // was watched to its end; reports a completed rewarded placement; the game speed the time scale goes
    // back to after a claim. Unset, the advertising requests (AdRequests), the reward report and the game
    // speed manager serve (no game speed manager: 1).
    static inline std::function<void(const std::string& placement, std::function<void(bool completed)> onClosed)>
        showRewardedVideo;
    static inline std::function<void(const std::string& placement)> trackRewardComplete;
    static inline std::function<float()> gameSpeed;
    static void ResetHooks();

    std::optional<LevelUpBonusItem> itemBonus1;
    std::optional<LevelUpBonusItem> itemBonus2;
    std::optional<LevelUpBonusItem> itemBonusAds;
    GetNewLevelUpBonusItem levelupEvent;
    bool isShowing = false;

    // Called when the player level rises: a fresh choice, shown.
    void SetInfosAndShow();
    // Draws fresh picks (always, so the draws use the random source alike), then uses the given picks, or
    // the fresh ones when either is missing and makes them the player's pending choice.
    void GetAndSetRandomBonus(const LevelUpBonusPicks* dataOld1, const LevelUpBonusPicks* dataOld2);
    // Asks the pop-up to show the picks.
    void ShowInfos();

    // Takes the first Normal pick; only while a choice is pending.
    void ClaimBonus1();
    // Takes the second Normal pick; only while a choice is pending.
    void ClaimBonus2();
    // Shows the rewarded advertisement; watched to its end, every pick not yet applied is applied.
    void ClaimBonusAds();
    // Adds the pick to the player's level-up bonus of its stat.
    void AppleNewBonus(const LevelUpBonusItem& item);
    // Ends the choice: clears the pending list, raises GetNewLevelUpBonusItem, gives the game its speed back
    // and hides the pop-up.
    void AlreadyClaimedBonus();
    // After WAITING_CLAIM_DELAY, shows the player's pending choice again (valued by the current table), if any.
    Coroutine CheckWaitingClaim();

    // The speed the game goes back to after a claim.
    static float CurrentGameSpeed();

    // The value text of a pick: "+", the value in its shortest form, "%" ("+5%", "+2.5%").
    static std::string ValueText(const LevelUpBonusItem& item);

protected:
    void Start() override;

private:
    enum Slot { FIRST = 0, SECOND = 1, ADS = 2 };
    bool HasPendingChoice() const;
    void ApplyOnce(Slot slot);
    std::optional<LevelUpBonusItem>& Item(Slot slot);

    bool applied_[3] = {false, false, false};
};

// The level-up total of a stat (PlayerProfile's: 1 at the start, plus every pick of it; 0 for None and
// without a player profile). The bonus-stat totals read their PlayerLevelUp source here, again after every
// LevelUpBonusChangeEvent.
int LevelUpBonusTotal(BonusStatsType stat);

}  // namespace rh
