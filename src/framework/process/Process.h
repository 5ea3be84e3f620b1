#pragma once
// A unit of timed work, advanced once per frame by a ProcessManager.
//
// CREATED -> launched (waits for the end of the manager's next pass) -> STARTED with OnBegin ->
// TERMINATED (Terminate() or a countdown's last step) -> on the next pass: OnTerminate, terminate
// callbacks, attached processes launched, one last Update, removal.
// STARTED -> CANCELLED (Cancel()) -> dropped on the next pass: no OnTerminate, no callbacks, no update.
// A removed process can be launched again; OnBegin resets it and subscriptions stay.
//
// Processes are owned by the feature that launches them; the manager only points at them. A process that
// is destroyed leaves its manager at once.
#include <vector>

#include "framework/events/MulticastDelegate.h"

namespace rh {

enum class ProcessState { CREATED = 0, STARTED = 1, TERMINATED = 2, CANCELLED = 3 };

class ProcessManager;

class Process {
public:
    using OnTerminateCallback = MulticastDelegate<>;

    Process() { attached.reserve(5); }
    virtual ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    virtual void Update(float dt) = 0;
    virtual void Pause(bool isPause) = 0;
    virtual void OnBegin() = 0;
    virtual void OnTerminate() = 0;

    // STARTED, then OnBegin(). The manager begins its processes the same way.
    void Start();
    // Ends the process with its terminate handling on the manager's next pass. Before the process has
    // begun, it will not begin; its terminate handling runs at the end of the pass where it would have.
    void Terminate();
    // Abandons the process: the manager drops it on its next pass without any callback. Before the process
    // has begun, it will not begin.
    void Cancel();
    void InvokeTerminateCallback();

    // Called once when the manager handles the termination; not on cancel.
    OnTerminateCallback TerminateCallback;

    ProcessState State() const { return state; }
    // Processes to launch when this one terminates. They must outlive this process's termination.
    std::vector<Process*>& Attached() { return attached; }
    const std::vector<Process*>& Attached() const { return attached; }

protected:
    // For a process that ends by itself (a countdown's last step): unlike Terminate(), it never concerns a
    // launch that is still waiting.
    void SetState(ProcessState value) { state = value; }

private:
    friend class ProcessManager;

    ProcessState state = ProcessState::CREATED;
    std::vector<Process*> attached;

    // Bookkeeping of the manager that runs this process.
    ProcessManager* manager = nullptr;
    // Waits in the manager's start list.
    bool pending = false;
    // Cancel() or Terminate() called while waiting: applied when it would begin (CREATED = none).
    ProcessState stopWhilePending = ProcessState::CREATED;
    // Launched again while its terminated previous run is still listed: that run is finished first.
    bool retiring = false;
    // Getting its last update after termination; what it does then concerns the finished run only.
    bool finishing = false;
};

}  // namespace rh
