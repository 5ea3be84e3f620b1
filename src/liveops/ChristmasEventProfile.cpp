/*
 * Keeps the player's Christmas event progress in memory and moves it to and from the key-value
 * stores. Load fills the fields, taking starting amounts from the event's data tables where
 * nothing is saved, and Save writes the state back. The remaining methods change only memory, so
 * their effect lasts beyond the session only once Save has run. Both boards are stored as parallel
 * integer lists in which one index describes one cell. Shop cells are addressed by position, while
 * the lucky board is searched by row id for its sub-ids and by position for its empty slots.
 */
#include "liveops/ChristmasEventProfile.h"

#include "engine/platform/PlayerStores.h"
#include "framework/time/TimeUtils.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/events/EventChristmasShopData.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {
// Passed to every list read and write alike, so that Load looks where Save has written.
constexpr bool SETTINGS_STORE = false;

// A list that was never saved reads as empty, which gives an empty board and not an error.
std::vector<int> ListOf(const char* key) {
    return PlayerPrefsExtension::GetListInt(key, SETTINGS_STORE).value_or(std::vector<int>{});
}
// Covers side lists shorter than the id list, so a missing entry gets a default instead of an
// out-of-range read.
int At(const std::vector<int>& list, size_t i, int fallback) { return i < list.size() ? list[i] : fallback; }
}  // namespace

void ChristmasEventProfile::Load() {
    const ChristmasEventLuckyRollData* roll = GameManager::Data<ChristmasEventLuckyRollData>();
    // A named local, because `data` may refer to it until the end of the method when no roll table
    // is loaded.
    const ChristmasEventLuckyRollData defaults;
    const ChristmasEventLuckyRollData& data = roll ? *roll : defaults;
    const KeyValueStore& store = PlayerStores::Progress();
    const EventChristmasShopData* shop = GameManager::Data<EventChristmasShopData>();
    const int dailyFreeRefresh = shop ? shop->dailyFreeRefresh : EventChristmasShopData().dailyFreeRefresh;
    sock = ProfileDataUtils::GetInt(store, SOCK, 0);
    freeRefreshShopTodayRemain = ProfileDataUtils::GetInt(store, FREE_REFRESH_SHOP_TODAY_REMAIN, dailyFreeRefresh);
    // A player without a saved count starts with full dice, 10 by the table's default.
    diceRollRemain = ProfileDataUtils::GetInt(store, DICE_ROLL_REMAIN, data.maxDice);
    watchAdsGetDiceRollRemain = ProfileDataUtils::GetInt(store, WATCH_ADS_GET_DICE_ROLL_REMAIN, data.maxAdsGetDice);
    lastProcessRemainValue = ProfileDataUtils::GetInt(store, LAST_PROCESS_REMAIN_VALUE, 0);
    lastRefreshTimeInShop = store.GetInt(EVENT_SHOP_LAST_TIME_AUTO_REFRESH, 0);
    thisEventDurationRemaining = ProfileDataUtils::GetInt(store, EVENT_DURATON_REMAINING, 0);
    idPosSanta = ProfileDataUtils::GetIndex(store, ID_POS_SANTA, 0, 16);
    todayShowOffer = false;

    // The id list decides how many cells there are. With ids {7, 9}, sub-ids {3} and no status
    // list, the cells become 7 with sub-id 3 and 9 with -1, both unbought. The keys must therefore
    // be saved together and in the same order.
    const std::vector<int> shopIds = ListOf(ID_CURRENT_ITEMS_ON_BOARD);
    const std::vector<int> shopSupIds = ListOf(SUP_ID_CURRENT_ITEMS_ON_BOARD);
    const std::vector<int> bought = ListOf(STATUS_CURRENT_ITEMS_ON_BOARD);
    currentItemsOnBoard.clear();
    for (size_t i = 0; i < shopIds.size(); ++i)
        currentItemsOnBoard.push_back({shopIds[i], At(shopSupIds, i, -1), At(bought, i, 0) == 1});
    // Cleared so that Save can tell whether a refresh time was set after this load.
    shopRefreshFreeLastTimeUse.reset();

    const std::vector<int> ids = ListOf(ID_CURRENT_LUCKY_SPIN_ITEMS);
    const std::vector<int> supIds = ListOf(SUP_ID_CURRENT_LUCKY_SPIN_ITEMS);
    // Taken and empty are separate flags with a list each; a missing entry reads as false for
    // both.
    const std::vector<int> taken = ListOf(STATUS_CURRENT_LUCKY_SPIN_ITEMS);
    const std::vector<int> empty = ListOf(STATUS_CURRENT_LUCKY_SPIN_ITEMS_2);
    currentLuckySpinItems.clear();
    for (size_t i = 0; i < ids.size(); ++i)
        currentLuckySpinItems.push_back({ids[i], At(supIds, i, -1), At(taken, i, 0) == 1, At(empty, i, 0) == 1});
}

