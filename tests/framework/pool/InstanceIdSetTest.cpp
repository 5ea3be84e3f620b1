#include "framework/pool/InstanceIdSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace rh {
namespace {

// Random ids held at a few sizes against std::set, the table kept about half full: removal moves ids back
// along their probe runs (also runs that wrap past the table's end), and a mistake there loses ids that are
// still held or finds ones that are gone.
TEST(InstanceIdSetTest, AgreesWithAnOrderedSetThroughChurnAndGrowth) {
    for (const size_t held : {7u, 60u, 3000u}) {
        InstanceIdSet set;
        std::set<int> expected;
        std::vector<int> live;
        uint32_t seed = 12345u + static_cast<uint32_t>(held);
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int step = 0; step < 30000; ++step) {
            if (live.size() < held && next() % 4 != 0) {
                const int id = 1 + static_cast<int>(next() % 1000000u);
                set.Insert(id);
                if (expected.insert(id).second) live.push_back(id);
            } else if (!live.empty()) {
                const size_t at = next() % live.size();
                set.Erase(live[at]);
                expected.erase(live[at]);
                live[at] = live.back();
                live.pop_back();
            }
            ASSERT_EQ(set.Size(), expected.size()) << held << " step " << step;
            if (held < 100 || step % 100 == 0) {
                for (int id : live)
                    ASSERT_TRUE(set.Contains(id)) << held << " step " << step << " id " << id;
            }
            const int other = 1 + static_cast<int>(next() % 1000000u);
            ASSERT_EQ(set.Contains(other), expected.count(other) == 1) << held << " step " << step;
        }
    }
}

TEST(InstanceIdSetTest, IgnoresIdsNoObjectHasAndClears) {
    InstanceIdSet set;
    EXPECT_FALSE(set.Contains(1));
    set.Erase(1);
    for (const int bad : {0, -1, -100}) {
        set.Insert(bad);
        EXPECT_FALSE(set.Contains(bad)) << bad;
    }
    EXPECT_EQ(set.Size(), 0u);
    set.Insert(7);
    set.Insert(7);
    EXPECT_EQ(set.Size(), 1u);
    set.Clear();
    EXPECT_FALSE(set.Contains(7));
    EXPECT_EQ(set.Size(), 0u);
    set.Insert(7);
    EXPECT_TRUE(set.Contains(7));
}

}  // namespace
}  // namespace rh
