// The main screen in the running game: the canvas's panel registry, the top bar's wallet and its count-ups,
// reward particles flying to the wallet icons, the floating tooltips and the pop-up closing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameController.h"
#include "battle/GameSpeedManager.h"
#include "battle/LevelMissionPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "framework/events/EventManager.h"
#include "framework/time/TimeUtils.h"
#include "framework/ui/AutoCloseUI.h"
#include "framework/ui/LoadingUI.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/NewYearEventManager.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardProfile.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/PlayerLevelData.h"
#include "progression/PowerCalculator.h"
#include "progression/UpgradeManager.h"
#include "services/RemoteConfigKeys.h"
#include "shell/BottomPanel.h"
#include "shell/CurencyPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/MainBottomTab.h"
#include "shell/ParticleAttractor.h"
#include "shell/PlayerProfile.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ToopTipPanel.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"
#include "support/WindowShot.h"

namespace rh {
namespace {

// Both paths name nodes exactly as the scene spells them, Curency included. The driver finds nodes
// by such paths, so renaming a node in the scene means changing them here too.
constexpr const char* GOLD_TEXT = "Canvas/CurencyPanel/GoldButton/GoldValue";
constexpr const char* DIAMOND_TEXT = "Canvas/CurencyPanel/DiamondButton/DiamondValue";

// Expected texts built with this show that the bar follows the profile's figure, but they do not
// fix the short form itself. The literals further down, such as "1.23 M" and "45.6 K", do that.
std::string Short(const BigInteger& v) {
    return NumberConverter::ToStringN0(v, NumberLengthType::Short);
}

// Every test of this fixture starts in gameplay with the wallet bar found. The loading test and
// the New Year test stand outside it, because the first has to see the cloud cover and the second
// must prepare the remote config before the game starts.
class MainScreenFlowTest : public ::testing::Test, public EventListenerOwner {
protected:
    void SetUp() override {
        // The first map loads behind the cloud cover.
        ASSERT_TRUE(driver.StartToGameplay());
        ui = UIMainManager::ExistingInstance();
        driver.AdvanceFrames(2);
        player = GameManager::Profile<PlayerProfile>();
        ASSERT_NE(player, nullptr);
        bar = ui->GetPanel<CurencyPanel>();
        ASSERT_NE(bar, nullptr);
    }
    // Runs while the fixture still exists, so the event manager is left with no listener
    // registered under an object about to be destroyed.
    void TearDown() override { EventManager::Instance().RemoveAllListeners(this); }

    // No more zombies, kills or rewards: the wallet changes only as a test says.
    static void QuietBattle() {
        // The null check lets a test call this whether or not a battle exists at that moment.
        if (GameController* battle = GameController::ExistingInstance()) battle->ResetBattle();
    }

