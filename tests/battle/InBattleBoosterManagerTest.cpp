// The in-battle offers' rules: cooldowns, when an offer may run, the queue and the rewards, with the game's
// answers replaced by a small fake world and a bot in an empty scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/InBattleBoosterManager.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "framework/process/ProcessManager.h"
#include "shell/AdRequests.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

// The callbacks from Make capture this object's address and read its fields at call time. A test
// can therefore change a field after InitManager and the manager sees it, but the object must stay
// where it is for as long as the callbacks are used.
struct FakeWorld {
    int stage = 1;
    int level = 1;
    std::map<int, bool> unlocked;
    std::map<int, bool> offered;
    bool attackRunning = false;
    bool offerConfig = true;
    bool noAds = false;
    BigInteger gold{100};
    BigInteger granted{0};
    int attackActivations = 0;
    std::vector<int> heads;

    InBattleBoosterWorld Make() {
        InBattleBoosterWorld w;
        w.currentStage = [this] { return stage; };
        w.currentLevel = [this] { return level; };
        // Indexing the map adds a missing id as false, so a head counts as locked and not yet
        // offered until a test says otherwise.
        w.isTrainHeadUnlocked = [this](int id) { return unlocked[id]; };
        w.isAlreadyOfferedFreeTrainHead = [this](int id) { return offered[id]; };
        // Writes to the same map the query above reads, so an offer the manager marks stays marked
        // for its later checks.
        w.setAlreadyOfferedFreeTrainHead = [this](int id) { offered[id] = true; };
        w.isAttackBoosterRunning = [this] { return attackRunning; };
        w.attackBoosterValue = [] { return 25; };
        w.goldReward = [this] { return gold; };
        w.offerInBattleBooster = [this] { return offerConfig; };
        w.isNoAds = [this] { return noAds; };
        // Rewards are only recorded: gold is summed, attack activations are counted and head ids
        // are listed in order.
        w.addGold = [this](const BigInteger& g) { granted += g; };
        w.activateAttackBooster = [this] { ++attackActivations; };
        w.giveTrainHead = [this](int id) { heads.push_back(id); };
        w.trainHeadName = [](int id) { return "Head " + std::to_string(id); };
        return w;
    }
};

// The default start, stage 1 and level 1, matches a new FakeWorld, so such an offer is allowed
// from the beginning.
InGameBoosterData Data(int from, int to, int startStage = 1, int startLevel = 1, int reward = 10) {
    InGameBoosterData d;
    d.cooldownTimeRangeInSec = {from, to};
    d.startStage = startStage;
    d.startLevel = startLevel;
    d.durationInSec = 15;
    // The meaning depends on the offer type: gold uses it as a multiplier, the free head as the
    // head's id. The attack offer's text shows attackBoosterValue instead.
    d.reward = reward;
    return d;
}

class InBattleBoosterManagerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        bot = GameObject::Create("Bot")->AddComponent<InBattleBoosterOfferBot>();
        // The upper end is excluded, so 30 to 31 always draws 30 seconds and the tests can rely on
        // exact times.
        table.inGameBoosterData[InGameBoosterType::Gold] = Data(30, 31, 1, 1, 20);
        table.inGameBoosterData[InGameBoosterType::Attack] = Data(30, 31);
        table.inGameBoosterData[InGameBoosterType::FreeTrainHead] = Data(30, 31, 1, 1, 3);
    }
    void TearDown() override {
        // The advertisement hook is static, and one test stores a lambda in it that refers to its
        // own local vector. Left in place, it would reach into the next test with a dangling
        // reference.
        AdRequests::Reset();
        PlatformFixture::TearDown();
    }
    // Edit the table before calling this, since Init decides from it which offers exist. Tests
    // that loop call it again to start a new round with the same manager.
    void InitManager() {
        manager.Init(world.Make(), &table, &processes, [this] { return bot; });
        bot->manager = &manager;
    }
    // Game seconds on the offers' process manager, with the manager's two-second checks.
    void Run(float seconds) {
        // The processes advance first, then the manager. Neither the engine nor the bot is ticked
        // here, so a bot that was sent in stays in MoveIn and the tests end its visit with
        // FinishOffer. The tests use times with some margin: 34 s covers a 30 s cooldown and the
        // next two-second check.
        for (float t = 0; t < seconds; t += 0.1f) {
            processes.UpdateProcesses(0.1f);
            manager.OnUpdate(0.1f);
        }
    }
    // Offer returns null for a type without data, so ask only for types that are in the table.
    InGameBoosterStatus Status(InGameBoosterType type) { return manager.Offer(type)->status; }

    FakeWorld world;
    BoostersBaseData table;
    ProcessManager processes;
    InBattleBoosterManager manager;
    InBattleBoosterOfferBot* bot = nullptr;
};

