// The Christmas sock shop's rules: prices, the making of a board, buying one cell, the boards kept across a
// restart, the start-up refresh clock and boards whose rows have left the tables; and the authored sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/TimeUtils.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/EventChristmasManager.h"
#include "liveops/events/ChristmasEventPanels.h"
#include "liveops/events/EventChristmasShopData.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

// The content folder comes from the build as a macro, so the authored-sheet test reads the real
// tables and fails when their data breaks a rule.
const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

// Two plain and two discounted rows with equal rates; the last three numbers of a row are price,
// discount percent and rate. A board has more cells than there are rows, so repeats are certain.
EventChristmasShopData SmallShop() {
    EventChristmasShopData shop;
    using T = ItemType;
    shop.ItemShopEventChristmasDatas = {
        {1, T::Gold, ItemTier::Common, 5000, 40, 0, 10},
        {2, T::Diamond, ItemTier::Common, 50, 80, 0, 10},
        {3, T::Diamond, ItemTier::Epic, 500, 150, 30, 10},
        {4, T::RescueKey, ItemTier::Common, 2, 60, 50, 10},
    };
    shop.discountItemMinNumber = 1;
    shop.discountItemMaxNumber = 2;
    shop.numberItemOnBoar = 6;
    shop.dailyFreeRefresh = 2;
    shop.dailyFreeRefreshCountdown = 8;
    return shop;
}

// The manager works through pointers to its neighbours in this struct, so a fixture must stay
// where it was built: a copy's manager would still change the original's profile.
struct ShopFixture {
    ChristmasEventProfile profile;
    ChristmasEventLuckyRollData roll;
    EventChristmasShopData shop = SmallShop();
    EventChristmasManager manager;
    ShopFixture() { manager.Bind(&profile, &roll, &shop); }
};

TEST(ChristmasEventShopTest, FinalPriceDropsTheDiscountRoundedDown) {
    struct Case {
        int price, discount, expected;
    };
    // The discount is rounded down, not the price. For 99 at 50% the discount is 49.5, cut to 49,
    // and the player pays 50; for 7 at 33% it is 2.31, cut to 2, leaving 5.
    const Case cases[] = {{150, 30, 105}, {150, 0, 150}, {99, 50, 50}, {10, 100, 0}, {7, 33, 5}};
    for (const Case& c : cases) {
        ItemShopEventChristmasSingleData row;
        row.price = c.price;
        row.discount = c.discount;
        EXPECT_EQ(row.FinalPrice(), c.expected) << c.price << " at " << c.discount << "%";
    }
}

TEST(ChristmasEventShopTest, ABoardPutsItsDiscountedDrawsFirst) {
    // Seeded once and not per run, so the 50 boards differ from one another but are the same each
    // time the test runs.
    Random::InitState(7);
    ShopFixture f;
    for (int run = 0; run < 50; ++run) {
        f.manager.RefreshShopItem();
        const auto& board = f.profile.currentItemsOnBoard;
        ASSERT_EQ(board.size(), 6u);
        // Counts the discounted cells at the front. Its limits are the shop's
        // discountItemMinNumber and discountItemMaxNumber, so a board of six has at least four
        // plain cells after them.
        size_t discounted = 0;
        while (discounted < board.size() && f.shop.GetItemById(board[discounted].id)->discount > 0)
            ++discounted;
        EXPECT_GE(discounted, 1u);
        EXPECT_LE(discounted, 2u);
        // The rest must all be plain; a discounted row found here would mean that the two groups
        // were mixed.
        for (size_t i = discounted; i < board.size(); ++i) {
            EXPECT_EQ(f.shop.GetItemById(board[i].id)->discount, 0) << "a discounted row after the others";
            EXPECT_FALSE(board[i].alreadyBuy);
            EXPECT_EQ(board[i].supId, -1);
        }
    }
}

