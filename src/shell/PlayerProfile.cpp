/*
 * Holds the player's saved state in memory: wallet, level and stage, experience, wagons, bonuses,
 * ad and offer counters, name and session times. Load fills the members from the progress and
 * settings stores and then adjusts the tutorial flags; Save writes the members back as they stand,
 * so it must not run before Load. In between, the other methods change the members alone, and many
 * then trigger an event with the new total. A change is therefore lost unless a Save follows it.
 */
#include "shell/PlayerProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/OfferIAPBaseData.h"
#include "liveops/ShopProfile.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/PlayerLevelData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"

namespace rh {

namespace {

// Passed as the store choice of the list operations, so both lists land in the progress store;
// loading and saving must use the same choice.
constexpr bool PROGRESS = true;

// The configuration record, or its defaults (logged once) when none is registered.
const GameConfig& Config() {
    if (const GameConfig* config = GameManager::Data<GameConfig>()) return *config;
    // Static, because the function returns a reference that has to stay valid after the call.
    static const GameConfig defaults;
    static bool reported = false;
    if (!reported) {
        reported = true;
        Log::Error("PlayerProfile: no GameConfig registered; using the configuration defaults");
    }
    return defaults;
}

}  // namespace

// The returned text is also the settings key under which Load and Save keep the bonus, so changing
// one of these strings loses the value saved under the old one.
const char* PlayerProfile::BonusStatsKey(BonusStatsType type) {
    switch (type) {
        case BonusStatsType::Attack:
            return "Attack";
        case BonusStatsType::CriticalRate:
            return "CriticalRate";
        case BonusStatsType::CriticalDmg:
            return "CriticalDmg";
        case BonusStatsType::GoldBonus:
            return "GoldBonus";
        case BonusStatsType::DNABonus:
            return "DNABonus";
        case BonusStatsType::EnergyRechargeSpd:
            return "EnergyRechargeSpd";
        case BonusStatsType::DmgAgainstBoss:
            return "DmgAgainstBoss";
        case BonusStatsType::IdleRewardBonus:
            return "IdleRewardBonus";
        case BonusStatsType::PetDmg:
            return "PetDmg";
        case BonusStatsType::None:
            return "None";
    }
    return "None";
}

// ---------------------------------------------------------------------------------------------------------
// Load and save

void PlayerProfile::Load() {
    const KeyValueStore& progress = PlayerStores::Progress();
    const KeyValueStore& settings = PlayerStores::Settings();
    const GameConfig& config = Config();

    currentGold = ProfileDataUtils::GetBigInteger(progress, GOLD);
    currentDiamond = ProfileDataUtils::GetBigInteger(progress, DIAMOND);
    trainTicket = ProfileDataUtils::GetBigInteger(progress, TRAIN_TICKET);
    currentZombieDNA = ProfileDataUtils::GetBigInteger(progress, ZOMBIE_DNA);
    currentChip = ProfileDataUtils::GetBigInteger(progress, CHIP);
    currentGameLevel = ProfileDataUtils::GetInt(progress, GAME_LEVEL, 1);
    currentGameStage = ProfileDataUtils::GetInt(progress, GAME_STAGE, 1);
    currentPlayerLevel = ProfileDataUtils::GetInt(progress, PLAYER_LEVEL, 1);
    currentExp = ProfileDataUtils::GetInt(progress, EXP, 0);
    x2SpeedTime = ProfileDataUtils::GetInt(progress, X2_SPEED_TIME, 0);
    maxWagonCount = ProfileDataUtils::GetInt(progress, MAX_WAGON, config.maxWagonCount);
    watchedAdsCount = ProfileDataUtils::GetInt(progress, WATCHED_ADS_COUNT, 0);
    watchAdsCountForOfferNoAds = ProfileDataUtils::GetInt(progress, WATCH_ADS_COUNT_FOR_OFFER_NO_ADS, 0);
    timeShowOfferNoAds = ProfileDataUtils::GetInt(progress, TIME_SHOW_OFFER_NO_ADS, 0);
    loseTimeCountForShowOfferBooster = ProfileDataUtils::GetInt(progress, LOSE_TIME_COUNT_FOR_SHOW_OFFER_BOOSTER, 0);
    timeShowOfferBooster = ProfileDataUtils::GetInt(progress, TIME_SHOW_OFFER_BOOSTER, 0);
    // No list and an empty list are both saved as the empty text, so after a reload either one
    // comes back as no list.
    LevelUpBonusWaitClaim = PlayerPrefsExtension::GetListInt(LEVEL_BONUS_WAIT, PROGRESS);

    interAdsCount = ProfileDataUtils::GetInt(settings, INTER_ADS_COUNT, 0);
    rewardAdsCount = ProfileDataUtils::GetInt(settings, REWARD_ADS_COUNT, 0);
    isFirstTimeOpen = ProfileDataUtils::GetBool(settings, IS_FIRST_TIME_OPEN, true);
    // A bonus without a saved value starts at 1, the same number Save writes for a type missing
    // from the map.
    for (BonusStatsType type : levelUpBonusTypes)
        currentLevelUpBonus[type] = ProfileDataUtils::GetInt(settings, BonusStatsKey(type), 1);
    idCrAvatar = ProfileDataUtils::GetInt(settings, ID_CR_AVATAR, 0);
    // Goes through the setter so that an overlong stored name is cut on loading as well.
    SetUserName(settings.GetString(CR_USER_NAME, DEFAULT_USER_NAME));
    hasFreeEditUserName = ProfileDataUtils::GetBool(settings, HAS_FREE_EDIT_USER_NAME, true);
    shouldShowRenameNotiFirstTime = ProfileDataUtils::GetBool(settings, SHOULD_SHOW_RENAME_NOTI_FIRST_TIME, true);

    std::optional<std::vector<int>> saved = PlayerPrefsExtension::GetListInt(WAGONS, PROGRESS);
    // Both checks are needed: an absent key gives no list, while a text whose pieces all fail to
    // parse gives an empty one. Either way the train starts with the configured wagons.
    if (saved && !saved->empty()) {
        wagons = std::move(*saved);
    } else {
        wagons = config.preloadWagons;
    }
    // Sorted on each load, whichever source the wagons came from, because SetWagons stores its
    // list in the order given.
    std::sort(wagons.begin(), wagons.end(), SortIntDescending());

    LoadSessionInfo();
    // Has to come after the level, stage, gold and experience are read, since it decides by the
    // first two and may clear the others.
    ApplyFreshStartAndTutorialFlags();
}

void PlayerProfile::ApplyFreshStartAndTutorialFlags() {
    TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial) {
        Log::Error("PlayerProfile.Load: no TutorialProfile registered; tutorial flags left as they are");
        return;
    }
    // A player still before the first tutorial at stage 1, level 1 starts from nothing.
    if (!tutorial->isCompleteBuyAndMerge && currentGameLevel <= 1 && currentGameStage <= 1) {
        // Only gold and experience are cleared; the other currencies keep their loaded values. At
        // level 1, stage 1 the block below does not set the flag, so this repeats on every load
        // until the tutorial is completed.
        currentGold = BigInteger();
        currentExp = 0;
    }