    // The driver runs the game, and the three pointers below only borrow objects of that run. A
    // test that restarts the game has to look them up again, as the New Year test does by asking
    // GameManager for the profile each time.
    GameDriver driver;
    UIMainManager* ui = nullptr;
    PlayerProfile* player = nullptr;
    CurencyPanel* bar = nullptr;
};

TEST_F(MainScreenFlowTest, TopBarShowsTheWalletLevelAndPowerFromTheProfile) {
    EXPECT_EQ(driver.ReadText(GOLD_TEXT), Short(player->currentGold));
    // Diamonds are compared with the plain number here, unlike gold. That holds while the starting
    // amount is at most 9999; above it the bar changes to the short form.
    EXPECT_EQ(driver.ReadText(DIAMOND_TEXT), player->currentDiamond.ToString());
    EXPECT_EQ(driver.ReadText("Canvas/CurencyPanel/ProfileButton/LevelText"),
              std::to_string(player->currentPlayerLevel));
    // Read once and used again after the experience gain below. Those three points must not
    // complete the level, or the text would show the next level's requirement instead.
    const int require = GameManager::Data<PlayerLevelData>()->GetLevelExpRequire(player->currentPlayerLevel);
    EXPECT_EQ(driver.ReadText("Canvas/CurencyPanel/LevelSlider/LevelProgressText"),
              std::to_string(player->currentExp) + "/" + std::to_string(require));
    const PowerCalculator* power = ServiceManager::Instance()->PowerCalculator.get();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(driver.ReadText("Canvas/CurencyPanel/PowerText"), Short(power->TotalPower));

    // Plain refreshes follow the profile's events at once; diamonds use the short form only above 9999.
    player->AddDiamond(9999 - player->currentDiamond);
    EXPECT_EQ(driver.ReadText(DIAMOND_TEXT), "9999");
    // 9999 + 1 = 10000, the first amount in short form. A plain refresh drops empty decimals,
    // hence "10 K", while a count-up keeps two and would end on a text like "10.00 K".
    player->AddDiamond(1);
    EXPECT_EQ(driver.ReadText(DIAMOND_TEXT), "10 K");
    // Adding the difference brings the wallet to exactly 1234567 whatever it held before. The
    // short form keeps two decimals of 1.234567.
    player->AddGold(BigInteger(1234567) - player->currentGold);
    EXPECT_EQ(driver.ReadText(GOLD_TEXT), "1.23 M");
    player->PlayerAddExp(3);
    EXPECT_EQ(driver.ReadText("Canvas/CurencyPanel/LevelSlider/LevelProgressText"),
              std::to_string(player->currentExp) + "/" + std::to_string(require));
    // The hook hands the bar a finished figure, so the text changes without the calculator's
    // TotalPower being touched: 45600 becomes "45.6 K".
    PowerScreenHooks::SetPower(BigInteger(45600));
    EXPECT_EQ(driver.ReadText("Canvas/CurencyPanel/PowerText"), "45.6 K");
}

// The figures a count-up shows, frame by frame, until it settles.
std::vector<std::string> CountUpFrames(GameDriver& driver, const char* path, int frames) {
    // Holds a text only when it differs from the one before, so the size of the result counts
    // visible changes, not frames. The figure from before the first frame is not recorded unless
    // that frame still shows it.
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
        driver.AdvanceFrames(1);
        if (shown.empty() || shown.back() != driver.ReadText(path)) shown.push_back(driver.ReadText(path));
    }
    return shown;
}

TEST_F(MainScreenFlowTest, GoldCountsUpBetweenTheNumberPartsOfItsShortForms) {
    struct Case {
        // Whole amounts of gold in the wallet before and after the count-up.
        int from, to;
        // The number part of the short text of `from`, where the count begins: 950 for 950, but
        // 1.5 for 1500.
        float fromNumber;
        // `unit` is the target's unit, expected from the first frame on, and `last` is the settled
        // text. A count-up text keeps the blank before its unit even when the unit is empty, hence
        // "999 ".
        std::string unit, last;
    };
    const std::vector<Case> cases = {
        // Below 1000 whole numbers, each with a blank after it.
        {950, 999, 950, "", "999 "},
        // Across the unit boundary the number part falls from 950 to 1.2 under the new unit.
        {950, 1200, 950, "K", "1.20 K"},
        {1500, 2750, 1.5f, "K", "2.75 K"},
    };
    // A kill reward arriving during the count would change the target and spoil the expected
    // texts.
    QuietBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        player->AddGold(BigInteger(c.from) - player->currentGold);
        // A plain add moves the shown value at once, without a count. This makes sure the
        // animation below really starts from c.from.
        ASSERT_EQ(bar->tempGoldValueNow, BigInteger(c.from));
        // The profile gets the gold silently, and ReloadGold then starts the count from the old
        // figure to the new one. With AddGold the bar would already show the target and there
        // would be nothing to count.
        player->AddGoldWithoutReload(c.to - c.from);
        player->ReloadGold();
        // The unit changes as soon as the count starts, before any frame. For 950 to 1200 it is
        // "K" at once, so the first texts read like 950 K and fall towards 1.20 K.
        EXPECT_EQ(bar->goldCrBigNumberText, c.unit);
        const std::vector<std::string> shown = CountUpFrames(driver, GOLD_TEXT, 40);
        ASSERT_GE(shown.size(), 5u);
        // The first recorded frame may already have moved, so it may be off by a quarter of the
        // whole distance. From 1.5 to 2.75 that is 0.3125; from 950 to 1.2 it is 237.2, so a first
        // figure down to 712.8 passes.
        const float step = std::abs(CurencyPanel::NumberPart(c.last) - c.fromNumber) / 4;
        EXPECT_NEAR(CurencyPanel::NumberPart(shown.front()), c.fromNumber, step) << shown.front();
        EXPECT_EQ(shown.back(), c.last);
        for (const std::string& s : shown) {
            EXPECT_EQ(CurencyPanel::UnitPart(s), c.unit) << s;
            // A decimal point appears exactly when there is a unit: below 1000 each frame shows a
            // whole number, and with "K" each frame shows decimals.
            EXPECT_EQ(s.find('.') == std::string::npos, c.unit.empty()) << s;
        }
        EXPECT_EQ(bar->tempGoldValueNow, BigInteger(c.to));
        // The pop settles back to white at scale 1.
        EXPECT_EQ(bar->goldValue->color, Color(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(bar->goldValue->transform().localScale().x, 1.0f);
    }
}

TEST_F(MainScreenFlowTest, ParticlesFlyToTheWalletIconAndRefreshItsFigureOnTheFirstArrival) {
    auto* attractor = ui->GetPanel<ParticleAttractor>();
    ASSERT_NE(attractor, nullptr);
    // The settings button serves only as a place on the canvas for the particles to leave from; it
    // is never pressed here.
    RectTransform* start = driver.FindNode("Canvas/CurencyPanel/SettingButton")->GetComponent<RectTransform>();
    QuietBattle();

    const std::string before = driver.ReadText(GOLD_TEXT);
    // The gold is in the profile at once but the bar is not told. Any change of its text therefore
    // comes from the arriving particles, which is what the check after ten frames relies on.
    player->AddGoldWithoutReload(5000);
    ui->CastParticleAttract(start, 0, ItemType::Gold);
    EXPECT_EQ(attractor->ActiveSpawners(), 1);
    driver.AdvanceFrames(10);
    EXPECT_EQ(driver.ReadText(GOLD_TEXT), before);  // nothing has arrived yet
    // Long enough for the flight of all particles and for the count-up that the first arrival
    // starts.
    driver.AdvanceSeconds(3.0);
    // The count-up has reached the new figure ("5.00 K" for the plain "5 K").
    const std::string counted = driver.ReadText(GOLD_TEXT);
    EXPECT_FLOAT_EQ(CurencyPanel::NumberPart(counted), CurencyPanel::NumberPart(Short(player->currentGold)));
    EXPECT_EQ(CurencyPanel::UnitPart(counted), CurencyPanel::UnitPart(Short(player->currentGold)));
    EXPECT_EQ(attractor->ActiveSpawners(), 0);  // back in its pool

    // Which figure refreshes by type, and where the particles fly.
    struct Case {
        ItemType type;
        RectTransform* target;
        // How many change events one cast of three particles may raise. One, not three, shows that
        // only the first arrival refreshes the figure.
        int dnaRefreshes;
        int goldAnimations;
    };
    // The listener below writes to these through its pointers, so they can be set to zero before
    // each measured cast without registering it again.
    int dna = 0, goldAnims = 0;
    struct Counter {
        int* dna;
        int* gold;
        void OnDna(ZombieDNAChangeEvent&) { ++*dna; }
        void OnGold(GoldChangedNeedAnimationEvent&) { ++*gold; }
    } counter{&dna, &goldAnims};
    EventManager::Instance().AddListener(&counter, &Counter::OnDna);
    EventManager::Instance().AddListener(&counter, &Counter::OnGold);
    // The DNA icon falls back to the level icon in this state, which is why the DNA case below
    // expects the level icon as its target.
    EXPECT_EQ(ui->iconDNATf(), ui->iconLevelTf());  // no capture mode panel on screen
    const std::vector<Case> cases = {
        {ItemType::ZombieDNA, ui->iconLevelTf(), 1, 0},
        {ItemType::TrainTicket, ui->iconLevelTf(), 0, 0},
        {ItemType::Gold, ui->iconGoldTf(), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // This first half casts straight through the attractor to watch one spawner and its
        // callbacks. The second half goes through the main screen to count events, so the counters
        // are cleared again there.
        dna = goldAnims = 0;
        int starts = 0, finishes = 0;
        ParticleSpawner* spawner = nullptr;
        // An amount of 0 asks for the attractor's default amount, as the check of totalAmount
        // shows. The first callback runs when the first particle arrives and the second when the
        // last one has, each once per cast.
        attractor->CastParticle(
            start, c.target, 0, c.type, [&] { ++starts; }, [&] { ++finishes; });
        std::vector<ParticleSpawner*> spawners;
        attractor->gameObject()->GetComponentsInChildren<ParticleSpawner>(spawners, false);
        // The earlier casts have ended, so the only spawner found is the one just started.
        ASSERT_EQ(spawners.size(), 1u);
        spawner = spawners.front();
        EXPECT_EQ(spawner->totalAmount, attractor->defaultAmount);
        // The spawner keeps its goal in its own local space. The target's centre is in canvas
        // space and has to be converted before the two can be compared.
        EXPECT_EQ(spawner->attractor, spawner->GetComponent<RectTransform>()->CanvasToLocal(c.target->CanvasCenter()));
        ASSERT_TRUE(driver.AdvanceUntil([&] { return starts > 0; }, 3.0));
        EXPECT_EQ(finishes, 0);
        // At the first arrival exactly one particle has been taken off the total, and the finish
        // callback has not run yet.
        EXPECT_EQ(spawner->remainAmount, spawner->totalAmount - 1);
        ASSERT_TRUE(driver.AdvanceUntil([&] { return finishes > 0; }, 3.0));
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(finishes, 1);

        dna = goldAnims = 0;
        // Three particles through the main screen, which picks the target and the event from the
        // item type. Train tickets fly to the level icon but raise neither of the two counted
        // events.
        ui->CastParticleAttract(start, 3, c.type);
        driver.AdvanceSeconds(3.0);
        EXPECT_EQ(dna, c.dnaRefreshes);
        EXPECT_EQ(goldAnims, c.goldAnimations);
    }
    EventManager::Instance().RemoveAllListeners(&counter);
}

TEST_F(MainScreenFlowTest, ParticlesFromAWorldPointStartWhereTheCameraShowsIt) {
    auto* attractor = ui->GetPanel<ParticleAttractor>();
    // Any point in the camera's view would do. One away from the origin also shows a projection
    // that ignores the position.
    const Vector3 world{3, 0, 4};
    ui->CastParticleAttract(world, 2, ItemType::Gold);
    ASSERT_EQ(attractor->ActiveSpawners(), 1);
    WorldProjection view;
    // The expected place is worked out separately, from the main camera and the canvas size. It
    // must use the canvas's own dimensions, because CanvasCenter below answers in those units.
    ASSERT_TRUE(WorldProjection::FromCamera(*Camera::Main(), {CANVAS_WIDTH, CANVAS_HEIGHT}, view));
    const Vector2 expected = view.ToCanvas(world);
    // The main screen moves this rect to the projected point and lets the particles start from it,
    // so its centre tells where they left.
    const Vector2 placed = ui->particleStartRect->CanvasCenter();
    EXPECT_NEAR(placed.x, expected.x, 0.5f);
    EXPECT_NEAR(placed.y, expected.y, 0.5f);
    driver.AdvanceSeconds(3.0);
    EXPECT_EQ(attractor->ActiveSpawners(), 0);
}

TEST_F(MainScreenFlowTest, TooltipsFloatUpAndAreGoneTwoSecondsLater) {
    auto* tooltips = ui->GetPanel<ToopTipPanel>();
    ASSERT_NE(tooltips, nullptr);
    // This call takes an id from the word table and the later one a finished text, so the two
    // labels checked below cover both ways in.
    ScreenHooks::ShowTooltipWord("Text_ComingSoon");
    // Thirty frames are half a second of game time, which sets the two tooltips apart in age so
    // that each one's end can be seen on its own.
    driver.AdvanceFrames(30);
    ScreenHooks::ShowTooltip("Second");
    EXPECT_EQ(tooltips->FloatingCount(), 2);
    std::vector<FloatTextTooltip*> shown;
    tooltips->gameObject()->GetComponentsInChildren<FloatTextTooltip>(shown, false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->detailText->text(), "Coming soon");
    EXPECT_EQ(shown[1]->detailText->text(), "Second");
    // The first has risen by its full height and faded in.
    EXPECT_NEAR(shown[0]->GetComponent<RectTransform>()->anchoredPosition.y,
                FloatTextTooltip::START_HEIGHT + FloatTextTooltip::RISE, 1.0f);
    EXPECT_NEAR(shown[0]->thisImage->color.a, FloatTextTooltip::BACKGROUND_ALPHA, 0.01f);
    EXPECT_NEAR(shown[0]->detailText->color.a, 1.0f, 0.01f);

    // The first is now 0.5 + 1.4 = 1.9 s old and the second 1.4 s. After another 0.2 s they are
    // 2.1 and 1.6 s old, so one is left; 0.5 s later the second reaches 2.1 s and goes too.
    driver.AdvanceSeconds(1.9 - 0.5);  // the first is 1.9 s old: fading, still there
    EXPECT_EQ(tooltips->FloatingCount(), 2);
    driver.AdvanceSeconds(0.2);
    EXPECT_EQ(tooltips->FloatingCount(), 1);
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(tooltips->FloatingCount(), 0);
    // Reused from the pool, a tooltip starts faded out again.
    ScreenHooks::ShowTooltip("Again");
    driver.AdvanceFrames(1);
    EXPECT_EQ(tooltips->FloatingCount(), 1);
}

TEST_F(MainScreenFlowTest, PanelsAreFoundByTheirExactTypeOnly) {
    LogCapture log;
    // Panels derived from BaseUI are registered, yet asking for the base finds none of them: the
    // lookup compares exact types. A miss returns null and logs an error with the full type name,
    // which the capture above has to be in place to see.
    EXPECT_EQ(ui->GetPanel<BaseUI>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rh::BaseUI Panel Not Found "));
    EXPECT_NE(ui->GetPanel<ToopTipPanel>(), nullptr);
}

TEST_F(MainScreenFlowTest, ClosingOtherPopupsRunsTheClosersInOrderAndTakesAPendingLevelUpBonus) {
    std::vector<std::string> closed;
    // Each call makes a closer that appends its name, so the order in the vector is the order of
    // the calls. The name is copied into the inner lambda because record's own parameter is gone
    // by the time the closer runs.
    const auto record = [&](const char* name) { return [&closed, name] { closed.push_back(name); }; };
    ui->popupClosers.settings = record("settings");
    ui->popupClosers.booster = record("booster");
    ui->popupClosers.wagonLimit = record("wagonLimit");
    ui->popupClosers.userProfile = record("userProfile");
    LevelUpBonusChoice* levelUp = LevelUpBonusChoice::ExistingInstance();
    ASSERT_NE(levelUp, nullptr);
    // Fills the pending choice in the profile as well as showing the pop-up. The next check makes
    // sure there is something for the closing to take.
    levelUp->SetInfosAndShow();
    ASSERT_TRUE(player->LevelUpBonusWaitClaim.has_value());
    ScreenHooks::CloseOtherPopups();
    EXPECT_EQ(closed, (std::vector<std::string>{"settings", "booster", "wagonLimit", "userProfile"}));
    // The list is emptied, but the optional still holds it. An empty list means that no choice
    // waits any more.
    EXPECT_TRUE(player->LevelUpBonusWaitClaim->empty());
    EXPECT_FALSE(levelUp->isShowing);
}

// The texts of the tooltips now floating, oldest first.
std::vector<std::string> FloatingTooltips(UIMainManager* ui) {
    std::vector<FloatTextTooltip*> shown;
    // Looks below the tooltip panel only, so other texts on the canvas never get into the result.
    ui->GetPanel<ToopTipPanel>()->gameObject()->GetComponentsInChildren<FloatTextTooltip>(shown, false);
    std::vector<std::string> texts;
    for (FloatTextTooltip* t : shown)
        texts.push_back(t->detailText->text());
    return texts;
}

TEST_F(MainScreenFlowTest, BottomTabsOpenWithTheStageAndLockedTabsSayWhen) {
    TabsUI* tabs = ui->mainTabs.Get();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(player->currentGameStage, 1);
    // Tab indexes run from the left with home at 2 and the shop at 4; the numbers below refer to
    // these places.
    EXPECT_EQ(tabs->CurrentTabIndex(), 2);
    EXPECT_TRUE(ui->GetPanel<MainTabPage>() != nullptr);
    EXPECT_TRUE(driver.IsShown("Canvas/BottomPanel/Tabs/TabShop/Lock"));
    EXPECT_FALSE(driver.IsShown("Canvas/BottomPanel/Tabs/TabHome/Lock"));

    // Locked until their stage: a tap says when, and the current tab stays.
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    // Press succeeds on a locked tab, since the button itself can be reached. The refusal shows
    // only in the tooltip and in the unchanged tab index.
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabRaid"));
    EXPECT_EQ(FloatingTooltips(ui), (std::vector<std::string>{"Unlocks at stage 3", "Unlocks at stage 5"}));
    EXPECT_EQ(tabs->CurrentTabIndex(), 2);
    EXPECT_FALSE(driver.IsShown("Canvas/ShopPage"));

    // A gate of 0 is a feature not in this version.
    GameConfig* config = GameManager::Data<GameConfig>();
    // The config is the running game's own data, not a copy, so the gate is kept here and put back
    // before the unlock part below depends on it.
    const int shopStage = config->stageUnlockShop;
    config->stageUnlockShop = 0;
    // The bar is told to look at its gates again, because changing the config raises no event.
    ui->GetPanel<BottomPanel>()->CheckUnlockTabs();
    // Outlasts the two seconds a tooltip lives, so the next list holds only the text of the coming
    // tap.
    driver.AdvanceSeconds(2.5);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    EXPECT_EQ(FloatingTooltips(ui), (std::vector<std::string>{"Coming soon"}));
    config->stageUnlockShop = shopStage;

    // The stage reaches the shop's: the next level unlocks the tab, and it opens its page over the battle.
    player->currentGameStage = 3;
    NextLevelEvent next;
    // Setting the stage field alone tells nobody. The event makes the bar compare the stage with
    // its gates, and the lock is gone before another frame runs.
    EventManager::Instance().Raise(next);
    EXPECT_FALSE(driver.IsShown("Canvas/BottomPanel/Tabs/TabShop/Lock"));
    LogCapture log;
    EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel"));
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    EXPECT_EQ(tabs->CurrentTabIndex(), 4);
    // The tab index changes with the press, but the page needs time to come in before IsShown can
    // be asked.
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/ShopPage"));
    // A full-screen page hides the level's panel with the side columns.
    EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel"));
    EXPECT_TRUE(driver.IsShown("Canvas/ShopPage/Tabs/TabSummon"));
    // The current tab is wider and taller, its icon larger; the one left goes back.
    auto* shop = dynamic_cast<MainBottomTab*>(tabs->Tabs()[4].Get());
    auto* home = dynamic_cast<MainBottomTab*>(tabs->Tabs()[2].Get());
    // The enlarged sizes are measured against the sizes the tab itself remembered, so the check
    // holds for any layout: 1.5 times as wide, 1.2 times as high.
    EXPECT_FLOAT_EQ(shop->uiLayoutElement->preferredWidth, shop->orginalWidth * 1.5f);
    EXPECT_FLOAT_EQ(shop->uiLayoutElement->preferredHeight, shop->originalHeight * 1.2f);
    EXPECT_FLOAT_EQ(shop->iconTrans->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(home->uiLayoutElement->preferredWidth, home->orginalWidth);

    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(tabs->CurrentTabIndex(), 2);
    EXPECT_FALSE(driver.IsShown("Canvas/ShopPage"));
    EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel"));
    // The wallet's shop shortcuts work once the shop is open to the player.
    ASSERT_TRUE(driver.Press("Canvas/CurencyPanel/GoldButton"));
    EXPECT_EQ(tabs->CurrentTabIndex(), 4);
    driver.AdvanceSeconds(0.5);
    // The gold button leads to the gold rows, so a gold pack is in view without any scrolling by
    // the player.
    EXPECT_TRUE(driver.IsShown("Canvas/ShopPage/CurrencyShop/GoldRows/GoldPackSmall"));
}

// Levels go on while the player looks at a page: the next level's mission pop-up shows over the battle view
// only, and still closes on its own time.
TEST_F(MainScreenFlowTest, TheMissionPopUpOfALevelStartedBehindAPageShowsOnlyOverTheBattle) {
    constexpr const char* MISSION = "Canvas/LevelMissionPanel";
    auto* mission = driver.FindPanel<LevelMissionPanel>();
    ASSERT_NE(mission, nullptr);
    // Stage 3 opens the shop tab, which this test needs as the page that covers the battle.
    player->currentGameStage = 3;
    NextLevelEvent unlock;
    EventManager::Instance().Raise(unlock);
    // The pop-up of the level already running has to go first. Otherwise the wait after NextLevel
    // could be met by the old one.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !mission->IsVisible(); }, 5.0));
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    driver.AdvanceSeconds(0.5);

    GameController* battle = GameController::Instance();
    // Starts the following level by hand, as if the current one had been won while the player was
    // in the shop.
    battle->NextLevel();
    battle->StartInitBattle();
    // IsVisible is the panel's own state, while IsShown asks whether the player can see it. Behind
    // the shop page the first is true and the second false, and this test is about that
    // difference.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return mission->IsVisible(); }, 5.0));
    EXPECT_FALSE(driver.IsShown(MISSION)) << "not over the shop page";

    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.3);
    EXPECT_TRUE(driver.IsShown(MISSION));
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(driver.IsShown(MISSION));

    // Its moment ran on behind the page: it has closed when the battle view comes back.
    driver.AdvanceSeconds(2.5);
    EXPECT_FALSE(mission->IsVisible());
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(MISSION));
}

TEST_F(MainScreenFlowTest, WalletShortcutsDoNothingWhileTheShopIsLocked) {
    LogCapture log;
    // Press reports that the button could be pressed, not that something followed. The unchanged
    // tab index shows that nothing did.
    ASSERT_TRUE(driver.Press("Canvas/CurencyPanel/DiamondButton"));
    EXPECT_EQ(ui->mainTabs->CurrentTabIndex(), 2);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "the shop would open"));
    // The settings button is no wallet shortcut: it opens the settings whatever the shop.
    ASSERT_TRUE(driver.Press("Canvas/CurencyPanel/SettingButton"));
    driver.AdvanceSeconds(0.4);
    EXPECT_TRUE(driver.IsShown("Canvas/SettingPanel"));
}

TEST_F(MainScreenFlowTest, TheKeyNoticeShowsWhileAKeyCanBeWatchedForAndNoneIsFree) {
    auto* bottom = ui->GetPanel<BottomPanel>();
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(driver.IsShown("Canvas/BottomPanel/Tabs/TabRaid/KeyNoti"));
    struct Step {
        GameMode mode;
        KeyStatus status;
        bool shown;
    };
    // The steps build on each other, since the bar remembers the last status of each followed
    // mode. In step 2 Expedition's free key hides the notice although Boss Hunt can still be
    // watched for. Step 3 ends that key, so Boss Hunt's status shows it again. Step 4 changes
    // nothing. Step 5 leaves no key to watch for.
    const std::vector<Step> steps = {
        {GameMode::BossHunt, KeyStatus::WatchAdsToGetKeyAble, true},
        {GameMode::Expedition, KeyStatus::HaveFreeKey, false},
        {GameMode::Expedition, KeyStatus::EndAllKey, true},
        {GameMode::Raid, KeyStatus::HaveFreeKey, true},  // not a mode the bar follows
        {GameMode::BossHunt, KeyStatus::EndAllKey, false},
    };
    for (const Step& step : steps) {
        bottom->CheckShowAdsGetKey({step.mode, step.status});
        EXPECT_EQ(driver.IsShown("Canvas/BottomPanel/Tabs/TabRaid/KeyNoti"), step.shown)
            << static_cast<int>(step.mode) << " " << static_cast<int>(step.status);
    }
}

TEST_F(MainScreenFlowTest, APanelClosesItselfAfterWholeSecondsOrEndsWhenHiddenEarlier) {
    RectTransform* node = RectTransform::Create("TimedPopup", driver.FindNode("Canvas")->GetComponent<RectTransform>());
    node->Place({0.5f, 0.5f}, {400, 300});
    auto* element = node->gameObject()->AddComponent<UIPanel>();
    // Short fades both ways, so that soon after a show or a hide IsVisible has settled and does
    // not blur the timing checks below.
    element->inAnimations.fade.enabled = element->outAnimations.fade.enabled = true;
    element->inAnimations.fade.duration = element->outAnimations.fade.duration = 0.1f;
    auto* popup = node->gameObject()->AddComponent<BaseUI>();
    auto* autoClose = node->gameObject()->AddComponent<AutoCloseUI>();
    driver.AdvanceFrames(1);

    // Both rounds use the same panel and timer, so the second also shows that a timer that has run
    // out can be started again.
    for (bool hideEarly : {false, true}) {
        SCOPED_TRACE(hideEarly);
        popup->Show();
        std::vector<int> ticks;
        int ends = 0;
        // A time of -1 takes the component's default, five seconds here as the first tick of 5
        // shows. Ticks come at once and then at each whole second: 5 at 0 s, 4 at 1 s, down to 0
        // at 5 s.
        autoClose->StartAutoClose(
            -1, [&](int t) { ticks.push_back(t); }, [&] { ++ends; });
        driver.AdvanceSeconds(2.5);
        EXPECT_TRUE(popup->IsVisible());
        if (hideEarly) {
            // Hidden at 2.5 s, after the ticks 5, 4 and 3. The tick of 2, due at 3 s, still comes;
            // then the timer ends. By 3.7 s the end callback has run once and no further ticks
            // follow.
            popup->Hide();
            driver.AdvanceSeconds(1.2);
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(ticks, (std::vector<int>{5, 4, 3, 2}));
        } else {
            // 2.5 + 2.4 = 4.9 s, just before the end, so nothing has closed yet. The next 0.3 s
            // passes 5 s and leaves time for the 0.1 s fade.
            driver.AdvanceSeconds(2.4);
            EXPECT_EQ(ends, 0);
            driver.AdvanceSeconds(0.3);
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(ticks, (std::vector<int>{5, 4, 3, 2, 1, 0}));
        }
        EXPECT_FALSE(popup->IsVisible());
        // Longer than one tick, so a timer still running after its end would show up as a second
        // callback or another number.
        driver.AdvanceSeconds(1.5);
        EXPECT_EQ(ends, 1);
    }
}

// Uses a bare driver and waits only for the gameplay scene, because the fixture's start would go
// on until the clouds are gone and miss all of this.
TEST(MainScreenLoadingTest, TheFirstMapLoadsBehindTheCloudsBeforeTheLevelStarts) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    auto* loading = UIMainManager::ExistingInstance()->GetPanel<LoadingUI>();
    ASSERT_NE(loading, nullptr);
    GameController* battle = GameController::ExistingInstance();
    ASSERT_NE(battle, nullptr);
    driver.AdvanceFrames(1);
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_EQ(battle->state, GameState::PreBattle);
    // Closed after a second, the map being built behind them.
    driver.AdvanceSeconds(1.1);
    // The two clouds meet at x = 0 when closed. Once loading is over the left one is back at
    // -cloudStartX, off to its side.
    EXPECT_NEAR(loading->leftCloud->anchoredPosition.x, 0.0f, 1.0f);
    EXPECT_NEAR(loading->rightCloud->anchoredPosition.x, 0.0f, 1.0f);
    EXPECT_FALSE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));  // the cover takes the taps
    // The battle state changes only with the end of the loading: PreBattle while the clouds cover
    // the screen, Battle when they have left.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !loading->IsLoading(); }, 5.0));
    EXPECT_EQ(battle->state, GameState::Battle);
    EXPECT_NEAR(loading->leftCloud->anchoredPosition.x, -loading->cloudStartX, 1.0f);
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_NE(battle->currentMap, nullptr);
}

