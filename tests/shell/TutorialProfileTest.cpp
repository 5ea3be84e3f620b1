/*
 * Checks that saving a TutorialProfile writes its saved flags as settings keys, that loading
 * derives the unsaved ones, and that CompleteAllTut sets the flags before a given position.
 */
#include "shell/TutorialProfile.h"

#include <gtest/gtest.h>

#include "engine/platform/PlayerStores.h"

namespace rh {
namespace {

TEST(TutorialProfileTest, FlagsAreSavedUnderTheirFieldNamesAndTheUnsavedOnesFollowBuyAndMerge) {
    PlayerStores::Open({});
    TutorialProfile saved;
    saved.isCompleteBuyAndMerge = true;
    saved.isCompleteChipSocket = true;
    // This value is not stored: after loading, the flag is true because it is taken from
    // isCompleteBuyAndMerge.
    saved.isCompleteBuy = false;
    saved.Save();
    const KeyValueStore& settings = PlayerStores::Settings();
    EXPECT_EQ(settings.GetInt("isCompleteBuyAndMerge", -1), 1);
    EXPECT_EQ(settings.GetInt("isCompleteChipSocket", -1), 1);
    // A flag that is not set is still written, as 0; a missing key would give the default of -1.
    EXPECT_EQ(settings.GetInt("isCompleteRescue", -1), 0);
    EXPECT_FALSE(settings.HasKey("isCompleteBuy"));
    EXPECT_EQ(settings.Keys().size(), 17u);

    TutorialProfile loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.isCompleteBuyAndMerge);
    EXPECT_TRUE(loaded.isCompleteChipSocket);
    EXPECT_FALSE(loaded.isCompleteRescue);
    EXPECT_TRUE(loaded.isCompleteBuy);
    EXPECT_TRUE(loaded.isCompleteStartGame);

    TutorialProfile all;
    all.CompleteAllTut(3);
    EXPECT_TRUE(all.isCompleteStartGame);
    EXPECT_TRUE(all.isCompleteBuy);
    EXPECT_TRUE(all.isCompleteClickFightBoss);  // position 2
    EXPECT_FALSE(all.isCompleteBossHunt);       // position 3
    PlayerStores::Close();
}

}  // namespace
}  // namespace rh
