/*
 * Runs countdown processes through a ProcessManager one frame at a time and compares the callbacks
 * they fire with expected lists. Launching only queues a process: a pass of the manager updates
 * the running ones, finishes those that were terminated and, at its end, begins the queued ones,
 * which report their starting value at once. A countdown that reaches its end is therefore marked
 * TERMINATED in one pass and fires its terminate callback in the next, followed by one last
 * update. The fixture collects ticks and terminations in a single list, so their order is checked
 * too. Time, platform and clock are global state that the fixture puts back.
 */
#include "framework/process/CountDownProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "framework/process/ProcessManager.h"

namespace rh {
namespace {

using Events = std::vector<std::string>;

// A manager and a countdown whose ticks and terminations are written to one list.
class CountDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Watch(countdown);
    }
    // Tests change the platform and the clock device for the whole program, so both are reset here
    // or they would leak into the next test.
    void TearDown() override {
        Time::Reset();
        Platform::Set(RuntimePlatform::Android);
        Clock::SetDevice(nullptr);
    }

    // Callbacks write to the shared list, and `prefix` tells several processes apart. `c` is
    // captured by reference and read when the callback fires, so an "end" entry shows the count at
    // that moment, before the last update changes it.
    template <class C>
    void Watch(C& c, const std::string& prefix = "") {
        c.TimeUpdateCallback.Add([this, prefix](int v) { events.push_back(prefix + "tick " + std::to_string(v)); });
        c.TerminateCallback.Add(
            [this, prefix, &c] { events.push_back(prefix + "end " + std::to_string(c.Current())); });
    }

    // One frame: the engine's frame time, then the manager's pass with the same (scaled) time.
    Events Frame(float dt) {
        // Emptied first, so the result holds this pass alone and anything reported between two
        // frames is dropped.
        events.clear();
        // Must come before the pass: deltaTime() is the scaled time of the frame begun here, for
        // example 1 s for a 0.5 s frame at time scale 2.
        Time::BeginFrame(dt);
        manager.UpdateProcesses(Time::deltaTime());
        return events;
    }

    // One row per frame: its time, what it reported, and the process's state afterwards.
    struct Step {
        // `running` is listed apart from `state` because a process stays with the manager for one
        // more pass after it has become TERMINATED.
        float dt;
        Events events;
        ProcessState state;
        bool running;
    };
    void ExpectSteps(const Process& process, const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(Frame(steps[i].dt), steps[i].events) << "frame " << i;
            EXPECT_EQ(process.State(), steps[i].state) << "frame " << i;
            EXPECT_EQ(manager.IsRunning(&process), steps[i].running) << "frame " << i;
        }
    }

    // Declared before the countdown and so destroyed after it: the countdown can still leave the
    // manager's list when the fixture goes away.
    ProcessManager manager;
    CountDownProcess countdown;
    Events events;
};

TEST_F(CountDownTest, CountsFromThreeToZeroThenFinishesWithOneLastTick) {
    countdown.SetInfo(3, 0);
    manager.LaunchProcess(&countdown);
    // Still CREATED, because nothing begins before a pass has run.
    EXPECT_EQ(countdown.State(), ProcessState::CREATED);
    ExpectSteps(countdown, {
                               {1.0f, {"tick 3"}, ProcessState::STARTED, true},  // begins at the end of the pass
                               {1.0f, {"tick 2"}, ProcessState::STARTED, true},
                               {1.0f, {"tick 1"}, ProcessState::STARTED, true},
                               {1.0f, {"tick 0"}, ProcessState::TERMINATED, true},
                               {1.0f, {"end 0", "tick -1"}, ProcessState::TERMINATED, false},
                               {1.0f, {}, ProcessState::TERMINATED, false},
                           });
    // The last update takes the count one below zero, so -1 marks a run that is completely over.
    EXPECT_EQ(countdown.Current(), -1);
}

