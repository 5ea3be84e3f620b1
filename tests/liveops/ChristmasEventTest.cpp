/*
 * Tests for the Christmas dice board, with a short look at the New Year manager, which reads the
 * same end-time text. The manager works on a profile and a table that a test binds to it, so each
 * test writes the profile fields directly, calls one manager method and reads the same fields
 * back. Time is passed in as a value, and the face of a roll is an argument, so chance enters only
 * through board draws. Those draws are seeded where a test wants them repeatable. The last test
 * saves the profile through the player stores and loads it into a second object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerStores.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/EventChristmasManager.h"
#include "liveops/NewYearEventManager.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

// The manager keeps working on these two members after Bind, which is why tests may change them at
// any time. A copy of the fixture would still have its manager bound to the members of the
// original.
struct EventFixture {
    ChristmasEventProfile profile;
    ChristmasEventLuckyRollData data;
    EventChristmasManager manager;
    EventFixture() { manager.Bind(&profile, &data); }
};

TEST(ChristmasEventTest, EndTimeTextSwitchesTheEventOnOrOff) {
    const DateTime now = DateTime::FromCivil(2026, 12, 30, 23, 59, 59);
    struct Case {
        const char* text;
        int seconds;
    };
    // The text is month first and must be complete. Text that cannot be read gives 0 seconds and a
    // past end gives a negative number; both mean the event is off.
    const Case cases[] = {
        {"12/31/2026 23:59:59", 86400},  // one day ahead
        {"12/31/2026 00:00:00", 1},       // one second ahead
        {"12/30/2026 23:59:58", -1},      // just past: off
        {"31/12/2026 23:59:59", 0},       // no month 31
        {"12/31/2026 23:59", 0},          // seconds missing
        {"2026-12-31 23:59:59", 0},       // another format
        {"", 0},
    };
    for (const Case& c : cases) {
        EventFixture f;
        f.manager.ReloadEventRemainingTime(c.text, now);
        // The duration keeps its sign, so an end one second ago stays -1, while
        // thisEventTimeRemaining below stops at 0.
        EXPECT_EQ(f.profile.thisEventDurationRemaining, c.seconds) << c.text;
        EXPECT_EQ(f.manager.IsShowEvent(), c.seconds > 0) << c.text;
        EXPECT_EQ(f.profile.thisEventTimeRemaining, c.seconds > 0 ? c.seconds : 0) << c.text;

        // The New Year manager gets the same text and clock, so both events must agree on when an
        // end time counts.
        NewYearEventProfile ny;
        NewYearEventManager nyManager;
        nyManager.Bind(&ny);
        nyManager.ReloadTimeEvent(c.text, now);
        EXPECT_EQ(ny.isShowEvent(), c.seconds > 0) << c.text;
    }
}

TEST(ChristmasEventTest, OfflineRechargeCountsTheInterruptedCountdownAndStopsAtTheMaximum) {
    const DateTime last = DateTime::FromCivil(2026, 12, 25, 23, 0, 0);
    struct Case {
        DateTime now;
        int diceBefore;
        int lastProcessRemain;
        int diceAfter;
        double nextWait;  // seconds, when dice are still missing
        bool newDay;
    };
    // One die takes 10 minutes and recharging stops at 10 dice. A stored 120 means 600 - 120 = 480
    // seconds of the countdown had already run, and these are added to the time away. In the first
    // row 85 + 8 = 93 minutes would be 9 dice, but only 6 fit. A stored 0 means no countdown was
    // running, not one that had just ended.
    const Case cases[] = {
        // 85 min away + 8 min of the interrupted countdown: 6 dice, the rest dropped at the maximum.
        {DateTime::FromCivil(2026, 12, 26, 0, 25, 0), 4, 120, 10, 0, true},
        // 13 + 8 = 21 min: 2 dice, 9 min to the next.
        {DateTime::FromCivil(2026, 12, 25, 23, 13, 0), 4, 120, 6, 9 * 60, false},
        // Above the maximum after a reward: nothing.
        {DateTime::FromCivil(2026, 12, 26, 5, 0, 0), 12, 0, 12, 0, true},
        // No countdown ran: only the time away counts, a quick restart gives no free die.
        {DateTime::FromCivil(2026, 12, 25, 23, 1, 0), 4, 0, 4, 9 * 60, false},
        // A clock set back counts as no time away.
        {DateTime::FromCivil(2026, 12, 25, 22, 0, 0), 4, 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        EventFixture f;
        f.profile.diceRollRemain = c.diceBefore;
        f.profile.lastProcessRemainValue = c.lastProcessRemain;
        // Both daily fields start at the opposite of their reset values. A change of date must
        // refill the advertisement count and clear the offer flag, even when no die is added, as
        // in the row with 12 dice.
        f.profile.watchAdsGetDiceRollRemain = 0;
        f.profile.todayShowOffer = true;
        f.manager.ReloadTime(last, c.now);
        EXPECT_EQ(f.profile.diceRollRemain, c.diceAfter) << c.now.ToString();
        EXPECT_DOUBLE_EQ(f.profile.timeNextDiceRollRecharge, c.nextWait) << c.now.ToString();
        EXPECT_EQ(f.profile.watchAdsGetDiceRollRemain, c.newDay ? f.data.maxAdsGetDice : 0) << c.now.ToString();
        EXPECT_EQ(f.profile.todayShowOffer, !c.newDay) << c.now.ToString();
    }
    // A first start (no last session) changes nothing.
    EventFixture f;
    f.profile.diceRollRemain = 2;
    f.manager.ReloadTime(std::nullopt, DateTime::FromCivil(2026, 12, 26));
    EXPECT_EQ(f.profile.diceRollRemain, 2);
}

TEST(ChristmasEventTest, MinutesToFullDiceAndRechargeStep) {
    EventFixture f;
    f.profile.diceRollRemain = 12;
    EXPECT_EQ(f.manager.CheckTimeToFullyDiceRoll(), 0);
    f.profile.diceRollRemain = 7;
    f.profile.lastProcessRemainValue = 150;  // 2 whole minutes
    // Three dice are missing up to 10. The one in progress needs 150 / 60 = 2 whole minutes and
    // the other two need 10 each, which makes 22.
    EXPECT_EQ(f.manager.CheckTimeToFullyDiceRoll(), 2 + 10 * 2);

    // The finished countdown adds one die. With 8 of 10 the next countdown starts at once at 600
    // seconds, and the remainder kept from the last session is cleared so that it cannot count
    // twice.
    f.profile.timeNextDiceRollRecharge = 0;
    f.manager.OnDiceRecharged();
    EXPECT_EQ(f.profile.diceRollRemain, 8);
    EXPECT_EQ(f.profile.lastProcessRemainValue, 0);
    EXPECT_DOUBLE_EQ(f.profile.timeNextDiceRollRecharge, 600);
}

// A board with every floor set to one row, so each stop is known.
void FillBoard(ChristmasEventProfile& profile, int rowId, std::initializer_list<int> emptyFloors = {}) {
    // The ring has 16 places: the start at 0, which has no slot, and floors 1 to 15. Floor n is
    // therefore stored at index n - 1, so floor 4 is index 3. The floors passed in must lie within
    // 1 to 15.
    profile.currentLuckySpinItems.assign(15, ItemLuckySpinChristmasProfile{rowId, -1, false, false});
    for (int floor : emptyFloors) profile.currentLuckySpinItems[static_cast<size_t>(floor - 1)].isEmptySlot = true;
}

TEST(ChristmasEventTest, SantaMovesRoundTheRingAndTakesTheFloorHeStopsOn) {
    struct Case {
        int from;
        int face;
        int to;
        bool newBoard;
        bool granted;
    };
    // Positions wrap at 16: 13 + 5 = 18 ends on 2. Reaching or passing the start draws a new
    // board, even when Santa stops exactly there.
    const Case cases[] = {
        {13, 5, 2, true, true},    // 14, 15, 0 (new board), 1, 2
        {10, 6, 0, true, false},   // stops on the start: nothing
        {0, 3, 3, false, true},
        {0, 4, 4, false, false},   // floor 4 is empty below
    };
    for (const Case& c : cases) {
        Random::InitState(7);
        EventFixture f;
        // With one row and no empty floors in the data, a board drawn on the way round also pays
        // 20 coins on each floor. Without this the first case could stop on an empty floor or on
        // another reward.
        f.data.ItemLuckyRollEventChristmasDatas = {{1, "NormalBoard", ItemType::EventCoin, 0, 20, 1}};
        f.data.numberEmptyItem = 0;
        FillBoard(f.profile, 1, {4});
        f.profile.idPosSanta = c.from;
        f.profile.diceRollRemain = 1;
        f.profile.sock = 0;
        const auto result = f.manager.Roll(c.face);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->finalFloor, c.to);
        EXPECT_EQ(f.profile.idPosSanta, c.to);
        // One entry is recorded for each step, not only for the last one.
        EXPECT_EQ(static_cast<int>(result->landed.size()), c.face);
        EXPECT_EQ(result->newBoardDrawn, c.newBoard);
        EXPECT_EQ(result->grantedRowId.has_value(), c.granted);
        EXPECT_EQ(f.profile.sock, c.granted ? 20 : 0);
        // The die is spent whether or not the floor pays anything.
        EXPECT_EQ(f.profile.diceRollRemain, 0);
    }
}

TEST(ChristmasEventTest, RollWithoutDiceOrABadFaceChangesNothing) {
    EventFixture f;
    FillBoard(f.profile, 1);
    f.profile.diceRollRemain = 0;
    f.profile.idPosSanta = 5;
    EXPECT_FALSE(f.manager.Roll(3).has_value());
    f.profile.diceRollRemain = 1;
    LogCapture log;
    EXPECT_FALSE(f.manager.Roll(7).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot show 7"));
    EXPECT_EQ(f.profile.idPosSanta, 5);
    // The face is refused before anything is paid, so the single die and Santa's place both
    // survive.
    EXPECT_EQ(f.profile.diceRollRemain, 1);
}

TEST(ChristmasEventTest, DiceFloorAndAdvertisementDiceGoBeyondTheMaximum) {
    EventFixture f;
    f.data.ItemLuckyRollEventChristmasDatas = {{8, "NormalBoard", ItemType::DiceRollTurn, 1, 3, 1}};
    FillBoard(f.profile, 8);
    f.profile.diceRollRemain = 10;
    // The roll costs one die and the floor pays three: 10 - 1 + 3 = 12. The limit of 10 holds for
    // recharging only.
    ASSERT_TRUE(f.manager.Roll(2).has_value());
    EXPECT_EQ(f.profile.diceRollRemain, 12);

    // One advertisement is left today. The first grant uses it and adds five dice, 12 to 17; the
    // second is refused and adds none.
    f.profile.watchAdsGetDiceRollRemain = 1;
    EXPECT_TRUE(f.manager.GrantAdsDice());
    EXPECT_EQ(f.profile.diceRollRemain, 17);
    EXPECT_FALSE(f.manager.GrantAdsDice());
    EXPECT_EQ(f.profile.diceRollRemain, 17);
}

TEST(ChristmasEventTest, BoardDrawKeepsLockedTypesOutAndNeverRepeatsATypeInARow) {
    ChristmasEventLuckyRollData data;  // no configuration: nothing is locked
    for (int seed = 1; seed <= 20; ++seed) {
        Random::InitState(static_cast<uint64_t>(seed));
        const std::vector<int> ids = data.GetRandomItemOnNormalBoar(1);
        ASSERT_EQ(ids.size(), 15u);
        // Types are compared, not ids, since two different rows may carry the same item type.
        for (size_t i = 1; i < ids.size(); ++i)
            EXPECT_NE(data.GetItemById(ids[i]).itemType, data.GetItemById(ids[i - 1]).itemType);
        const std::vector<int> empty = data.GetEmptySlot();
        ASSERT_EQ(empty.size(), 3u);
        for (size_t i = 0; i < empty.size(); ++i) {
            EXPECT_GE(empty[i], 1);
            EXPECT_LE(empty[i], 15);
            if (i > 0) {
                // Empty floors listed one after the other must be at least two apart, so they are
                // never neighbours. The absolute value keeps the check independent of the list's
                // direction.
                EXPECT_GE(std::abs(empty[i] - empty[i - 1]), 2);
            }
        }
    }
    // A single type cannot avoid repeats: the draw still fills the board.
    data.ItemLuckyRollEventChristmasDatas = {{1, "NormalBoard", ItemType::Gold, 0, 5, 1},
                                             {2, "OtherBoard", ItemType::Diamond, 0, 5, 100}};
    // The second row belongs to another board and is left out, so only the gold row can fill the
    // 15 floors.
    const std::vector<int> ids = data.GetRandomItemOnNormalBoar(1);
    EXPECT_EQ(ids, std::vector<int>(15, 1));
}

TEST(ChristmasEventTest, LockedRowsStayOffTheBoardBeforeTheirStage) {
    test::ProfileWorld world;  // boss hunt at 5, weapons and pets at 6, rescue at 14
    world.Start();
    ChristmasEventLuckyRollData data;
    data.ItemLuckyRollEventChristmasDatas = {{1, "NormalBoard", ItemType::Gold, 0, 5, 1},
                                             {2, "NormalBoard", ItemType::BossHuntKey, 0, 1, 1000},
                                             {3, "NormalBoard", ItemType::WeaponShard, 0, 1, 1000},
                                             {4, "NormalBoard", ItemType::RescueKey, 0, 1, 1000}};
    // At stage 1 three of the four rows are locked, which leaves gold alone and forces the repeat.
    for (int id : data.GetRandomItemOnNormalBoar(1)) EXPECT_EQ(id, 1);
    // Stage 6 is past the boss hunt's 5 but short of the rescue's 14, so row 2 may appear while
    // row 4 still may not.
    const std::vector<int> later = data.GetRandomItemOnNormalBoar(6);
    EXPECT_TRUE(std::find(later.begin(), later.end(), 2) != later.end());
    EXPECT_TRUE(std::find(later.begin(), later.end(), 4) == later.end());
}

TEST(ChristmasEventTest, ProfileKeepsSantaAndHisBoardAcrossARestart) {
    test::TempFolder folder;
    PlayerStores::Open(folder.Path());
    {
        // The inner scope ends the saving profile, so the values read below can come only from the
        // stores.
        ChristmasEventProfile profile;
        profile.sock = 42;
        profile.diceRollRemain = 3;
        profile.idPosSanta = 9;
        profile.todayShowOffer = true;
        profile.currentLuckySpinItems = {{5, -1, false, true}, {7, 12, false, false}};
        profile.Save();
    }
    ChristmasEventProfile loaded;
    loaded.Load();
    EXPECT_EQ(loaded.sock, 42);
    EXPECT_EQ(loaded.diceRollRemain, 3);
    EXPECT_EQ(loaded.idPosSanta, 9);
    // The offer flag was true when saved but reads false after loading, unlike the other fields.
    EXPECT_FALSE(loaded.todayShowOffer);
    ASSERT_EQ(loaded.currentLuckySpinItems.size(), 2u);
    EXPECT_TRUE(loaded.CheckItemInLuckySpinIsEmpty(0));
    EXPECT_FALSE(loaded.CheckItemInLuckySpinIsEmpty(1));
    EXPECT_TRUE(loaded.CheckItemInLuckySpinIsEmpty(2));  // outside the board
    // The lookup goes by row id, not by position: 7 is the id of the second slot on a board of
    // two.
    EXPECT_EQ(loaded.GetItemInLuckySpinSupId(7), 12);
    PlayerStores::Close();
}

}  // namespace
}  // namespace rh
