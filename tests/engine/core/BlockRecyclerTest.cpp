#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BlockRecycler.h"

namespace rh {
namespace {

// The blocks the tests give back stay in their recyclers; the leak checker of the sanitizer build reports them
// unless a recycler frees its spare blocks when it goes.
TEST(BlockRecyclerTest, FreedBlockServesTheNextRequestOfItsClassOnly) {
    BlockRecycler<32, 4> blocks{1024};
    void* a = blocks.Take(40);  // class 64
    blocks.Give(a, 40);
    void* other = blocks.Take(20);  // class 32: a fresh block
    EXPECT_NE(other, a);
    void* again = blocks.Take(64);  // same class as 40
    EXPECT_EQ(again, a);
    blocks.Give(other, 20);
    blocks.Give(again, 64);
}

TEST(BlockRecyclerTest, KeepsNoMoreThanItsSpareBytes) {
    BlockRecycler<32, 2> blocks{64};  // two spare 32-byte blocks, one 64-byte block
    std::vector<void*> small;
    for (int i = 0; i < 3; ++i)
        small.push_back(blocks.Take(32));
    for (void* p : small)
        blocks.Give(p, 32);
    // Last given, first taken; the third went back to the heap, so the second is on top.
    EXPECT_EQ(blocks.Take(32), small[1]);
    EXPECT_EQ(blocks.Take(32), small[0]);
    blocks.Give(small[0], 32);
    blocks.Give(small[1], 32);
}

}  // namespace
}  // namespace rh
