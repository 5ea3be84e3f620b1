/*
 * Checks how a showing count picks a threshold from each offer's list: an index below zero reads
 * the first entry, one past the end stays on the last, and an empty list gives NEVER with an error
 * that names the list.
 */
#include "liveops/OfferIAPBaseData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace rh {
namespace {

TEST(OfferIAPBaseDataTest, ThresholdsAreReadByShowingCountAndHeldAtTheLastEntry) {
    OfferIAPBaseData data;
    data.offerNoAdsRewardWatchedCount_ss1 = {3, 5, 8};
    data.offerNoAdsRewardWatchedCount_ss2 = {6};
    data.offerPetPackageSummonCount = {10, 20, 30};
    data.offerBoosterLoseTimeCount = {2, 3};
    struct Case {
        int index, ss1, ss2, pet, booster;
    } cases[] = {{-1, 3, 6, 10, 2}, {0, 3, 6, 10, 2}, {1, 5, 6, 20, 3}, {2, 8, 6, 30, 3}, {9, 8, 6, 30, 3}};
    // Index 9 on {3, 5, 8} is held at the last entry and gives 8, while the one-entry list gives 6
    // for every index.
    for (const auto& c : cases) {
        EXPECT_EQ(data.GetOfferNoAdsRewardWatchedCount(1, c.index), c.ss1) << c.index;
        EXPECT_EQ(data.GetOfferNoAdsRewardWatchedCount(2, c.index), c.ss2) << c.index;
        // An argument of 7 reads the same list as 2.
        EXPECT_EQ(data.GetOfferNoAdsRewardWatchedCount(7, c.index), c.ss2) << c.index;
        EXPECT_EQ(data.GetOfferPetPackageSummonCount(c.index), c.pet) << c.index;
        EXPECT_EQ(data.GetOfferBoosterLoseTimeCount(c.index), c.booster) << c.index;
    }
    // An empty list never makes its offer due.
    data.offerWeaponPackageSummonCount.clear();
    LogCapture log;
    EXPECT_EQ(data.GetOfferWeaponPackageSummonCount(0), OfferIAPBaseData::NEVER);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "offerWeaponPackageSummonCount"));
}

}  // namespace
}  // namespace rh
