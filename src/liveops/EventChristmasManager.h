#pragma once
// The Christmas event: its time window, the day change and the offline dice recharge at start-up, and
// Santa's lucky-roll board (a ring of 16 floors; floor 0 is the start, 1..15 hold the board's items).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace rh {

class ChristmasEventProfile;
class ChristmasEventLuckyRollData;
struct ItemLuckyRollEventChristmasSingleData;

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

    ChristmasEventProfile* profile = nullptr;
    ChristmasEventLuckyRollData* rollData = nullptr;

    static EventChristmasManager* ExistingInstance();

    // Binds the profile and the table, then the start-up steps; installs the grant sink and the hooks.
    void Init();
    void Bind(ChristmasEventProfile* eventProfile, ChristmasEventLuckyRollData* data);

    // Whole seconds from `now` to the end in `endText` ("MM/dd/yyyy HH:mm:ss"); a text that does not parse
    // ends the event now (0).
    static int DurationRemaining(const std::string& endText, const DateTime& now);
    // The event's time left at `now`, read once: the event stays on or off for the whole run.
    void ReloadEventRemainingTime(const std::string& endText, const DateTime& now);
    // The day change and the offline dice recharge since the last session's end.
    void ReloadTime(const std::optional<DateTime>& lastSessionEnd, const DateTime& now);

    bool IsShowEvent() const;
    // Minutes until the dice are full (0 when they are).
    int CheckTimeToFullyDiceRoll() const;

    void RefreshLuckySpinItem();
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
    void Grant(const ItemLuckyRollEventChristmasSingleData& row);
    int PlayerStage() const;
};

}  // namespace rh
