/*
 * Drives the dispatcher through whole engine steps and reads back when, in what order and on which
 * thread its callbacks ran. SetUp resets the time and clears the queue before it builds an engine,
 * so frame numbers start over in each test. Tests post from the test body, from a component's
 * Update or from inside another callback, then call Frames to let the work come due. The callbacks
 * write to locals of the test by reference or pointer, so those locals have to outlive the steps
 * that run them.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Posts from its Update, as a platform call made by game code would.
class Poster : public Component {
public:
    std::vector<long>* ranOn = nullptr;
    long postOnFrame = -1;
    long postedOn = -1;

protected:
    void Update() override {
        if (Time::frameCount() != postOnFrame) return;
        postedOn = Time::frameCount();
        // The list pointer is copied into the callback, which therefore does not touch the
        // component when it runs a frame later.
        MainThreadDispatcher::Post([list = ranOn] { list->push_back(Time::frameCount()); });
    }
};

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        MainThreadDispatcher::Clear();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        MainThreadDispatcher::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(FRAME);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(MainThreadDispatcherTest, APostFromUpdateRunsOnTheNextFrameOnTheMainThread) {
    std::vector<long> ranOn;
    auto* poster = GameObject::Create("Poster")->AddComponent<Poster>();
    poster->ranOn = &ranOn;
    poster->postOnFrame = 3;
    Frames(3);
    EXPECT_EQ(poster->postedOn, 3);
    EXPECT_TRUE(ranOn.empty()) << "ran in the frame that posted it";
    Frames(1);
    EXPECT_EQ(ranOn, std::vector<long>{4});

    // Before any frame: the first frame.
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranThread;
    engine.reset();
    Time::Reset();
    engine = std::make_unique<Engine>();
    // Posted after the new engine exists, because taking down the old one drops what is pending.
    MainThreadDispatcher::Post([&] { ranThread = std::this_thread::get_id(); });
    Frames(1);
    EXPECT_EQ(ranThread, mainThread);
}

TEST_F(MainThreadDispatcherTest, DueCallbacksRunInPostOrderAndOnesPostedMeanwhileWaitAFrame) {
    std::string order;
    // Frame one runs "a" and then "b"; "c" joins the queue while "a" runs, yet it waits for frame
    // two, giving "ab" and then "abc".
    MainThreadDispatcher::Post([&] {
        order += "a";
        MainThreadDispatcher::Post([&] { order += "c"; });
    });
    MainThreadDispatcher::Post([&] { order += "b"; });
    Frames(1);
    EXPECT_EQ(order, "ab");
    Frames(1);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, ADelayCountsRealFrameTimeAlsoAtTimeScaleZero) {
    // Scaled time stands still from here on, so a delay that counted it would never run out.
    Time::SetTimeScale(0.0f);
    int ran = 0;
    MainThreadDispatcher::PostAfter(0.3, [&] { ++ran; });
    Frames(17);  // 0.283 s
    EXPECT_EQ(ran, 0);
    Frames(1);  // 18 frames of 1/60 s: 0.3 s, short by a float rounding only
    EXPECT_EQ(ran, 1);
    Frames(30);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadDispatcherTest, CancelStopsACallbackEvenFromOneDueInTheSameFrame) {
    int ran = 0;
    int second = 0;
    // Captures second by reference: it is still 0 here and holds the real id by the time the
    // callback runs.
    MainThreadDispatcher::Post([&] { MainThreadDispatcher::Cancel(second); });
    second = MainThreadDispatcher::Post([&] { ++ran; });
    const int third = MainThreadDispatcher::PostAfter(1.0, [&] { ++ran; });
    EXPECT_TRUE(MainThreadDispatcher::IsPending(third));
    EXPECT_TRUE(MainThreadDispatcher::Cancel(third));
    EXPECT_FALSE(MainThreadDispatcher::Cancel(third));
    // 120 frames are two seconds, well past the one-second delay of the third callback.
    Frames(120);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(MainThreadDispatcher::IsPending(second));
    EXPECT_EQ(MainThreadDispatcher::Post(nullptr), 0);
}

TEST_F(MainThreadDispatcherTest, AnEngineShutdownDropsWhatIsPending) {
    int ran = 0;
    const int id = MainThreadDispatcher::PostAfter(0.5, [&] { ++ran; });
    engine.reset();
    EXPECT_FALSE(MainThreadDispatcher::IsPending(id));
    engine = std::make_unique<Engine>();
    // One second on the new engine, twice the delay, so a callback that survived the shutdown
    // would have run.
    Frames(60);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace rh
