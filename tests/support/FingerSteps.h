#pragma once
// Fingers for tests that run a bare frame loop (no game program): report, then run a frame.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/PlatformFixture.h"

namespace rh::test {

class FingerSteps {
public:
    explicit FingerSteps(std::function<void()> frame) : frame_(std::move(frame)) {}

    void Frame() {
        Input::Process(1.0f / 60.0f);
        frame_();
    }
    void Down(Vector2 p, int finger = 0) {
        Input::QueueDown(finger, p);
        Frame();
    }
    void Move(Vector2 p, int finger = 0) {
        Input::QueueMove(finger, p);
        Frame();
    }
    void Up(Vector2 p, int finger = 0) {
        Input::QueueUp(finger, p);
        Frame();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    // Down at `from`, `steps` moves to `to`, up there.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / steps));
        Up(to);
    }

private:
    std::function<void()> frame_;
};

}  // namespace rh::test