void ChristmasEventProfile::Save() {
    KeyValueStore& store = PlayerStores::Progress();
    store.SetInt(SOCK, sock);
    store.SetInt(FREE_REFRESH_SHOP_TODAY_REMAIN, freeRefreshShopTodayRemain);
    store.SetInt(DICE_ROLL_REMAIN, diceRollRemain);
    store.SetInt(WATCH_ADS_GET_DICE_ROLL_REMAIN, watchAdsGetDiceRollRemain);
    store.SetInt(LAST_PROCESS_REMAIN_VALUE, lastProcessRemainValue);
    // Until a new refresh time is set, the loaded one is written back unchanged, so an early save
    // does not erase it.
    store.SetInt(EVENT_SHOP_LAST_TIME_AUTO_REFRESH, shopRefreshFreeLastTimeUse
                                                        ? TimeUtils::ConvertToTimeInSecond(*shopRefreshFreeLastTimeUse)
                                                        : lastRefreshTimeInShop);
    store.SetInt(EVENT_DURATON_REMAINING, thisEventDurationRemaining);
    store.SetInt(ID_POS_SANTA, idPosSanta);
    store.SetInt(TODAY_SHOW_OFFER, todayShowOffer ? 1 : 0);
    std::vector<int> shopIds, shopSupIds, bought;
    // One pass fills all three lists, which keeps their lengths equal and their indexes matched
    // for Load.
    for (const auto& e : currentItemsOnBoard) {
        shopIds.push_back(e.id);
        shopSupIds.push_back(e.supId);
        bought.push_back(e.alreadyBuy ? 1 : 0);
    }
    PlayerPrefsExtension::SetListInt(ID_CURRENT_ITEMS_ON_BOARD, shopIds, SETTINGS_STORE);
    PlayerPrefsExtension::SetListInt(SUP_ID_CURRENT_ITEMS_ON_BOARD, shopSupIds, SETTINGS_STORE);
    PlayerPrefsExtension::SetListInt(STATUS_CURRENT_ITEMS_ON_BOARD, bought, SETTINGS_STORE);
    // Four lists here, since a lucky cell also carries its empty flag.
    std::vector<int> ids, supIds, taken, empty;
    for (const auto& e : currentLuckySpinItems) {
        ids.push_back(e.id);
        supIds.push_back(e.supId);
        taken.push_back(e.alreadyTake ? 1 : 0);
        empty.push_back(e.isEmptySlot ? 1 : 0);
    }
    PlayerPrefsExtension::SetListInt(ID_CURRENT_LUCKY_SPIN_ITEMS, ids, SETTINGS_STORE);
    PlayerPrefsExtension::SetListInt(SUP_ID_CURRENT_LUCKY_SPIN_ITEMS, supIds, SETTINGS_STORE);
    PlayerPrefsExtension::SetListInt(STATUS_CURRENT_LUCKY_SPIN_ITEMS, taken, SETTINGS_STORE);
    PlayerPrefsExtension::SetListInt(STATUS_CURRENT_LUCKY_SPIN_ITEMS_2, empty, SETTINGS_STORE);
}