TEST_F(CountDownTest, CountdownFromZeroEndsAfterOneSecond) {
    countdown.SetInfo(0, 0);
    manager.LaunchProcess(&countdown);
    // Two half-second frames make up the step from 0, which reports -1 and terminates. The
    // terminate callback in the next pass still reads 0, and the last update then reports -1 a
    // second time.
    ExpectSteps(countdown, {
                               {0.5f, {"tick 0"}, ProcessState::STARTED, true},
                               {0.5f, {}, ProcessState::STARTED, true},
                               {0.5f, {"tick -1"}, ProcessState::TERMINATED, true},
                               {0.5f, {"end 0", "tick -1"}, ProcessState::TERMINATED, false},
                           });
}

TEST_F(CountDownTest, StepsAtMostOncePerFrameAndDropsTheRemainder) {
    struct Case {
        float frame;
        int frames;
        Events ticks;
    } cases[] = {
        {5.0f, 1, {"tick 9"}},                      // a five-second frame is one step
        {5.0f, 3, {"tick 9", "tick 8", "tick 7"}},  // and so is each of them
        {0.6f, 6, {"tick 9", "tick 8", "tick 7"}},  // 0.6 s frames: a step every 1.2 s
        {0.6f, 1, {}},
        {0.25f, 4, {"tick 9"}},
    };
    // A step needs at least one gathered second and then starts from zero. With 0.6 s frames the
    // sum reaches 1.2 s on every second frame, so six frames give three ticks. Three frames of 5 s
    // also give three, although 15 s have passed.
    for (const auto& c : cases) {
        CountDownProcess cd(10, 0);
        Watch(cd);
        manager.LaunchProcess(&cd);
        // Begins the countdown without adding any time. Its opening "tick 10" is not kept, so
        // `all` holds only the steps.
        Frame(0.0f);
        Events all;
        for (int i = 0; i < c.frames; ++i) {
            auto e = Frame(c.frame);
            all.insert(all.end(), e.begin(), e.end());
        }
        EXPECT_EQ(all, c.ticks) << c.frame << " s x " << c.frames;
        // Cancelled and passed once more, so the manager is empty when the next case launches.
        cd.Cancel();
        Frame(0.0f);
    }
}

TEST_F(CountDownTest, RelaunchFromItsOwnTerminateCallbackRestartsCleanly) {
    // The extended kind ends its last update with Terminate(), which must not stop the new run.
    std::vector<std::unique_ptr<CountDownProcess>> kinds;
    kinds.push_back(std::make_unique<CountDownProcess>());
    kinds.push_back(std::make_unique<UnscaleCountDownProcessExtended>());
    for (auto& cd : kinds) {
        LogCapture log;
        Watch(*cd);
        // A raw pointer for the callback, which the process itself stores; `kinds` remains the
        // owner.
        CountDownProcess* self = cd.get();
        cd->SetInfo(1, 0);
        cd->TerminateCallback.Add([this, self] { manager.LaunchProcess(self); });
        manager.LaunchProcess(self);
        EXPECT_EQ(Frame(1.0f), (Events{"tick 1"}));
        EXPECT_EQ(Frame(1.0f), (Events{"tick 0"}));
        // Finished (end, last tick) and begun again at the end of the same pass.
        EXPECT_EQ(Frame(1.0f), (Events{"end 0", "tick -1", "tick 1"}));
        EXPECT_EQ(cd->State(), ProcessState::STARTED);
        EXPECT_EQ(Frame(1.0f), (Events{"tick 0"}));
        // The finished run and the new one are the same object and must appear in the manager's
        // list only once.
        EXPECT_EQ(manager.ProcessCount(), 1u);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
        // Taken off before the clean-up, so that no handler is left to launch the process again.
        cd->TerminateCallback.Clear();
        cd->Cancel();
        Frame(0.0f);
    }
}