TEST_F(MainScreenFlowTest, TheWagonCounterHintsAtBuyingWhileTheTrainIsNearlyFull) {
    auto* left = ui->GetPanel<LeftPanel>();
    ASSERT_NE(left, nullptr);
    // The battle set the counter from the profile when the level started.
    EXPECT_EQ(driver.ReadText("Canvas/LeftPanel/WagonButton/WagonCount"),
              std::to_string(player->wagons.size()) + "/" + std::to_string(player->maxWagonCount));
    // How many wagons one purchase adds at the current upgrade. The hint begins when the room left
    // is no more than this, so the cases are built from it and not from a fixed number.
    const int bonus = ServiceManager::Instance()->UpgradeManager->GetCurrentUpgradeBonus(UpgradeType::BuyWagon);
    struct Case {
        int count, limit;
        // `hint` expects the notice and the pulsing button, `full` the red counter. They are
        // separate: 14/14 is full without a hint.
        bool hint, full;
    };
    // With a bonus of 1 the first three cases are 8/10 with nothing, 9/10 with the hint only, and
    // 10/10 with the hint and the red counter.
    const std::vector<Case> cases = {
        {10 - bonus - 1, 10, false, false},
        {10 - bonus, 10, true, false},
        {10, 10, true, true},
        {13, 14, false, false},  // a limit above 13 never hints
        {14, 14, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.limit));
        left->SetWagonInfo(c.count, c.limit);
        // The pulse starts from scale 1, so a few frames must pass before the button is measurably
        // larger.
        driver.AdvanceFrames(3);
        EXPECT_EQ(driver.ReadText("Canvas/LeftPanel/WagonButton/WagonCount"),
                  std::to_string(c.count) + "/" + std::to_string(c.limit));
        EXPECT_EQ(left->wagonCountTxt->color, c.full ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1));
        EXPECT_EQ(driver.IsShown("Canvas/LeftPanel/WagonButton/AddWagonNoti"), c.hint);
        EXPECT_EQ(left->addWagonBtn->transform().localScale().x > 1.0f, c.hint);
    }
    // The button's pulse runs ten loops of 0.4 s, then the hint goes.
    left->SetWagonInfo(10, 10);
    // Ten loops of 0.4 s take 4.0 s, and the extra 0.2 s lets the end of the pulse hide the notice
    // and put the scales back to 1.
    driver.AdvanceSeconds(4.2);
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/WagonButton/AddWagonNoti"));
    EXPECT_FLOAT_EQ(left->addWagonBtn->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(left->wagonCountTxt->transform().localScale().x, 1.0f);
    // A tap opens the wagon limit pop-up.
    ASSERT_TRUE(driver.Press("Canvas/LeftPanel/WagonButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/WagonLimitPanel/Frame/AdsButton"));
}

