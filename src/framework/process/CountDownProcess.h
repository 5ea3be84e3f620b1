#pragma once
// Whole-second countdowns from a start value down to an end value: every timer of the game is one.
//
// Each step lowers Current by 1 and ticks with the new value. The time beyond the whole second is dropped,
// so a step takes at least one second plus the rest of the frame that completed it, and a countdown moves
// at most one step per update however long the frame. The tick at begin carries the start value.
//
// A countdown that runs out by itself ticks once more on the pass that finishes it, with end - 1, after its
// terminate callbacks (its timer still holds a full second): tick handlers ignore values below their end.
//
//   CountDownProcess                  the manager's (scaled) dt; Pause(false) catches up wall-clock time
//   UnscaleCountDownProcess           the engine's unscaled frame time; dt is ignored
//   UnscaleCountDownProcessExtended   unscaled, plus a per-frame callback with the seconds since begin
//   CountDownProcessPause             the manager's dt; Pause sets a flag that stops the counting
//   UnscaleCountDownProcessPause      unscaled; the flag is honoured on iOS only
#include <cstdint>

#include "framework/events/MulticastDelegate.h"
#include "framework/process/Process.h"

namespace rh {

class CountDownProcess : public Process {
public:
    using OnTimeUpdate = MulticastDelegate<int>;

    CountDownProcess() : CountDownProcess(0, 0) {}
    CountDownProcess(int _startNumber, int _endNumber);
    void SetInfo(int _startNumber, int _endNumber);

    void Update(float dt) override;
    // true: records the game clock's second (the application stops getting frames; updates go on).
    // false: takes the seconds elapsed since then off Current, terminating at the end value; the recorded
    // second is used once.
    void Pause(bool isPause) override;
    void OnBegin() override;
    void OnTerminate() override;
    // Ticks with Current.
    virtual void TimedUpdate();

    // The per-second tick, with the value now shown.
    OnTimeUpdate TimeUpdateCallback;

    int Current() const { return current; }
    int StartNumber() const { return startNumber; }
    int EndNumber() const { return endNumber; }
    float PausedDuration() const { return pausedDuration; }

protected:
    // One frame's worth of counting.
    void Advance(float elapsed);

    int startNumber = 0;
    int endNumber = 0;
    float timer = 0.0f;
    float pausedDuration = 0.0f;
    // Game-clock whole seconds of the last Pause(true); 0 = none.
    int64_t startPauseTime = 0;
    int current = 0;
};

class UnscaleCountDownProcess : public CountDownProcess {
public:
    UnscaleCountDownProcess() = default;
    void Update(float dt) override;
};

class UnscaleCountDownProcessExtended : public UnscaleCountDownProcess {
public:
    using OnTimeUpdateDeltaTime = MulticastDelegate<float>;

    UnscaleCountDownProcessExtended() = default;
    void OnBegin() override;
    // Counts like the others; then the delta callback gets the unscaled seconds since begin, except on the
    // frame of the last step.
    void Update(float dt) override;

    OnTimeUpdateDeltaTime TimeUpdateDeltaTimeCallback;

protected:
    float deltaTimer = 0.0f;
};

class CountDownProcessPause : public Process {
public:
    using OnTimeUpdate = MulticastDelegate<int>;

    CountDownProcessPause() : CountDownProcessPause(0, 0) {}
    CountDownProcessPause(int _startNumber, int _endNumber);
    void SetInfo(int _startNumber, int _endNumber);

    // Counts unless the pause flag is set (the timer then keeps its value).
    void Update(float dt) override;
    void Pause(bool isPause) override { this->isPause = isPause; }
    void OnBegin() override;
    void OnTerminate() override;
    virtual void TimedUpdate();

    OnTimeUpdate TimeUpdateCallback;

    int Current() const { return current; }
    // Moves the count; a higher value extends the countdown.
    void SetCurrent(int value) { current = value; }
    int StartNumber() const { return startNumber; }
    bool IsPaused() const { return isPause; }

protected:
    void Advance(float elapsed);

    int startNumber = 0;
    int endNumber = 0;
    float timer = 0.0f;
    bool isPause = false;
    int current = 0;
};

class UnscaleCountDownProcessPause : public CountDownProcessPause {
public:
    UnscaleCountDownProcessPause() = default;
    // Unscaled frame time; the pause flag stops it on iOS only, elsewhere it counts on.
    void Update(float dt) override;
};

}  // namespace rh