TEST_F(CountDownTest, LaunchingARunningProcessIsRefused) {
    LogCapture log;
    countdown.SetInfo(5, 0);
    manager.LaunchProcess(&countdown);
    Frame(1.0f);
    Frame(1.0f);
    manager.LaunchProcess(&countdown);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Process already exists"));
    // The refused launch leaves the run as it was: the count stays at 4 and the next tick is 3,
    // not a fresh 5.
    EXPECT_EQ(countdown.Current(), 4);
    EXPECT_EQ(Frame(1.0f), (Events{"tick 3"}));
    EXPECT_EQ(manager.ProcessCount(), 1u);
}

TEST_F(CountDownTest, ScaledCountdownFollowsTheTimeScaleUnscaledOnesDoNot) {
    UnscaleCountDownProcess unscaled;
    Watch(unscaled, "u ");
    countdown.SetInfo(5, 0);
    unscaled.SetInfo(5, 0);
    manager.LaunchProcess(&countdown);
    manager.LaunchProcess(&unscaled);
    Frame(0.0f);
    // The manager is handed the scaled time, which is 0 here, so the unscaled countdown can only
    // move by reading the frame time for itself.
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Frame(1.0f), (Events{"u tick 4"}));
    Time::SetTimeScale(2.0f);
    // 0.5 s at scale 2 is a whole second for the scaled countdown. The unscaled one has gathered
    // just half a second and stays silent.
    EXPECT_EQ(Frame(0.5f), (Events{"tick 4"}));
}

TEST_F(CountDownTest, PauseCatchesUpTheClockTime) {
    auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    Clock::SetDevice(clock);
    struct Case {
        double pausedSeconds;
        int current;
        ProcessState state;
    } cases[] = {
        {90, 10, ProcessState::STARTED},    {99, 1, ProcessState::STARTED},    {100, 0, ProcessState::TERMINATED},
        {120, 0, ProcessState::TERMINATED}, {0.4, 100, ProcessState::STARTED},
    };
    // Whole seconds of the pause come off the count: 90 leaves 10, and 0.4 takes nothing off. A
    // pause as long as the count or longer ends at 0 and terminates, so 120 s does not give -20.
    for (const auto& c : cases) {
        CountDownProcess cd(100, 0);
        manager.LaunchProcess(&cd);
        // Begins the run before the pause. With a frame time of 0, whatever is lost later comes
        // from the clock and not from frames.
        Frame(0.0f);
        cd.Pause(true);
        clock->Advance(c.pausedSeconds);
        cd.Pause(false);
        EXPECT_EQ(cd.Current(), c.current) << c.pausedSeconds;
        EXPECT_EQ(cd.State(), c.state) << c.pausedSeconds;
        cd.Cancel();
        Frame(0.0f);
    }
}

TEST_F(CountDownTest, PauseCatchUpUsesTheCorrectedGameClockAndNeedsAStart) {
    auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    Clock::SetDevice(clock);
    countdown.SetInfo(100, 0);
    manager.LaunchProcess(&countdown);
    Frame(0.0f);
    countdown.Pause(false);  // no pause recorded: nothing
    EXPECT_EQ(countdown.Current(), 100);
    countdown.Pause(true);
    // The device clock is not advanced. The 30 s come from the correction alone, so the pause must
    // be measured on the corrected time.
    clock->SetCorrection(30);  // the clock service learns of a device-time change
    countdown.Pause(false);
    EXPECT_EQ(countdown.Current(), 70);
    EXPECT_FLOAT_EQ(countdown.PausedDuration(), 30.0f);
}

TEST_F(CountDownTest, SecondResumeDoesNotTakeThePauseOffAgain) {
    auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    Clock::SetDevice(clock);
    countdown.SetInfo(100, 0);
    manager.LaunchProcess(&countdown);
    Frame(0.0f);
    countdown.Pause(true);
    clock->Advance(30);
    countdown.Pause(false);
    EXPECT_EQ(countdown.Current(), 70);
    // These 10 s lie outside any pause. The second resume must take off neither them nor the first
    // 30 s again.
    clock->Advance(10);
    countdown.Pause(false);
    EXPECT_EQ(countdown.Current(), 70);
    // A new pause counts from its own start.
    countdown.Pause(true);
    clock->Advance(20);
    countdown.Pause(false);
    // Only the 20 s of the second pause come off the 70.
    EXPECT_EQ(countdown.Current(), 50);
}

