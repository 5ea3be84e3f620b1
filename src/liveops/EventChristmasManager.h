#pragma once
// The Christmas event: its time window, the day change and the offline dice recharge at start-up, and
// Santa's lucky-roll board (a ring of 16 floors; floor 0 is the start, 1..15 hold the board's items).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

class ChristmasEventProfile;
class ChristmasEventLuckyRollData;
class EventChristmasShopData;
struct ItemLuckyRollEventChristmasSingleData;
struct ItemShopEventChristmasSingleData;

class EventChristmasManager {
public:
    static constexpr int FLOOR_COUNT = 16;

    // What one roll did: the floors Santa landed on in order, the floor he stopped on, whether a new board
    // was drawn on the way, and the row granted (none on floor 0 or an empty floor).
    struct RollResult {
        std::vector<int> landed;
        int finalFloor = 0;
        bool newBoardDrawn = false;
        std::optional<int> grantedRowId;
    };

    // How buying a shop cell went.
    enum class BuyResult { Bought, NotEnoughSock, AlreadyBought, NoSuchItem };

    ChristmasEventProfile* profile = nullptr;
    ChristmasEventLuckyRollData* rollData = nullptr;
    EventChristmasShopData* shopData = nullptr;

    // Analytics of the event.
    static constexpr const char* ROLL_EVENT = "roll_in_event_lucky_roll";
    static constexpr const char* BUY_EVENT = "buy_in_event_shop";
    static constexpr const char* BUY_EVENT_PARAMETER = "item_shop_event_id";
    static constexpr const char* DICE_PLACEMENT = "event_christmas_get_dice_roll";
    static constexpr const char* SHOP_REFRESH_PLACEMENT = "event_christmas_shop_refresh";

    static EventChristmasManager* ExistingInstance();

    // Binds the profile and the table, then the start-up steps; installs the grant sink and the hooks.
    void Init();
    void Bind(ChristmasEventProfile* eventProfile, ChristmasEventLuckyRollData* data,
              EventChristmasShopData* shop = nullptr);

    // Whole seconds from `now` to the end in `endText` ("MM/dd/yyyy HH:mm:ss"); a text that does not parse
    // ends the event now (0).
    static int DurationRemaining(const std::string& endText, const DateTime& now);
    // The event's time left at `now`, read once: the event stays on or off for the whole run.
    void ReloadEventRemainingTime(const std::string& endText, const DateTime& now);
    // The shop's automatic-refresh clock, the day change and the offline dice recharge since the last
    // session's end.
    void ReloadTime(const std::optional<DateTime>& lastSessionEnd, const DateTime& now);
    // Boards saved with rows the tables no longer hold (the content changed) are drawn again.
    void ValidateBoards();

    bool IsShowEvent() const;
    // Minutes until the dice are full (0 when they are).
    int CheckTimeToFullyDiceRoll() const;

    // Whether the event's button shows at the player's stage.
    bool IsEventButtonShown(int stage) const;

    void RefreshLuckySpinItem();
    // A new shop board; the automatic one also sets the automatic-refresh clock to `now`.
    void RefreshShopItem();
    void AutoRefreshShopItem(const DateTime& now);
    // Whole seconds until the next automatic refresh of the shop (0 or less: due).
    int SecondsToNextShopRefresh(const DateTime& now) const;
    // Buys the shop cell at `index` for its final price in socks and grants it.
    BuyResult BuyShopItem(int index);
    // The pet or weapon of a shard reward of that tier, drawn among those on offer; -1 for other types.
    static int DrawShardOwner(ItemType type, ItemTier tier);
    // Spends a die and moves Santa `face` (1..6) floors, granting the floor he stops on. Without a die
    // nothing happens (none).
    std::optional<RollResult> Roll(int face);
    // The same with a thrown die.
    std::optional<RollResult> Roll();
    // One die recharged by the running countdown.
    void OnDiceRecharged();
    // Advertisement dice: spends one purchase and adds the dice; false when none is left today.
    bool GrantAdsDice();

private:
    void Grant(const ItemLuckyRollEventChristmasSingleData& row, int supId);
    int PlayerStage() const;
};

}  // namespace rh
