#pragma once
// The timed sequences (coroutines) started for several owners, so that they can all be stopped at once. A
// new sequence for an owner replaces the one recorded for it without stopping that one.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace rh {

class TimedSequenceContainer {
public:
    struct Running {
        Ref<Component> owner;
        CoroutineHandle handle;
    };
    std::map<const Component*, Running> mapSequences;

    // Starts `sequence` on `owner` and records it as the owner's.
    void StartSequence(Component* owner, Coroutine sequence);
    // Stops every recorded sequence whose owner still exists, then forgets them all.
    void StopAllSequences();
};

}  // namespace rh