TEST_F(CountDownTest, PauseFlagStopsCountingOnIOSOnlyForTheUnscaledKind) {
    struct Case {
        RuntimePlatform platform;
        bool unscaled;
        Events whilePaused;
    } cases[] = {
        {RuntimePlatform::Android, false, {}},
        {RuntimePlatform::IPhonePlayer, false, {}},
        {RuntimePlatform::Android, true, {"tick 4", "tick 3"}},
        {RuntimePlatform::IPhonePlayer, true, {}},
    };
    for (const auto& c : cases) {
        // Set afresh for each case, since the unscaled kind heeds the pause flag on one platform
        // and not on the other.
        Platform::Set(c.platform);
        std::unique_ptr<CountDownProcessPause> cd =
            c.unscaled ? std::make_unique<UnscaleCountDownProcessPause>() : std::make_unique<CountDownProcessPause>();
        Watch(*cd);
        cd->SetInfo(5, 0);
        manager.LaunchProcess(cd.get());
        Frame(0.0f);
        // Leaves half a second in the timer. Where the pause is ignored, the next frame brings it
        // to 1.5 s and gives "tick 4" at once; where it holds, the half second has to survive the
        // pause.
        EXPECT_EQ(Frame(0.5f), Events{});
        cd->Pause(true);
        Events paused;
        for (int i = 0; i < 2; ++i) {
            auto e = Frame(1.0f);
            paused.insert(paused.end(), e.begin(), e.end());
        }
        EXPECT_EQ(paused, c.whilePaused) << "platform " << static_cast<int>(c.platform) << " unscaled " << c.unscaled;
        // Released: counting goes on from the time it had gathered.
        cd->Pause(false);
        // Half a second kept plus half a second now completes the step. The case that went on
        // counting has already moved past 4 and is left out.
        if (c.whilePaused.empty()) {
            EXPECT_EQ(Frame(0.5f), (Events{"tick 4"}));
        }
        cd->Cancel();
        Frame(0.0f);
    }
}

TEST_F(CountDownTest, ExtendedCountdownReportsTheSecondsSinceBegin) {
    UnscaleCountDownProcessExtended cd;
    Watch(cd);
    // to_string gives six decimals; the first three characters, "0.5" out of "0.500000", are
    // enough to compare.
    cd.TimeUpdateDeltaTimeCallback.Add(
        [this](float s) { events.push_back("delta " + std::to_string(s).substr(0, 3)); });
    cd.SetInfo(2, 0);
    manager.LaunchProcess(&cd);
    Time::SetTimeScale(0.0f);  // unscaled: the game speed does not matter
    // The seconds since the begin are reported on every frame that does not end the run, after the
    // tick if there is one, while ticks come only once per full second.
    ExpectSteps(cd, {
                        {0.5f, {"tick 2", "delta 0.0"}, ProcessState::STARTED, true},
                        {0.5f, {"delta 0.5"}, ProcessState::STARTED, true},
                        {0.5f, {"tick 1", "delta 1.0"}, ProcessState::STARTED, true},
                        {0.5f, {"delta 1.5"}, ProcessState::STARTED, true},
                        {0.5f, {"tick 0"}, ProcessState::TERMINATED, true},  // no delta on the last step
                        {0.5f, {"end 0", "tick -1"}, ProcessState::TERMINATED, false},
                    });
}

TEST_F(CountDownTest, AttachedProcessesBeginWhenTheFirstTerminates) {
    CountDownProcess next(2, 0);
    Watch(next, "next ");
    countdown.SetInfo(1, 0);
    // `next` is never launched by the test. The manager has to begin it when the countdown
    // finishes, in the same pass as the terminate callback.
    countdown.Attached().push_back(&next);
    manager.LaunchProcess(&countdown);
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(Frame(1.0f), (Events{"end 0", "tick -1", "next tick 2"}));
    EXPECT_TRUE(manager.IsRunning(&next));
}

