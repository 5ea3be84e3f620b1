/*
 * Runs the bonus choice offered on a level-up: two normal items, of which the player takes one,
 * and a special item that comes with both normal ones after a rewarded video. A new offer is drawn
 * from PlayerLevelBonusData, and its stats are saved in PlayerProfile as waiting before the screen
 * is shown. A claim adds the chosen items to the profile, clears the waiting list, restores the
 * game speed and hides the screen. If an offer is still waiting at start, a delayed coroutine
 * rebuilds it and shows it again.
 */
#include "progression/LevelUpBonusChoice.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

// Gives no item when the list is too short, so a single normal pick leaves the second slot empty
// instead of reading past the end.
std::optional<LevelUpBonusItem> ToItem(const LevelUpBonusPicks& picks, size_t index) {
    if (index >= picks.size()) return std::nullopt;
    return LevelUpBonusItem{picks[index].first, static_cast<float>(picks[index].second)};
}

}  // namespace

// With the hooks empty, the video, the tracking and the speed go through AdRequests and the
// GameSpeedManager again.
void LevelUpBonusChoice::ResetHooks() {
    showRewardedVideo = nullptr;
    trackRewardComplete = nullptr;
    gameSpeed = nullptr;
}

void LevelUpBonusChoice::Start() {
    StartCoroutine(CheckWaitingClaim());
}

void LevelUpBonusChoice::SetInfosAndShow() {
    GetAndSetRandomBonus(nullptr, nullptr);
    ShowInfos();
}

void LevelUpBonusChoice::GetAndSetRandomBonus(const LevelUpBonusPicks* dataOld1, const LevelUpBonusPicks* dataOld2) {
    LevelUpBonusPicks freshNormal, freshSpecial;
    if (const PlayerLevelBonusData* table = GameManager::Data<PlayerLevelBonusData>()) {
        freshNormal = table->GetRandomNormalItems(false);
        freshSpecial = table->GetRandomSpecialItems(false);
    } else {
        Log::Error("LevelUpBonusChoice: no PlayerLevelBonusData registered");
    }
    const LevelUpBonusPicks* normal = dataOld1;
    const LevelUpBonusPicks* special = dataOld2;
    // The old picks count only as a pair: if either is missing, both are replaced by fresh ones.
    // Only a fresh draw is saved as waiting, normal stats first and then special ones, without
    // their values.
    if (!dataOld1 || !dataOld2) {
        normal = &freshNormal;
        special = &freshSpecial;
        std::vector<int> pending;
        for (const auto& [type, value] : freshNormal)
            pending.push_back(static_cast<int>(type));
        for (const auto& [type, value] : freshSpecial)
            pending.push_back(static_cast<int>(type));
        if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->SaveLevelUpBonusWaitClaim(pending);
    }
    if (normal->empty()) {
        Log::Error("Null or empty normal item level up bonus.");
    } else {
        itemBonus1 = ToItem(*normal, 0);
        itemBonus2 = ToItem(*normal, 1);
        // New items clear the applied marks, otherwise ApplyOnce would refuse them after an
        // earlier claim. An empty list skips this and leaves the old items and marks alone.
        applied_[FIRST] = applied_[SECOND] = false;
    }
    if (special->empty()) {
        Log::Error("Null or empty special item level up bonus.");
    } else {
        itemBonusAds = ToItem(*special, 0);
        applied_[ADS] = false;
    }
}

void LevelUpBonusChoice::ShowInfos() {
    isShowing = true;
    ScreenHooks::ShowLevelUpBonus();
}

bool LevelUpBonusChoice::HasPendingChoice() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player && player->LevelUpBonusWaitClaim && !player->LevelUpBonusWaitClaim->empty();
}

std::optional<LevelUpBonusItem>& LevelUpBonusChoice::Item(Slot slot) {
    return slot == FIRST ? itemBonus1 : slot == SECOND ? itemBonus2 : itemBonusAds;
}

// The mark is set before the bonus is added, so a repeated call for the same offer cannot add it
// twice. An empty slot is skipped.
void LevelUpBonusChoice::ApplyOnce(Slot slot) {
    std::optional<LevelUpBonusItem>& item = Item(slot);
    if (!item || applied_[slot]) return;
    applied_[slot] = true;
    AppleNewBonus(*item);
}

