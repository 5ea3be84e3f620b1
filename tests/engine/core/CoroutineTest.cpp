#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

class Host : public Component {};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { engine.reset(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    std::unique_ptr<Engine> engine;
    Host* host = nullptr;
    std::vector<std::string> log;
};

Coroutine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitForSeconds{0.25f};
    log.push_back("inner end");
}

Coroutine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await NextFrame{};
    log.push_back("outer frame");
    co_await Inner(log);
    log.push_back("outer after inner");
}

TEST_F(CoroutineTest, RunsAtOnceToFirstWaitThenNestedSequencesInOrder) {
    host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start"}));
    Frames(1);
    EXPECT_EQ(log.back(), "inner start");
    Frames(2);  // 0.2 s of the 0.25 s wait
    EXPECT_EQ(log.back(), "inner start");
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "outer frame", "inner start", "inner end",
                                             "outer after inner"}));
    EXPECT_EQ(Coroutines::Count(), 0u);
}

Coroutine WaitGame(bool& done, float s) {
    co_await WaitForSeconds{s};
    done = true;
}
Coroutine WaitReal(bool& done, float s) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}

TEST_F(CoroutineTest, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool game = false, real = false;
    host->StartCoroutine(WaitGame(game, 0.5f));
    host->StartCoroutine(WaitReal(real, 0.5f));
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(2.0f);
    Frames(3);  // 0.6 s of game time
    EXPECT_TRUE(game);
}

Coroutine Until(bool& flag, int& resumed) {
    co_await WaitUntil{[&flag] { return flag; }};
    ++resumed;
    co_await WaitForEndOfFrame{};
    ++resumed;
}

TEST_F(CoroutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    int resumed = 0;
    host->StartCoroutine(Until(flag, resumed));
    Frames(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumed, 2);  // the end-of-frame wait ends in the same frame
}

Coroutine Forever(int& ticks) {
    for (;;) {
        co_await NextFrame{};
        ++ticks;
    }
}

TEST_F(CoroutineTest, StopsPerHandlePerOwnerOnDeactivationAndOnDestroy) {
    int a = 0, b = 0;
    CoroutineHandle ha = host->StartCoroutine(Forever(a));
    host->StartCoroutine(Forever(b));
    Frames(2);
    EXPECT_EQ(a, 2);
    host->StopCoroutine(ha);
    Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(b, 4);
    host->gameObject()->SetActive(true);
    int c = 0;
    host->StartCoroutine(Forever(c));
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(c, 1);  // the object lives to the end of the frame in which it was destroyed
    EXPECT_EQ(Coroutines::Count(), 0u);
}

Coroutine StopSelf(CoroutineHandle& self, int& after) {
    co_await NextFrame{};
    Coroutines::Stop(self);
    co_await NextFrame{};
    ++after;
}