    // Tutorials that the stage reached already makes pointless are marked done (never cleared here).
    const GameConfig& config = Config();
    const int stage = currentGameStage;
    // Level 2 at stage 1 passes this test through its level. The tests below look at the stage
    // alone.
    if (stage > 1 || currentGameLevel >= 2) {
        tutorial->isCompleteBuyAndMerge = true;
        tutorial->isCompleteUseBooster = true;
        tutorial->isCompleteClickFightBoss = true;
    }
    // The tests are independent rather than an else chain, so one load at a high stage sets the
    // flags of each threshold reached. With thresholds of 10 and 20, stage 25 passes both.
    if (stage >= config.stageUnlockBossHunt) {
        tutorial->isCompleteBossHunt = true;
        tutorial->isCompleteSummonPet = true;
        tutorial->isCompleteEquipPet = true;
    }
    if (stage >= config.stageEnableEquipWeapon) tutorial->isCompleteSummonWeapon = true;
    if (stage >= config.stageUnlockZombieCapture) {
        tutorial->isCompleteZombieCapture = true;
        tutorial->isCompleteZombieLab = true;
    }
    if (stage >= config.stageUnlockSurvivalCamp) tutorial->isCompleteSurvivalCamp = true;
    if (stage >= config.stageUnlockExpedition) {
        tutorial->isCompleteExpedition = true;
        tutorial->isCompleteChooseCoreOption = true;
        tutorial->isCompleteTrainCore = true;
    }
    if (stage >= config.stageUnlockRescueCitizen) {
        tutorial->isCompleteRescue = true;
        tutorial->isCompleteUpgradeTrainHead = true;
    }
    if (stage >= config.stageUnlockChipSocket) {
        tutorial->isCompleteTrainEscape = true;
        tutorial->isCompleteChipSocket = true;
    }
}

