#include "framework/process/ProcessManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh {

namespace {

bool Contains(const std::vector<Process*>& list, const Process* process) {
    return std::find(list.begin(), list.end(), process) != list.end();
}

void Forget(std::vector<Process*>& list, Process* process) {
    std::replace(list.begin(), list.end(), process, static_cast<Process*>(nullptr));
}

}  // namespace

// --- Process ---

Process::~Process() {
    if (manager != nullptr) manager->Detach(this);
}

void Process::Start() {
    state = ProcessState::STARTED;
    OnBegin();
}

void Process::Terminate() {
    state = ProcessState::TERMINATED;
    if (pending && !finishing) stopWhilePending = ProcessState::TERMINATED;
}

void Process::Cancel() {
    Log::Info("count down Cancel");
    state = ProcessState::CANCELLED;
    if (pending && !finishing) stopWhilePending = ProcessState::CANCELLED;
}

void Process::InvokeTerminateCallback() {
    if (!TerminateCallback.Empty()) TerminateCallback.Invoke();
}

// --- ProcessManager ---

ProcessManager::ProcessManager() {
    processes.reserve(100);
    toRemove.reserve(20);
    toStart.reserve(20);
}

ProcessManager::~ProcessManager() {
    for (auto* list : {&processes, &toRemove, &toStart}) {
        for (Process* p : *list) {
            if (p == nullptr || p->manager != this) continue;
            p->manager = nullptr;
            p->pending = false;
            p->retiring = false;
            p->finishing = false;
            p->stopWhilePending = ProcessState::CREATED;
        }
    }
}

void ProcessManager::LaunchProcess(Process* process) {
    if (process == nullptr) {
        Log::Error("ProcessManager.LaunchProcess: no process given");
        return;
    }
    if (process->manager != nullptr && process->manager != this) process->manager->Detach(process);

    if (process->pending) {
        // Launched again before it began: never queued twice. A stop that came while it waited is undone.
        if (process->stopWhilePending != ProcessState::CREATED) {
            process->stopWhilePending = ProcessState::CREATED;
            return;
        }
        Log::Error("Process already exists");
        return;
    }

    auto listed = std::find(processes.begin(), processes.end(), process);
    if (listed != processes.end() && !Contains(toRemove, process)) {
        // Cancelled or terminated runs do not count as running: the process can be launched again at once.
        if (process->state == ProcessState::CANCELLED) {
            // The cancelled run ends here (no further update); the new one begins at the end of the next pass.
            *listed = nullptr;
        } else if (process->state == ProcessState::TERMINATED) {
            // The terminated run still gets its terminate handling on the next pass, then the new run begins.
            process->retiring = true;
        } else {
            Log::Error("Process already exists");
            return;
        }
    }

    toStart.push_back(process);
    process->manager = this;
    process->pending = true;
    process->stopWhilePending = ProcessState::CREATED;
}

void ProcessManager::UpdateProcesses(float dt) {
    Process* outer = current;
    const size_t count = processes.size();
    for (size_t i = 0; i < count; ++i) {
        Process* p = processes[i];
        if (p == nullptr) continue;
        current = p;
        if (p->retiring || p->state == ProcessState::TERMINATED) {
            p->retiring = false;
            TerminateProcess(p);
            if (current != p) continue;  // destroyed by its own terminate handling
            // The last update after termination: a countdown that ran out ticks once more with end - 1.
            p->finishing = true;
            p->Update(dt);
            if (current == p) p->finishing = false;
        } else if (p->state == ProcessState::CANCELLED) {
            // A cancelled process is not updated again.
            CancelProcess(p);
        } else {
            p->Update(dt);
        }
    }
    current = outer;
    UpdateProcessList();
}

void ProcessManager::TerminateProcess(Process* process) {
    if (process == nullptr) return;
    // Only a process this manager holds is listed for removal: the list must not keep one that may be freed.
    if (process->manager == this) toRemove.push_back(process);
    Process* outer = current;
    current = process;
    process->OnTerminate();
    if (current == process) process->InvokeTerminateCallback();
    if (current == process) LaunchAttached(process);
    current = outer == process && current != process ? nullptr : outer;
}

void ProcessManager::CancelProcess(Process* process) {
    // A process this manager does not hold (never launched, or already ended) has nothing to cancel here.
    if (process != nullptr && process->manager == this) toRemove.push_back(process);
}

void ProcessManager::UpdateProcessList() {
    for (Process* p : toRemove) {
        if (p == nullptr) continue;
        auto listed = std::find(processes.begin(), processes.end(), p);
        if (listed != processes.end()) *listed = nullptr;
        if (!p->pending) p->manager = nullptr;
    }
    toRemove.clear();
    std::erase(processes, static_cast<Process*>(nullptr));

    // Processes launched while this loop runs (attached ones, relaunches from callbacks) begin in it too.
    size_t kept = 0;
    for (size_t i = 0; i < toStart.size(); ++i) {
        Process* p = toStart[i];
        if (p == nullptr) continue;
        if (p->retiring) {
            // Its terminated previous run is still listed: that run is finished on the next pass first.
            toStart[kept++] = p;
            continue;
        }
        p->pending = false;
        const ProcessState stop = p->stopWhilePending;
        p->stopWhilePending = ProcessState::CREATED;
        if (stop == ProcessState::CANCELLED) {
            // Cancelled before it began: it never begins.
            p->manager = nullptr;
            continue;
        }
        if (stop == ProcessState::TERMINATED) {
            FinishUnstarted(p);
            continue;
        }
        processes.push_back(p);
        p->Start();
    }
    toStart.resize(kept);
}

void ProcessManager::FinishUnstarted(Process* process) {
    Process* outer = current;
    current = process;
    process->OnTerminate();
    if (current == process) process->InvokeTerminateCallback();
    if (current == process) {
        LaunchAttached(process);
        if (!process->pending) process->manager = nullptr;
    }
    current = outer == process && current != process ? nullptr : outer;
}

void ProcessManager::LaunchAttached(Process* process) {
    // By index: a launch may not change the list, but an attached process's handlers might.
    for (size_t i = 0; i < process->attached.size(); ++i)
        LaunchProcess(process->attached[i]);
}

bool ProcessManager::IsRunning(const Process* process) const {
    return process != nullptr && Contains(processes, process) && !Contains(toRemove, process);
}

bool ProcessManager::IsWaiting(const Process* process) const {
    return process != nullptr && process->pending && process->manager == this;
}

size_t ProcessManager::ProcessCount() const {
    return static_cast<size_t>(std::count_if(processes.begin(), processes.end(), [](Process* p) { return p; }));
}

void ProcessManager::Detach(Process* process) {
    Forget(processes, process);
    Forget(toRemove, process);
    Forget(toStart, process);
    if (current == process) current = nullptr;
    process->manager = nullptr;
    process->pending = false;
    process->retiring = false;
    process->stopWhilePending = ProcessState::CREATED;
}

}  // namespace rh
