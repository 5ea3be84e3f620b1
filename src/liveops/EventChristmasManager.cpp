/*
 * Runs a seasonal event in which dice move a marker round a ring of reward floors and socks pay
 * for cells of a shop board. Init binds the profile and tables, brings the clocks up to date,
 * checks the saved boards and then installs the hooks through which other systems reach the event.
 * Both boards live in the profile as table row ids plus a drawn pet or weapon, so a reward is
 * looked up in its table when it is granted. Roll and BuyShopItem spend first and grant
 * afterwards. Bind must come before play, since unbound pointers make these methods return early.
 */
#include "liveops/EventChristmasManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/time/QX_DateTime.h"
#include "framework/time/TimeUtils.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/MonthlyLoginManager.h"
#include "liveops/events/EventChristmasShopData.h"
#include "liveops/shop/ShopGrantSink.h"
#include "modes/BossHuntProfile.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "services/NotificationData.h"
#include "services/TrackingManager.h"
#include "shell/DeveloperOptions.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

// Shop purchases of dice and socks land in the event's profile.
class ChristmasGrantSink : public IShopGrantSink {
public:
    bool AddDiceRoll(int amount) override {
        // The manager is looked up on each call, so the sink holds no pointer that could outlive
        // it. Without a manager or a bound profile the base class handles the amount and its
        // answer is passed on.
        EventChristmasManager* m = EventChristmasManager::ExistingInstance();
        if (!m || !m->profile) return IShopGrantSink::AddDiceRoll(amount);
        m->profile->AddDiceRoll(amount);
        return true;
    }
    bool AddSock(int amount) override {
        EventChristmasManager* m = EventChristmasManager::ExistingInstance();
        if (!m || !m->profile) return IShopGrantSink::AddSock(amount);
        m->profile->AddSock(amount);
        return true;
    }
};

}  // namespace

// Gives null when the services do not exist or hold no event manager. The hooks and the grant sink
// rely on this test because they can be called outside the event's lifetime.
EventChristmasManager* EventChristmasManager::ExistingInstance() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->EventChristmasManager.get() : nullptr;
}

void EventChristmasManager::Bind(ChristmasEventProfile* eventProfile, ChristmasEventLuckyRollData* data,
                                 EventChristmasShopData* shop) {
    profile = eventProfile;
    rollData = data;
    shopData = shop;
}

void EventChristmasManager::Init() {
    Bind(GameManager::Profile<ChristmasEventProfile>(), GameManager::Data<ChristmasEventLuckyRollData>(),
         GameManager::Data<EventChristmasShopData>());
    // The shop table is not required here: without it the dice board still works and the shop
    // methods return early. Returning at this point also leaves the sink and the hooks
    // uninstalled.
    if (!profile || !rollData) {
        Log::Error("EventChristmasManager: no event profile or lucky-roll table; the event stays off");
        return;
    }
    const DateTime now = QX_DateTime::Now();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // The saved times are settled before the boards are checked. If the shop refresh is due,
    // ReloadTime already draws a new board, and ValidateBoards then looks at that one rather than
    // the outdated one.
    ReloadTime(player ? player->lastSessionEndTime : std::nullopt, now);
    const GameConfig* config = GameManager::Data<GameConfig>();
    ReloadEventRemainingTime(config ? config->timeEndChristmasEvent : std::string(), now);
    ValidateBoards();

    ShopGrantSink::Set(std::make_shared<ChristmasGrantSink>());
    // The reminder that the dice are full again is sent only while the event shows.
    NotificationData::isChristmasEventShowing = [] {
        // The hook captures nothing and finds the manager again on each call, so it answers false
        // once the manager is gone instead of using a dangling pointer.
        const EventChristmasManager* m = ExistingInstance();
        return m && m->IsShowEvent();
    };
    NotificationData::christmasMinutesToFullDice = [] {
        const EventChristmasManager* m = ExistingInstance();
        return m ? m->CheckTimeToFullyDiceRoll() : 0;
    };
#if RAVELHORN_DEV_BUILD
    DeveloperOptions::addSock = [](int value) {
        if (EventChristmasManager* m = ExistingInstance(); m && m->profile) m->profile->AddSock(value);
    };
    DeveloperOptions::addDiceRoll = [](int value) {
        if (EventChristmasManager* m = ExistingInstance(); m && m->profile) m->profile->AddDiceRoll(value);
    };
#endif
}

