#pragma once
// Runs every tween, sequence and delayed call. One manager per run; the frame loop calls Update once a frame
// with the scaled and the unscaled frame time. Callbacks may create, complete or kill tweens (their own
// included) while the manager updates.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace rh {

class TweenManager {
public:
    static TweenManager& Instance();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances game-time tweens by `scaledDelta` and real-time tweens by `unscaledDelta` (seconds). Tweens
    // made during the update first move on the next one.
    void Update(float scaledDelta, float unscaledDelta);

    // Each returns how many running tweens it ended (tweens inside sequences are not counted on their own).
    int KillAll(bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(const void* target, bool complete = false);
    // Kills now, without waiting for the next update, every tween whose linked object is gone.
    int KillLinked();
    // Kills the tweens linked to `owner` (while it still exists).
    int KillLinked(const void* owner, bool complete = false);

    bool IsTweening(int id) const;
    bool IsTweening(const void* target) const;
    // Running tweens, sequences and delayed calls; the tweens inside sequences are not counted.
    int ActiveCount() const { return liveCount_; }
    // Pool slots allocated so far, in use or free.
    int PoolSize() const { return static_cast<int>(slots_.size()); }

    // Drops every tween without running any callback; handles made before become inactive. For tests and a
    // full restart; refused (with an error) from inside a tween callback.
    void Reset();

    // Internal: a pooled tween and the operations on it (defined with the manager).
    struct Core;
    struct Ops;

private:
    TweenManager();
    ~TweenManager();

    std::vector<std::unique_ptr<Core>> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> running_;  // top-level tweens in creation order
    std::vector<std::uint32_t> dead_;     // killed, freed when the outermost call returns
    std::vector<std::uint32_t> releasing_;
    int depth_ = 0;
    bool updating_ = false;
    bool runningDirty_ = false;
    int liveCount_ = 0;
};

}  // namespace rh
