/*
 * Turns the chosen mode into a direct call, a post to the main thread dispatcher, or no call.
 */
#include "engine/platform/ScriptedTiming.h"

#include "engine/core/MainThreadDispatcher.h"

namespace rh {

bool ScriptedTiming::Deliver(std::function<void()> answer) const {
    switch (mode) {
        case Mode::Synchronous:
            if (answer) answer();
            return true;
        case Mode::NextFrame:
            MainThreadDispatcher::Post(std::move(answer));
            return true;
        case Mode::AfterSeconds:
            MainThreadDispatcher::PostAfter(seconds, std::move(answer));
            return true;
        case Mode::Never:
            // The by-value answer is dropped here, so a caller must still have its own copy to
            // release.
            return false;
    }
    return false;
}

}  // namespace rh
