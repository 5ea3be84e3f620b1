// The booster, double-speed, level-up bonus and power screens in the running game, pressed through the
// driver with scripted advertisements.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/BoosterManager.h"
#include "battle/BoosterPanel.h"
#include "battle/BoostersBaseData.h"
#include "battle/GameController.h"
#include "battle/GameSpeedManager.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/EventManager.h"
#include "framework/time/TimeUtils.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/GameExtension.h"
#include "progression/BonusStatCalculator.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/LevelUpBonusPanel.h"
#include "progression/PlayerLevelData.h"
#include "progression/PowerCalculator.h"
#include "progression/TotalPowerPanel.h"
#include "services/AdManager.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"
#include "engine/ui/RichText.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// These are std::string objects so that the tests can append child names with a plus sign.
const std::string BOOSTER_BUTTON = "Canvas/RightPanel/BoosterButton";
const std::string BOOSTER_RUNNING = "Canvas/RightPanel/BoosterButton/BoosterRunning";
const std::string BOOSTER_CLOSE = "Canvas/BoosterPanel/Window/CloseButton";
const std::string X2_BUTTON = "Canvas/RightPanel/X2SpeedGroup/X2SpeedButton";
const std::string X2_COUNTDOWN = "Canvas/RightPanel/X2SpeedGroup/X2SpeedButton/X2CountDown";
const std::string SPEED_PANEL = "Canvas/GameSpeedPanel";
const std::string LEVEL_UP = "Canvas/LevelUpBonusPanel";
const std::string POWER = "Canvas/TotalPowerPanel";

// The rows are named after the enumerators, so BonusAttack with Title gives
// Canvas/BoosterPanel/Window/Rows/BonusAttack/Title. Renaming an enumerator or a row breaks the
// path.
std::string Row(BoosterType type, const std::string& part) {
    return "Canvas/BoosterPanel/Window/Rows/" + std::string(EnumToString(type)) + "/" + part;
}

using test::Param;

// Index into the scripted service's showCalls and showOutcome arrays.
constexpr int REWARDED = static_cast<int>(AdFormat::Rewarded);

// The game with scripted advertisements (each one watched to its end unless a test says otherwise) and
// analytics, in the gameplay scene with a rewarded video ready.
class BoostScreensTest : public ::testing::Test {
protected:
    // The order matters. The advertisement service is in place before the game starts, so the game
    // loads its videos from it. Analytics is replaced after Start, so events sent during Start are
    // not in this record, and managers and profile are fetched once the gameplay scene runs.
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        ASSERT_TRUE(driver.Start());
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
        ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
        services = ServiceManager::Instance();
        // Points into the running game, so it is not to be used after a restart; the test that
        // restarts fetches the profile again.
        player = GameManager::Profile<PlayerProfile>();
        // Captures the fixture, so TearDown must clear the hook before the fixture is destroyed.
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
    }
    // The game quits first, so nothing calls a hook while the hooks are being cleared. They are
    // static, as is the time scale, and would otherwise carry over into the next test. One test
    // has already quit this driver by then, so Quit must bear a second call.
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        BoosterPanel::tutorialTrigger = nullptr;
        AdRequests::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Presses and lets the pop-ups' animations play out.
    ::testing::AssertionResult PressAndSettle(const std::string& path, double seconds = 0.5) {
        ::testing::AssertionResult pressed = driver.Press(path);
        // Time moves on even when the press failed; the failure is returned, and the caller's
        // assertion reports it.
        driver.AdvanceSeconds(seconds);
        return pressed;
    }
    // Dereferences the lookup directly, so the type must have an entry in the booster table.
    const BoosterBaseData& Data(BoosterType type) const {
        return *GameManager::Data<BoostersBaseData>()->GetBoosterData(type);
    }
    BigInteger Attack() const { return services->BonusStatCalculator->GetBonusAttack(); }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    ServiceManager* services = nullptr;
    PlayerProfile* player = nullptr;
    std::vector<std::string> tooltips;
};