// The count changes before the event fires, so a listener that reads `sock` sees the new amount.
void ChristmasEventProfile::AddSock(int value) {
    sock += value;
    sockChangeEvent.Trigger();
}

// All or nothing: with 5 socks and a price of 8 it returns false, keeps the 5 and raises no event.
bool ChristmasEventProfile::ConsumeSock(int value) {
    if (sock < value) return false;
    sock -= value;
    sockChangeEvent.Trigger();
    return true;
}

// Refuses in the same way when there are too few dice, but raises no event on success, so a
// display has to read the count itself.
bool ChristmasEventProfile::ConsumeDiceRoll(int value) {
    if (diceRollRemain < value) return false;
    diceRollRemain -= value;
    return true;
}

// Adds the die first and then tests the new count. With a maximum of 10 and 10 minutes per die,
// going from 8 to 9 sets a wait of 600 seconds, while going from 9 to 10 leaves the timer field as
// it was.
void ChristmasEventProfile::CheckMaxDiceRoll(int maxDice, int diceRechargeMinutes) {
    ++diceRollRemain;
    if (diceRollRemain < maxDice) timeNextDiceRollRecharge = diceRechargeMinutes * 60.0;
}

// Uses up one advertisement from the allowance only; the dice it earns are added separately,
// through AddDiceRoll.
bool ChristmasEventProfile::ConsumeWatchAdsGetDiceRoll() {
    if (watchAdsGetDiceRollRemain <= 0) return false;
    --watchAdsGetDiceRollRemain;
    return true;
}

// `index` is the cell's position on the board, not its shop row id. The range is tested while the
// index is still signed, because a negative one would turn into a huge position after the cast.
bool ChristmasEventProfile::ChangeBuyStatus(int index, bool isBought) {
    if (index < 0 || index >= static_cast<int>(currentItemsOnBoard.size())) return false;
    currentItemsOnBoard[static_cast<size_t>(index)].alreadyBuy = isBought;
    return true;
}

// -1 means either an index outside the board or a cell without a sub-id; the caller cannot tell
// the two apart.
int ChristmasEventProfile::GetItemInShopSupId(int index) const {
    if (index < 0 || index >= static_cast<int>(currentItemsOnBoard.size())) return -1;
    return currentItemsOnBoard[static_cast<size_t>(index)].supId;
}

// An index outside the board is ignored without a report.
void ChristmasEventProfile::UpdateLostSupIdShopItem(int index, int supId) {
    if (index < 0 || index >= static_cast<int>(currentItemsOnBoard.size())) return;
    currentItemsOnBoard[static_cast<size_t>(index)].supId = supId;
}

// Searches by row id, unlike the shop's lookup by position. If several cells share the id, the
// first one answers; -1 also covers an id that is not on the board.
int ChristmasEventProfile::GetItemInLuckySpinSupId(int id) const {
    for (const auto& e : currentLuckySpinItems)
        if (e.id == id) return e.supId;
    return -1;
}

// Stops at the first match, the same cell that GetItemInLuckySpinSupId reads, so a value set here
// is the one read back. An unknown id changes nothing.
void ChristmasEventProfile::UpdateLostSupIdLuckySpinItem(int idItem, int supId) {
    for (auto& e : currentLuckySpinItems)
        if (e.id == idItem) {
            e.supId = supId;
            return;
        }
}

// Takes a position, not a row id. Anything off the board counts as empty, so before a board is
// filled every position reports true.
bool ChristmasEventProfile::CheckItemInLuckySpinIsEmpty(int index) const {
    if (index < 0 || index >= static_cast<int>(currentLuckySpinItems.size())) return true;
    return currentLuckySpinItems[static_cast<size_t>(index)].isEmptySlot;
}

}  // namespace rh
