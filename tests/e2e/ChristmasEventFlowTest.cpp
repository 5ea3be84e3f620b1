// The Christmas event in the running game: the right column's event button while the event runs, the hub
// and its lucky-roll tab (a roll moves Santa and pays his floor once), advertisement dice and the recharge
// countdown, and the sock shop (buying with socks, free and advertisement refreshes). Also which features
// see the two seasonal events, on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/EventChristmasManager.h"
#include "liveops/IapOfferManager.h"
#include "liveops/events/ChristmasEventPanels.h"
#include "liveops/events/EventChristmasShopData.h"
#include "progression/EquipmentScreenHooks.h"
#include "services/NotificationData.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

constexpr const char* BUTTON = "Canvas/RightPanel/ChristmasButton";
// Both tabs sit under one window, which also holds the close button, the time left and the sock
// count. Those three are therefore reached through WINDOW whichever tab is open.
const std::string HUB = "Canvas/ChristmasEventMainPanel";
const std::string WINDOW = HUB + "/Window";
const std::string SPIN = WINDOW + "/SpinPanel";
const std::string SHOP = WINDOW + "/ShopPanel";
constexpr const char* EVENT_RUNS = "12/31/2026 23:59:59";

// Cells count from 0, and cell i shows entry i of event->currentItemsOnBoard. Cell(1,
// "BuyButton/Price") is SHOP followed by "/Items/Item1/BuyButton/Price".
std::string Cell(int i, const std::string& part) {
    return SHOP + "/Items/Item" + std::to_string(i) + "/" + part;
}

// An event that is not asked for keeps the driver's default end, which ChristmasEventSwitchTest
// expects to mean that the event is off.
GameDriver::Options EventOptions(bool christmas, bool newYear) {
    GameDriver::Options o;
    if (christmas) o.christmasEventEnd = EVENT_RUNS;
    if (newYear) o.newYearEventEnd = "02/20/2027 23:59:59";
    return o;
}

// Starts the game with the Christmas event on and the New Year event left at its default. Tests
// write straight into the event's profile to set up a situation, then press buttons and compare
// the profile with what the panels show.
class ChristmasEventFlowTest : public ::testing::Test {
protected:
    ChristmasEventFlowTest() : driver(EventOptions(true, false)) {}

    void SetUp() override {
        ASSERT_TRUE(driver.Start());
        // A fatal assertion inside a helper returns from that helper alone. The wrapper stops the
        // caller too, which would otherwise go on with null pointers.
        ASSERT_NO_FATAL_FAILURE(Boot());
    }

