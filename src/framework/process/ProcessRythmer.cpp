/*
 * Forwards each frame to the manager; while off, launches stay queued.
 */
#include "framework/process/ProcessRythmer.h"

#include "engine/core/Time.h"

namespace rh {

void ProcessRythmer::Update() {
    if (isOn) processManager.UpdateProcesses(Time::deltaTime());
}

}  // namespace rh
