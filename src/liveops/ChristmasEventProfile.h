#pragma once
// The Christmas event's saved state: socks, dice and their recharge, Santa's floor and his board.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/events/GameEvent.h"
#include "shell/IProfile.h"

namespace rh {

// One cell of the event shop's board: the shop row, the pet or weapon of a shard row (-1 otherwise) and
// whether it was bought.
struct ItemShopEventChristmasProfile {
    int id = 0;
    int supId = -1;
    bool alreadyBuy = false;
};

// Raised after every change of the sock count.
class SockChangeEvent : public GameEvent {};

struct ItemLuckySpinChristmasProfile {
    int id = 0;
    int supId = -1;
    bool alreadyTake = false;
    bool isEmptySlot = false;
};

class ChristmasEventProfile : public IProfile {
public:
    static constexpr const char* SOCK = "sock";
    static constexpr const char* FREE_REFRESH_SHOP_TODAY_REMAIN = "free_refresh_shop_today_remain";
    static constexpr const char* DICE_ROLL_REMAIN = "dice_roll_remain";
    static constexpr const char* WATCH_ADS_GET_DICE_ROLL_REMAIN = "watch_ads_get_dice_roll_remain";
    static constexpr const char* LAST_PROCESS_REMAIN_VALUE = "last_process_remain_value";
    static constexpr const char* EVENT_SHOP_LAST_TIME_AUTO_REFRESH = "event_shop_last_time_auto_refresh";
    static constexpr const char* EVENT_DURATON_REMAINING = "event_duration_remaining";
    static constexpr const char* ID_POS_SANTA = "id_pos_santa";
    static constexpr const char* TODAY_SHOW_OFFER = "today_show_offer";
    static constexpr const char* ID_CURRENT_ITEMS_ON_BOARD = "id_current_items_on_board";
    static constexpr const char* SUP_ID_CURRENT_ITEMS_ON_BOARD = "sup_id_current_items_on_board";
    static constexpr const char* STATUS_CURRENT_ITEMS_ON_BOARD = "status_current_items_on_board";
    static constexpr const char* ID_CURRENT_LUCKY_SPIN_ITEMS = "id_current_lucky_spin_items";
    static constexpr const char* SUP_ID_CURRENT_LUCKY_SPIN_ITEMS = "sup_id_current_lucky_spin_items";
    static constexpr const char* STATUS_CURRENT_LUCKY_SPIN_ITEMS = "status_current_lucky_spin_items";
    static constexpr const char* STATUS_CURRENT_LUCKY_SPIN_ITEMS_2 = "status_current_lucky_spin_items_2";

    std::vector<ItemShopEventChristmasProfile> currentItemsOnBoard;
    std::vector<ItemLuckySpinChristmasProfile> currentLuckySpinItems;
    // When the shop board was last refreshed by itself; set at start-up (none before).
    std::optional<DateTime> shopRefreshFreeLastTimeUse;
    int freeRefreshShopTodayRemain = 0;
    int diceRollRemain = 0;
    double timeNextDiceRollRecharge = 0;  // seconds of the next die's wait
    int watchAdsGetDiceRollRemain = 0;
    int thisEventDurationRemaining = 0;
    int lastProcessRemainValue = 0;
    double thisEventTimeRemaining = 0;  // seconds
    int sock = 0;
    bool todayShowOffer = false;
    int idPosSanta = 0;
    int64_t lastRefreshTimeInShop = 0;
    // Raised after every change of `sock`.
    SockChangeEvent sockChangeEvent;

    void Load() override;
    void Save() override;

    bool isShowEvent() const { return thisEventDurationRemaining > 0; }
    bool CheckEventStatus() const { return isShowEvent(); }
    void AddSock(int value);
    bool ConsumeAbleSock(int value) const { return sock >= value; }
    bool ConsumeSock(int value);
    void AddDiceRoll(int value) { diceRollRemain += value; }
    bool ConsumeDiceRoll(int value);
    // One die recharged; the next wait is a full recharge time while still below `maxDice`.
    void CheckMaxDiceRoll(int maxDice, int diceRechargeMinutes);
    bool ConsumeWatchAdsGetDiceRoll();
    void UseFreeRefresh() {
        if (freeRefreshShopTodayRemain > 0) --freeRefreshShopTodayRemain;
    }
    std::vector<ItemShopEventChristmasProfile>& TryGetItemsOnBoard() { return currentItemsOnBoard; }
    // The shop cell at `index` bought; false for an index outside the board.
    bool ChangeBuyStatus(int index, bool isBought);
    int GetItemInShopSupId(int index) const;
    void UpdateLostSupIdShopItem(int index, int supId);
    int GetItemInLuckySpinSupId(int id) const;
    void UpdateLostSupIdLuckySpinItem(int idItem, int supId);
    // True for an index outside the board.
    bool CheckItemInLuckySpinIsEmpty(int index) const;
};

}  // namespace rh
