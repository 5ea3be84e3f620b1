#pragma once
// A scene component with its own process manager, advanced every frame with the scaled frame time while it
// is switched on. For processes that belong to one scene object rather than to the game's main manager.
#include "engine/core/Component.h"
#include "framework/process/ProcessManager.h"

namespace rh {

class ProcessRythmer : public Component {
public:
    rh::ProcessManager& ProcessManager() { return processManager; }
    const rh::ProcessManager& ProcessManager() const { return processManager; }

    // While off, the manager is not advanced (its processes wait where they are).
    bool isOn = true;

protected:
    void Update() override;

private:
    rh::ProcessManager processManager;
};

}  // namespace rh
