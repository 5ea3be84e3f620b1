/*
 * Hides a panel after a countdown that runs as a process on the game's process manager.
 * StartAutoClose stores the caller's callbacks, creates the process on first use and launches it;
 * ticks come back through OnCountDownUpdate and the end through OnCountDownEnd, which hides the
 * panel. A tick that finds the panel gone or hidden terminates the process early.
 */
#include "framework/ui/AutoCloseUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/process/CountDownProcess.h"
#include "framework/process/ProcessManager.h"
#include "framework/ui/BaseUI.h"
#include "shell/GameManager.h"

namespace rh {

// Constructor and destructor are defined here because the header only forward-declares
// CountDownProcessPause, and the unique_ptr needs the complete type to delete it.
AutoCloseUI::AutoCloseUI() = default;
AutoCloseUI::~AutoCloseUI() = default;

void AutoCloseUI::Awake() {
    if (!baseUIComponent) baseUIComponent = GetComponent<BaseUI>();
}

void AutoCloseUI::OnDestroy() {
    // The manager works with a raw pointer to a process owned here, so it is cancelled before the
    // unique_ptr frees it.
    if (ProcessManager* processes = Processes(); processes && countDownProcess)
        processes->CancelProcess(countDownProcess.get());
}

ProcessManager* AutoCloseUI::Processes() const {
    GameManager* gm = GameManager::ExistingInstance();
    return gm ? &gm->processManager : nullptr;
}

void AutoCloseUI::StartAutoClose(float delay, std::function<void(int)> _onTimeUpdate,
                                 std::function<void()> _onTerminate) {
    if (delay < 0) delay = delayAutoClose;
    onTimeUpdate = std::move(_onTimeUpdate);
    onTerminate = std::move(_onTerminate);
    // Created once and reused, so a second start does not add the callbacks twice.
    if (!countDownProcess) {
        countDownProcess = std::make_unique<CountDownProcessPause>();
        Ref<AutoCloseUI> self(this);
        countDownProcess->TimeUpdateCallback.Add([self](int current) {
            if (self) self->OnCountDownUpdate(current);
        });
        countDownProcess->TerminateCallback.Add([self] {
            if (self) self->OnCountDownEnd();
        });
    }
    // The cast truncates: 5.9 counts from 5 down to 0.
    countDownProcess->SetInfo(static_cast<int>(delay), 0);
    ProcessManager* processes = Processes();
    if (!processes) {
        Log::Warning("AutoCloseUI: no process manager; the panel does not close by itself");
        return;
    }
    processes->LaunchProcess(countDownProcess.get());
}

void AutoCloseUI::DisposeProcessAutoClose() {
    ProcessManager* processes = Processes();
    if (processes && countDownProcess) processes->TerminateProcess(countDownProcess.get());
}

void AutoCloseUI::OnCountDownUpdate(int current) {
    // The pass that ends a countdown ticks once more below its end.
    if (current < 0) return;
    if (onTimeUpdate) onTimeUpdate(current);
    const BaseUI* panel = baseUIComponent.Get();
    if (!panel || !panel->IsVisible()) DisposeProcessAutoClose();
}

void AutoCloseUI::OnCountDownEnd() {
    if (onTerminate) onTerminate();
    if (BaseUI* panel = baseUIComponent.Get()) panel->Hide();
}

}  // namespace rh