// Needs both a waiting choice and an item in the slot; a press that arrives with no choice waiting
// changes nothing.
void LevelUpBonusChoice::ClaimBonus1() {
    if (!HasPendingChoice() || !itemBonus1) return;
    ApplyOnce(FIRST);
    AlreadyClaimedBonus();
}

void LevelUpBonusChoice::ClaimBonus2() {
    if (!HasPendingChoice() || !itemBonus2) return;
    ApplyOnce(SECOND);
    AlreadyClaimedBonus();
}

void LevelUpBonusChoice::ClaimBonusAds() {
    // The video may end after this object is gone, so the life token is checked before any member
    // is touched.
    auto onClosed = [this, life = LifeToken()](bool completed) {
        if (life.expired() || !completed) return;  // not watched to its end: nothing, the choice stays open
        ApplyOnce(FIRST);
        ApplyOnce(SECOND);
        ApplyOnce(ADS);
        AlreadyClaimedBonus();
        if (trackRewardComplete) {
            trackRewardComplete(REWARD_PLACEMENT);
        } else {
            AdRequests::TrackRewardComplete(REWARD_PLACEMENT);
        }
    };
    if (showRewardedVideo) {
        showRewardedVideo(REWARD_PLACEMENT, std::move(onClosed));
        return;
    }
    // Each of the two callbacks holds its own copy of onClosed and turns the outcome into true or
    // false, the form the hook delivers directly.
    const bool shown = AdRequests::ShowRewardedVideo([onClosed] { onClosed(true); }, [onClosed] { onClosed(false); },
                                                     REWARD_PLACEMENT);
    if (!shown) Log::Warning("LevelUpBonusChoice: no rewarded advertisement to show; the choice stays open");
}

void LevelUpBonusChoice::AppleNewBonus(const LevelUpBonusItem& item) {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) {
        Log::Error("LevelUpBonusChoice: no PlayerProfile to add the level-up bonus to");
        return;
    }
    player->UpdateNewLevelUpBonus(item);
}

void LevelUpBonusChoice::AlreadyClaimedBonus() {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->ClearLevelUpBonusWaitClaim();
    levelupEvent.Trigger();
    // Time goes back to the current game speed and not to a fixed 1, so a speed of 2 is still 2
    // after the choice.
    Time::SetTimeScale(CurrentGameSpeed());
    isShowing = false;
    ScreenHooks::HideLevelUpBonus();
}

Coroutine LevelUpBonusChoice::CheckWaitingClaim() {
    co_await WaitForSeconds{WAITING_CLAIM_DELAY};
    if (!HasPendingChoice()) co_return;
    const PlayerLevelBonusData* table = GameManager::Data<PlayerLevelBonusData>();
    if (!table) co_return;
    // Passing true asks for the waiting picks, where a new offer passes false.
    const LevelUpBonusPicks normal = table->GetRandomNormalItems(true);
    const LevelUpBonusPicks special = table->GetRandomSpecialItems(true);
    // A pending list that is incomplete or names stats the table no longer has is not shown.
    if (normal.size() != PlayerLevelBonusData::NORMAL_PICKS || special.size() != PlayerLevelBonusData::SPECIAL_PICKS)
        co_return;
    // Handing over both lists avoids a new draw and a new save. The items are copied into members,
    // so the local lists may end with the coroutine.
    GetAndSetRandomBonus(&normal, &special);
    ShowInfos();
}

// A value of 7.5 gives "+7.5%".
std::string LevelUpBonusChoice::ValueText(const LevelUpBonusItem& item) {
    return fmt::format("+{}%", item.value);
}

// The hook goes first, then the speed manager; without either the speed is 1.
float LevelUpBonusChoice::CurrentGameSpeed() {
    if (gameSpeed) return gameSpeed();
    const ServiceManager* services = ServiceManager::ExistingInstance();
    return services && services->GameSpeedManager ? services->GameSpeedManager->gameSpeed : 1.0f;
}

int LevelUpBonusTotal(BonusStatsType stat) {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->GetLevelUpBonus(stat) : 0;
}

}  // namespace rh
