/*
 * Checks the list, dictionary, string and vector helpers with small literal inputs. The random
 * helpers are tested by setting the shared generator to a known seed first, which makes a failure
 * repeatable and lets a test compare the draws a helper makes with draws made directly. Error
 * paths are checked through captured log lines together with the fallback value returned.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/ArrayAndListExtensions.h"
#include "framework/utils/DictionaryExtenstions.h"
#include "framework/utils/IListExtensions.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/VectorExtensions.h"

namespace rh {
namespace {

// A single cycle means that no element keeps its place, so two elements are swapped for every
// seed.
TEST(ArrayAndListExtensionsTest, ShuffleIsAlwaysOneSingleCycle) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        std::vector<int> two{1, 2};
        ArrayAndListExtensions::ShuffleList(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));

        for (int n : {3, 5, 9}) {
            std::vector<int> list(static_cast<size_t>(n));
            // Each value equals its index, so the shuffled list can be read as a map from a
            // position to the next one.
            std::iota(list.begin(), list.end(), 0);
            ArrayAndListExtensions::ShuffleList(list);
            // Following the permutation from 0 must visit every element before coming back.
            int length = 0;
            // For {2, 0, 1} the walk goes 0, 2, 1, 0 and the length is 3. For {0, 2, 1} it is back
            // at 0 after one step and fails. The bound on the length ends the walk if a damaged
            // list never leads back to 0.
            int at = 0;
            do {
                at = list[static_cast<size_t>(at)];
                ++length;
            } while (at != 0 && length <= n);
            EXPECT_EQ(length, n) << "seed " << seed;
        }
    }
}

TEST(ArrayAndListExtensionsTest, ShuffleOfOneOrNoElementDoesNothing) {
    Random::InitState(7);
    // Remembers the first draw after this seed. If either shuffle below consumed a number, the
    // final draw would be the second one and differ.
    const uint64_t next = Random::NextU64();
    Random::InitState(7);
    std::vector<std::string> one{"a"}, none;
    ArrayAndListExtensions::ShuffleList(one);
    ArrayAndListExtensions::ShuffleList(none);
    EXPECT_EQ(one, std::vector<std::string>{"a"});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Random::NextU64(), next) << "no draw";
}

TEST(ArrayAndListExtensionsTest, RandomElementIsUniformAndEmptyListsAreLoggedNotUndefined) {
    const std::vector<int> list{10, 20, 30};
    std::map<int, int> seen;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        const int expected = list[static_cast<size_t>(Random::Range(0, 3))];
        // Seeding again puts the generator back where the expected draw began, so the helper must
        // make the same draw over indices 0 to 2.
        Random::InitState(seed);
        const int value = ArrayAndListExtensions::GetRandomElement(list);
        EXPECT_EQ(value, expected);
        ++seen[value];
    }
    EXPECT_EQ(seen.size(), 3u);

    LogCapture log;
    // An empty list yields the default value of its element type, an empty string or a null
    // pointer, and logs one error per call.
    const std::vector<std::string> empty;
    EXPECT_EQ(ArrayAndListExtensions::GetRandomElement(empty), "");
    const std::vector<int*> noPointers;
    EXPECT_EQ(ArrayAndListExtensions::GetRandomElement(noPointers), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "GetRandomElement on an empty list"), 2);
}

TEST(CollectionExtensionsTest, NullOrEmpty) {
    const std::vector<int> filled{1}, empty;
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(ArrayAndListExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(ArrayAndListExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayAndListExtensions::IsNullOrEmpty(&filled));
    EXPECT_TRUE(ArrayAndListExtensions::IsNullOrEmpty(std::map<int, int>{}));
    // The size decides, not the contents: an array of two zeros is not empty.
    EXPECT_FALSE(ArrayAndListExtensions::IsNullOrEmpty(std::array<int, 2>{}));
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(filled));
    // A pointer to a non-const list must be treated as a pointer too, including when it is null.
    std::vector<int> mutableList{1};
    std::vector<int>* pointer = &mutableList;
    EXPECT_FALSE(ArrayAndListExtensions::IsNullOrEmpty(pointer));
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(pointer));
    pointer = nullptr;
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(pointer));
}

TEST(CollectionExtensionsTest, DictionaryAddsOnlyAbsentKeysOrOverwrites) {
    std::unordered_map<std::string, int> dict{{"a", 1}};
    // The return value tells whether the key was added. Here "a" exists, so 5 is discarded and 1
    // stays.
    EXPECT_FALSE(DictionaryExtenstions::AddIfKeyNotPresent(dict, "a", 5));
    EXPECT_EQ(dict["a"], 1);
    EXPECT_TRUE(DictionaryExtenstions::AddIfKeyNotPresent(dict, "b", 2));
    EXPECT_EQ(dict["b"], 2);
    DictionaryExtenstions::AddOrUpdate(dict, "a", 7);
    DictionaryExtenstions::AddOrUpdate(dict, "c", 3);
    EXPECT_EQ(dict, (std::unordered_map<std::string, int>{{"a", 7}, {"b", 2}, {"c", 3}}));
}

// The two helpers differ on what counts as blank: tabs and line breaks make a text
// whitespace-only, but only spaces are removed. So " \t\r\n" is blank and still leaves "\t\r\n".
TEST(CollectionExtensionsTest, StringsAndVectors) {
    struct Case {
        const char* text;
        bool whitespace;
        const char* withoutBlanks;
    } cases[] = {
        {"", true, ""}, {"   ", true, ""}, {" \t\r\n", true, "\t\r\n"}, {" a b ", false, "ab"}, {"a\tb", false, "a\tb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtension::IsNullOrWhitespace(c.text), c.whitespace) << '"' << c.text << '"';
        EXPECT_EQ(StringExtension::RemoveWhitespaces(c.text), c.withoutBlanks);
    }
    const std::string* absent = nullptr;
    // One space is whitespace but not empty, which separates the two null checks.
    const std::string blank = " ";
    EXPECT_TRUE(StringExtension::IsNullOrWhitespace(absent));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(absent));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(&blank));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));

    EXPECT_EQ(VectorExtensions::SetY(Vector3{1, 2, 3}, 9), (Vector3{1, 9, 3}));
}

}  // namespace
}  // namespace rh
