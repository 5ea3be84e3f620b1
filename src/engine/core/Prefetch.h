#pragma once
// Hints for loops that visit many heap objects one after another (the update lists, the physics sync): asking
// for an object a few steps ahead lets its memory arrive while the current one is worked on. A hint only: an
// address that is not readable is ignored, and results never depend on it.

namespace rh {

// The first `lines` cache lines (64 bytes each) from `p`.
inline void PrefetchLines(const void* p, int lines = 1) {
    const char* at = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(at + 64 * i);
}

}  // namespace rh