TEST_F(BoostScreensTest, AWatchedBoosterRunsItsCountdownOnTheRowRaisesAttackAndExpires) {
    // The booster's minutes outlast the first level, whose win, loss or level-up pop-ups would cover this one:
    // the level starts again with time to spare and a train that does not fire.
    GameController* battle = GameController::Instance();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->state == GameState::Battle; }, 10.0));
    // Goal and time limit are put far out of reach so that neither a win nor a loss can end the
    // battle while the booster runs down.
    battle->curLevel.targetEnemyKill = 1000000;
    battle->curLevel.timeOut = 3600;
    battle->ResetBattle();
    battle->StartBattle();
    battle->train->SetFire(false);
    const BoosterBaseData& attack = Data(BoosterType::BonusAttack);
    const BigInteger attackBefore = Attack();
    ASSERT_TRUE(PressAndSettle(BOOSTER_BUTTON));
    ASSERT_TRUE(driver.IsShown("Canvas/BoosterPanel"));
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "Title")), "Attack booster");
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusGold, "Title")), "Gold booster");
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "Value")), "+" + std::to_string(attack.BaseBonus) + "%");
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "Level")), "0");
    // The progress counts watched videos towards the next booster level: 0/2 now, 1/2 after the
    // first video, and the second one raises the level.
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "UpgradeProgressText")), "0/2");
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "ActivateButton/DurationOffer")),
              ChangeFormatTime(static_cast<float>(attack.Duration)));
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "DurationTotal")), "00:00");
    EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusAttack, "AlreadyActiveMark")));
    EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusAttack, "FreeButton")));  // no tutorial runs
    EXPECT_FALSE(driver.IsShown(BOOSTER_RUNNING));
    ASSERT_EQ(analytics->EventsNamed(BoosterPanel::OPEN_EVENT).size(), 1u);
    EXPECT_EQ(Param(analytics->EventsNamed(BoosterPanel::OPEN_EVENT)[0], "level"), "1-1");

    ASSERT_TRUE(PressAndSettle(Row(BoosterType::BonusAttack, "ActivateButton")));
    EXPECT_EQ(ads->showCalls[REWARDED], 1);
    EXPECT_TRUE(services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack));
    EXPECT_FALSE(services->BoosterManager->IsBoosterRunning(BoosterType::BonusGold));
    // The bonus is a percentage of the attack, multiplied before it is divided so that
    // whole-number division loses only the final fraction. An attack of 55 with a bonus of 20
    // gives 55 times 120, then over 100, which is 66.
    EXPECT_EQ(Attack().ToString(), (attackBefore * (BigInteger(100) + attack.BaseBonus) / 100).ToString());
    EXPECT_TRUE(driver.IsShown(Row(BoosterType::BonusAttack, "AlreadyActiveMark")));
    EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusAttack, "ActivateButton")));
    EXPECT_TRUE(driver.IsShown(Row(BoosterType::BonusGold, "ActivateButton")));
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "UpgradeProgressText")), "1/2");
    EXPECT_TRUE(driver.IsShown(BOOSTER_RUNNING));
    const auto rewards = analytics->EventsNamed("reward_completed");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(Param(rewards[0], "ad_position"), "booster_countdown_usedBonusAttack");
    EXPECT_EQ(analytics->EventsNamed(BoosterPanel::OPEN_EVENT).size(), 2u);  // the rows' refresh reports again

    // The row follows the countdown second by second.
    driver.AdvanceSeconds(10.0);
    const float left = services->BoosterManager->ShowItemBoosterInfos(BoosterType::BonusAttack).durationTotal;
    // About 10.5 seconds have passed, the half second after the press and the ten above, so the
    // expected rest is near Duration minus 10.5 and lies well inside the tolerance.
    EXPECT_NEAR(left, attack.Duration - 10, 1.5);
    // The label is compared exactly, since it must be formatted from the very figure just read,
    // with no frame in between.
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "DurationTotal")), ChangeFormatTime(left));

    // Run out with the pop-up open: the row offers the booster again and the bonus is gone.
    // (Each counted second also takes the rest of the frame that completes it.)
    ASSERT_TRUE(driver.AdvanceUntil(
        [&] { return !services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack); }, left * 1.05 + 2));
    // One more frame lets the row and the side button react to the booster's end before they are
    // read.
    driver.AdvanceFrames(1);
    EXPECT_EQ(Attack().ToString(), attackBefore.ToString());
    EXPECT_EQ(driver.ReadText(Row(BoosterType::BonusAttack, "DurationTotal")), "00:00");
    EXPECT_TRUE(driver.IsShown(Row(BoosterType::BonusAttack, "ActivateButton")));
    EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusAttack, "AlreadyActiveMark")));
    EXPECT_FALSE(driver.IsShown(BOOSTER_RUNNING));
    EXPECT_EQ(tooltips, (std::vector<std::string>{"Your booster has run out"}));

    // Closing asks for an interstitial once the pop-up is gone.
    int interstitials = 0;
    AdRequests::showInterstitialAds = [&](AdRequests::Callback onClosed) {
        ++interstitials;
        if (onClosed) onClosed();
    };
    ASSERT_TRUE(driver.Press(BOOSTER_CLOSE));
    // The press alone must not ask yet; the request follows once the closing animation has run.
    EXPECT_EQ(interstitials, 0);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown("Canvas/BoosterPanel"));
    EXPECT_EQ(interstitials, 1);
}

