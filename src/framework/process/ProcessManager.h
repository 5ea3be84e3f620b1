#pragma once
// Advances its processes once per frame. A launched process begins at the end of the next pass; in a pass,
// removals take effect before the new starts.
//
// The main manager belongs to the game manager, which advances it with the scaled frame time. A scene
// object that needs a manager of its own uses a ProcessRythmer component.
#include <cstddef>
#include <vector>

#include "framework/process/Process.h"

namespace rh {

class ProcessManager {
public:
    ProcessManager();
    ~ProcessManager();
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;

    // Queues the process to begin at the end of the next pass. A process that runs (not cancelled or
    // terminated, not about to be removed) or that already waits is refused with "Process already exists".
    // A process cancelled or terminated while waiting is armed again. A process runs in one manager at a
    // time: launching it here takes it out of any other.
    void LaunchProcess(Process* process);

    // One pass: drops cancelled processes, finishes terminated ones (OnTerminate, terminate callbacks,
    // attached processes launched, one last update), updates the others, then UpdateProcessList().
    void UpdateProcesses(float dt);

    void TerminateProcess(Process* process);
    void CancelProcess(Process* process);
    // Removes what the pass collected, then begins the waiting processes in launch order.
    void UpdateProcessList();

    // Inspection.
    bool IsRunning(const Process* process) const;
    bool IsWaiting(const Process* process) const;
    size_t ProcessCount() const;

private:
    friend class Process;
    // The process is going away: forget it everywhere.
    void Detach(Process* process);
    // Terminate handling for a process terminated before it began.
    void FinishUnstarted(Process* process);
    void LaunchAttached(Process* process);

    // The running processes, in start order (empty slots are processes that left during a pass).
    std::vector<Process*> processes;
    std::vector<Process*> toRemove;
    std::vector<Process*> toStart;
    // The process whose handlers are running; cleared if it is destroyed meanwhile.
    Process* current = nullptr;
};

}  // namespace rh