TEST_F(MainScreenFlowTest, ColumnButtonsFollowProgressAndBuiltScreensShowUnlocked) {
    // A new player at 1-1: no leaderboard, no daily missions, no double speed yet.
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/RightPanel/DailyMissionButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/RightPanel/X2SpeedGroup"));
    EXPECT_TRUE(driver.IsShown("Canvas/RightPanel/BoosterButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/RightPanel/OfferSantaBadass"));

    // Stage and level are set directly. The columns look at them again only when the events below
    // are raised.
    player->currentGameStage = 4;
    player->currentGameLevel = 2;
    // Dereferencing the temporary pointer gives an lvalue that lives until the end of the
    // statement. That is long enough, since the listeners run inside Raise.
    EventManager::Instance().Raise(*std::make_unique<CompleteLoadLevelEvent>());
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    EXPECT_TRUE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/LeaderboardButton/Lock"));  // its screen is built
    EXPECT_TRUE(driver.IsShown("Canvas/RightPanel/DailyMissionButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/RightPanel/DailyMissionButton/Lock"));  // its screen is built
    EXPECT_TRUE(driver.IsShown("Canvas/RightPanel/X2SpeedGroup/X2SpeedButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/MembershipButton"));  // from stage 10
    // Loading a level is enough to bring out the membership button at its stage; no next-level
    // event is raised this time.
    player->currentGameStage = 10;
    EventManager::Instance().Raise(*std::make_unique<CompleteLoadLevelEvent>());
    EXPECT_TRUE(driver.IsShown("Canvas/LeftPanel/MembershipButton"));
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel/MembershipButton/Lock"));  // its screen is built

    // A full-screen page hides both columns while it is open.
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabShop"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown("Canvas/LeftPanel"));
    EXPECT_FALSE(driver.IsShown("Canvas/RightPanel"));
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown("Canvas/LeftPanel"));
    EXPECT_TRUE(driver.IsShown("Canvas/RightPanel"));
}

