// The in-battle offers in the running game: the bot flies in with a ready offer, a tap on it in the world
// plays the advertisement and grants the offer, and the bot leaves; an offer nobody taps leaves on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BoosterManager.h"
#include "battle/GameController.h"
#include "battle/InBattleBoosterManager.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "battle/train/Train.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/render/WorldProjection.h"
#include "engine/render/WorldVisual.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

constexpr int REWARDED = static_cast<int>(AdFormat::Rewarded);

using test::Param;

class InBattleOfferFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        // A level that lasts: nothing ends it while the offers come and go.
        ASSERT_NO_FATAL_FAILURE(BootToHeldLevel(3600));
        services = ServiceManager::Instance();
        manager = services->InBattleBoosterManager.get();
        bot = battle->inBattleBoosterOfferBot;
        ASSERT_NE(bot, nullptr);
        GameManager::Data<GameConfig>()->offerInBattleBooster = true;
        // Only the offer under test runs, from the first level on, ready after a second.
        for (const auto& [type, offer] : manager->boosterOfferInfos)
            offer->Deactivate();
    }
    void TearDown() override { driver.Quit(); }

    InGameBoosterOfferInfo* MakeReadySoon(InGameBoosterType type) {
        InGameBoosterOfferInfo* offer = manager->Offer(type);
        if (!offer) return nullptr;
        offer->data.startStage = 1;
        offer->data.startLevel = 1;
        offer->data.cooldownTimeRangeInSec = {1, 1};
        offer->CheckActivate();
        return offer;
    }
    bool WaitUntilWaitingBesideTheTrain(InGameBoosterType type) {
        return driver.AdvanceUntil([&] { return manager->currentBooster == type; }, 6.0) &&
               driver.AdvanceUntil([&] { return bot->state == BoosterOfferBotState::Showing; }, 8.0);
    }
    // A tap where the bot is on screen.
    void TapBot() {
        WorldProjection projection;
        ASSERT_TRUE(WorldView::MainProjection({1080, 1920}, projection));
        const Vector2 at = projection.ToCanvas(bot->transform().position());
        driver.Tap(at);
        driver.AdvanceFrames(1);
    }

    ServiceManager* services = nullptr;
    InBattleBoosterManager* manager = nullptr;
    InBattleBoosterOfferBot* bot = nullptr;
};

TEST_F(InBattleOfferFlowTest, TappingTheGoldOfferPlaysTheAdvertisementPaysTheGoldAndSendsTheBotAway) {
    InGameBoosterOfferInfo* gold = MakeReadySoon(InGameBoosterType::Gold);
    ASSERT_NE(gold, nullptr);
    EXPECT_FALSE(bot->IsVisible());
    ASSERT_TRUE(WaitUntilWaitingBesideTheTrain(InGameBoosterType::Gold));
    EXPECT_TRUE(bot->IsVisible());
    EXPECT_GT(gold->rewardValue, 0);
    EXPECT_EQ(bot->rewardTxt->text, gold->GetRewardTxt());
    EXPECT_TRUE(bot->countDownTxt->gameObject()->activeSelf());

    const BigInteger before = player->currentGold;
    TapBot();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return player->currentGold > before; }, 5.0));
    EXPECT_EQ(ads->showCalls[REWARDED], 1);
    EXPECT_EQ((player->currentGold - before).ToString(), gold->rewardValue.ToString());
    const auto rewards = analytics->EventsNamed("reward_completed");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(Param(rewards[0], "ad_position"), "in_battle_booster_gold");
    EXPECT_EQ(bot->state, BoosterOfferBotState::MoveOut);
    EXPECT_FALSE(bot->interactable);

    // A claimed bot takes no more taps, and it leaves.
    TapBot();
    EXPECT_EQ(ads->showCalls[REWARDED], 1);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return bot->state == BoosterOfferBotState::StandBy; }, 8.0));
    EXPECT_FALSE(bot->IsVisible());
    EXPECT_EQ(manager->currentBooster, InGameBoosterType::None);
    EXPECT_EQ(gold->status, InGameBoosterStatus::Cooldown);
}

TEST_F(InBattleOfferFlowTest, TheAttackOfferStartsTheAttackBoosterAndAnUntappedOfferLeavesOnItsOwn) {
    InGameBoosterOfferInfo* attack = MakeReadySoon(InGameBoosterType::Attack);
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(WaitUntilWaitingBesideTheTrain(InGameBoosterType::Attack));
    TapBot();
    ASSERT_TRUE(
        driver.AdvanceUntil([&] { return services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack); }, 5.0));
    EXPECT_EQ(ads->showCalls[REWARDED], 1);
    // The booster runs, so the attack offer rests until it ends.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return bot->state == BoosterOfferBotState::StandBy; }, 8.0));
    EXPECT_EQ(attack->status, InGameBoosterStatus::InActive);

    // A gold offer nobody taps waits its time and leaves without paying.
    InGameBoosterOfferInfo* gold = MakeReadySoon(InGameBoosterType::Gold);
    ASSERT_NE(gold, nullptr);
    gold->data.durationInSec = 2;
    const BigInteger before = player->currentGold;
    ASSERT_TRUE(WaitUntilWaitingBesideTheTrain(InGameBoosterType::Gold));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return bot->state == BoosterOfferBotState::MoveOut; }, 5.0));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return manager->currentBooster == InGameBoosterType::None; }, 8.0));
    EXPECT_EQ(ads->showCalls[REWARDED], 1);
    EXPECT_EQ(player->currentGold.ToString(), before.ToString());
}

}  // namespace
}  // namespace rh