    // Runs after the first start and again after a restart, because the restarted game needs its
    // profiles, data and hooks looked up and installed anew. It returns once the loading screen is
    // done, so presses reach the main screen.
    void Boot() {
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 20.0));
        UIMainManager* ui = UIMainManager::ExistingInstance();
        ASSERT_TRUE(driver.AdvanceUntil([ui] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        driver.AdvanceFrames(2);
        // A fresh backend at each boot starts Count from zero and leaves out whatever was logged
        // while loading.
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        player = GameManager::Profile<PlayerProfile>();
        event = GameManager::Profile<ChristmasEventProfile>();
        rollData = GameManager::Data<ChristmasEventLuckyRollData>();
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        ASSERT_NE(event, nullptr);
        ASSERT_NE(rollData, nullptr);
    }

    // The hooks and the analytics service are global and may hold lambdas that capture this
    // fixture or a test's locals. They are cleared here so that none of them is called in a later
    // test.
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        AdRequests::Reset();
        AnalyticsBackend::SetService(nullptr);
    }

    // Writing the stage alone tells nobody. The event makes its listeners look at the stage again,
    // and the two frames let the screen follow.
    void ReachStage(int stage) {
        player->currentGameStage = stage;
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceFrames(2);
    }

    // Takes the stage from the game's own configuration, so a change to that number does not break
    // the tests. It leaves the hub open on the lucky-roll tab, which callers rely on.
    void OpenHub() {
        ReachStage(GameManager::Data<GameConfig>()->stageEnableChristmasEvent);
        ASSERT_TRUE(driver.IsShown(BUTTON));
        ASSERT_TRUE(driver.Press(BUTTON));
        driver.AdvanceSeconds(0.5);
        ASSERT_TRUE(driver.IsShown(HUB));
        ASSERT_TRUE(driver.IsShown(SPIN));
    }

    // True when the node exists, has a button, and that button is both interactable and shown. A
    // missing node gives false instead of a crash. The roll tests also use it to tell that Santa
    // has stopped, since the roll button is blocked while he moves.
    bool Pressable(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->IsInteractable() && driver.IsShown(path);
    }

    // Every floor of the lucky-roll board holds row `rowId`.
    void FillBoard(int rowId) {
        // The board has 16 floors but 15 entries: the start, floor 0, has none, and floor f reads
        // entry f - 1. Santa goes back to the start here, so a test that wants him elsewhere must
        // set idPosSanta afterwards. The panel is not redrawn; callers do that with ReloadInfos.
        event->currentLuckySpinItems.assign(15, {rowId, -1, false, false});
        event->idPosSanta = 0;
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == name) ++n;
        return n;
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    // These point into the running game and are not owned here. Boot fetches them again after a
    // restart, so a test must not keep its own copy of them across one.
    PlayerProfile* player = nullptr;
    ChristmasEventProfile* event = nullptr;
    const ChristmasEventLuckyRollData* rollData = nullptr;
    std::vector<std::string> tooltips;
};

TEST_F(ChristmasEventFlowTest, TheColumnButtonOpensTheHubWhereARollPaysSantasFloorOnce) {
    ReachStage(1);
    EXPECT_FALSE(driver.IsShown(BUTTON)) << "the event waits for its stage";
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    // rfind with position 0 can match nowhere but at the very beginning, so a result of 0 means
    // the text starts with these words. The time after them changes with the clock and is not
    // compared.
    EXPECT_EQ(driver.ReadText(WINDOW + "/TimeRemaining").rfind("Ends in ", 0), 0u);
    EXPECT_FALSE(driver.IsShown(std::string(BUTTON))) << "the columns hide behind the hub";

    // Every floor pays 20 socks, so whatever the die shows Santa stops on a paying floor before the start.
    FillBoard(5);
    // Guards the data this test leans on: if row 5 stopped being socks, the failure shows here and
    // not in the sums below.
    ASSERT_EQ(rollData->GetItemById(5).itemType, ItemType::EventCoin);
    event->sock = 0;
    const int dice = event->diceRollRemain;
    ASSERT_GT(dice, 0);
    // The hub was opened before the board and the socks were changed, so the panel has to read the
    // profile again.
    driver.FindPanel<ChristmasEventSpinPanel>()->ReloadInfos();
    EXPECT_EQ(driver.ReadText(SPIN + "/DiceCount"), std::to_string(dice) + "/" + std::to_string(rollData->maxDice));

    ASSERT_TRUE(driver.Press(SPIN + "/RollButton"));
    // The die is spent at the press, before Santa has moved.
    EXPECT_EQ(event->diceRollRemain, dice - 1);
    EXPECT_FALSE(Pressable(SPIN + "/RollButton")) << "no second roll while Santa moves";
    EXPECT_FALSE(Pressable(WINDOW + "/CloseButton")) << "the hub stays open while Santa moves";
    ASSERT_TRUE(driver.AdvanceUntil([&] { return Pressable(SPIN + "/RollButton"); }, 6.0));
    const int floor = event->idPosSanta;
    // He set out from floor 0, so the floor number equals the throw, 1 to 6. That is why the die's
    // face can be compared with it below.
    EXPECT_GE(floor, 1);
    EXPECT_LE(floor, 6);
    EXPECT_EQ(driver.ReadText(SPIN + "/Board/Dice/Face"), std::to_string(floor));
    EXPECT_TRUE(driver.IsShown(SPIN + "/Board/RewardLabel"));
    EXPECT_EQ(driver.ReadText(SPIN + "/Board/RewardLabel/Value"), "+20");
    EXPECT_EQ(event->sock, 20);
    EXPECT_EQ(driver.ReadText(WINDOW + "/Socks/Value"), "20");
    EXPECT_EQ(Count(EventChristmasManager::ROLL_EVENT), 1);
    // Long enough for the reward label to go away, and for a second payment to show up if there
    // were one.
    driver.AdvanceSeconds(2);
    EXPECT_FALSE(driver.IsShown(SPIN + "/Board/RewardLabel"));
    EXPECT_EQ(event->sock, 20) << "the floor pays once";
    EXPECT_TRUE(Pressable(WINDOW + "/CloseButton"));

    // Santa and his board are where the player left them after a restart.
    const std::vector<ItemLuckySpinChristmasProfile> board = event->currentLuckySpinItems;
    ASSERT_TRUE(driver.Restart());
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_EQ(event->idPosSanta, floor);
    EXPECT_EQ(event->sock, 20);
    EXPECT_EQ(event->diceRollRemain, dice - 1);
    ASSERT_EQ(event->currentLuckySpinItems.size(), board.size());
    // FillBoard gave all entries the same row, so the first one is enough to tell the saved board
    // from a newly drawn one.
    EXPECT_EQ(event->currentLuckySpinItems[0].id, 5);
}

