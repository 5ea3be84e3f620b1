#pragma once
// Hints for loops that visit many heap objects one after another (the update lists, the physics sync): asking
// for an object a few steps ahead lets its memory arrive while the current one is worked on. A hint only: an
// address that is not readable is ignored, and results never depend on it.

#include <cstdint>

namespace rh {

// The first `lines` cache lines (64 bytes each) from `p`; nothing for a null pointer. The addresses are worked
// out as numbers: they may lie past the end of the object, where pointer arithmetic is not allowed.
inline void PrefetchLines(const void* p, int lines = 1) {
    if (!p) return;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(reinterpret_cast<const void*>(at + 64u * static_cast<unsigned>(i)));
}

}  // namespace rh
