#include "liveops/ChristmasEventProfile.h"

#include "engine/platform/PlayerStores.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {
constexpr bool SETTINGS_STORE = false;

std::vector<int> ListOf(const char* key) {
    return PlayerPrefsExtension::GetListInt(key, SETTINGS_STORE).value_or(std::vector<int>{});
}
int At(const std::vector<int>& list, size_t i, int fallback) { return i < list.size() ? list[i] : fallback; }
}  // namespace

void ChristmasEventProfile::Load() {
    const ChristmasEventLuckyRollData* roll = GameManager::Data<ChristmasEventLuckyRollData>();
    const ChristmasEventLuckyRollData defaults;
    const ChristmasEventLuckyRollData& data = roll ? *roll : defaults;
    const KeyValueStore& store = PlayerStores::Progress();
    sock = ProfileDataUtils::GetInt(store, SOCK, 0);
    freeRefreshShopTodayRemain = ProfileDataUtils::GetInt(store, FREE_REFRESH_SHOP_TODAY_REMAIN, 0);
    diceRollRemain = ProfileDataUtils::GetInt(store, DICE_ROLL_REMAIN, data.maxDice);
    watchAdsGetDiceRollRemain = ProfileDataUtils::GetInt(store, WATCH_ADS_GET_DICE_ROLL_REMAIN, data.maxAdsGetDice);
    lastProcessRemainValue = ProfileDataUtils::GetInt(store, LAST_PROCESS_REMAIN_VALUE, 0);
    lastRefreshTimeInShop = store.GetInt(EVENT_SHOP_LAST_TIME_AUTO_REFRESH, 0);
    thisEventDurationRemaining = ProfileDataUtils::GetInt(store, EVENT_DURATON_REMAINING, 0);
    idPosSanta = ProfileDataUtils::GetIndex(store, ID_POS_SANTA, 0, 16);
    todayShowOffer = false;

    const std::vector<int> ids = ListOf(ID_CURRENT_LUCKY_SPIN_ITEMS);
    const std::vector<int> supIds = ListOf(SUP_ID_CURRENT_LUCKY_SPIN_ITEMS);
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
    store.SetInt(EVENT_SHOP_LAST_TIME_AUTO_REFRESH, lastRefreshTimeInShop);
    store.SetInt(EVENT_DURATON_REMAINING, thisEventDurationRemaining);
    store.SetInt(ID_POS_SANTA, idPosSanta);
    store.SetInt(TODAY_SHOW_OFFER, todayShowOffer ? 1 : 0);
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

void ChristmasEventProfile::AddSock(int value) {
    sock += value;
    if (sockChanged) sockChanged();
}

bool ChristmasEventProfile::ConsumeSock(int value) {
    if (sock < value) return false;
    sock -= value;
    if (sockChanged) sockChanged();
    return true;
}

bool ChristmasEventProfile::ConsumeDiceRoll(int value) {
    if (diceRollRemain < value) return false;
    diceRollRemain -= value;
    return true;
}

void ChristmasEventProfile::CheckMaxDiceRoll(int maxDice, int diceRechargeMinutes) {
    ++diceRollRemain;
    if (diceRollRemain < maxDice) timeNextDiceRollRecharge = diceRechargeMinutes * 60.0;
}

bool ChristmasEventProfile::ConsumeWatchAdsGetDiceRoll() {
    if (watchAdsGetDiceRollRemain <= 0) return false;
    --watchAdsGetDiceRollRemain;
    return true;
}

int ChristmasEventProfile::GetItemInLuckySpinSupId(int id) const {
    for (const auto& e : currentLuckySpinItems)
        if (e.id == id) return e.supId;
    return -1;
}

void ChristmasEventProfile::UpdateLostSupIdLuckySpinItem(int idItem, int supId) {
    for (auto& e : currentLuckySpinItems)
        if (e.id == idItem) {
            e.supId = supId;
            return;
        }
}

bool ChristmasEventProfile::CheckItemInLuckySpinIsEmpty(int index) const {
    if (index < 0 || index >= static_cast<int>(currentLuckySpinItems.size())) return true;
    return currentLuckySpinItems[static_cast<size_t>(index)].isEmptySlot;
}

}  // namespace rh
