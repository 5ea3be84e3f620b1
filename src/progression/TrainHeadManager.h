#pragma once
// The train heads: unlocking, upgrading and choosing the one in use.
// Created and set up by the service manager. Until the train-head profile exists, the unlocked heads are
// kept here; purchases restored before the manager exists wait in a queue that Init applies.
#include <set>
#include <vector>

namespace rh {

class TrainHeadManager {
public:
    void Init();
    void UnlockTrainHead(int id);
    bool IsTrainHeadUnlocked(int id) const { return unlocked_.count(id) > 0; }

    // A head bought in the store whose answer came before the service manager existed.
    static void QueueRestoredTrainHead(int id) { pendingRestores_.push_back(id); }
    static const std::vector<int>& PendingRestores() { return pendingRestores_; }

private:
    std::set<int> unlocked_;
    static inline std::vector<int> pendingRestores_;
};

}  // namespace rh