TEST_F(CountDownTest, CancelLogsAndDropsWithoutCallbacks) {
    LogCapture log;
    countdown.SetInfo(5, 0);
    manager.LaunchProcess(&countdown);
    Frame(0.0f);
    countdown.Cancel();
    // The log line is written by Cancel() itself, while leaving the manager's list takes until the
    // next pass.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "count down Cancel"));
    EXPECT_EQ(Frame(1.0f), Events{});
    EXPECT_FALSE(manager.IsRunning(&countdown));
    EXPECT_EQ(countdown.State(), ProcessState::CANCELLED);
}

// --- Stopping and relaunching ---

// Cancel or terminate from outside, then the next pass: a cancelled countdown is not updated again, a
// terminated one gets its terminate handling and its last update.
TEST_F(CountDownTest, StoppedFromOutsideThenFinishedOnTheNextPass) {
    struct Case {
        bool cancel;
        Events next;
    } cases[] = {
        {true, {}}, {false, {"end 0", "tick -1"}},  // timer 0.9 + 0.5 reaches a second in the last update
    };
    for (const auto& c : cases) {
        CountDownProcess cd(5, 0);
        Watch(cd);
        manager.LaunchProcess(&cd);
        Frame(0.0f);
        // Fills the timer to 0.9 s without a tick, so the last update of a terminated run can
        // complete the second.
        Frame(0.9f);
        // Either call only marks the process; the pass below acts on it. After Terminate() the
        // callback reads 0 although the count stood at 5.
        c.cancel ? cd.Cancel() : cd.Terminate();
        EXPECT_EQ(Frame(0.5f), c.next) << (c.cancel ? "cancel" : "terminate");
        EXPECT_FALSE(manager.IsRunning(&cd));
    }
}

// The usual way to restart a timer: stop the old run and launch a new one in the same frame.
TEST_F(CountDownTest, StopAndRelaunchInTheSameFrameRunsTheNewCountdown) {
    struct Case {
        bool cancel;
        Events relaunchPass;
    } cases[] = {
        {true, {"tick 10"}}, {false, {"end 0", "tick 10"}},  // the old run's terminate handling, then the new begin
    };
    for (const auto& c : cases) {
        LogCapture log;
        CountDownProcess cd(5, 0);
        Watch(cd);
        manager.LaunchProcess(&cd);
        Frame(0.0f);
        Frame(1.0f);
        c.cancel ? cd.Cancel() : cd.Terminate();
        cd.SetInfo(10, 0);
        // Accepted although the old run has not been cleared from the manager yet: a stopped
        // process may be launched again, a running one is refused.
        manager.LaunchProcess(&cd);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
        EXPECT_EQ(Frame(0.5f), c.relaunchPass) << (c.cancel ? "cancel" : "terminate");
        EXPECT_EQ(cd.State(), ProcessState::STARTED);
        // Counts down from the new 10, not from the 4 the old run had reached.
        EXPECT_EQ(Frame(1.0f), (Events{"tick 9"}));
        EXPECT_EQ(manager.ProcessCount(), 1u);
        cd.Cancel();
        Frame(0.0f);
    }
}

TEST_F(CountDownTest, TimerOfAnotherProcessCancelsAndRelaunchesOneLaterInTheList) {
    CountDownProcess driver(3, 0);
    CountDownProcess popup(2, 0);
    Watch(popup, "popup ");
    manager.LaunchProcess(&driver);
    manager.LaunchProcess(&popup);
    Frame(0.0f);
    // On the driver's next tick the pop-up timer restarts.
    driver.TimeUpdateCallback.Add([&](int) {
        popup.Cancel();
        popup.SetInfo(5, 0);
        manager.LaunchProcess(&popup);
    });
    // Neither a tick from the old run nor a step of the new one: the pop-up is begun once at the
    // end of the pass, and this frame's second is not counted for it.
    EXPECT_EQ(Frame(1.0f), (Events{"popup tick 5"}));
    EXPECT_EQ(manager.ProcessCount(), 2u);
}

