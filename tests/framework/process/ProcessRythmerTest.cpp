/*
 * Steps an engine by hand to check that a ProcessRythmer advances the processes on its own manager
 * by scaled frame time, and only while isOn is true.
 */
#include "framework/process/ProcessRythmer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/process/CountDownProcess.h"

namespace rh {
namespace {

TEST(ProcessRythmerTest, AdvancesItsOwnManagerWithScaledFrameTimeWhileOn) {
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    auto* rythmer = GameObject::Create("Rythmer")->AddComponent<ProcessRythmer>();
    EXPECT_TRUE(rythmer->isOn);

    CountDownProcess countdown(3, 0);
    std::vector<int> ticks;
    countdown.TimeUpdateCallback.Add([&ticks](int v) { ticks.push_back(v); });
    rythmer->ProcessManager().LaunchProcess(&countdown);

    Time::SetTimeScale(2.0f);
    engine->Step(0.5f);  // begins at the end of this pass
    engine->Step(0.5f);  // one scaled second
    EXPECT_EQ(ticks, (std::vector<int>{3, 2}));

    rythmer->isOn = false;
    // Five passes at scale 2 amount to five scaled seconds, more than the countdown has left, so
    // an unchanged list shows that nothing advanced.
    for (int i = 0; i < 5; ++i)
        engine->Step(0.5f);
    EXPECT_EQ(ticks, (std::vector<int>{3, 2}));

    rythmer->isOn = true;
    Time::SetTimeScale(0.0f);
    engine->Step(0.5f);
    EXPECT_EQ(ticks, (std::vector<int>{3, 2}));
    Time::SetTimeScale(1.0f);
    engine->Step(1.0f);
    EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(rythmer->ProcessManager().IsRunning(&countdown));

    // The countdown is still running here and lives on the stack, so the engine must go before it
    // does; left to scope exit, the engine would go last.
    engine.reset();
    Time::Reset();
}

}  // namespace
}  // namespace rh
