/*
 * Drives ServiceManager through a real Engine and a clock that is moved by hand. Booting creates
 * the managers and leads to a countdown to midnight; later frames take a second off it, tell the
 * subscribers and, when it runs out, raise TodayMidnightEvent, which the fixture counts. Clock and
 * engine normally advance together; a jump of the clock alone stands for time spent in the
 * background.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"

namespace rh {
namespace {

class ServiceManagerTest : public ::testing::Test, public EventListenerOwner {
protected:
    void SetUp() override {
        Time::Reset();
        clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
        Clock::SetDevice(clock);
        engine = std::make_unique<Engine>();
        EventManager::Instance().AddListener<TodayMidnightEvent>(this, &ServiceManagerTest::OnMidnight);
    }
    void TearDown() override {
        // The engine goes first, while the manual clock is still the device clock.
        engine.reset();
        Clock::SetDevice(nullptr);
    }
    void OnMidnight(TodayMidnightEvent&) { ++midnights; }
    ServiceManager* Boot() {
        // GameManager is added first, so that it exists by the time ServiceManager creates its
        // managers.
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        return GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
    }
    // Frames of one real second each: the countdown moves one step per frame.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0);
            engine->Step(1.0f);
        }
    }
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Engine> engine;
    int midnights = 0;
};

TEST_F(ServiceManagerTest, CreatesEveryManagerAndMarksTheGameplayScene) {
    ServiceManager* sm = Boot();
    EXPECT_TRUE(sm->IdleRewardManager && sm->UserClassifyManager && sm->ZombieLabManager && sm->SocketManager &&
                sm->IapOfferManager && sm->QuestManager && sm->ShopManager);
    EXPECT_FALSE(GameManager::Instance()->isInGameplay);
    engine->Step(0.016f);
    EXPECT_TRUE(GameManager::Instance()->isInGameplay);
}

TEST_F(ServiceManagerTest, MidnightCountdownRaisesOnceThenStartsTheNextDay) {
    ServiceManager* sm = Boot();
    Seconds(1);  // the countdown begins at the end of the first pass
    // These are the full 14 hours from 10:00:00: the first frame starts the count without taking a
    // step off it.
    EXPECT_EQ(sm->GetToMidnightCountDownTime(), 50400);
    std::vector<int> ticks;
    int sub = sm->SubscribeToMidnightCountDown([&](int s) { ticks.push_back(s); });
    Seconds(3);
    EXPECT_EQ(ticks, (std::vector<int>{50399, 50398, 50397}));
    sm->UnSubscribeToMidnightCountDown(sub);
    // The remaining 50397 steps use up the count; two extra frames leave room for the event and
    // the new day's start.
    Seconds(50397 + 2);
    EXPECT_EQ(midnights, 1);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_GT(sm->GetToMidnightCountDownTime(), 86000);
    Seconds(5);
    EXPECT_EQ(midnights, 1);
}

TEST_F(ServiceManagerTest, NeverStartsWithLessThanAMinute) {
    clock->Set(DateTime::FromCivil(2026, 3, 2, 23, 59, 30));
    ServiceManager* sm = Boot();
    Seconds(1);
    // Just 30 s remain, so a whole day is added: 86400 + 30 = 86430. The 40 frames below pass
    // midnight itself without an event.
    EXPECT_EQ(sm->GetToMidnightCountDownTime(), 86430);
    Seconds(40);
    EXPECT_EQ(midnights, 0);
}

TEST_F(ServiceManagerTest, ResumeAcrossMidnightRestartsFromNowWithoutTheEvent) {
    ServiceManager* sm = Boot();
    Seconds(2);
    clock->Advance(20 * 3600.0);  // back at 06:00 the next day
    // No frame ran during the jump, so the old count is out of date here. It is taken anew from
    // about 06:00, and 18 hours are 64800 s.
    sm->ProcessApplicationPause(false);
    Seconds(2);
    EXPECT_EQ(midnights, 0);
    EXPECT_NEAR(sm->GetToMidnightCountDownTime(), 18 * 3600 - 1, 2);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

TEST_F(ServiceManagerTest, ManagersAreCreatedInTheirFixedOrder) {
    // The capture has to be open before Boot, because the names are logged during creation.
    LogCapture log;
    Boot();
    std::vector<std::string> order;
    for (const LogEntry& e : log.Entries()) {
        const std::string prefix = "ServiceManager: ";
        // The name is what lies between the prefix and the last six characters. Any other message
        // with this prefix would land in the list too and fail the comparison.
        if (e.message.rfind(prefix, 0) == 0) order.push_back(e.message.substr(prefix.size(), e.message.size() - prefix.size() - 6));
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "UserClassifyManager", "BoosterManager", "UpgradeManager", "IdleRewardManager", "PetManager",
                         "WeaponManager", "GameSpeedManager", "TrainHeadManager", "ZombieLabManager",
                         "TrainCoreManager", "ChipSocketManager", "BonusStatCalculator", "PowerCalculator",
                         "LeaderboardManager", "ShopManager", "SharingManager", "EventChristmasManager",
                         "NewYearEventManager", "MonthlyLoginManager", "QuestManager", "InBattleBoosterManager",
                         "IapOfferManager"}));
}

}  // namespace
}  // namespace rh