TEST(ChristmasEventShopTest, BuyingMarksOnlyThatCellAndSpendsItsFinalPrice) {
    ShopFixture f;
    // The same discounted row twice: each cell is its own item.
    f.profile.currentItemsOnBoard = {{1, -1, false}, {3, -1, false}, {3, -1, false}};
    // Row 3 costs 150 less 30%, which is 105, so 104 socks are one short. A refused purchase must
    // change neither the socks nor the cell.
    f.profile.sock = 104;
    EXPECT_EQ(f.manager.BuyShopItem(2), EventChristmasManager::BuyResult::NotEnoughSock);
    EXPECT_EQ(f.profile.sock, 104);
    EXPECT_FALSE(f.profile.currentItemsOnBoard[2].alreadyBuy);

    f.profile.AddSock(1);
    EXPECT_EQ(f.manager.BuyShopItem(2), EventChristmasManager::BuyResult::Bought);
    EXPECT_EQ(f.profile.sock, 0);
    // Cell 1 holds the same row as the one just bought. It has to stay open, since the bought mark
    // belongs to the cell and not to the row.
    EXPECT_FALSE(f.profile.currentItemsOnBoard[1].alreadyBuy);
    EXPECT_TRUE(f.profile.currentItemsOnBoard[2].alreadyBuy);

    // Plenty of socks, so the refusals that follow cannot come from a lack of money.
    f.profile.AddSock(500);
    EXPECT_EQ(f.manager.BuyShopItem(2), EventChristmasManager::BuyResult::AlreadyBought);
    // The argument is a position on the board and not a row id: row 3 exists, but the three cells
    // are numbered 0 to 2.
    EXPECT_EQ(f.manager.BuyShopItem(3), EventChristmasManager::BuyResult::NoSuchItem);
    EXPECT_EQ(f.manager.BuyShopItem(-1), EventChristmasManager::BuyResult::NoSuchItem);
    EXPECT_EQ(f.profile.sock, 500);
}

TEST(ChristmasEventShopTest, StartUpRefreshesTheShopWhenItsHoursHavePassedAndRefillsOnANewDay) {
    // At ten in the morning, going back up to nine hours stays on the same day, so only the row
    // that subtracts a whole day tests the daily refill.
    const DateTime now = DateTime::FromCivil(2026, 12, 26, 10, 0, 0);
    struct Case {
        const char* name;
        DateTime lastRefresh;
        std::optional<DateTime> lastSession;
        bool redrawn;
        int freeRefreshes;
    };
    // The two rules are independent. Exactly 8 hours is enough to redraw the board, whatever the
    // last session was. A last session on an earlier day refills the free refreshes without
    // redrawing, and a missing last session does not count as a new day.
    const Case cases[] = {
        {"7 h ago, same day", now.AddHours(-7), now.AddHours(-1), false, 0},
        {"8 h ago, same day", now.AddHours(-8), now.AddHours(-1), true, 0},
        {"1 h ago, last played yesterday", now.AddHours(-1), now.AddDays(-1), false, 2},
        {"never played", now.AddHours(-9), std::nullopt, true, 0},
    };
    for (const Case& c : cases) {
        ShopFixture f;
        // Starting from 0 makes a refill visible.
        f.profile.freeRefreshShopTodayRemain = 0;
        // The clock goes in as plain seconds, the form kept in the save. ReloadTime has to turn it
        // into shopRefreshFreeLastTimeUse, which is checked below.
        f.profile.lastRefreshTimeInShop = TimeUtils::ConvertToTimeInSecond(c.lastRefresh);
        // A board of one cell cannot come from this shop, whose boards have six, so its size alone
        // tells whether the board was redrawn.
        f.profile.currentItemsOnBoard = {{1, -1, true}};
        f.manager.ReloadTime(c.lastSession, now);
        const bool redrawn = f.profile.currentItemsOnBoard.size() != 1;
        EXPECT_EQ(redrawn, c.redrawn) << c.name;
        // Stops here if the time is unset, because the next check dereferences it.
        ASSERT_TRUE(f.profile.shopRefreshFreeLastTimeUse) << c.name;
        EXPECT_EQ(*f.profile.shopRefreshFreeLastTimeUse, c.redrawn ? now : c.lastRefresh) << c.name;
        EXPECT_EQ(f.profile.freeRefreshShopTodayRemain, c.freeRefreshes) << c.name;
        // A redrawn board starts the full 8 hours again. Otherwise the remainder runs from the old
        // refresh: 7 hours ago leaves -25200 + 28800 = 3600 seconds.
        EXPECT_EQ(f.manager.SecondsToNextShopRefresh(now),
                  c.redrawn ? 8 * 3600 : static_cast<int>(c.lastRefresh.SecondsSince(now) + 8 * 3600))
            << c.name;
    }
}

