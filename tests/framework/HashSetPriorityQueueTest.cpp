/*
 * Checks that entries leave by ascending priority, first queued first among equals, and that
 * Contains and Count agree with what is still queued.
 */
#include "framework/utils/HashSetPriorityQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rh {
namespace {

TEST(HashSetPriorityQueueTest, DequeuesLowestFirstInQueueOrderAmongEqualsAndTracksWhatIsQueued) {
    HashSetPriorityQueue<std::string, int> queue(4);
    queue.Enqueue("c", 3);
    queue.Enqueue("a", 1);
    queue.Enqueue("b1", 2);
    queue.Enqueue("b2", 2);
    EXPECT_EQ(queue.Count(), 4u);
    EXPECT_EQ(queue.Peek(), "a");
    EXPECT_TRUE(queue.Contains("b2"));
    std::vector<std::string> order;
    while (queue.Count() > 0)
        order.push_back(queue.Dequeue());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b1", "b2", "c"}));
    EXPECT_FALSE(queue.Contains("a"));
    EXPECT_FALSE(queue.Contains("c"));
}

TEST(HashSetPriorityQueueTest, KeepsCorrectThroughGrowthRemovalAndClear) {
    HashSetPriorityQueue<int, int> queue(2);
    // Later rounds queue the same values again, so anything Clear left behind would show up in
    // them.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 500; ++i)
            queue.Enqueue(i, 1000 - i);
        // Priority is 1000 - i, so the last value queued, 499 at priority 501, leaves first and
        // 250 leaves last.
        for (int i = 0; i < 250; ++i)
            EXPECT_EQ(queue.Dequeue(), 499 - i);
        for (int i = 0; i < 500; ++i)
            EXPECT_EQ(queue.Contains(i), i < 250) << i;
        // Values 0 to 249 are still queued here, so Clear has real entries to drop.
        queue.Clear();
        EXPECT_EQ(queue.Count(), 0u);
        EXPECT_FALSE(queue.Contains(3));
    }
}

}  // namespace
}  // namespace rh
