#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectArena.h"

namespace rh {
namespace {

bool OnLine(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % object_arena::LINE == 0; }

TEST(ObjectArenaTest, ObjectsMadeInTurnLieSideBySideOnWholeLines) {
    if (!object_arena::Enabled()) GTEST_SKIP() << "objects come from the general heap in this build";
    // Sizes no object of the other tests has, so that soon no freed memory of theirs serves them: fresh
    // memory is cut in turn. Kept until the end, as a pair may straddle the end of a block.
    constexpr size_t A = 37 * object_arena::LINE - 5, B = 41 * object_arena::LINE - 60;
    std::vector<std::pair<void*, void*>> pairs;
    bool adjacent = false;
    for (int attempt = 0; attempt < 64 && !adjacent; ++attempt) {
        void* a = object_arena::Allocate(A);
        void* b = object_arena::Allocate(B);
        EXPECT_TRUE(OnLine(a) && OnLine(b));
        pairs.emplace_back(a, b);
        adjacent = static_cast<char*>(b) == static_cast<char*>(a) + 37 * object_arena::LINE;
    }
    for (auto [a, b] : pairs) {
        object_arena::Free(b, B);
        object_arena::Free(a, A);
    }
    EXPECT_TRUE(adjacent) << "two objects made in turn do not lie side by side";
}

TEST(ObjectArenaTest, FreedMemoryServesTheNextObjectOfItsSizeInLinesOnly) {
    if (!object_arena::Enabled()) GTEST_SKIP() << "objects come from the general heap in this build";
    void* a = object_arena::Allocate(70);  // two lines
    object_arena::Free(a, 70);
    void* other = object_arena::Allocate(64);  // one line: not a's
    EXPECT_NE(other, a);
    void* again = object_arena::Allocate(128);  // two lines
    EXPECT_EQ(again, a);
    object_arena::Free(again, 128);
    object_arena::Free(other, 64);
}

TEST(ObjectArenaTest, LargeObjectsComeFromTheHeapOnALine) {
    void* big = object_arena::Allocate(object_arena::LARGEST + 1);
    EXPECT_TRUE(OnLine(big));
    static_cast<char*>(big)[object_arena::LARGEST] = 1;
    object_arena::Free(big, object_arena::LARGEST + 1);
}

// Deleting through the base must give back the size of the object made, not the base's: otherwise its lines
// would go to a smaller class and be handed out while part of them still served another object.
struct Large : Object {
    char payload[500] = {};
};

TEST(ObjectArenaTest, AnObjectDeletedThroughItsBaseGivesBackItsOwnSize) {
    if (!object_arena::Enabled()) GTEST_SKIP() << "objects come from the general heap in this build";
    Object* o = new Large();
    void* at = o;
    delete o;
    void* next = object_arena::Allocate(sizeof(Large));
    EXPECT_EQ(next, at);
    object_arena::Free(next, sizeof(Large));
}

}  // namespace
}  // namespace rh
