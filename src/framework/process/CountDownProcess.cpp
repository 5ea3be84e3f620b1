/*
 * Counts an integer down by one per elapsed second, reporting each step through a callback and
 * terminating at `endNumber`. Update picks the clock, either the passed `dt` or the unscaled frame
 * time, and Advance feeds it to the shared step. The extended variant does its own stepping
 * because it also reports fractional time.
 */
#include "framework/process/CountDownProcess.h"

#include <algorithm>
#include <limits>

#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "framework/time/QX_DateTime.h"
#include "framework/time/TimeUtils.h"

namespace rh {

// --- CountDownProcess ---

CountDownProcess::CountDownProcess(int _startNumber, int _endNumber)
    : startNumber(_startNumber), endNumber(_endNumber) {}

void CountDownProcess::SetInfo(int _startNumber, int _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
}

void CountDownProcess::Update(float dt) {
    Advance(dt);
}

namespace {
// The whole-second step both countdown families share: at most one step per update, the rest of the frame
// beyond the whole second dropped; the step's tick runs before the countdown ends.
template <class Tick, class End>
void StepWholeSecond(float& timer, int& current, int endNumber, float elapsed, Tick&& tick, End&& end) {
    // From 10 with the timer at 0.9, a frame of 2.5 seconds gives 3.4 and one step to 9, not
    // three.
    timer += elapsed;
    if (timer < 1.0f) return;
    current -= 1;
    tick();
    // Reaching `endNumber` ends the countdown after it was reported: 3 to 0 reports 3 at the
    // start, then 2, 1 and 0.
    if (current > endNumber) {
        timer = 0.0f;
    } else {
        end();
    }
}
}  // namespace

void CountDownProcess::Advance(float elapsed) {
    StepWholeSecond(
        timer, current, endNumber, elapsed, [this] { TimedUpdate(); }, [this] { SetState(ProcessState::TERMINATED); });
}

void CountDownProcess::Pause(bool isPause) {
    // Pausing records a clock time and does not stop Update; resuming takes the whole seconds
    // between off `current`. With 30 left, a pause from 100 to 112 leaves 18; with 10 left and an
    // end of 0, it terminates.
    const int64_t now = TimeUtils::ConvertToTimeInSecond(QX_DateTime::Now());
    if (isPause) {
        startPauseTime = now;
        return;
    }
    if (startPauseTime <= 0) return;
    const int64_t elapsed = now - startPauseTime;
    // Used once: another Pause(false) without a new Pause(true) must not take the same time off again.
    startPauseTime = 0;
    pausedDuration = static_cast<float>(elapsed);
    // If the clock reads earlier on resume, `elapsed` is negative and the count grows; the 64-bit
    // sum and the cap below keep it within int.
    const int64_t next = static_cast<int64_t>(current) - elapsed;
    if (next <= endNumber) {
        current = endNumber;
        SetState(ProcessState::TERMINATED);
    } else {
        current = static_cast<int>(std::min<int64_t>(next, std::numeric_limits<int>::max()));
    }
}

void CountDownProcess::OnBegin() {
    timer = 0.0f;
    pausedDuration = 0.0f;
    startPauseTime = 0;
    current = startNumber;
    // Reports the start number at once, without waiting for the first second.
    TimedUpdate();
}

void CountDownProcess::OnTerminate() {
    current = endNumber;
}

void CountDownProcess::TimedUpdate() {
    TimeUpdateCallback.Invoke(current);
}

// --- UnscaleCountDownProcess ---

void UnscaleCountDownProcess::Update(float) {
    Advance(Time::unscaledDeltaTime());
}

// --- UnscaleCountDownProcessExtended ---

void UnscaleCountDownProcessExtended::OnBegin() {
    UnscaleCountDownProcess::OnBegin();
    deltaTimer = 0.0f;
    TimeUpdateDeltaTimeCallback.Invoke(0.0f);
}

void UnscaleCountDownProcessExtended::Update(float) {
    const float elapsed = Time::unscaledDeltaTime();
    // Runs on through the whole countdown, keeping the fractions that `timer` drops: two frames of
    // 0.6 make one step, reset `timer` to 0 and report 1.2.
    deltaTimer += elapsed;
    timer += elapsed;
    if (timer >= 1.0f) {
        current -= 1;
        TimedUpdate();
        if (current <= endNumber) {
            Terminate();
            // The ending update reports its last whole number but no fractional time.
            return;
        }
        timer = 0.0f;
    }
    TimeUpdateDeltaTimeCallback.Invoke(deltaTimer);
}

// --- CountDownProcessPause ---

CountDownProcessPause::CountDownProcessPause(int _startNumber, int _endNumber)
    : startNumber(_startNumber), endNumber(_endNumber) {}

void CountDownProcessPause::SetInfo(int _startNumber, int _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
}

void CountDownProcessPause::Update(float dt) {
    // `timer` keeps its fraction, so a pause at 0.7 leaves 0.3 seconds to the next step.
    if (isPause) return;
    Advance(dt);
}

void CountDownProcessPause::Advance(float elapsed) {
    StepWholeSecond(
        timer, current, endNumber, elapsed, [this] { TimedUpdate(); }, [this] { SetState(ProcessState::TERMINATED); });
}

void CountDownProcessPause::OnBegin() {
    timer = 0.0f;
    current = startNumber;
    TimedUpdate();
}

void CountDownProcessPause::OnTerminate() {
    current = endNumber;
}

void CountDownProcessPause::TimedUpdate() {
    TimeUpdateCallback.Invoke(current);
}

// --- UnscaleCountDownProcessPause ---

void UnscaleCountDownProcessPause::Update(float) {
    // The flag holds the countdown on iOS alone; on other platforms it keeps running while
    // `isPause` is set.
    if (isPause && Platform::IsIOS()) return;
    Advance(Time::unscaledDeltaTime());
}

}  // namespace rh