// The result is negative once the end has passed, whereas a missing or unreadable text gives
// exactly 0. An empty text counts as no event configured and is not logged.
int EventChristmasManager::DurationRemaining(const std::string& endText, const DateTime& now) {
    const std::optional<DateTime> end = MonthlyLoginManager::ParseEndTime(endText);
    if (!end) {
        if (!endText.empty())
            Log::Warningf("Event end time \"{}\" is not {}; the event is off", endText,
                          MonthlyLoginManager::END_TIME_FORMAT);
        return 0;
    }
    // The fraction is cut toward zero, so 90.7 seconds become 90. Clamping comes before the cast
    // because converting a double outside the range of int is undefined behaviour, which a far-off
    // end date could otherwise cause.
    const double seconds = std::trunc(end->SecondsSince(now));
    return static_cast<int>(std::clamp(seconds, -2147483647.0, 2147483647.0));
}

void EventChristmasManager::ReloadEventRemainingTime(const std::string& endText, const DateTime& now) {
    if (!profile) return;
    // The duration is stored before the profile is asked whether the event shows. The second field
    // keeps the same value while it shows and drops to 0 otherwise.
    profile->thisEventDurationRemaining = DurationRemaining(endText, now);
    profile->thisEventTimeRemaining = profile->isShowEvent() ? profile->thisEventDurationRemaining : 0;
}

void EventChristmasManager::ReloadTime(const std::optional<DateTime>& lastSessionEnd, const DateTime& now) {
    if (!profile || !rollData) return;
    // A stored 0 means no refresh has been recorded yet. The clock then starts at now, so a new
    // player waits a full countdown before the first automatic refresh.
    profile->shopRefreshFreeLastTimeUse =
        profile->lastRefreshTimeInShop != 0 ? TimeUtils::ConvertToDateTime(profile->lastRefreshTimeInShop) : now;
    // This must follow the line that restores the clock, because SecondsToNextShopRefresh measures
    // from it. It also runs without a last session, unlike the steps below.
    if (shopData && SecondsToNextShopRefresh(now) <= 0) AutoRefreshShopItem(now);
    if (!lastSessionEnd) return;
    // The comparison is with the start of today, not with 24 hours. A session that ended at 23:50
    // yesterday resets the daily allowances at 00:10, while one that ended at 00:05 today does
    // not.
    if (*lastSessionEnd < now.Date()) {
        profile->freeRefreshShopTodayRemain =
            shopData ? shopData->dailyFreeRefresh : EventChristmasShopData().dailyFreeRefresh;
        profile->todayShowOffer = false;
        profile->watchAdsGetDiceRollRemain = rollData->maxAdsGetDice;
    }
    // diceRechargeTime is in minutes and the countdown fields are in seconds. A recharge of zero
    // or less must stop here, since the loop below would otherwise never use up the elapsed time.
    const double recharge = rollData->diceRechargeTime * 60.0;
    if (recharge <= 0) return;
    // The interrupted countdown's part that had already run counts too. A time behind the last session
    // (the clock set back) counts as none.
    double elapsed = std::max(0.0, now.SecondsSince(*lastSessionEnd));
    // With a recharge of 600 seconds, 200 seconds left on the countdown and 900 seconds away,
    // elapsed becomes 900 + 400 = 1300. That gives two dice if there is room, and the 100 seconds
    // left over make the next die due in 500.
    if (profile->lastProcessRemainValue > 0) elapsed += recharge - profile->lastProcessRemainValue;
    // Offline recharge stops at maxDice, and time beyond that is dropped. A player who already
    // holds more dice than the maximum keeps them and gains none.
    while (profile->diceRollRemain < rollData->maxDice && elapsed >= recharge) {
        ++profile->diceRollRemain;
        elapsed -= recharge;
    }
    if (profile->diceRollRemain < rollData->maxDice && elapsed > 0)
        profile->timeNextDiceRollRecharge = recharge - elapsed;
}