TEST_F(CountDownTest, StopBeforeTheBeginTakesEffect) {
    struct Case {
        bool cancel;
        Events pass;
        ProcessState state;
    } cases[] = {
        {true, {}, ProcessState::CANCELLED},
        {false, {"end 0"}, ProcessState::TERMINATED},  // terminate handling without ever ticking
    };
    for (const auto& c : cases) {
        CountDownProcess cd(5, 0);
        Watch(cd);
        manager.LaunchProcess(&cd);
        c.cancel ? cd.Cancel() : cd.Terminate();
        // The queued run must not begin after the stop, so no opening "tick 5" appears in either
        // case.
        EXPECT_EQ(Frame(1.0f), c.pass);
        EXPECT_EQ(cd.State(), c.state);
        EXPECT_FALSE(manager.IsRunning(&cd));
        // A further pass shows that the terminate handling is not repeated.
        EXPECT_EQ(Frame(1.0f), Events{});
        EXPECT_EQ(manager.ProcessCount(), 0u);
    }
}

TEST_F(CountDownTest, LaunchedTwiceBeforeTheBeginIsQueuedOnce) {
    LogCapture log;
    countdown.SetInfo(5, 0);
    manager.LaunchProcess(&countdown);
    manager.LaunchProcess(&countdown);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Process already exists"));
    EXPECT_EQ(Frame(1.0f), (Events{"tick 5"}));
    EXPECT_EQ(Frame(1.0f), (Events{"tick 4"}));  // one step a second, not two
    EXPECT_EQ(manager.ProcessCount(), 1u);
}

TEST_F(CountDownTest, CancelledWhileWaitingThenLaunchedAgainRuns) {
    LogCapture log;
    countdown.SetInfo(5, 0);
    manager.LaunchProcess(&countdown);
    countdown.Cancel();
    // The same pair of launches as in the test above, but the Cancel() in between makes the second
    // one valid.
    manager.LaunchProcess(&countdown);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    EXPECT_EQ(Frame(1.0f), (Events{"tick 5"}));
    EXPECT_EQ(countdown.State(), ProcessState::STARTED);
}

// --- Lifetimes ---

TEST_F(CountDownTest, DestroyedCountdownLeavesTheManager) {
    auto owned = std::make_unique<CountDownProcess>(3, 0);
    manager.LaunchProcess(owned.get());
    Frame(1.0f);
    owned.reset();
    // No pass has run since the reset: the destructor itself takes the process out of the manager.
    EXPECT_EQ(manager.ProcessCount(), 0u);
    Frame(1.0f);

    // Destroyed by its own terminate handler (a pop-up that closes itself when its time is up).
    auto popup = std::make_unique<CountDownProcess>(1, 0);
    CountDownProcess after(3, 0);
    Watch(after, "after ");
    // The process is destroyed while the manager is still handling it, so the manager must not
    // touch it again once the callback has returned.
    popup->TerminateCallback.Add([&] { popup.reset(); });
    manager.LaunchProcess(popup.get());
    manager.LaunchProcess(&after);
    Frame(1.0f);
    Frame(1.0f);
    // `after` comes later in the list and still gets its update in the pass that destroyed the
    // pop-up: 3, 2, then 1.
    EXPECT_EQ(Frame(1.0f), (Events{"after tick 1"}));
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(manager.ProcessCount(), 1u);
}

TEST_F(CountDownTest, CountdownOutlivingItsManagerIsSafe) {
    auto cd = std::make_unique<CountDownProcess>(3, 0);
    {
        ProcessManager shortLived;
        shortLived.LaunchProcess(cd.get());
        shortLived.UpdateProcesses(1.0f);
    }
    // The manager is already gone, so the destructor must not reach back to it. The test passes by
    // getting beyond this line.
    cd.reset();
    SUCCEED();
}

}  // namespace
}  // namespace rh