TEST(ChristmasEventShopTest, BoardsNamingRowsTheTablesNoLongerHoldAreDrawnAgain) {
    ShopFixture f;
    // One unknown row is enough to discard the whole board, including the known row 1 that was
    // already bought.
    f.profile.currentItemsOnBoard = {{1, -1, true}, {99, -1, false}};
    f.profile.currentLuckySpinItems = {{1, -1, false, false}, {77, -1, false, false}};
    LogCapture log;
    f.manager.ValidateBoards();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "row 99"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "row 77"));
    // The size is checked first: an emptied board would pass the loop below without testing
    // anything.
    ASSERT_EQ(f.profile.currentItemsOnBoard.size(), 6u);
    for (const auto& e : f.profile.currentItemsOnBoard)
        EXPECT_NE(f.shop.GetItemById(e.id), nullptr);
    ASSERT_EQ(f.profile.currentLuckySpinItems.size(), 15u);
    for (const auto& e : f.profile.currentLuckySpinItems)
        EXPECT_NE(e.id, 77);

    // A board of known rows is kept as it is.
    const auto kept = f.profile.currentItemsOnBoard;
    // A separate capture for the second pass, so the warnings about rows 99 and 77 are not counted
    // against it.
    LogCapture quiet;
    f.manager.ValidateBoards();
    EXPECT_FALSE(quiet.Contains(LogLevel::Warning, ""));
    EXPECT_EQ(f.profile.currentItemsOnBoard.size(), kept.size());
}

TEST(ChristmasEventShopTest, ProfileKeepsTheShopBoardAndItsClockAcrossARestart) {
    // The stores work on one open folder at a time, so each half of the test opens its own
    // temporary folder and closes the stores at its end.
    test::TempFolder folder;
    PlayerStores::Open(folder.Path());
    const DateTime refreshed = DateTime::FromCivil(2026, 12, 24, 18, 30, 0);
    {
        // The first profile ends with this block, so what is loaded afterwards can come from the
        // saved data and not from memory.
        ChristmasEventProfile profile;
        // Row 3 appears twice with different bought marks, which shows that the marks are saved
        // per cell. Cell 1 carries a supId other than -1, so that field has to survive as well.
        profile.currentItemsOnBoard = {{3, -1, false}, {5, 12, true}, {3, -1, true}};
        profile.shopRefreshFreeLastTimeUse = refreshed;
        // A saved 0 must come back as 0. If it were taken for a missing value, a restart would
        // hand the player new free refreshes.
        profile.freeRefreshShopTodayRemain = 0;
        profile.Save();
    }
    ChristmasEventProfile loaded;
    loaded.Load();
    ASSERT_EQ(loaded.currentItemsOnBoard.size(), 3u);
    EXPECT_EQ(loaded.currentItemsOnBoard[1].id, 5);
    EXPECT_EQ(loaded.currentItemsOnBoard[1].supId, 12);
    EXPECT_FALSE(loaded.currentItemsOnBoard[0].alreadyBuy);
    EXPECT_TRUE(loaded.currentItemsOnBoard[1].alreadyBuy);
    EXPECT_TRUE(loaded.currentItemsOnBoard[2].alreadyBuy);
    // Just the optional time was set before saving, yet it comes back as seconds in
    // lastRefreshTimeInShop. ReloadTime starts from this number.
    EXPECT_EQ(loaded.lastRefreshTimeInShop, TimeUtils::ConvertToTimeInSecond(refreshed));
    EXPECT_EQ(loaded.freeRefreshShopTodayRemain, 0);
    PlayerStores::Close();

    // A fresh player starts with the day's free refreshes.
    test::TempFolder fresh;
    PlayerStores::Open(fresh.Path());
    ChristmasEventProfile first;
    first.Load();
    EXPECT_EQ(first.freeRefreshShopTodayRemain, EventChristmasShopData().dailyFreeRefresh);
    EXPECT_TRUE(first.currentItemsOnBoard.empty());
    PlayerStores::Close();
}