TEST_F(ChristmasEventFlowTest, ARollOverTheStartDrawsANewBoardAndClosingTheHubEndsAMove) {
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    // From floor 15 every throw passes the start: the floor Santa stops on belongs to the new board.
    FillBoard(1);
    // Has to come after FillBoard, which puts Santa back on floor 0.
    event->idPosSanta = 15;
    // A copy, because the roll replaces the board in the profile.
    const std::vector<ItemLuckySpinChristmasProfile> old = event->currentLuckySpinItems;
    driver.FindPanel<ChristmasEventSpinPanel>()->ReloadInfos();
    ASSERT_TRUE(driver.Press(SPIN + "/RollButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return Pressable(SPIN + "/RollButton"); }, 6.0));
    const int floor = event->idPosSanta;
    // With 16 floors a throw of t from floor 15 ends on (15 + t) % 16: a 1 lands on floor 0, a 6
    // on floor 5.
    EXPECT_GE(floor, 0);
    EXPECT_LE(floor, 5);
    EXPECT_NE(event->currentLuckySpinItems.size(), 0u);
    // The new board is random and may repeat some of the old entries, so one differing row or
    // empty flag in any place is accepted as proof of a redraw.
    bool redrawn = false;
    for (size_t i = 0; i < event->currentLuckySpinItems.size(); ++i)
        redrawn = redrawn || event->currentLuckySpinItems[i].id != old[i].id ||
                  event->currentLuckySpinItems[i].isEmptySlot != old[i].isEmptySlot;
    EXPECT_TRUE(redrawn) << "landing on the start draws a new board";
    // Floor 0 has no entry, so it is ruled out before floor - 1 is used as an index. An empty slot
    // pays nothing and must show no label.
    const bool paid = floor != 0 && !event->CheckItemInLuckySpinIsEmpty(floor - 1);
    EXPECT_EQ(driver.IsShown(SPIN + "/Board/RewardLabel"), paid);
    if (paid) {
        const auto& row = rollData->GetItemById(event->currentLuckySpinItems[static_cast<size_t>(floor - 1)].id);
        EXPECT_EQ(driver.ReadText(SPIN + "/Board/RewardLabel/Value"), "+" + std::to_string(row.quantity));
    }

    // The main screen closing its pop-ups mid-move (a battle starting) ends the move: the roll was settled
    // when thrown, and the hub opens again ready for the next one.
    ASSERT_TRUE(driver.Press(SPIN + "/RollButton"));
    const int dice = event->diceRollRemain;
    // Read straight after the press, this is already the floor the throw leads to, while the
    // figure on the board is still on its way. Closing the hub must change neither this nor the
    // dice left.
    const int stop = event->idPosSanta;
    driver.AdvanceSeconds(0.3);
    UIMainManager::ExistingInstance()->CloseOtherPanelOpened();
    driver.AdvanceSeconds(1);
    EXPECT_FALSE(driver.IsShown(HUB));
    ASSERT_TRUE(driver.Press(BUTTON));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(Pressable(SPIN + "/RollButton"));
    EXPECT_TRUE(Pressable(WINDOW + "/CloseButton"));
    EXPECT_EQ(event->diceRollRemain, dice);
    EXPECT_EQ(event->idPosSanta, stop);
    EXPECT_FALSE(driver.IsShown(SPIN + "/Board/RewardLabel"));
}

TEST_F(ChristmasEventFlowTest, SantaTurnsToTheSideHeJumpsToAndEveryFloorHeLandsOnDips) {
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    ChristmasEventSpinPanel* panel = driver.FindPanel<ChristmasEventSpinPanel>();
    ASSERT_NE(panel, nullptr);
    RectTransform* santa = panel->santaTransform.Get();
    FillBoard(5);
    event->diceRollRemain = 3;  // one left after both rolls keeps the roll button
    // From the start he sets off to the right along the bottom row; from the far corner, to the left along the top.
    struct Case {
        int from;
        // Mirrored means that Santa faces right, as the comparison with now > x in watch shows.
        bool firstJumpMirrored;
    };
    for (const Case& c : {Case{0, true}, Case{8, false}}) {
        SCOPED_TRACE(c.from);
        // Neither start can pass floor 0 with one throw: from 0 he gets to floor 6 at most, from 8
        // to floor 14. The board filled above therefore stays the same through both cases.
        event->idPosSanta = c.from;
        panel->ReloadInfos();
        ASSERT_TRUE(driver.Press(SPIN + "/RollButton"));
        // Lowest offset seen for each floor, indexed by idSlot. Values are zero or negative, and a
        // floor that never sinks keeps 0.
        std::vector<float> deepest(16, 0.0f);
        float x = santa->anchoredPosition.x;
        int rightward = 0, leftward = 0;
        // Empty until Santa first moves sideways, which keeps "has not moved yet" apart from
        // "moved without being mirrored".
        std::optional<bool> firstFacing;
        // Compares this frame with the one before, so it has to run after each frame; a skipped
        // frame could hide a turn or the bottom of a dip.
        auto watch = [&] {
            const float now = santa->anchoredPosition.x;
            // While he stands still, or moves up or down alone, there is no side to face and
            // nothing is checked.
            if (now != x) {
                if (!firstFacing) firstFacing = panel->IsSantaMirrored();
                EXPECT_EQ(panel->IsSantaMirrored(), now > x) << "moving from " << x << " to " << now;
                (now > x ? rightward : leftward) += 1;
            }
            x = now;
            for (const Ref<JumpFloorLuckySpin>& floor : panel->jumpFloorLuckySpins) {
                // Measured from the floor's resting place, so a dip is negative wherever the floor
                // lies on the board.
                const float offset = floor->GetComponent<RectTransform>()->anchoredPosition.y -
                                     ChristmasEventSpinPanel::FloorPosition(floor->idSlot).y;
                float& low = deepest[static_cast<size_t>(floor->idSlot)];
                low = std::min(low, offset);
            }
        };
        // The condition does two jobs: it records the frame, and it ends the wait once the roll
        // button is back.
        ASSERT_TRUE(driver.AdvanceUntil(
            [&] {
                watch();
                return Pressable(SPIN + "/RollButton");
            },
            6.0));
        // The last floor's dip runs on after the roll button is back.
        for (int frame = 0; frame < 18; ++frame) {
            driver.AdvanceFrames(1);
            watch();
        }
        ASSERT_TRUE(firstFacing.has_value());
        EXPECT_EQ(*firstFacing, c.firstJumpMirrored);
        // Makes sure the facing check really ran for the side this case is about.
        EXPECT_GT(c.firstJumpMirrored ? rightward : leftward, 0);
        const int thrown = std::stoi(driver.ReadText(SPIN + "/Board/Dice/Face"));
        for (int floor = 0; floor < 16; ++floor) {
            SCOPED_TRACE(floor);
            // Steps from the starting floor, counted round the board; adding 16 keeps the left
            // side of % from going negative. From floor 8 with a throw of 3, floor 10 is 2 steps
            // ahead and was landed on, floor 12 is 4 ahead and was not. Floor 8 itself gives 0 and
            // does not count, since he left it.
            const bool landed = (floor - c.from + 16) % 16 >= 1 && (floor - c.from + 16) % 16 <= thrown;
            if (landed) {
                // The offset is sampled once a frame, so the exact bottom may fall between two
                // samples; 80 % of the full dip is enough. The next line allows no more than a
                // rounding error beyond it.
                EXPECT_LT(deepest[static_cast<size_t>(floor)], -0.8f * ChristmasEventSpinPanel::FLOOR_DIP);
                EXPECT_GE(deepest[static_cast<size_t>(floor)], -ChristmasEventSpinPanel::FLOOR_DIP - 0.01f);
            } else {
                // Floors he did not land on must not move at all, the one he starts from included.
                EXPECT_FLOAT_EQ(deepest[static_cast<size_t>(floor)], 0.0f);
            }
        }
        // Every floor is back in its place once the last dip is over.
        for (const Ref<JumpFloorLuckySpin>& floor : panel->jumpFloorLuckySpins)
            EXPECT_FLOAT_EQ(floor->GetComponent<RectTransform>()->anchoredPosition.y,
                            ChristmasEventSpinPanel::FloorPosition(floor->idSlot).y);
    }
}

// Santa jumps from floor to floor in an arc two board units high, landing on each floor.
TEST_F(ChristmasEventFlowTest, SantaJumpsInAnArcFromFloorToFloor) {
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    auto* panel = driver.FindPanel<ChristmasEventSpinPanel>();
    ASSERT_NE(panel, nullptr);
    RectTransform* santa = panel->santaTransform.Get();
    FillBoard(5);
    event->diceRollRemain = 2;
    event->idPosSanta = 0;
    panel->ReloadInfos();
    ASSERT_TRUE(driver.Press(SPIN + "/RollButton"));
    // The first jump runs along the bottom row, from floor 0 to floor 1.
    const Vector2 from = ChristmasEventSpinPanel::FloorPosition(0);
    const Vector2 to = ChristmasEventSpinPanel::FloorPosition(1);
    // With both floors at the same height, the rise above from.y is the arc alone.
    ASSERT_EQ(from.y, to.y);
    // Skips the time before he sets off, so sampling begins with the jump.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return santa->anchoredPosition.x > from.x; }, 3.0));
    float highest = 0.0f;
    float xAtHighest = 0.0f;
    ASSERT_TRUE(driver.AdvanceUntil(
        [&] {
            const float rise = santa->anchoredPosition.y - from.y;
            if (rise > highest) {
                highest = rise;
                xAtHighest = santa->anchoredPosition.x;
            }
            // Stops at the first frame that reaches floor 1, before a following jump can lift him,
            // so his height can be compared with the floor's below.
            return santa->anchoredPosition.x >= to.x;
        },
        2.0));
    const float height = ChristmasEventSpinPanel::JUMP_POWER * ChristmasEventSpinPanel::BOARD_UNIT;
    // The tolerances allow for sampling by frame. An arc is flat near its top, so the height is
    // matched more closely than the place: on a parabola, being 5 % of the width off the middle
    // costs just 1 % of the height.
    EXPECT_NEAR(highest, height, 0.01f * height);
    // The top of the arc is over the middle between the floors.
    EXPECT_NEAR(xAtHighest, (from.x + to.x) * 0.5f, 0.05f * (to.x - from.x));
    EXPECT_NEAR(santa->anchoredPosition.y, to.y, 1e-3f);
}

TEST_F(ChristmasEventFlowTest, WithoutDiceAnAdvertisementBuysThemAndTheNextDieCountsDownInRealTime) {
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    event->diceRollRemain = 0;
    event->watchAdsGetDiceRollRemain = 1;
    auto* spin = driver.FindPanel<ChristmasEventSpinPanel>();
    // With no dice left the panel has to swap the roll button for the advertisement button, which
    // it does when it reads the profile again.
    spin->ReloadInfos();
    EXPECT_FALSE(driver.IsShown(SPIN + "/RollButton"));
    ASSERT_TRUE(Pressable(SPIN + "/AdsButton"));
    EXPECT_EQ(driver.ReadText(SPIN + "/AdsButton/Remain"), "1/" + std::to_string(rollData->maxAdsGetDice));
    EXPECT_TRUE(driver.IsShown(SPIN + "/RechargeText"));

    // Captured by reference, so the one hook below plays both endings: false calls skipped, true
    // calls done. Either callback runs inside the press itself, so the results can be checked
    // without advancing a frame.
    bool watch = false;
    std::vector<std::string> placements;
    AdRequests::showRewardedVideo = [&](AdRequests::Callback done, AdRequests::Callback skipped,
                                        const std::string& placement) {
        placements.push_back(placement);
        (watch ? done : skipped)();
        return true;
    };
    ASSERT_TRUE(driver.Press(SPIN + "/AdsButton"));
    EXPECT_EQ(event->diceRollRemain, 0) << "an advertisement not watched gives nothing";
    EXPECT_EQ(event->watchAdsGetDiceRollRemain, 1);
    watch = true;
    ASSERT_TRUE(driver.Press(SPIN + "/AdsButton"));
    EXPECT_EQ(event->diceRollRemain, rollData->diceRollGetPerAds);
    EXPECT_EQ(event->watchAdsGetDiceRollRemain, 0);
    // The request that was skipped is recorded as well, hence two equal entries.
    EXPECT_EQ(placements,
              (std::vector<std::string>{EventChristmasManager::DICE_PLACEMENT, EventChristmasManager::DICE_PLACEMENT}));
    EXPECT_TRUE(driver.IsShown(SPIN + "/RollButton"));
    EXPECT_FALSE(driver.IsShown(SPIN + "/AdsButton"));

    // The recharge keeps to the clock: double game speed does not make dice come faster.
    Time::SetTimeScale(2.0f);
    const int before = event->lastProcessRemainValue;
    // The countdown has to be running, or the difference measured below would mean nothing.
    ASSERT_GT(before, 0);
    driver.AdvanceSeconds(10);
    Time::SetTimeScale(1.0f);
    // Ten seconds of real time at double speed must take about 10 off the countdown, not 20. The
    // margin of 1 covers whole-second steps.
    EXPECT_NEAR(before - event->lastProcessRemainValue, 10, 1);
    EXPECT_EQ(driver.ReadText(SPIN + "/RechargeText"),
              "1 die in " + ChristmasEventSpinPanel::RechargeText(event->lastProcessRemainValue));
}

TEST_F(ChristmasEventFlowTest, SocksBuyShopCellsAndTheFreeRefreshesGiveWayToAnAdvertisement) {
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    // Row 1 is gold for 40 socks; row 9 epic pet shards for 150 at 30 % off, 105.
    event->currentItemsOnBoard = {{1, -1, false}, {9, -1, false}, {9, -1, false},
                                  {1, -1, false}, {1, -1, false}, {1, -1, false}};
    // 145 socks pay for exactly two purchases: 145 - 40 leaves 105, the price of a shard cell, and
    // buying that leaves 0. Starting from 0 keeps the sum independent of the profile.
    event->sock = 0;
    event->AddSock(145);
    ASSERT_TRUE(driver.Press(WINDOW + "/ShopTab"));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(SHOP));
    EXPECT_FALSE(driver.IsShown(SPIN));
    EXPECT_TRUE(driver.IsShown(WINDOW + "/GrayBar"));
    EXPECT_EQ(driver.ReadText(Cell(1, "BuyButton/Price")), "105");
    EXPECT_EQ(driver.ReadText(Cell(1, "OldPrice/Value")), "150");
    EXPECT_EQ(driver.ReadText(Cell(1, "Discount/Value")), "30%");
    EXPECT_FALSE(driver.IsShown(Cell(0, "Discount")));
    // The dot marks a cell the socks can pay for; 145 covers the 105 asked here.
    EXPECT_TRUE(driver.IsShown(Cell(1, "Noti")));

    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(driver.Press(Cell(0, "BuyButton")));
    EXPECT_EQ(player->currentGold, gold + BigInteger(5000));
    EXPECT_EQ(event->sock, 105);
    EXPECT_TRUE(driver.IsShown(Cell(0, "Bought")));
    EXPECT_FALSE(driver.IsShown(Cell(0, "BuyButton")));
    EXPECT_TRUE(event->currentItemsOnBoard[0].alreadyBuy);
    EXPECT_EQ(driver.ReadText(WINDOW + "/Socks/Value"), "105");
    ASSERT_EQ(analytics->events.empty(), false);
    EXPECT_EQ(Count(EventChristmasManager::BUY_EVENT), 1);
    // The reward pop-up is closed, if it is there, before the next press in the shop.
    if (ShowRewardedPanel* rewards = driver.FindPanel<ShowRewardedPanel>()) rewards->CloseThisPanel();
    driver.AdvanceSeconds(0.5);

    // The second of two equal cells: only that one is bought, with its own pet's shards.
    ASSERT_GE(event->currentItemsOnBoard[2].supId, 0) << "a shard cell names its pet when it is drawn";
    ASSERT_TRUE(driver.Press(Cell(2, "BuyButton")));
    EXPECT_EQ(event->sock, 0);
    // Cells 1 and 2 hold the same row, so a purchase has to be tracked by the cell's place and not
    // by the row's id.
    EXPECT_FALSE(event->currentItemsOnBoard[1].alreadyBuy);
    EXPECT_TRUE(event->currentItemsOnBoard[2].alreadyBuy);
    EXPECT_FALSE(driver.IsShown(Cell(1, "Noti"))) << "the dot follows the socks at once";
    if (ShowRewardedPanel* rewards = driver.FindPanel<ShowRewardedPanel>()) rewards->CloseThisPanel();
    driver.AdvanceSeconds(0.5);

    // Too few socks: a tooltip, nothing spent or granted.
    tooltips.clear();
    ASSERT_TRUE(driver.Press(Cell(1, "BuyButton")));
    EXPECT_EQ(tooltips, std::vector<std::string>{"Not enough socks"});
    EXPECT_FALSE(event->currentItemsOnBoard[1].alreadyBuy);
    EXPECT_EQ(driver.FindNode(Cell(1, "BuyButton/Price"))->GetComponent<Text>()->color,
              ChristmasEventShopItem::PRICE_TOO_HIGH);

    // The free refreshes, then the countdown and the advertisement refresh.
    const EventChristmasShopData* shop = GameManager::Data<EventChristmasShopData>();
    ASSERT_EQ(event->freeRefreshShopTodayRemain, shop->dailyFreeRefresh);
    // The count comes from the shop's data, and the free button must still be there before each
    // press, the last one included.
    for (int i = 0; i < shop->dailyFreeRefresh; ++i) {
        ASSERT_TRUE(driver.IsShown(SHOP + "/RefreshFreeButton"));
        ASSERT_TRUE(driver.Press(SHOP + "/RefreshFreeButton"));
    }
    EXPECT_EQ(event->freeRefreshShopTodayRemain, 0);
    EXPECT_FALSE(driver.IsShown(SHOP + "/RefreshFreeButton"));
    ASSERT_TRUE(driver.IsShown(SHOP + "/RefreshAdsButton"));
    ASSERT_TRUE(driver.FindPanel<ChristmasEventShopPanel>()->IsRefreshCountdownRunning());
    // The time left keeps changing, so just the beginning of the text is compared.
    EXPECT_EQ(driver.ReadText(SHOP + "/RefreshCountdown").rfind("Refresh in 0", 0), 0u);

    bool watch = false;
    AdRequests::showRewardedVideo = [&](AdRequests::Callback done, AdRequests::Callback skipped,
                                        const std::string& placement) {
        EXPECT_EQ(placement, EventChristmasManager::SHOP_REFRESH_PLACEMENT);
        (watch ? done : skipped)();
        return true;
    };
    // Marking the whole board as bought makes a redraw visible: new cells come unbought, even if
    // the draw happens to repeat the same rows.
    for (auto& e : event->currentItemsOnBoard)
        e.alreadyBuy = true;
    ASSERT_TRUE(driver.Press(SHOP + "/RefreshAdsButton"));
    EXPECT_TRUE(event->currentItemsOnBoard[0].alreadyBuy) << "an advertisement not watched keeps the board";
    watch = true;
    ASSERT_TRUE(driver.Press(SHOP + "/RefreshAdsButton"));
    for (const auto& e : event->currentItemsOnBoard)
        EXPECT_FALSE(e.alreadyBuy) << "a watched advertisement draws a new board";

    // Closing the hub brings the columns back.
    ASSERT_TRUE(driver.Press(WINDOW + "/CloseButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(HUB));
    EXPECT_TRUE(driver.IsShown(BUTTON));
}

TEST(ChristmasEventSwitchTest, TheEventsReachTheFeaturesThatWaitForThemOnlyWhileTheyRun) {
    struct Case {
        bool christmas;
        bool newYear;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "christmas " << c.christmas << ", new year " << c.newYear);
        // Each case runs a whole game of its own, because the event dates are handed over when the
        // driver is made.
        GameDriver driver(EventOptions(c.christmas, c.newYear));
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 20.0));
        ServiceManager* services = ServiceManager::Instance();
        // Checks that the hook has been set before the next line calls it.
        ASSERT_TRUE(services->IapOfferManager->isChristmasEventShowing);
        EXPECT_EQ(services->IapOfferManager->isChristmasEventShowing(), c.christmas);
        EXPECT_EQ(services->IapOfferManager->isNewYearEventShowing(), c.newYear);
        // An unset hook counts as "not showing" here, so the case without Christmas passes either
        // way.
        EXPECT_EQ(NotificationData::isChristmasEventShowing && NotificationData::isChristmasEventShowing(),
                  c.christmas);
        EXPECT_EQ(EquipmentScreenHooks::NewYearEventShowing(), c.newYear);
        PlayerProfile* player = GameManager::Profile<PlayerProfile>();
        // Far enough into the game that the stage does not hold the button back; whether it shows
        // then depends on the event alone. The New Year event by itself must not bring it up.
        player->currentGameStage = 50;
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceFrames(2);
        EXPECT_EQ(driver.IsShown(BUTTON), c.christmas);
        // There is no fixture to do this here, and the next case starts another game.
        driver.Quit();
    }
}

}  // namespace
}  // namespace rh
