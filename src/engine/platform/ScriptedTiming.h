#pragma once
// When a scripted platform service gives its answer: the tests choose.
#include <functional>

namespace rh {

struct ScriptedTiming {
    enum class Mode {
        Synchronous,   // inside the call that asked, before it returns (a service that was already up)
        NextFrame,     // on the next frame, like a service that answers at once
        AfterSeconds,  // after `seconds` of real frame time
        Never,         // held until the test releases it
    };
    Mode mode = Mode::NextFrame;
    double seconds = 0.0;

    static ScriptedTiming Synchronous() { return {Mode::Synchronous, 0.0}; }
    static ScriptedTiming NextFrame() { return {Mode::NextFrame, 0.0}; }
    static ScriptedTiming After(double s) { return {Mode::AfterSeconds, s}; }
    static ScriptedTiming Never() { return {Mode::Never, 0.0}; }

    // Runs `answer` as this timing says. Returns false when it is held (Never): the caller keeps it for release.
    bool Deliver(std::function<void()> answer) const;
};

}  // namespace rh
