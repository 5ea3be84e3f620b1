#pragma once
// Callbacks that run on the main thread on a later frame: how the platform services hand their answers to the
// game. The frame loop runs the due callbacks once per frame, after the components' Update, the timed sequences
// and the tweens. A callback never runs in the frame that posted it, so an answer always comes after the call
// that asked for it has returned. Main thread only.
#include <cstddef>
#include <functional>

namespace rh {

class MainThreadDispatcher {
public:
    using Callback = std::function<void()>;

    // Runs on the next frame. Returns an id for Cancel (never 0); an empty callback is not posted and gives 0.
    static int Post(Callback callback);
    // Runs on the first frame by which `seconds` of real (unscaled) frame time have passed since this frame,
    // and at the earliest on the next frame.
    static int PostAfter(double seconds, Callback callback);
    // False when the callback has run, was cancelled or was never posted.
    static bool Cancel(int id);
    static bool IsPending(int id);
    static size_t PendingCount();
    // Drops every pending callback (the engine does this when it shuts down).
    static void Clear();

    // The frame loop's step: runs what is due, in the order it was posted.
    static void RunFrame();
};

}  // namespace rh