TEST_F(InBattleBoosterManagerTest, CooldownsAreWholeSecondsFromTheRangeWithoutItsUpperEnd) {
    const struct {
        // 5 to 8 gives 5, 6 or 7. An empty range (30 to 30) or a reversed one (9 to 4) gives its
        // first number.
        int x, y, lowest, highest;
    } cases[] = {{30, 31, 30, 30}, {30, 30, 30, 30}, {5, 8, 5, 7}, {9, 4, 9, 9}};
    for (const auto& c : cases) {
        int lowest = 1 << 30, highest = -1;
        // With at most three possible values, 400 draws practically cannot miss the lowest or the
        // highest.
        for (int i = 0; i < 400; ++i) {
            const int s = InGameBoosterOfferInfo::DrawCooldownSeconds({c.x, c.y});
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
        EXPECT_EQ(lowest, c.lowest) << c.x << ".." << c.y;
        EXPECT_EQ(highest, c.highest) << c.x << ".." << c.y;
    }
}

TEST_F(InBattleBoosterManagerTest, AnOfferStartsOnlyFromItsStageAndLevelAndByItsTypesOwnCondition) {
    table.inGameBoosterData[InGameBoosterType::Gold] = Data(30, 31, 2, 3);
    world.stage = 2;
    world.level = 2;
    // 3 is the head id that SetUp stores as the free head's reward.
    world.offered[3] = true;  // the free head was offered before
    world.attackRunning = true;
    InitManager();
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::InActive);  // level 3 not reached
    EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::InActive);
    EXPECT_EQ(Status(InGameBoosterType::FreeTrainHead), InGameBoosterStatus::InActive);

    // The next level reaches the gold offer; the attack offer waits for the booster's end.
    world.level = 3;
    NextLevelEvent next;
    next.Trigger();
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::Cooldown);
    EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::InActive);
    // The fake is changed before the event is sent, so the world's answer and the event agree that
    // the booster has ended.
    world.attackRunning = false;
    BoosterStatusChange ended;
    ended.BoosterType = BoosterType::BonusAttack;
    ended.enableStatus = false;
    ended.Trigger();
    EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::Cooldown);

    // Going back below the start (a stage jump) cancels a running cooldown.
    world.stage = 1;
    next.Trigger();
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::InActive);
    // 40 s is longer than the 30 s cooldown, so a countdown that was still running would have made
    // the offer ready by now.
    Run(40);
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::InActive);
}

TEST_F(InBattleBoosterManagerTest, ReadyOffersQueueAndShowOneAtATimeInTypeOrder) {
    table.inGameBoosterData.erase(InGameBoosterType::FreeTrainHead);
    InitManager();
    // One second short of the cooldown, so nothing may be ready yet.
    Run(29);
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::Cooldown);
    Run(5);
    // Both cooldowns end together, and the type order puts gold first.
    EXPECT_EQ(manager.currentBooster, InGameBoosterType::Gold);
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::Showing);
    EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::Ready);
    EXPECT_EQ(bot->state, BoosterOfferBotState::MoveIn);
    EXPECT_EQ(bot->curBoosterType, InGameBoosterType::Gold);
    Run(10);
    EXPECT_EQ(manager.currentBooster, InGameBoosterType::Gold);  // the attack offer waits its turn
    ASSERT_EQ(manager.boosterQueue.size(), 1u);

    manager.FinishOffer();  // the bot has left
    EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::Cooldown);
    // Enough for one two-second check, and far too short for gold's new 30 s cooldown.
    Run(2.5f);
    EXPECT_EQ(manager.currentBooster, InGameBoosterType::Attack);
    // The 25 comes from attackBoosterValue, not from the reward of 10 in the data.
    EXPECT_EQ(manager.Offer(InGameBoosterType::Attack)->GetRewardTxt(), "+25%");
}