TEST_F(MainScreenFlowTest, TheDoubleSpeedButtonCountsDownAndSaysWhenItEnds) {
    EXPECT_TRUE(FloatingTooltips(ui).empty());  // no "expired" at start
    auto* right = ui->GetPanel<RightPanel>();
    ASSERT_NE(right, nullptr);
    // Switches the display on before the countdown is set, in the way the speed manager's side
    // would use these hooks. While the speed runs the button cannot be pressed again.
    GameSpeedScreenHooks::SetX2SpeedState(true);
    GameSpeedScreenHooks::SetX2SpeedCountDown(125);
    EXPECT_FALSE(right->x2SpeedButton->interactable());
    EXPECT_EQ(right->x2SpeedCountDownText->text(), TimeUtils::FormatTime(125));
    EXPECT_TRUE(right->x2RunningImg->gameObject()->activeSelf());
    driver.AdvanceSeconds(0.5);
    // Half a turn in half a second. One frame at this pace is 6 degrees, so the margin of 10
    // allows for a frame more or less.
    EXPECT_NEAR(right->x2RunningImg->transform().localEulerAngles().z, 180.0f, 10.0f);
    GameSpeedScreenHooks::SetX2SpeedState(false);
    EXPECT_TRUE(right->x2SpeedButton->interactable());
    EXPECT_FALSE(right->x2RunningImg->gameObject()->activeSelf());
    EXPECT_FALSE(right->x2SpeedCountDownText->gameObject()->activeSelf());
    // The message belongs to the change from running to stopped. The empty list at the top of the
    // test shows that merely starting without double speed says nothing.
    EXPECT_EQ(FloatingTooltips(ui), (std::vector<std::string>{"Double speed has ended"}));
}

