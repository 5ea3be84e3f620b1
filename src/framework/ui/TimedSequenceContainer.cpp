/*
 * Keeps, per owner, the handle of the coroutine last started on it, so that one call can stop them
 * all.
 */
#include "framework/ui/TimedSequenceContainer.h"

#include "engine/core/Log.h"

namespace rh {

void TimedSequenceContainer::StartSequence(Component* owner, Coroutine sequence) {
    if (!owner) {
        Log::Warning("TimedSequenceContainer: a sequence without an owner is not started");
        return;
    }
    mapSequences[owner] = Running{Ref<Component>(owner), owner->StartCoroutine(std::move(sequence))};
}

void TimedSequenceContainer::StopAllSequences() {
    for (auto& [key, running] : mapSequences) {
        // An owner that no longer exists is skipped; the key is never dereferenced.
        if (Component* owner = running.owner.Get()) owner->StopCoroutine(running.handle);
    }
    mapSequences.clear();
}

}  // namespace rh