void EventChristmasManager::ValidateBoards() {
    if (!profile) return;
    if (shopData) {
        for (const auto& entry : profile->currentItemsOnBoard) {
            if (shopData->GetItemById(entry.id)) continue;
            Log::Warningf(
                "EventChristmasManager: the saved shop board names row {}, which the shop table does not "
                "hold; a new board is drawn",
                entry.id);
            // The redraw clears the vector this loop walks, so the iterator and entry are invalid
            // afterwards. The break has to follow at once, and the warning has to read entry.id
            // beforehand. One unknown row replaces the whole board.
            RefreshShopItem();
            break;
        }
    }
    if (rollData) {
        for (const auto& entry : profile->currentLuckySpinItems) {
            const auto& rows = rollData->ItemLuckyRollEventChristmasDatas;
            if (std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.id == entry.id; })) continue;
            Log::Warningf(
                "EventChristmasManager: the saved lucky-roll board names row {}, which the lucky-roll "
                "table does not hold; a new board is drawn",
                entry.id);
            RefreshLuckySpinItem();
            break;
        }
    }
}

bool EventChristmasManager::IsShowEvent() const { return profile && profile->isShowEvent(); }

bool EventChristmasManager::IsEventButtonShown(int stage) const {
    // Without a config the required stage is 0, so only the event's own state decides.
    const GameConfig* config = GameManager::Data<GameConfig>();
    return IsShowEvent() && stage >= (config ? config->stageEnableChristmasEvent : 0);
}

// A result of -1 also covers a shard whose manager is not available yet. Callers treat a negative
// owner as not drawn, and BuyShopItem and Roll try again when the reward is due.
int EventChristmasManager::DrawShardOwner(ItemType type, ItemTier tier) {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (type == ItemType::PetShard && services && services->PetManager)
        return services->PetManager->GetRandomOfferPetSharedByRarity(tier);
    if (type == ItemType::WeaponShard && services && services->WeaponManager)
        return services->WeaponManager->GetRandomOfferWeaponSharedByRarity(tier);
    return -1;
}

void EventChristmasManager::RefreshShopItem() {
    if (!profile || !shopData) return;
    profile->currentItemsOnBoard.clear();
    for (int id : shopData->GetRandomItems()) {
        const ItemShopEventChristmasSingleData* row = shopData->GetItemById(id);
        // The owner is fixed when the board is drawn, so the cell can show the same pet or weapon
        // that the purchase will grant. A row missing from the table still takes its cell, with no
        // owner.
        profile->currentItemsOnBoard.push_back({id, row ? DrawShardOwner(row->itemType, row->Tier) : -1, false});
    }
}

void EventChristmasManager::AutoRefreshShopItem(const DateTime& now) {
    if (!profile) return;
    RefreshShopItem();
    profile->shopRefreshFreeLastTimeUse = now;
}

int EventChristmasManager::SecondsToNextShopRefresh(const DateTime& now) const {
    if (!profile || !shopData) return 0;
    const DateTime last = profile->shopRefreshFreeLastTimeUse.value_or(now);
    // With a countdown of 4 hours and a refresh 3.5 hours ago, this is -12600 + 14400 = 1800
    // seconds. Without a recorded refresh, the full countdown is returned.
    const double due = last.SecondsSince(now) + shopData->dailyFreeRefreshCountdown * 3600.0;
    return static_cast<int>(std::clamp(std::floor(due), -2147483647.0, 2147483647.0));
}