void PlayerProfile::Save() {
    KeyValueStore& progress = PlayerStores::Progress();
    KeyValueStore& settings = PlayerStores::Settings();

    ProfileDataUtils::SetBigInteger(progress, GOLD, currentGold);
    ProfileDataUtils::SetBigInteger(progress, DIAMOND, currentDiamond);
    ProfileDataUtils::SetBigInteger(progress, TRAIN_TICKET, trainTicket);
    ProfileDataUtils::SetBigInteger(progress, ZOMBIE_DNA, currentZombieDNA);
    ProfileDataUtils::SetBigInteger(progress, CHIP, currentChip);
    progress.SetInt(GAME_LEVEL, currentGameLevel);
    progress.SetInt(GAME_STAGE, currentGameStage);
    progress.SetInt(PLAYER_LEVEL, currentPlayerLevel);
    progress.SetInt(EXP, currentExp);
    progress.SetInt(X2_SPEED_TIME, x2SpeedTime);
    progress.SetInt(MAX_WAGON, maxWagonCount);
    progress.SetInt(WATCHED_ADS_COUNT, watchedAdsCount);
    progress.SetInt(WATCH_ADS_COUNT_FOR_OFFER_NO_ADS, watchAdsCountForOfferNoAds);
    progress.SetInt(TIME_SHOW_OFFER_NO_ADS, timeShowOfferNoAds);
    progress.SetInt(LOSE_TIME_COUNT_FOR_SHOW_OFFER_BOOSTER, loseTimeCountForShowOfferBooster);
    progress.SetInt(TIME_SHOW_OFFER_BOOSTER, timeShowOfferBooster);
    // Picks the overload for an optional list, which writes the empty text when there is none.
    PlayerPrefsExtension::SetListInt(LEVEL_BONUS_WAIT, LevelUpBonusWaitClaim, PROGRESS);
    PlayerPrefsExtension::SetListInt(WAGONS, wagons, PROGRESS);

    settings.SetInt(INTER_ADS_COUNT, interAdsCount);
    settings.SetInt(REWARD_ADS_COUNT, rewardAdsCount);
    // The first session counts as the first only until its first save.
    isFirstTimeOpen = false;
    // From the first save on, AddWatchAdsCount asks for its threshold with 2 instead of 1, even
    // within the same session.
    ProfileDataUtils::SetBool(settings, IS_FIRST_TIME_OPEN, false);
    for (BonusStatsType type : levelUpBonusTypes) {
        // Looked up with find because operator[] would insert a missing type with the value 0, and
        // 0 would be saved instead of 1.
        auto it = currentLevelUpBonus.find(type);
        settings.SetInt(BonusStatsKey(type), it == currentLevelUpBonus.end() ? 1 : it->second);
    }
    settings.SetInt(ID_CR_AVATAR, idCrAvatar);
    settings.SetString(CR_USER_NAME, ProfileDataUtils::CapUtf8(crUserName, MAX_USER_NAME_LENGTH));
    ProfileDataUtils::SetBool(settings, HAS_FREE_EDIT_USER_NAME, hasFreeEditUserName);
    ProfileDataUtils::SetBool(settings, SHOULD_SHOW_RENAME_NOTI_FIRST_TIME, shouldShowRenameNotiFirstTime);

    // Each save moves the session's end to the present, so if the game stops without a further
    // save, the next load takes the time of the last save as the end.
    curSessionEndTime = QX_DateTime::Now();
    ProfileDataUtils::SetDateSeconds(progress, LAST_SESSION_START, curSessionStartTime);
    ProfileDataUtils::SetDateSeconds(progress, LAST_SESSION_END, curSessionEndTime);
}