TEST_F(InBattleBoosterManagerTest, WithoutTheConfigOrWithNoAdsOnlyTheFreeHeadShows) {
    for (const bool configOff : {true, false}) {
        SCOPED_TRACE(configOff ? "config off" : "no ads");
        FakeWorld fresh;
        // Assigning into the existing object clears the mark that the first round left on the free
        // head, and keeps the address the callbacks captured.
        world = fresh;
        world.offerConfig = !configOff;
        world.noAds = !configOff;
        InitManager();
        Run(34);
        // Gold and attack still finish their cooldowns, but they are kept out of the queue.
        EXPECT_EQ(Status(InGameBoosterType::Gold), InGameBoosterStatus::Ready);
        EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::Ready);
        EXPECT_EQ(manager.currentBooster, InGameBoosterType::FreeTrainHead);
        manager.FinishOffer();
        // Long enough for another full cooldown: the free head has had its one offer and the other
        // two stay blocked, so the queue remains empty.
        Run(60);
        EXPECT_EQ(manager.currentBooster, InGameBoosterType::None);
        EXPECT_TRUE(manager.boosterQueue.empty());
    }
}

TEST_F(InBattleBoosterManagerTest, TheFreeHeadIsOfferedOnceClaimedOrNot) {
    InitManager();
    ASSERT_EQ(Status(InGameBoosterType::FreeTrainHead), InGameBoosterStatus::Cooldown);
    Run(34);
    ASSERT_EQ(manager.currentBooster, InGameBoosterType::Gold);
    // Each finished offer followed by one check brings up the next in the queue, so the free head
    // comes third.
    manager.FinishOffer();
    Run(2.5f);
    ASSERT_EQ(manager.currentBooster, InGameBoosterType::Attack);
    manager.FinishOffer();
    Run(2.5f);
    ASSERT_EQ(manager.currentBooster, InGameBoosterType::FreeTrainHead);
    EXPECT_EQ(manager.Offer(InGameBoosterType::FreeTrainHead)->GetRewardTxt(), "Head 3");
    manager.FinishOffer();  // timed out, not claimed
    EXPECT_TRUE(world.offered[3]);
    EXPECT_TRUE(world.heads.empty());
    EXPECT_EQ(Status(InGameBoosterType::FreeTrainHead), InGameBoosterStatus::InActive);
    // Another offer may occupy the bot by now, so the status is checked as well as the current
    // offer.
    Run(200);
    EXPECT_NE(manager.currentBooster, InGameBoosterType::FreeTrainHead);
    EXPECT_EQ(Status(InGameBoosterType::FreeTrainHead), InGameBoosterStatus::InActive);
}

TEST_F(InBattleBoosterManagerTest, GoldRewardsAreTheMultipliedFormulaShortAboveFourDigits) {
    InitManager();
    InGameBoosterOfferInfo& gold = *manager.Offer(InGameBoosterType::Gold);
    // 617 * 20 = 12340 has five digits and is shortened, while 9999 is still written out.
    const struct {
        int perKill;
        int multiplier;
        std::string text;
    } cases[] = {{617, 20, "12.34 K"}, {9999, 1, "9999"}, {0, 20, "0"}};
    for (const auto& c : cases) {
        world.gold = BigInteger(c.perKill);
        gold.data.reward = c.multiplier;
        // The changed gold amount and multiplier reach rewardValue only through this call.
        gold.UpdateReward();
        EXPECT_EQ(gold.rewardValue.ToString(), std::to_string(c.perKill * c.multiplier));
        EXPECT_EQ(gold.GetRewardTxt(), c.text);
    }
    // The last case left a reward of zero, so a real amount is set up before the claim.
    gold.data.reward = 20;
    world.gold = BigInteger(617);
    gold.UpdateReward();
    manager.ClaimBooster(InGameBoosterType::Gold);
    // The full amount is paid, not the rounded figure from the text.
    EXPECT_EQ(world.granted.ToString(), "12340");
}