TEST(MainScreenPictureTest, TheMainScreenIsDrawnOverTheBattle) {
    GameDriver::Options options;
    options.offscreenRenderer = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.StartToGameplay());
    // Lets the level's opening pop-up come and go before the picture is taken, so that it does not
    // cover the nodes sampled below.
    driver.AdvanceSeconds(3.0);
    ScreenHooks::ShowTooltipWord("Text_ComingSoon");
    driver.AdvanceSeconds(0.4);
    WindowShot shot;
    ASSERT_TRUE(shot.Take(driver, "main-screen.png", "RH_MAIN_SCREEN_SHOT")) << shot.error();
    // Samples the picture at the centre of a node's rect, so the checks follow the nodes if the
    // layout moves them.
    const auto pixel = [&](const char* node) {
        return shot.At(driver.FindNode(node)->GetComponent<RectTransform>()->CanvasCenter());
    };
    // The gold icon in its yellow, the home tab's icon, the wagon button's brown.
    const std::array<int, 3> gold = pixel("Canvas/CurencyPanel/GoldButton/GoldIcon");
    EXPECT_NEAR(gold[0], 255, 4);
    EXPECT_NEAR(gold[1], 0.82 * 255, 4);
    const std::array<int, 3> wagon = pixel("Canvas/RightPanel/BoosterButton");
    // Only asks that red be clearly above blue, which leaves room for shading and whatever else
    // affects the exact tone.
    EXPECT_GT(wagon[0], wagon[2] + 60);
}