void PlayerProfile::LoadSessionInfo() {
    const KeyValueStore& progress = PlayerStores::Progress();
    // The stored times are those of the last Save; they are read before the current session is
    // restarted at the present time. Saved at 10:00 and resumed at 10:30, the last session ends at
    // 10:00 and the current one starts at 10:30.
    lastSessionStartTime = ProfileDataUtils::GetDateSeconds(progress, LAST_SESSION_START);
    lastSessionEndTime = ProfileDataUtils::GetDateSeconds(progress, LAST_SESSION_END);
    curSessionStartTime = QX_DateTime::Now();
    curSessionEndTime = curSessionStartTime;
}

void PlayerProfile::ProcessApplicationPause(bool isPause) {
    // Pausing does nothing here, not even a save. The time away can be measured from the pause
    // only if Save was called at that moment; otherwise it counts from an earlier save.
    if (!isPause) LoadSessionInfo();
}

// ---------------------------------------------------------------------------------------------------------
// Wallet

void PlayerProfile::AddGold(const BigInteger& amount) {
    currentGold += amount;
    // The event object is a reused member, so the new total must be copied in before each Trigger;
    // otherwise listeners would get the total of the previous change.
    goldChangedEvent.curGold = currentGold;
    goldChangedEvent.Trigger();
}

// Triggers no event, so listeners still hold the old total until ReloadGold is called. Several
// additions can thus be announced as one animated change.
void PlayerProfile::AddGoldWithoutReload(const BigInteger& amount) {
    currentGold += amount;
}

void PlayerProfile::ReloadGold() {
    goldChangedNeedAnimationEvent.curGold = currentGold;
    goldChangedNeedAnimationEvent.Trigger();
}

// A price equal to the balance is accepted: 100 gold and a price of 100 leave 0. When the gold is
// short, nothing changes and no event goes out.
bool PlayerProfile::ConsumeGold(const BigInteger& price) {
    // No message: the callers show their own.
    if (currentGold < price) return false;
    currentGold -= price;
    goldChangedEvent.curGold = currentGold;
    goldChangedEvent.Trigger();
    return true;
}

void PlayerProfile::AddDiamond(const BigInteger& amount) {
    currentDiamond += amount;
    diamondChangedEvent.curDiamond = currentDiamond;
    diamondChangedEvent.Trigger();
}

void PlayerProfile::AddDiamondWithoutReload(const BigInteger& amount) {
    currentDiamond += amount;
}

void PlayerProfile::ReloadDiamond() {
    diamondChangedNeedAnimationEvent.curDiamond = currentDiamond;
    diamondChangedNeedAnimationEvent.Trigger();
}

bool PlayerProfile::ConsumeDiamond(const BigInteger& price) {
    // Checked before anything is changed, so a refused payment leaves the balance alone. Unlike
    // ConsumeGold, this shows the message itself, and a caller that adds its own would show two.
    if (currentDiamond < price) {
        ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughDiamond");
        return false;
    }
    currentDiamond -= price;
    diamondChangedEvent.curDiamond = currentDiamond;
    diamondChangedEvent.Trigger();
    return true;
}

void PlayerProfile::AddTrainTicket(const BigInteger& amount) {
    trainTicket += amount;
    trainTicketChangeEvent.curTicketTrain = trainTicket;
    trainTicketChangeEvent.Trigger();
}