TEST_F(BoostScreensTest, TheTutorialsFreeBoosterHoldsTheGameUntilThePopUpGoesAwayByAnyPath) {
    // The panel offers its free button only while its own tutorial is the running one, so the hook
    // reports that name for the whole test.
    ScreenHooks::runningTutorial = [] { return std::string(BoosterPanel::TUTORIAL_NAME); };
    std::vector<std::string> triggers;
    BoosterPanel::tutorialTrigger = [&](const std::string& trigger) { triggers.push_back(trigger); };
    BoosterPanel* panel = driver.FindPanel<BoosterPanel>();
    ASSERT_NE(panel, nullptr);

    enum class Close { Button, PanelHide, ElementHide, PopupSweep, BeforeTheHold };
    // All five closings run in one game, one after the other, so each round also shows that the
    // one before left nothing held. The trace prints the enumerator's number, from 0 for Button to
    // 4 for BeforeTheHold.
    for (Close close : {Close::Button, Close::PanelHide, Close::ElementHide, Close::PopupSweep, Close::BeforeTheHold}) {
        SCOPED_TRACE(static_cast<int>(close));
        triggers.clear();
        ASSERT_TRUE(PressAndSettle(BOOSTER_BUTTON));
        EXPECT_EQ(triggers, std::vector<std::string>{BoosterPanel::TRIGGER_OPEN_PANEL});
        EXPECT_TRUE(driver.IsShown(Row(BoosterType::BonusAttack, "FreeButton")));
        EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusGold, "FreeButton")));
        // The count is compared with its value before the press, so the check does not depend on
        // earlier rounds.
        const int rewarded = ads->showCalls[REWARDED];
        ASSERT_TRUE(driver.Press(Row(BoosterType::BonusAttack, "FreeButton")));
        EXPECT_EQ(ads->showCalls[REWARDED], rewarded);  // no advertisement
        EXPECT_TRUE(services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack));
        EXPECT_EQ(triggers.back(), BoosterPanel::TRIGGER_BUY_BOOSTER);
        EXPECT_FALSE(driver.IsShown(Row(BoosterType::BonusAttack, "FreeButton")));

        if (close != Close::BeforeTheHold) {
            // The hold starts a moment after the free booster is taken, not with the press.
            // BeforeTheHold skips this wait and closes the pop-up while the game still runs.
            driver.AdvanceSeconds(0.6);
            ASSERT_EQ(Time::timeScale(), 0.0f);
            // The game stands still: the booster's seconds do not run.
            const float left = services->BoosterManager->ShowItemBoosterInfos(BoosterType::BonusAttack).durationTotal;
            driver.AdvanceSeconds(3.0);
            EXPECT_EQ(services->BoosterManager->ShowItemBoosterInfos(BoosterType::BonusAttack).durationTotal, left);
        }
        switch (close) {
            case Close::Button:
            case Close::BeforeTheHold:
                ASSERT_TRUE(driver.Press(BOOSTER_CLOSE));
                break;
            case Close::PanelHide:
                panel->Hide();
                break;
            case Close::ElementHide:
                panel->UiElement()->Hide(false);
                // Hides the element directly, without going through the panel's own Hide, so the
                // hold must be released on this path too.
                break;
            case Close::PopupSweep:
                UIMainManager::Instance()->CloseOtherPanelOpened();
                break;
        }
        // Longer than the 0.6 seconds the hold was given to start, so a delayed hold that outlived
        // the early close would show up as a time scale of zero.
        driver.AdvanceSeconds(1.0);
        EXPECT_FALSE(driver.IsShown("Canvas/BoosterPanel"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    // The sweep leaves a closed booster pop-up alone: a hold taken elsewhere stays.
    Time::SetTimeScale(0.0f);
    UIMainManager::Instance()->CloseOtherPanelOpened();
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Game seconds divided by frames gives the length of one game step: at 60 frames a second that is
// 1/60 at normal speed and 2/60 at double speed.
struct LevelRun {
    int frames = 0;
    double gameSeconds = 0;
};

// Frames and game time from now until the running level ends.
LevelRun PlayToTheLevelsEnd(GameDriver& driver) {
    // A local listener that only notes the end of the battle. It lives on the stack, so it has to
    // be removed before the function returns.
    struct Listener {
        bool ended = false;
        void OnPostBattle(PostBattleEvent&) { ended = true; }
    } listener;
    EventManager::Instance().AddListener(&listener, &Listener::OnPostBattle);
    int frames = 0;
    const double t0 = Time::time();
    // Gives up after 7200 frames, two minutes at 60 frames a second, so a level that never ends
    // cannot hang the test. The caller tells the two apart by checking that the count stayed below
    // the limit.
    while (!listener.ended && frames < 120 * 60) {
        driver.AdvanceFrames(1);
        ++frames;
    }
    EventManager::Instance().RemoveListener(&listener, &Listener::OnPostBattle);
    return {frames, Time::time() - t0};
}

// From the start of the first level: unlocks the double speed, opens its pop-up and takes it (or closes the
// pop-up), then plays the level to its end.
LevelRun PlayTheFirstLevel(GameDriver& driver, ScriptedAdsMediation& ads, bool doubleSpeed, int minutes = 10) {
    // Non-fatal checks throughout, because the fatal ones cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    // Waits for the first zombie on the field, so the normal and the doubled run are measured from
    // the same point of the battle.
    EXPECT_TRUE(driver.AdvanceUntil(
        [] {
            const GameController* c = GameController::ExistingInstance();
            return c && c->state == GameState::Battle && c->currentZombieCount > 0;
        },
        10.0));
    GameManager::Data<GameConfig>()->x2GameSpeedUnlockStage = 1;
    GameManager::Data<GameConfig>()->x2GameSpeedTimeInMinutes = static_cast<float>(minutes);
    EXPECT_FALSE(driver.IsShown(X2_BUTTON));
    // Changing the configuration does not show the button by itself; it looks at the unlock stage
    // again when this event arrives.
    NextLevelEvent().Trigger();
    EXPECT_TRUE(driver.IsShown(X2_BUTTON));
    EXPECT_FALSE(driver.IsShown(X2_COUNTDOWN));
    EXPECT_TRUE(driver.Press(X2_BUTTON));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(driver.ReadText(SPEED_PANEL + "/Window/AffectiveTime"), "Last " + std::to_string(minutes) + " minutes");
    // Both variants open the pop-up, press one button and wait equally long, so the steps before
    // the measurement do not favour either run.
    EXPECT_TRUE(driver.Press(SPEED_PANEL + (doubleSpeed ? "/Window/ActivateButton" : "/Window/CloseButton")));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(SPEED_PANEL));
    EXPECT_EQ(ads.showCalls[REWARDED], doubleSpeed ? 1 : 0);
    EXPECT_EQ(Time::timeScale(), doubleSpeed ? 2.0f : 1.0f);
    EXPECT_EQ(driver.IsShown(X2_COUNTDOWN), doubleSpeed);
    auto* x2 = driver.FindNode(X2_BUTTON)->GetComponent<Button>();
    // The button is locked while the double speed runs, so it cannot be taken a second time on
    // top.
    EXPECT_EQ(x2->interactable(), !doubleSpeed);
    // The frames spent on the pop-up are not counted; measuring starts here.
    return PlayToTheLevelsEnd(driver);
}

TEST_F(BoostScreensTest, TheDoubleSpeedTakenInItsPopUpHalvesTheFramesALevelTakes) {
    const LevelRun normal = PlayTheFirstLevel(driver, *ads, false);
    // The first game has to be gone before the second starts, since both use the same static
    // managers and services.
    driver.Quit();

    // A new service starts its counts at zero, which PlayTheFirstLevel relies on when it expects
    // exactly one rewarded video.
    auto fastAds = std::make_shared<ScriptedAdsMediation>();
    AdsMediation::SetService(fastAds);
    GameDriver fast;
    std::vector<std::string> shownTooltips;
    ASSERT_TRUE(fast.Start());
    // The game's tooltip panel takes the tooltip hook when it starts: listen from after that.
    ASSERT_TRUE(fast.AdvanceUntil(GameDriver::InGameplay, 10.0));
    fast.AdvanceFrames(1);
    ScreenHooks::showTooltip = [&](const std::string& text) { shownTooltips.push_back(text); };
    // One minute instead of ten, so that the end of the double speed can be awaited further down.
    const LevelRun doubled = PlayTheFirstLevel(fast, *fastAds, true, 1);
    // A count at the limit would mean that the level never ended, and the ratio below would then
    // say nothing.
    ASSERT_LT(normal.frames, 120 * 60);
    // Every frame runs twice the game time, and the level takes about half the frames. (The coarser game
    // step costs the battle a little: the same kills take some more game seconds at double speed.)
    EXPECT_NEAR(doubled.gameSeconds / doubled.frames, 2.0 / 60.0, 1e-6);
    EXPECT_NEAR(normal.gameSeconds / normal.frames, 1.0 / 60.0, 1e-6);
    const double ratio = static_cast<double>(doubled.frames) / normal.frames;
    // An exact half would be 0.5; the window reaches further upwards for the extra game time that
    // the note above describes. For example, 1100 frames against 2000 give 0.55 and pass.
    EXPECT_GT(ratio, 0.45) << doubled.frames << " of " << normal.frames << " frames";
    EXPECT_LT(ratio, 0.65) << doubled.frames << " of " << normal.frames << " frames";
    const int left = GameManager::Profile<PlayerProfile>()->x2SpeedTime;
    EXPECT_EQ(fast.ReadText(X2_COUNTDOWN), TimeUtils::FormatTime(left));

    // Only a double speed that ends is reported as run out, not the speed the game starts in.
    EXPECT_TRUE(shownTooltips.empty());
    // The allowance is twice the remaining time with five seconds to spare: 30 seconds left give
    // 70 to run out in.
    ASSERT_TRUE(fast.AdvanceUntil([] { return Time::timeScale() == 1.0f; }, 2 * (left + 5)));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(fast.IsShown(X2_COUNTDOWN));
    EXPECT_TRUE(fast.FindNode(X2_BUTTON)->GetComponent<Button>()->interactable());
    EXPECT_EQ(shownTooltips, std::vector<std::string>{"Double speed has ended"});
    fast.Quit();
}

TEST_F(BoostScreensTest, ADoubleSpeedLeftFromTheLastRunShowsItsTimeLeftAsSoonAsTheGameOpens) {
    // There is no explicit save here, so the value reaches the next run only if Restart stores the
    // profile on its way out.
    player->x2SpeedTime = 200;
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    driver.AdvanceFrames(1);
    const PlayerProfile* saved = GameManager::Profile<PlayerProfile>();
    EXPECT_EQ(Time::timeScale(), 2.0f);
    // A few of the 200 seconds may pass while the game opens, but not as many as ten.
    EXPECT_GT(saved->x2SpeedTime, 190);
    EXPECT_FALSE(driver.FindNode(X2_BUTTON)->GetComponent<Button>()->interactable());
    EXPECT_EQ(driver.ReadText(X2_COUNTDOWN), TimeUtils::FormatTime(saved->x2SpeedTime));
}

TEST_F(BoostScreensTest, ALevelUpOffersItsChoiceAndEachClaimAppliesItsPicksOnce) {
    LevelUpBonusChoice* choice = LevelUpBonusChoice::Instance();
    const PlayerLevelData* levels = GameManager::Data<PlayerLevelData>();
    // Grants exactly the experience the current level asks for, so each call raises the player by
    // one level, whichever level that is.
    auto levelUp = [&] {
        player->PlayerAddExp(levels->GetLevelExpRequire(player->currentPlayerLevel));
        driver.AdvanceSeconds(0.5);
    };
    EXPECT_FALSE(driver.IsShown(LEVEL_UP));
    levelUp();
    ASSERT_TRUE(driver.IsShown(LEVEL_UP));
    // The offers are pointers that may be empty, so they are tested before being dereferenced.
    ASSERT_TRUE(choice->itemBonus1 && choice->itemBonus2 && choice->itemBonusAds);
    // Copied by value, because the checks after the claim still need the picks and the choice may
    // have replaced its own by then.
    const LevelUpBonusItem first = *choice->itemBonus1, second = *choice->itemBonus2, special = *choice->itemBonusAds;
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/LevelText"), "2");
    const std::string name = GameExtension::ToName(first.type, true);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("Text_"), std::string::npos) << "the stat names are in the word table";
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/Card1/Item1Detail"), name);
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/Card1/Item1Value"), LevelUpBonusChoice::ValueText(first));
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/Card2/Item2Detail"), GameExtension::ToName(second.type, true));
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/CardAll/Item1Value"), LevelUpBonusChoice::ValueText(first));
    EXPECT_EQ(driver.ReadText(LEVEL_UP + "/Window/CardAll/ItemAdsDetail"), GameExtension::ToName(special.type, true));
    const std::string* icon =
        GameManager::Data<SpriteCollection>()->GetLevelUpBonusIconSprite(static_cast<int>(special.type));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(driver.FindNode(LEVEL_UP + "/Window/CardAll/ItemAdsIcon")->GetComponent<Image>()->sprite, *icon);
    LevelUpBonusPanel* panel = driver.FindPanel<LevelUpBonusPanel>();
    EXPECT_TRUE(panel->IsBacklightTurning());
    EXPECT_TRUE(driver.FindNode(LEVEL_UP + "/Firework1")->GetComponent<LevelUpFirework>()->IsPlaying());

    // The free pick, pressed twice as an impatient player would: applied once.
    const int firstBefore = player->GetLevelUpBonus(first.type);
    Time::SetTimeScale(0.0f);  // whatever held the game while the choice was open
    ASSERT_TRUE(driver.Press(LEVEL_UP + "/Window/Card1/ClaimButton"));
    (void)driver.Press(LEVEL_UP + "/Window/Card1/ClaimButton");  // lands while the pop-up fades, or not at all
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(LEVEL_UP));
    EXPECT_FALSE(panel->IsBacklightTurning());
    EXPECT_EQ(player->GetLevelUpBonus(first.type), firstBefore + static_cast<int>(first.value));
    // The pending offer must be gone from the profile; if it stayed, the same level-up could be
    // claimed again.
    EXPECT_TRUE(player->LevelUpBonusWaitClaim->empty());
    // Closing gives back the speed the speed manager holds, not a fixed 1, so a running double
    // speed would survive the pop-up.
    EXPECT_EQ(Time::timeScale(), services->GameSpeedManager->gameSpeed);

    // The three-bonus offer: a skipped advertisement grants nothing and leaves the choice open; a watched one
    // adds all three picks.
    levelUp();
    ASSERT_TRUE(driver.IsShown(LEVEL_UP));
    const std::vector<LevelUpBonusItem> picks{*choice->itemBonus1, *choice->itemBonus2, *choice->itemBonusAds};
    // Keyed by stat because two picks may share one. The totals are filled in first and the gains
    // added in a second loop: a stat at 10 with picks of 5 and 3 is expected at 18.
    std::map<BonusStatsType, int> expected;
    for (const LevelUpBonusItem& pick : picks)
        expected[pick.type] = player->GetLevelUpBonus(pick.type);
    // A copy from before the gains are added, used to show that the skipped video changed nothing.
    const std::map<BonusStatsType, int> before = expected;
    for (const LevelUpBonusItem& pick : picks)
        expected[pick.type] += static_cast<int>(pick.value);
    ads->showOutcome[REWARDED] = ScriptedAdsMediation::ShowOutcome::Skipped;
    ASSERT_TRUE(PressAndSettle(LEVEL_UP + "/Window/CardAll/ClaimAllButton"));
    EXPECT_TRUE(driver.IsShown(LEVEL_UP));
    for (const auto& [type, total] : before)
        EXPECT_EQ(player->GetLevelUpBonus(type), total);
    ads->showOutcome[REWARDED] = ScriptedAdsMediation::ShowOutcome::Completed;
    // The skipped video used up the loaded one, so the next has to arrive before the button is
    // pressed again.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    ASSERT_TRUE(PressAndSettle(LEVEL_UP + "/Window/CardAll/ClaimAllButton"));
    EXPECT_FALSE(driver.IsShown(LEVEL_UP));
    for (const auto& [type, total] : expected)
        EXPECT_EQ(player->GetLevelUpBonus(type), total) << EnumToString(type);
    const auto rewards = analytics->EventsNamed("reward_completed");
    // One event after one free claim, one skipped video and one watched video: only the watched
    // one is reported.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(Param(rewards[0], "ad_position"), LevelUpBonusChoice::REWARD_PLACEMENT);
}