TEST(MainScreenRulesTest, BannerHeightFollowsTheScreensDensityBucket) {
    struct Case {
        int height;
        float dpi;
        int expected;
    };
    // The density factor is dpi / 160, rounded with halves going to the even number, and 720 times
    // it is the height to exceed for the tallest banner. For 2340 at 420 dpi: 2.625 gives 3, 720 *
    // 3 = 2160 is below 2340, so the banner is 90 * 3 = 270. For 1920 at 560 dpi the factor is 4
    // and the middle size gives 50 * 4 = 200.
    const std::vector<Case> cases = {
        {2340, 420, 270},                                                    // s = 2.625 -> 3
        {1920, 160, 90},  {600, 160, 50}, {380, 160, 32}, {1920, 400, 180},  // s = 2.5 -> 2, the even neighbour
        {1920, 560, 200},                                                    // s = 3.5 -> 4, and 2880 is not below 1920
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIMainManager::CalculateAdsBannerHeight(c.height, c.dpi), c.expected) << c.height << " " << c.dpi;
}

TEST(MainScreenRulesTest, ShortNumberTextsSplitIntoNumberAndUnit) {
    // The split is at the blank: the number goes before it and the unit after it. The count-up
    // test relies on the same two functions to take its texts apart.
    EXPECT_FLOAT_EQ(CurencyPanel::NumberPart("1.2 K"), 1.2f);
    EXPECT_EQ(CurencyPanel::UnitPart("1.2 K"), "K");
    EXPECT_FLOAT_EQ(CurencyPanel::NumberPart("950"), 950.0f);
    EXPECT_EQ(CurencyPanel::UnitPart("950"), "");
    EXPECT_FLOAT_EQ(CurencyPanel::NumberPart("1,5 K"), 0.0f);  // unreadable: 0
    EXPECT_FLOAT_EQ(CurencyPanel::NumberPart(""), 0.0f);
}

