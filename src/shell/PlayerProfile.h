#pragma once
// The player's own saved state: the wallet of five currencies, the stage and level reached, the player level
// and experience, the level-up bonus stats, the saved wagons, session times and the counters behind the
// no-advertising and booster offers.
//
// Wallet amounts live in the progress store as decimal text; the ad counters, the first-run flag, the bonus
// stats and the player's name and avatar live in the settings store. Load needs TutorialProfile registered
// and loaded before it (it reads and sets tutorial flags); the profiles that reset daily read
// lastSessionEndTime, so they load after this one.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/DateTime.h"
#include "progression/BonusStatsType.h"
#include "progression/LevelUpBonusItem.h"
#include "shell/IProfile.h"
#include "shell/PlayerEvents.h"

namespace rh {

class GameConfig;

// A comparer of integers that orders larger values first; equal values compare equal.
struct SortIntDescending {
    bool operator()(int x, int y) const { return x > y; }
    // -1 when x comes first (x is larger), 1 when y comes first, 0 when equal.
    static int Compare(int x, int y) { return x > y ? -1 : x < y ? 1 : 0; }
};

class PlayerProfile : public IProfile {
public:
    // Progress store keys.
    static constexpr const char* GOLD = "gold";
    static constexpr const char* DIAMOND = "diamond";
    static constexpr const char* TRAIN_TICKET = "train_ticket";
    static constexpr const char* ZOMBIE_DNA = "zombie_dna";
    static constexpr const char* CHIP = "chip";
    static constexpr const char* GAME_LEVEL = "game_level";
    static constexpr const char* GAME_STAGE = "game_stage";
    static constexpr const char* PLAYER_LEVEL = "player_level";
    static constexpr const char* EXP = "exp";
    static constexpr const char* X2_SPEED_TIME = "x2_speed_time";
    static constexpr const char* MAX_WAGON = "max_wagon";
    static constexpr const char* WATCHED_ADS_COUNT = "watched_ads_count";
    static constexpr const char* WATCH_ADS_COUNT_FOR_OFFER_NO_ADS = "watch_ads_count_for_offer_no_ads";
    static constexpr const char* TIME_SHOW_OFFER_NO_ADS = "time_show_offer_no_ads";
    static constexpr const char* LOSE_TIME_COUNT_FOR_SHOW_OFFER_BOOSTER = "lose_time_count_for_show_offer_booster";
    static constexpr const char* TIME_SHOW_OFFER_BOOSTER = "time_show_offer_booster";
    static constexpr const char* LEVEL_BONUS_WAIT = "level_bonus_wait";
    static constexpr const char* WAGONS = "wagons";
    static constexpr const char* LAST_SESSION_START = "last_session_start";
    static constexpr const char* LAST_SESSION_END = "last_session_end";
    // Settings store keys (the bonus stats are saved under the names of their types).
    static constexpr const char* INTER_ADS_COUNT = "inter_ads_count";
    static constexpr const char* REWARD_ADS_COUNT = "reward_ads_count";
    static constexpr const char* IS_FIRST_TIME_OPEN = "is_first_time_open";
    static constexpr const char* ID_CR_AVATAR = "id_cr_avatar";
    static constexpr const char* CR_USER_NAME = "cr_user_name";
    static constexpr const char* HAS_FREE_EDIT_USER_NAME = "has_free_edit_user_name";
    static constexpr const char* SHOULD_SHOW_RENAME_NOTI_FIRST_TIME = "should_show_rename_noti_first_time";

    static constexpr const char* DEFAULT_USER_NAME = "NewUser";
    // The player's name is typed text: it is kept to this many characters (UTF-8 code points) when it is
    // set, loaded and saved.
    static constexpr size_t MAX_USER_NAME_LENGTH = 24;

    // Every value of BonusStatsType, in declaration order, and the saved key of each.
    static constexpr std::array<BonusStatsType, 10> levelUpBonusTypes{
        BonusStatsType::Attack,         BonusStatsType::CriticalRate,
        BonusStatsType::CriticalDmg,    BonusStatsType::GoldBonus,
        BonusStatsType::DNABonus,       BonusStatsType::EnergyRechargeSpd,
        BonusStatsType::DmgAgainstBoss, BonusStatsType::IdleRewardBonus,
        BonusStatsType::PetDmg,         BonusStatsType::None};
    static const char* BonusStatsKey(BonusStatsType type);