bool PlayerProfile::ConsumeTrainTicket(const BigInteger& price) {
    if (trainTicket < price) {
        ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughTrainTicket");
        return false;
    }
    trainTicket -= price;
    trainTicketChangeEvent.curTicketTrain = trainTicket;
    trainTicketChangeEvent.Trigger();
    return true;
}

void PlayerProfile::AddZombieDNA(const BigInteger& amount) {
    currentZombieDNA += amount;
    // There is one event for this currency, with no animated variant, so adding, spending and a
    // plain refresh all go through the same reload method.
    ReloadZombieDNA();
}

void PlayerProfile::ReloadZombieDNA() {
    zombieDNAChangeEvent.curZombieDNA = currentZombieDNA;
    zombieDNAChangeEvent.Trigger();
}

bool PlayerProfile::ConsumeZombieDNA(const BigInteger& price) {
    if (currentZombieDNA < price) {
        ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughZombieDNA");
        return false;
    }
    currentZombieDNA -= price;
    ReloadZombieDNA();
    return true;
}

void PlayerProfile::AddChip(const BigInteger& amount) {
    currentChip += amount;
    // Called after the sum is stored, because ReloadChip copies currentChip into the event.
    ReloadChip();
}

void PlayerProfile::ReloadChip() {
    chipChangeEvent.curChip = currentChip;
    chipChangeEvent.Trigger();
}

bool PlayerProfile::ConsumeChip(const BigInteger& price) {
    if (currentChip < price) {
        ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughChip");
        return false;
    }
    currentChip -= price;
    ReloadChip();
    return true;
}