EventChristmasManager::BuyResult EventChristmasManager::BuyShopItem(int index) {
    if (!profile || !shopData || index < 0 || index >= static_cast<int>(profile->currentItemsOnBoard.size()))
        return BuyResult::NoSuchItem;
    // This is a reference into the profile, so the owner and the bought mark set below stay on the
    // board. Nothing here may redraw the board while it is held.
    ItemShopEventChristmasProfile& entry = profile->currentItemsOnBoard[static_cast<size_t>(index)];
    const ItemShopEventChristmasSingleData* row = shopData->GetItemById(entry.id);
    if (!row) {
        Log::Errorf("EventChristmasManager: shop cell {} names row {}, which the shop table does not hold", index,
                    entry.id);
        return BuyResult::NoSuchItem;
    }
    // The checks run from free to costly: a bad cell or one already bought is turned away before
    // any socks are spent. ConsumeSock is the last test that can refuse.
    if (entry.alreadyBuy) return BuyResult::AlreadyBought;
    if (!profile->ConsumeSock(row->FinalPrice())) return BuyResult::NotEnoughSock;
    // The board may have been drawn while the pet or weapon manager was absent, which leaves the
    // owner at -1. It is drawn again here so that the shards have a target.
    if ((row->itemType == ItemType::PetShard || row->itemType == ItemType::WeaponShard) && entry.supId < 0)
        entry.supId = DrawShardOwner(row->itemType, row->Tier);
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    switch (row->itemType) {
        case ItemType::Gold:
            if (player) player->AddGold(BigInteger(row->quantity));
            break;
        case ItemType::Diamond:
            if (player) player->AddDiamond(BigInteger(row->quantity));
            break;
        case ItemType::PetShard:
            if (services && services->PetManager && entry.supId >= 0) {
                PetGetSharedEvent e(entry.supId, row->quantity);
                services->PetManager->UpdatePetShared(e);
            }
            break;
        case ItemType::WeaponShard:
            if (services && services->WeaponManager && entry.supId >= 0) {
                WeaponGetSharedEvent e(entry.supId, row->quantity);
                services->WeaponManager->UpdateWeaponShared(e);
            }
            break;
        case ItemType::BossHuntKey:
            if (keys) keys->AddBossHuntKey(row->quantity);
            break;
        case ItemType::RescueKey:
            if (keys) keys->AddRescueCitizenKey(row->quantity);
            break;
        default:
            break;
    }
    entry.alreadyBuy = true;
    TrackingManager::TrackEvent(BUY_EVENT, BUY_EVENT_PARAMETER, std::to_string(row->id));
    return BuyResult::Bought;
}

int EventChristmasManager::CheckTimeToFullyDiceRoll() const {
    if (!profile || !rollData || profile->diceRollRemain >= rollData->maxDice) return 0;
    // The running countdown covers one of the missing dice, hence the -1, and the others take a
    // full recharge each. With 2 of 5 dice, 200 seconds left and 10 minutes per die, this gives 3
    // + 20 = 23 minutes.
    return profile->lastProcessRemainValue / 60 +
           rollData->diceRechargeTime * (rollData->maxDice - profile->diceRollRemain - 1);
}

int EventChristmasManager::PlayerStage() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentGameStage : 1;
}

void EventChristmasManager::RefreshLuckySpinItem() {
    if (!profile || !rollData) return;
    // The draw depends on the player's stage at this moment, so boards drawn later can hold
    // different rows. Both lists are fetched before the old board is cleared.
    const std::vector<int> items = rollData->GetRandomItemOnNormalBoar(PlayerStage());
    const std::vector<int> empty = rollData->GetEmptySlot();
    profile->currentLuckySpinItems.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        ItemLuckySpinChristmasProfile entry;
        entry.id = items[i];
        // Empty slots are numbered from 1 like the floors, while the board is indexed from 0: the
        // item at index 4 is on slot 5. Roll makes the same shift when it subtracts 1 from the
        // floor.
        entry.isEmptySlot = std::find(empty.begin(), empty.end(), static_cast<int>(i) + 1) != empty.end();
        const ItemLuckyRollEventChristmasSingleData& row = rollData->GetItemById(entry.id);
        entry.supId = DrawShardOwner(row.itemType, static_cast<ItemTier>(row.tier));
        profile->currentLuckySpinItems.push_back(entry);
    }
}

// The upper bound of 7 relies on Range leaving it out, because the other overload turns down
// anything above 6.
std::optional<EventChristmasManager::RollResult> EventChristmasManager::Roll() { return Roll(Random::Range(1, 7)); }