TEST(ChristmasEventShopTest, AuthoredSheetsLoadWithUniqueRowsOfTypesTheEventGrants) {
    LogCapture log;
    const auto shop = EventChristmasShopData::FromSheet(CONTENT + "/sheets");
    const auto roll = ChristmasEventLuckyRollData::FromSheet(CONTENT + "/sheets");
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    // Inserting an id that is already in the set reports false, which is how a duplicate row is
    // found.
    std::set<int> ids;
    // Each row sets one of these two flags. A board takes its first cells from discounted rows and
    // fills up with plain ones, so it could not be made if either kind were absent.
    bool anyDiscount = false;
    bool anyPlain = false;
    for (const auto& row : shop->ItemShopEventChristmasDatas) {
        EXPECT_TRUE(ids.insert(row.id).second) << "shop row " << row.id;
        EXPECT_GT(row.rate, 0) << row.id;
        (row.discount > 0 ? anyDiscount : anyPlain) = true;
    }
    EXPECT_TRUE(anyDiscount && anyPlain) << "a board needs rows of both kinds";
    // The two sheets number their rows separately, so the same id may appear in both.
    ids.clear();
    std::set<ItemType> types;
    for (const auto& row : roll->ItemLuckyRollEventChristmasDatas) {
        EXPECT_TRUE(ids.insert(row.id).second) << "lucky-roll row " << row.id;
        EXPECT_EQ(row.boarType, "NormalBoard");
        // The id and board type are checked for all rows, but only item types unlocked at stage 1
        // count towards the variety needed below.
        if (!ChristmasEventLuckyRollData::IsUnlocked(row.itemType, 1)) continue;
        types.insert(row.itemType);
    }
    EXPECT_GE(types.size(), 2u) << "a board at stage 1 needs two item types to alternate";
}

TEST(ChristmasEventShopTest, SheetRowsOfTypesTheShopDoesNotSellAreLeftOut) {
    test::TempFolder folder;
    {
        // The inner block closes the stream, which flushes the rows to disk before FromSheet reads
        // the file.
        std::ofstream out(folder.Path() / "RawEventChristmasShopData.csv");
        out << "Id,Reward,Tier,Qty,Price,Discount,Rate\n1,Gold,Common,10,5,0,1\n2,EventCoin,Common,10,5,0,1\n";
    }
    LogCapture log;
    const auto shop = EventChristmasShopData::FromSheet(folder.Path().string());
    // The unsellable EventCoin row is dropped by itself, with an error that names it; the valid
    // row before it must still load.
    ASSERT_EQ(shop->ItemShopEventChristmasDatas.size(), 1u);
    EXPECT_EQ(shop->ItemShopEventChristmasDatas[0].id, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "row 2"));
}

TEST(ChristmasEventShopTest, ScreenTimesReadAsDaysAndHoursOrAsAClock) {
    struct Case {
        double seconds;
        const char* hub;  // after the end-in word
        const char* recharge;
        const char* refresh;
    };
    // The first row is 280799 seconds, just short of 3 days 6 hours. The recharge text counts
    // total minutes, 280799 / 60 = 4679, and the refresh text total hours, 3 * 24 + 5 = 77;
    // neither rolls over into a larger unit. Seconds are cut and not rounded, and negative time
    // shows as zero.
    const Case cases[] = {
        {3 * 86400 + 5 * 3600 + 59 * 60 + 59, " 3d 5h", "4679:59", "77:59:59"},
        {65, " 0d 0h", "01:05", "00:01:05"},
        {8 * 3600 - 1, " 0d 7h", "479:59", "07:59:59"},
        {-5, " 0d 0h", "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        const std::string hub = ChristmasEventMainPanel::TimeRemainingText(c.seconds);
        // Compares just the end of the text, so the check does not depend on the wording in front
        // of the time.
        EXPECT_EQ(hub.substr(hub.size() - std::string(c.hub).size()), c.hub) << c.seconds;
        EXPECT_EQ(ChristmasEventSpinPanel::RechargeText(static_cast<int>(c.seconds)), c.recharge) << c.seconds;
        EXPECT_EQ(ChristmasEventShopPanel::RefreshText(static_cast<int>(c.seconds)), c.refresh) << c.seconds;
    }
}

TEST(ChristmasEventShopTest, SantasFloorsFormARingOfNeighbours) {
    // A set drops repeats, so 16 places at the end mean that no two floors share a position.
    std::set<std::pair<float, float>> places;
    for (int floor = 0; floor < EventChristmasManager::FLOOR_COUNT; ++floor) {
        const Vector2 here = ChristmasEventSpinPanel::FloorPosition(floor);
        // On the last pass floor + 1 equals FLOOR_COUNT, so FloorPosition must accept that number
        // and return a place next to the last floor, which closes the ring.
        const Vector2 next = ChristmasEventSpinPanel::FloorPosition(floor + 1);
        places.insert({here.x, here.y});
        // One step along a side, never a diagonal or a jump across the board.
        EXPECT_FLOAT_EQ(std::abs(next.x - here.x) + std::abs(next.y - here.y), 180.0f) << floor;
    }
    EXPECT_EQ(places.size(), 16u);
}

}  // namespace
}  // namespace rh
