#include "framework/tick/TickableBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/tick/TickManager.h"

namespace rh {

namespace {
bool g_warnedMissingManager = false;
}  // namespace

TickableBehaviour::TickableBehaviour() {
    addTickableEvent.tickable = this;
    removeTickableEvent.tickable = this;
}

TickableBehaviour::~TickableBehaviour() {
    // The engine disables a component before destroying it, so this is only for one that went away some
    // other way: its entry must not be left behind. Its class is gone by now, so GetId() cannot be asked.
    if (isAdded) {
        if (TickManager* manager = TickManager::Current()) manager->ForgetTickable(this);
        isAdded = false;
    }
}

void TickableBehaviour::ResetMissingManagerWarning() {
    g_warnedMissingManager = false;
}

void TickableBehaviour::OnEnable() {
    OnTickableEnabled();
}

void TickableBehaviour::OnDisable() {
    OnTickableDisabled();
}

const void* TickableBehaviour::TickPrefetchHint() const {
    return gameObject() ? gameObject()->PoseLine() : nullptr;
}

void TickableBehaviour::OnTickableUpdated(float) {
    TickManager::SkipPass(this, TickManager::PASS_UPDATE);
}

void TickableBehaviour::OnTickableFixedUpdated(float) {
    TickManager::SkipPass(this, TickManager::PASS_FIXED_UPDATE);
}

void TickableBehaviour::OnTickableLateUpdated() {
    TickManager::SkipPass(this, TickManager::PASS_LATE_UPDATE);
}

void TickableBehaviour::OnTickableEnabled() {
    if (isAdded) return;
    if (TickManager::Current() == nullptr) {
        // Nobody would hear the event: the tickable stays unregistered (and raises nothing when disabled).
        if (!g_warnedMissingManager) {
            g_warnedMissingManager = true;
            Log::Warningf("{} on '{}' was enabled before the TickManager exists; it will not tick", TypeName(),
                          gameObject() ? gameObject()->name() : std::string("?"));
        }
        return;
    }
    addTickableEvent.tickable = this;
    addTickableEvent.Trigger();
    isAdded = true;
}

void TickableBehaviour::OnTickableDisabled() {
    if (!isAdded) return;
    removeTickableEvent.tickable = this;
    removeTickableEvent.Trigger();
    isAdded = false;
}

}  // namespace rh