TEST_F(CoroutineTest, ASequenceMayStopItselfAndInactiveObjectsRefuseToStart) {
    int after = 0;
    CoroutineHandle self;
    self = host->StartCoroutine(StopSelf(self, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(Coroutines::IsRunning(self));
    host->gameObject()->SetActive(false);
    int t = 0;
    EXPECT_FALSE(host->StartCoroutine(Forever(t)));
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

Coroutine Timed(std::vector<std::string>& log, std::string name, float seconds) {
    co_await WaitForSeconds{seconds};
    log.push_back(name);
}

Coroutine Asking(std::vector<std::string>& log, std::string name, const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    log.push_back(name);
}

// Sequences that come due in the same frame run in the order they were started, whatever their waits, and
// one of them may stop or release a later one before its turn; a wait that comes due during the phase waits
// for the next frame.
TEST_F(CoroutineTest, DueSequencesOfAFrameRunInStartOrderAndSeeWhatEarlierOnesDid) {
    bool open = false;
    CoroutineHandle victim;
    host->StartCoroutine(Timed(log, "long wait", 0.25f));
    host->StartCoroutine(Asking(log, "asked", open));
    host->StartCoroutine([](std::vector<std::string>& log, bool& open, CoroutineHandle& victim) -> Coroutine {
        co_await WaitForSeconds{0.21f};
        log.push_back("opener");
        open = true;           // the condition started before it was asked already: next frame
        Coroutines::Stop(victim);
        co_await WaitForSeconds{0.0f};
        log.push_back("opener again");
    }(log, open, victim));
    victim = host->StartCoroutine(Timed(log, "stopped", 0.22f));
    host->StartCoroutine(Timed(log, "short wait", 0.23f));
    Frames(2);
    EXPECT_TRUE(log.empty());
    Frames(1);  // t = 0.3: every timed wait is due in this frame, the shortest first by time
    EXPECT_EQ(log, (std::vector<std::string>{"long wait", "opener", "short wait"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"long wait", "opener", "short wait", "asked", "opener again"}));
    EXPECT_EQ(Coroutines::Count(), 0u);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

Coroutine CountTicks(int& ticks) {
    for (;;) {
        co_await NextFrame{};
        ++ticks;
    }
}

Coroutine TickAfter(int& ticks, float seconds) {
    co_await WaitForSeconds{seconds};
    ++ticks;
}

// Finished and stopped sequences hand their bookkeeping to the next ones, and owners keep their emptied
// lists for a while: none of that may resume a stopped sequence, lose a running one or mix up owners.
TEST_F(CoroutineTest, ManyOwnersStartingAndStoppingKeepEverySequenceItsOwn) {
    std::vector<Host*> hosts;
    for (int i = 0; i < 300; ++i)
        hosts.push_back(GameObject::Create("Owner")->AddComponent<Host>());
    std::vector<int> ticks(hosts.size(), 0);
    std::vector<int> late(hosts.size(), 0);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::fill(ticks.begin(), ticks.end(), 0);
        std::fill(late.begin(), late.end(), 0);
        for (size_t i = 0; i < hosts.size(); ++i) {
            hosts[i]->StartCoroutine(CountTicks(ticks[i]));
            // A timed wait that is stopped before it is due leaves an entry behind in the timed waits.
            hosts[i]->StartCoroutine(TickAfter(late[i], 0.15f));
        }
        Frames(1);
        // Every other owner stops all of its sequences; the others keep running.
        for (size_t i = 0; i < hosts.size(); i += 2)
            hosts[i]->StopAllCoroutines();
        Frames(3);
        for (size_t i = 0; i < hosts.size(); ++i) {
            if (i % 2 == 0) {
                ASSERT_EQ(ticks[i], 1) << i;
                ASSERT_EQ(late[i], 0) << i;
            } else {
                ASSERT_EQ(ticks[i], 4) << i;
                ASSERT_EQ(late[i], 1) << i;
            }
        }
        for (size_t i = 1; i < hosts.size(); i += 2)
            hosts[i]->StopAllCoroutines();
        EXPECT_EQ(Coroutines::Count(), 0u);
        Frames(2);
        for (size_t i = 1; i < hosts.size(); i += 2)
            ASSERT_EQ(ticks[i], 4) << i;
    }
    // Owners that go away for good do not keep their sequences' successors from running.
    for (size_t i = 0; i < hosts.size() / 2; ++i)
        DestroyImmediate(hosts[i]->gameObject());
    int survivor = 0;
    hosts.back()->StartCoroutine(CountTicks(survivor));
    Frames(2);
    EXPECT_EQ(survivor, 2);
    EXPECT_EQ(Coroutines::Count(), 1u);
}

// Waits of more lengths than get queues of their own, the same lengths started frame after frame, some stopped,
// and waits started after the clock went back behind older ones of the same length: each resumes in the first
// frame that reaches its due time, and a stopped one never.
TEST_F(CoroutineTest, TimedWaitsOfManyLengthsEachResumeInTheFirstFrameThatIsDue) {
    struct Wait {
        double due = 0;
        double resumedAt = -1;
        bool stopped = false;
        CoroutineHandle handle;
    };
    std::vector<Wait> waits;
    waits.reserve(300);  // the sequences hold on to their entries
    const auto start = [&](float seconds) {
        Wait& w = waits.emplace_back();
        w.due = Time::time() + seconds;
        w.handle = host->StartCoroutine([](Wait& w, float seconds) -> Coroutine {
            co_await WaitForSeconds{seconds};
            w.resumedAt = Time::time();
        }(w, seconds));
    };
    constexpr float DT = 0.07f;
    for (int frame = 0; frame < 20; ++frame) {
        for (int k = 0; k < 12; ++k)
            start(0.05f * static_cast<float>(1 + (k + frame) % 12));
        if (frame % 3 == 0) {
            Wait& w = waits[waits.size() - 5];
            Coroutines::Stop(w.handle);
            w.stopped = true;
        }
        if (frame == 10) Time::Reset();
        Frames(1, DT);
    }
    Frames(20, DT);
    for (size_t i = 0; i < waits.size(); ++i) {
        const Wait& w = waits[i];
        if (w.stopped) {
            EXPECT_EQ(w.resumedAt, -1) << i;
        } else {
            EXPECT_GE(w.resumedAt, w.due) << i;
            EXPECT_LT(w.resumedAt, w.due + DT + 1e-6) << i;
        }
    }
    EXPECT_EQ(Coroutines::Count(), 0u);
}

// A sequence whose frame holds `N` bytes of its own, filled with `mark` and checked after every wait: frames
// of different sizes whose blocks are recycled must never share memory.
template <int N>
Coroutine Marked(unsigned char mark, int waits, int& broken, int& finished) {
    unsigned char bytes[N];
    for (unsigned char& b : bytes)
        b = mark;
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        for (unsigned char b : bytes)
            broken += b != mark ? 1 : 0;
    }
    ++finished;
}

TEST_F(CoroutineTest, RecycledFramesOfEverySizeKeepTheirOwnState) {
    int broken = 0, finished = 0, started = 0;
    for (int round = 0; round < 30; ++round) {
        // Short and long lives interleaved, so that blocks come back in a different order than they left.
        const auto mark = static_cast<unsigned char>(round * 3);
        host->StartCoroutine(Marked<8>(mark, 1 + round % 3, broken, finished));
        host->StartCoroutine(Marked<100>(static_cast<unsigned char>(mark + 1), 1 + round % 2, broken, finished));
        host->StartCoroutine(Marked<700>(static_cast<unsigned char>(mark + 2), 2, broken, finished));
        host->StartCoroutine(Marked<3000>(static_cast<unsigned char>(mark + 3), 1, broken, finished));
        host->StartCoroutine(Outer(log));
        started += 4;
        Frames(1);
    }
    Frames(5);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(finished, started);
    EXPECT_EQ(Coroutines::Count(), 0u);
}

}  // namespace
}  // namespace rh