TEST_F(InBattleBoosterManagerTest, AnOfferTypeWithoutDataHasNoOffer) {
    table.inGameBoosterData.erase(InGameBoosterType::Attack);
    LogCapture log;
    InitManager();
    EXPECT_EQ(manager.Offer(InGameBoosterType::Attack), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no in game booster data : Attack"));
    BoosterStatusChange started;  // ignored without an attack offer
    started.BoosterType = BoosterType::BonusAttack;
    started.enableStatus = true;
    started.Trigger();
    // A claim for a type without an offer is turned down with false.
    EXPECT_FALSE(manager.ClaimBooster(InGameBoosterType::Attack));
}

TEST_F(InBattleBoosterManagerTest, StartingTheAttackBoosterSendsTheAttackBotAwayWhetherArrivingOrWaiting) {
    table.inGameBoosterData.erase(InGameBoosterType::Gold);
    table.inGameBoosterData.erase(InGameBoosterType::FreeTrainHead);
    for (const bool arrived : {false, true}) {
        SCOPED_TRACE(arrived ? "waiting" : "arriving");
        InitManager();
        Run(34);
        ASSERT_EQ(manager.currentBooster, InGameBoosterType::Attack);
        ASSERT_EQ(bot->state, BoosterOfferBotState::MoveIn);
        if (arrived) {
            // Run does not move the bot, so it is placed by hand and a single tick lets it notice
            // that it has arrived.
            bot->transform().SetPosition(Vector3::zero());
            bot->OnTickableUpdated(0.1f);
            ASSERT_EQ(bot->state, BoosterOfferBotState::Showing);
        }
        BoosterStatusChange started;
        started.BoosterType = BoosterType::BonusAttack;
        started.enableStatus = true;
        started.Trigger();
        EXPECT_EQ(bot->state, BoosterOfferBotState::MoveOut);
        // The fake still reports no running booster, so it is the event alone that withdraws the
        // offer. That also lets the next round start its cooldown.
        EXPECT_EQ(Status(InGameBoosterType::Attack), InGameBoosterStatus::InActive);
        // Clears up for the second round: the offer is closed, and the bot, which nothing ticks
        // out of MoveOut here, is put back on standby.
        manager.FinishOffer();
        bot->state = BoosterOfferBotState::StandBy;
    }
}

TEST_F(InBattleBoosterManagerTest, AnOfferTappedBeforeTheBotLeftIsPaidWhenItsAdvertisementEndsAfterwards) {
    table.inGameBoosterData.erase(InGameBoosterType::Attack);
    table.inGameBoosterData.erase(InGameBoosterType::FreeTrainHead);
    std::vector<AdRequests::Callback> rewards;
    // Stands in for the advertisement: it keeps the reward callback and reports success, so
    // nothing is paid until the test calls the callback itself.
    AdRequests::showRewardedVideo = [&](AdRequests::Callback onRewarded, AdRequests::Callback, const std::string&) {
        rewards.push_back(std::move(onRewarded));
        return true;
    };
    InitManager();
    Run(34);
    ASSERT_EQ(bot->curBoosterType, InGameBoosterType::Gold);
    // Copied by value, so later changes to the offer cannot alter the expected amount.
    const BigInteger reward = manager.Offer(InGameBoosterType::Gold)->rewardValue;
    bot->OnClick(Finger{});
    bot->OnClick(Finger{});  // a second tap while the advertisement plays asks for none
    ASSERT_EQ(rewards.size(), 1u);

    // The bot's time runs out and it leaves before the advertisement has ended.
    bot->ForceMoveOut();
    manager.FinishOffer();
    rewards[0]();
    // An exact match also rules out a second payment.
    EXPECT_EQ(world.granted.ToString(), reward.ToString());
}

}  // namespace
}  // namespace rh