bool PlayerProfile::ConsumeAdsWatchedCount(int price) {
    if (watchedAdsCount < price) {
        ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughAdsWatched");
        return false;
    }
    // Spends the balance of watched ads alone. The separate count towards the no-ads offer is
    // untouched, so spending does not delay that offer.
    watchedAdsCount -= price;
    adsCountChangeEvent.adsCount = watchedAdsCount;
    adsCountChangeEvent.Trigger();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Offers, experience, wagons and bonuses

void PlayerProfile::AddWatchAdsCount(int count) {
    watchedAdsCount += count;
    adsCountChangeEvent.adsCount = watchedAdsCount;
    adsCountChangeEvent.Trigger();

    // Counted before the offer table is looked up, so views add up even while the table is
    // missing.
    watchAdsCountForOfferNoAds += count;
    const OfferIAPBaseData* offers = GameManager::Data<OfferIAPBaseData>();
    if (!offers) {
        Log::Error("PlayerProfile.AddWatchAdsCount: no OfferIAPBaseData registered");
        return;
    }
    // The threshold depends on how many showings were counted so far, so it is read before
    // timeShowOfferNoAds goes up.
    const int threshold = offers->GetOfferNoAdsRewardWatchedCount(isFirstTimeOpen ? 1 : 2, timeShowOfferNoAds);
    // With a threshold of 5, a count of 7 triggers a showing and leaves 2. The threshold is taken
    // off once per call, so a count of 12 leaves 7 and the next call can trigger again.
    if (watchAdsCountForOfferNoAds < threshold) return;
    // The remainder carries over to the next showing.
    watchAdsCountForOfferNoAds -= threshold;
    requireShowOfferNoAds = true;
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    // Withdraws the request when the player has the no-ads purchase or the offer is switched off.
    // The threshold is still used up and the showing still counted. Without a shop profile the
    // purchase counts as not made.
    if ((shop && shop->isNoAds) || !Config().enableOfferPackageNoAds) requireShowOfferNoAds = false;
    timeShowOfferNoAds += 1;
}

void PlayerProfile::AddLoseTimeCountForShowOfferBooster(int count) {
    loseTimeCountForShowOfferBooster += count;
    const OfferIAPBaseData* offers = GameManager::Data<OfferIAPBaseData>();
    if (!offers) {
        Log::Error("PlayerProfile.AddLoseTimeCountForShowOfferBooster: no OfferIAPBaseData registered");
        return;
    }
    // Works like the no-ads offer, but the threshold depends on the number of showings alone and
    // no purchase or switch holds the request back.
    const int threshold = offers->GetOfferBoosterLoseTimeCount(timeShowOfferBooster);
    if (loseTimeCountForShowOfferBooster < threshold) return;
    loseTimeCountForShowOfferBooster -= threshold;
    requireShowOfferBooster = true;
    timeShowOfferBooster += 1;
}

void PlayerProfile::PlayerAddExp(int expAdd) {
    currentExp += expAdd;
    // Goes out before the level check, so listeners see the raised experience even when the
    // level-up then sets it to 0.
    expChangedEvent.Trigger();
    const PlayerLevelData* levels = GameManager::Data<PlayerLevelData>();
    if (!levels) {
        Log::Error("PlayerProfile.PlayerAddExp: no PlayerLevelData registered");
        return;
    }
    // With a requirement of 100, 99 points are enough. A gain of 250 still gives a single level,
    // because the check runs once and the rest is dropped.
    const int require = levels->GetLevelExpRequire(currentPlayerLevel);
    // One point short of the requirement is enough.
    if (currentExp >= require - 1) PlayerLeveUp();
}

void PlayerProfile::PlayerLeveUp() {
    // Experience above the threshold is dropped.
    currentExp = 0;
    // Raised before the choice is drawn, so code that reads the level during the draw finds the
    // new one.
    currentPlayerLevel += 1;
    // The new level's choice, drawn and shown (outside the gameplay scene only the pop-up is asked for).
    if (LevelUpBonusChoice* choice = LevelUpBonusChoice::Instance()) {
        choice->SetInfosAndShow();
    } else {
        ScreenHooks::ShowLevelUpBonus();
    }
}

void PlayerProfile::SetWagons(const std::vector<int>& trainWagonLevels) {
    // The list is taken over whole and in the given order; neither its length nor maxWagonCount is
    // checked.
    wagons = trainWagonLevels;
    wagonChangeEvent.Trigger();
}

void PlayerProfile::AddWagonLimit(int addWagon) {
    maxWagonCount += addWagon;
}

void PlayerProfile::ValidateWagon(int minWagonLevel) {
    // Raises low wagons and leaves the others: 5, 2, 1 with a minimum of 3 becomes 5, 3, 3. A
    // descending order survives this. No event is triggered, so a display has to be refreshed
    // separately.
    for (int& level : wagons)
        level = std::max(level, minWagonLevel);
}

void PlayerProfile::UpdateNewLevelUpBonus(const LevelUpBonusItem& item) {
    // The fraction is cut off towards zero, so an item worth 2.9 adds 2. A type not yet in the map
    // is created at 0 first.
    currentLevelUpBonus[item.type] += static_cast<int>(std::trunc(item.value));
    levelUpBonusChangeEvent.Trigger();
}

int PlayerProfile::GetLevelUpBonus(BonusStatsType bonusType) const {
    if (bonusType == BonusStatsType::None) return 0;
    // Uses find because operator[] would insert and is not allowed in a const method. A type that
    // was never loaded or raised gives 0, not the starting value of 1.
    auto it = currentLevelUpBonus.find(bonusType);
    return it == currentLevelUpBonus.end() ? 0 : it->second;
}

void PlayerProfile::SaveLevelUpBonusWaitClaim(std::vector<int> list) {
    // Replaces the waiting list rather than adding to it; despite the method's name, the store is
    // written only by Save.
    LevelUpBonusWaitClaim = std::move(list);
}

void PlayerProfile::ClearLevelUpBonusWaitClaim() {
    // Leaves an empty list, not an absent one. After a save and a load it is absent, so readers
    // must treat both as nothing waiting.
    LevelUpBonusWaitClaim = std::vector<int>{};
}

void PlayerProfile::SetUserName(const std::string& name) {
    crUserName = ProfileDataUtils::CapUtf8(name, MAX_USER_NAME_LENGTH);
    // A changed byte length is the sign that the name was cut, so a name within the limit is
    // stored without a warning.
    if (crUserName.size() != name.size()) {
        Log::Warningf("Player name cut to {} characters", MAX_USER_NAME_LENGTH);
    }
}

}  // namespace rh