// While the New Year event shows, the day's first start sets the Raid keys to five, and only the first.
TEST(NewYearRaidKeysTest, TheDaysFirstStartDuringTheEventSetsTheRaidKeysToFive) {
    GameDriver driver;
    // Has to be set before the game starts, so that the remote config created during the start
    // already carries the event's end time.
    RemoteConfigService::SetFactory([] {
        auto rc = std::make_shared<ScriptedRemoteConfigService>();
        rc->remoteValues[std::string(RemoteConfigKeys::TIME_END_LUNAR_NEW_YEAR_EVENT)] = "03/10/2026 00:00:00";
        return rc;
    });
    ASSERT_TRUE(driver.StartToGameplay());
    driver.AdvanceSeconds(1.0);
    // The key grant depends on the event being shown, so without this the checks below would have
    // nothing to say.
    ASSERT_TRUE(GameManager::Profile<NewYearEventProfile>()->isShowEvent());
    EXPECT_EQ(GameManager::Profile<BossHuntProfile>()->raidKeyCount, RightPanel::NEW_YEAR_RAID_KEYS);
    // This flag in the raid profile is what marks the day's grant as done.
    EXPECT_TRUE(GameManager::Profile<RaidRewardProfile>()->todayAddKeyAlready);
    // One differs from the granted five, so a second grant after the restart could not go
    // unnoticed. Saving matters, because the next run reads the profile from storage.
    GameManager::Profile<BossHuntProfile>()->raidKeyCount = 1;
    GameManager::Profile<BossHuntProfile>()->Save();

    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.WaitForGameplay());
    driver.AdvanceSeconds(1.0);
    // The profile is fetched anew, since the one from before the restart belonged to the earlier
    // run.
    EXPECT_EQ(GameManager::Profile<BossHuntProfile>()->raidKeyCount, 1) << "once a day";
}

}  // namespace
}  // namespace rh
