#pragma once
// The memory of engine objects (game objects and their components). A battle visits thousands of them every
// frame; on the general heap their lines share pages with everything else and the parts of one object lie far
// apart, so that a frame spends much of its time waiting for memory and for address translations. Here objects
// are cut from large blocks that the kernel may back with huge pages, each on whole cache lines, and the parts
// of one object made one after the other (a prefab copy) lie side by side.
//
// A freed object's memory waits, by its size in lines, for the next object of that size; the memory is not
// given back to the system (pooled objects come back anyway, and a scene's objects are made again by the
// next). Objects larger than the largest class, and every object under AddressSanitizer (which should see
// each misuse of the heap), come from the general heap. Main thread only, like the objects themselves.
#include <cstddef>

namespace rh::object_arena {

inline constexpr std::size_t LINE = 64;
// The largest object cut from the blocks; larger ones come from the general heap.
inline constexpr std::size_t LARGEST = 64 * LINE;

// Memory for an object of `size` bytes, on a cache line boundary.
void* Allocate(std::size_t size);
// Gives back what Allocate(size) returned; `size` must be the same.
void Free(void* p, std::size_t size) noexcept;

// Whether objects are cut from the blocks in this build (not under AddressSanitizer).
bool Enabled();

}  // namespace rh::object_arena
