#pragma once
// Spare heap blocks by size class, for objects that are made and freed all the time (sequence frames, tween
// values): a freed block waits in its class for the next object of about that size instead of going back to
// the heap. Classes are multiples of Grain bytes, up to Classes of them; larger blocks go straight to the heap.
// Not thread-safe: keep one per thread (or use it from the main thread only).
#include <cstddef>
#include <new>

namespace rh {

template <std::size_t Grain, std::size_t Classes>
class BlockRecycler {
public:
    // Each class keeps at most `maxSpareBytes` of spare blocks.
    explicit constexpr BlockRecycler(std::size_t maxSpareBytes) : maxSpareBytes_(maxSpareBytes) {}
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;
    // The spare blocks go back to the heap. Blocks given after that (objects freed while the program ends)
    // go straight back too.
    ~BlockRecycler() {
        for (std::size_t c = 0; c < Classes; ++c) {
            while (Spare* block = heads_[c]) {
                heads_[c] = block->next;
                ::operator delete(block);
            }
            counts_[c] = 0;
        }
        maxSpareBytes_ = 0;
    }

    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) return ::operator new(size);
        if (Spare* block = heads_[c]) {
            heads_[c] = block->next;
            --counts_[c];
            return block;
        }
        return ::operator new((c + 1) * Grain);
    }

    // `size` is the one the block was taken with.
    void Give(void* block, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= Classes || counts_[c] >= maxSpareBytes_ / ((c + 1) * Grain)) {
            ::operator delete(block);
            return;
        }
        heads_[c] = ::new (block) Spare{heads_[c]};
        ++counts_[c];
    }

private:
    struct Spare {
        Spare* next;
    };
    static constexpr std::size_t ClassOf(std::size_t size) { return size == 0 ? Classes : (size - 1) / Grain; }

    Spare* heads_[Classes] = {};
    std::size_t counts_[Classes] = {};
    std::size_t maxSpareBytes_;
};

}  // namespace rh
