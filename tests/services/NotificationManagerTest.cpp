#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

class NotificationManagerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        service = std::make_shared<ScriptedNotificationService>();
        NotificationService::SetService(service);
    }
    void TearDown() override {
        NotificationManager::reminders.clear();
        PlatformFixture::TearDown();
    }
    std::shared_ptr<ScriptedNotificationService> service;
};

TEST_F(NotificationManagerTest, SchedulingGoesThroughTheDeviceServiceAndIsLogged) {
    LogCapture log;
    NotificationManager::Initialize();
    EXPECT_EQ(service->initializeCalls, 1);

    EXPECT_EQ(NotificationManager::ScheduleAllNotifications(), 0);
    EXPECT_TRUE(service->requests.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "NotificationManager: 0 notifications scheduled"));

    NotificationManager::reminders = {{"Idle reward", "Your reward is waiting", 8 * 3600.0, 0.0},
                                      {"Come back", "The train waits", 24 * 3600.0, 24 * 3600.0}};
    EXPECT_EQ(NotificationManager::ScheduleAllNotifications(), 2);
    ASSERT_EQ(service->requests.size(), 2u);
    const NotificationRequest& first = service->requests[0];
    EXPECT_EQ(first.title, "Idle reward");
    EXPECT_EQ(first.body, "Your reward is waiting");
    EXPECT_EQ(first.delaySeconds, 8 * 3600.0);
    EXPECT_EQ(first.repeatSeconds, 0.0);
    EXPECT_EQ(first.smallIcon, "icon_0");
    EXPECT_EQ(first.largeIcon, "icon_1");
    EXPECT_EQ(first.customData, "Idle reward");
    EXPECT_EQ(service->requests[1].repeatSeconds, 24 * 3600.0);
    EXPECT_EQ(service->Scheduled().size(), 2u);

    NotificationManager::CancelAllNotifications();
    EXPECT_EQ(service->cancelAllCalls, 1);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "NotificationManager: all notifications cancelled"));
}

}  // namespace
}  // namespace rh