    // Saved fields.
    BigInteger currentGold;
    BigInteger currentDiamond;
    BigInteger trainTicket;
    BigInteger currentZombieDNA;
    BigInteger currentChip;
    int currentGameLevel = 1;  // 1-based level within the stage
    int currentGameStage = 1;  // 1-based stage
    int currentPlayerLevel = 1;
    int currentExp = 0;       // experience within the current player level
    int x2SpeedTime = 0;      // seconds of double game speed left
    int maxWagonCount = 0;    // wagon limit
    int watchedAdsCount = 0;  // rewarded ads watched and not yet spent
    int watchAdsCountForOfferNoAds = 0;
    int timeShowOfferNoAds = 0;  // times the no-advertising offer fell due
    int loseTimeCountForShowOfferBooster = 0;
    int timeShowOfferBooster = 0;  // times the booster offer fell due
    // Bonus choices waiting to be claimed; none when nothing was ever left pending.
    std::optional<std::vector<int>> LevelUpBonusWaitClaim;
    std::vector<int> wagons;  // wagon levels
    std::optional<DateTime> lastSessionStartTime;
    std::optional<DateTime> lastSessionEndTime;
    int interAdsCount = 0;        // interstitials started, ever
    int rewardAdsCount = 0;       // rewarded ads started, ever
    bool isFirstTimeOpen = true;  // true during the first run until its first save
    std::map<BonusStatsType, int> currentLevelUpBonus;
    int idCrAvatar = 0;
    std::string crUserName = DEFAULT_USER_NAME;
    bool hasFreeEditUserName = true;
    bool shouldShowRenameNotiFirstTime = true;

    // Not saved.
    bool requireShowOfferNoAds = false;
    bool requireShowOfferBooster = false;
    DateTime curSessionStartTime;
    DateTime curSessionEndTime;

    void Save() override;
    void Load() override;

    // Wallet. Add may lower a total (a negative amount) and raises the change event; the "without reload"
    // adds raise nothing (reward particles refresh the display on arrival); a reload raises the event
    // named for it with the current total. Consume compares with greater-or-equal: short, it changes
    // nothing, shows the currency's tooltip (none for gold) and returns false.
    void AddGold(const BigInteger& amount);
    void AddGoldWithoutReload(const BigInteger& amount);
    void ReloadGold();
    bool CanConsumeGold(const BigInteger& price) const { return currentGold >= price; }
    bool ConsumeGold(const BigInteger& price);

    void AddDiamond(const BigInteger& amount);
    void AddDiamondWithoutReload(const BigInteger& amount);
    void ReloadDiamond();
    bool CanConsumeDiamond(const BigInteger& price) const { return currentDiamond >= price; }
    bool ConsumeDiamond(const BigInteger& price);

    void AddTrainTicket(const BigInteger& amount);
    bool CanConsumeTrainTicket(const BigInteger& price) const { return trainTicket >= price; }
    bool ConsumeTrainTicket(const BigInteger& price);

    void AddZombieDNA(const BigInteger& amount);
    void ReloadZombieDNA();
    bool CanConsumeZombieDNA(const BigInteger& price) const { return currentZombieDNA >= price; }
    bool ConsumeZombieDNA(const BigInteger& price);

    void AddChip(const BigInteger& amount);
    void ReloadChip();
    bool CanConsumeChip(const BigInteger& price) const { return currentChip >= price; }
    bool ConsumeChip(const BigInteger& price);

    bool CanConsumeAdsWatched(int price) const { return watchedAdsCount >= price; }
    bool ConsumeAdsWatchedCount(int price);

    // After a rewarded ad closes: counts it and, at the threshold, asks for the no-advertising offer.
    void AddWatchAdsCount(int count);
    // When the lose pop-up opens: counts the defeat and, at the threshold, asks for the booster offer.
    void AddLoseTimeCountForShowOfferBooster(int count);

    // Levels up when the experience reaches the requirement minus one; at most one level per call.
    void PlayerAddExp(int expAdd);
    void PlayerLeveUp();

    // Replaces the saved wagons by the train's wagon levels, in the train's order.
    void SetWagons(const std::vector<int>& trainWagonLevels);
    void AddWagonLimit(int addWagon);
    // Raises every wagon below `minWagonLevel` to it, order kept.
    void ValidateWagon(int minWagonLevel);

    void UpdateNewLevelUpBonus(const LevelUpBonusItem& item);
    // 0 for None (and for a type that was never loaded).
    int GetLevelUpBonus(BonusStatsType bonusType) const;
    void SaveLevelUpBonusWaitClaim(std::vector<int> list);
    void ClearLevelUpBonusWaitClaim();

    // The player's name, cut to MAX_USER_NAME_LENGTH characters.
    void SetUserName(const std::string& name);

    void LoadSessionInfo();
    void ProcessApplicationPause(bool isPause);

    // Raised by the operations above; one object of each kind, refilled at every raise.
    GoldChangedEvent goldChangedEvent;
    GoldChangedNeedAnimationEvent goldChangedNeedAnimationEvent;
    DiamondChangedEvent diamondChangedEvent;
    DiamondChangedNeedAnimationEvent diamondChangedNeedAnimationEvent;
    TrainTicketChangeEvent trainTicketChangeEvent;
    ZombieDNAChangeEvent zombieDNAChangeEvent;
    ChipChangeEvent chipChangeEvent;
    ExpChangedEvent expChangedEvent;
    LevelUpBonusChangeEvent levelUpBonusChangeEvent;
    WagonChangeEvent wagonChangeEvent;
    AdsCountChangeEvent adsCountChangeEvent;

private:
    void ApplyFreshStartAndTutorialFlags();
};

}  // namespace rh