std::optional<EventChristmasManager::RollResult> EventChristmasManager::Roll(int face) {
    if (!profile || !rollData) return std::nullopt;
    // The face is checked before a die is consumed, so a bad value costs the player nothing and
    // leaves the position unchanged.
    if (face < 1 || face > 6) {
        Log::Errorf("EventChristmasManager: a die cannot show {}; the roll is ignored", face);
        return std::nullopt;
    }
    if (!profile->ConsumeDiceRoll(1)) return std::nullopt;
    // A profile without a board gets one before the move; otherwise a short roll could stop on a
    // floor with no entry behind it.
    if (profile->currentLuckySpinItems.empty()) RefreshLuckySpinItem();
    RollResult result;
    for (int i = 0; i < face; ++i) {
        // Moving floor by floor records the path and catches a pass over the start. From floor 13
        // a 5 lands on 14, 15, 0, 1 and 2; the board is redrawn at 0, so the reward comes from
        // floor 2 of the new board.
        profile->idPosSanta = (profile->idPosSanta + 1) % FLOOR_COUNT;
        result.landed.push_back(profile->idPosSanta);
        if (profile->idPosSanta == 0) {
            RefreshLuckySpinItem();
            result.newBoardDrawn = true;
        }
    }
    result.finalFloor = profile->idPosSanta;
    const int index = result.finalFloor - 1;
    // The start floor is tested first because its index would be -1, and the short circuit keeps
    // that from reaching the board.
    if (result.finalFloor != 0 && !profile->CheckItemInLuckySpinIsEmpty(index)) {
        const int rowId = profile->currentLuckySpinItems[static_cast<size_t>(index)].id;
        ItemLuckySpinChristmasProfile& entry = profile->currentLuckySpinItems[static_cast<size_t>(index)];
        const ItemLuckyRollEventChristmasSingleData& row = rollData->GetItemById(rowId);
        if ((row.itemType == ItemType::PetShard || row.itemType == ItemType::WeaponShard) && entry.supId < 0)
            entry.supId = DrawShardOwner(row.itemType, static_cast<ItemTier>(row.tier));
        Grant(row, entry.supId);
        result.grantedRowId = rowId;
    }
    return result;
}

// Uses profile without a check, which holds because Roll, its caller, has already tested it. Dice
// and socks go back into the event's own profile, so a floor can pay for further rolls.
void EventChristmasManager::Grant(const ItemLuckyRollEventChristmasSingleData& row, int supId) {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    switch (row.itemType) {
        case ItemType::PetShard:
            if (services && services->PetManager && supId >= 0) {
                PetGetSharedEvent e(supId, row.quantity);
                services->PetManager->UpdatePetShared(e);
            }
            break;
        case ItemType::WeaponShard:
            if (services && services->WeaponManager && supId >= 0) {
                WeaponGetSharedEvent e(supId, row.quantity);
                services->WeaponManager->UpdateWeaponShared(e);
            }
            break;
        case ItemType::Gold:
            if (player) player->AddGold(BigInteger(row.quantity));
            break;
        case ItemType::Diamond:
            if (player) player->AddDiamond(BigInteger(row.quantity));
            break;
        case ItemType::BossHuntKey:
            if (keys) keys->AddBossHuntKey(row.quantity);
            break;
        case ItemType::RescueKey:
            if (keys) keys->AddRescueCitizenKey(row.quantity);
            break;
        case ItemType::DiceRollTurn: profile->AddDiceRoll(row.quantity); break;
        case ItemType::EventCoin: profile->AddSock(row.quantity); break;
        default:
            Log::Warningf("EventChristmasManager: the lucky-roll row {} gives a type the board does not grant",
                          row.id);
            break;
    }
}

void EventChristmasManager::OnDiceRecharged() {
    if (!profile || !rollData) return;
    profile->CheckMaxDiceRoll(rollData->maxDice, rollData->diceRechargeTime);
    // The finished countdown must not be counted again. With 0 stored, ReloadTime adds no partial
    // progress and CheckTimeToFullyDiceRoll adds no running minutes.
    profile->lastProcessRemainValue = 0;
}

bool EventChristmasManager::GrantAdsDice() {
    // The daily allowance is consumed last in the condition, so a missing profile or table does
    // not use up a view.
    if (!profile || !rollData || !profile->ConsumeWatchAdsGetDiceRoll()) return false;
    profile->AddDiceRoll(rollData->diceRollGetPerAds);
    return true;
}

}  // namespace rh
