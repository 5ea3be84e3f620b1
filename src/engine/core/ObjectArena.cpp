#include "engine/core/ObjectArena.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define RH_OBJECT_ARENA_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RH_OBJECT_ARENA_OFF 1
#endif
#endif

namespace rh::object_arena {
namespace {

constexpr std::size_t CLASSES = LARGEST / LINE;
// The size of a block objects are cut from: one huge page.
constexpr std::size_t BLOCK = std::size_t{2} << 20;

void* FromHeap(std::size_t size) { return ::operator new(size, std::align_val_t(LINE)); }
void ToHeap(void* p) noexcept { ::operator delete(p, std::align_val_t(LINE)); }

#if !defined(RH_OBJECT_ARENA_OFF)
struct Spare {
    Spare* next;
};

// Each block starts with a line that names the block before it, so that every block stays reachable (a leak
// checker sees memory kept, not lost).
struct BlockHeader {
    BlockHeader* previous;
};

struct Arena {
    char* next = nullptr;
    char* end = nullptr;
    Spare* spare[CLASSES] = {};
    BlockHeader* lastBlock = nullptr;
};

// Never destroyed: objects freed while the program ends still give their memory back here.
constinit Arena g_arena;

std::size_t ClassOf(std::size_t lines) { return lines - 1; }

void GiveSpare(void* p, std::size_t bytes) noexcept {
    Spare*& head = g_arena.spare[ClassOf(bytes / LINE)];
    head = ::new (p) Spare{head};
}

// A block of BLOCK bytes on a BLOCK boundary, which the kernel may back with one huge page.
void* MapBlock() {
#if defined(__linux__)
    // Twice the size, then the unaligned ends given back.
    void* mapped = mmap(nullptr, 2 * BLOCK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (at + BLOCK - 1) & ~(BLOCK - 1);
    if (aligned > at) munmap(mapped, aligned - at);
    if (const std::uintptr_t tail = at + 2 * BLOCK - (aligned + BLOCK); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + BLOCK), tail);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(block, BLOCK, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
#endif
    return block;
#else
    return ::operator new(BLOCK, std::align_val_t(LINE));
#endif
}

void NewBlock() {
    // What is left of the block in use (less than the object that did not fit) waits as one spare piece.
    if (const auto left = static_cast<std::size_t>(g_arena.end - g_arena.next); left >= LINE)
        GiveSpare(g_arena.next, left);
    char* block = static_cast<char*>(MapBlock());
    g_arena.lastBlock = ::new (block) BlockHeader{g_arena.lastBlock};
    g_arena.next = block + LINE;
    g_arena.end = block + BLOCK;
}
#endif

}  // namespace

bool Enabled() {
#if defined(RH_OBJECT_ARENA_OFF)
    return false;
#else
    return true;
#endif
}

void* Allocate(std::size_t size) {
#if !defined(RH_OBJECT_ARENA_OFF)
    const std::size_t bytes = size == 0 ? LINE : (size + LINE - 1) & ~(LINE - 1);
    if (bytes <= LARGEST) {
        if (Spare*& head = g_arena.spare[ClassOf(bytes / LINE)]) {
            Spare* block = head;
            head = block->next;
            return block;
        }
        if (static_cast<std::size_t>(g_arena.end - g_arena.next) < bytes) NewBlock();
        void* p = g_arena.next;
        g_arena.next += bytes;
        return p;
    }
#endif
    return FromHeap(size);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
#if !defined(RH_OBJECT_ARENA_OFF)
    const std::size_t bytes = size == 0 ? LINE : (size + LINE - 1) & ~(LINE - 1);
    if (bytes <= LARGEST) {
        GiveSpare(p, bytes);
        return;
    }
#endif
    ToHeap(p);
}

}  // namespace rh::object_arena