TEST_F(BoostScreensTest, APowerChangeShowsItsPopUpThatClosesTwoRealSecondsAfterTheLastChange) {
    const BigInteger before = services->PowerCalculator->TotalPower;
    Time::SetTimeScale(0.0f);  // the pop-up keeps real time
    services->BoosterManager->ActivateBooster(BoosterType::BonusAttack);
    const BigInteger after = services->PowerCalculator->TotalPower;
    ASSERT_GT(after, before);
    driver.AdvanceSeconds(0.3);
    ASSERT_TRUE(driver.IsShown(POWER));
    // The expected texts come from the same helper with the powers measured around the booster, so
    // the test does not fix the number format.
    const PowerChangeText text = PowerChangeText::Make(before, after);
    // Read as a player reads them: the mark-up's pictures as their short texts.
    EXPECT_EQ(driver.ReadText(POWER + "/TotalPower"), RichText::StripTags(text.oldPowerTxt));
    EXPECT_EQ(driver.ReadText(POWER + "/NewPowerGroup/NewPower"), RichText::StripTags(text.newPowerTxt));
    TotalPowerPanel* panel = driver.FindPanel<TotalPowerPanel>();
    EXPECT_EQ(driver.FindNode(POWER + "/NewPowerGroup/NewPower")->GetComponent<Text>()->color, panel->upColor);
    EXPECT_FALSE(panel->IsPulsing());  // two loops of 0.15 s
    EXPECT_EQ(driver.FindNode(POWER + "/NewPowerGroup")->transform().localScale(), Vector3(1, 1, 1));
    // It takes no touches: what lies below it stays pressable.
    for (Graphic* hit : Ui::RaycastAll(driver.FindNode(POWER)->GetComponent<RectTransform>()->CanvasCenter()))
        EXPECT_FALSE(hit->transform().IsChildOf(&driver.FindNode(POWER)->transform()));

    // A second change 1.5 s in starts the wait again.
    driver.AdvanceSeconds(1.2);
    services->BoosterManager->ActivateBooster(BoosterType::BonusAttack);  // the second advertisement: level 1
    // The new pop-up must start from the power after the first booster, so its text is built from
    // that figure and not from the one at the start.
    ASSERT_GT(services->PowerCalculator->TotalPower, after);
    EXPECT_EQ(driver.ReadText(POWER + "/NewPowerGroup/NewPower"),
              RichText::StripTags(PowerChangeText::Make(after, services->PowerCalculator->TotalPower).newPowerTxt));
    // Three seconds after the first change but only 1.5 after the second, so a wait that had not
    // restarted would be over. The next second makes it 2.5 after the second change, and the
    // pop-up must be gone.
    driver.AdvanceSeconds(1.5);
    EXPECT_TRUE(driver.IsShown(POWER));
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(driver.IsShown(POWER));
}

}  // namespace
}  // namespace rh
