// The rating prompt's cadence, the invitation window, the store page and the feedback mail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SocialService.h"
#include "liveops/SharingManager.h"
#include "liveops/social/SharingProfile.h"
#include "shell/GameConfig.h"

namespace rh {
namespace {

// Plays won levels from `stage`-`level` (ten levels a stage) the way the post-win chain does: the win is
// counted after the player moved on, then the prompt shows when it may and resets the count.
std::vector<int> PromptsOverWins(SharingProfile& profile, int stage, int level, int wins) {
    // Holds the numbers of the wins, counted from 1, after which the prompt appeared.
    std::vector<int> shownAtWin;
    for (int win = 1; win <= wins; ++win) {
        // From 5-9 the first win leads to 5-10 and the second to 6-1.
        if (++level > 10) {
            level = 1;
            ++stage;
        }
        profile.TryUpdateCountdownToShowRateApp(stage, level);
        // Arriving at 6-1 prompts whatever the count says, even for a player who has already
        // rated. Later prompts depend on ShouldShowRateApp alone.
        if (profile.ShouldShowRateApp() || (stage == 6 && level == 1)) {
            shownAtWin.push_back(win);
            // Each prompt has to be followed by the reset, which starts the next and longer gap.
            profile.TryResetCountdownToShowRateApp();
        }
    }
    return shownAtWin;
}

TEST(SharingProfileTest, TheRatingPromptComesAtStageSixThenAfterGrowingGaps) {
    SharingProfile profile;
    // From 5-9: the second win arrives at 6-1; then 10, 15, 20, 25 and 25 wins apart.
    EXPECT_EQ(PromptsOverWins(profile, 5, 9, 2 + 10 + 15 + 20 + 25 + 25 + 25),
              (std::vector<int>{2, 12, 27, 47, 72, 97, 122}));
    // The gap stops growing at this limit, which is why the last prompts, at 72, 97 and 122, are
    // evenly spaced.
    EXPECT_EQ(profile.currentMaxLevelWin, SharingProfile::MAX_LEVEL_WIN_TO_SHOW);

    SharingProfile rated;
    rated.hasAlreadyRatedGame = true;
    EXPECT_EQ(PromptsOverWins(rated, 5, 9, 100), (std::vector<int>{2}));  // only on arriving at 6-1
    SharingProfile early;
    // Forty wins from 1-1 end at 5-1, still short of stage 6, so the count keeps its default.
    EXPECT_TRUE(PromptsOverWins(early, 1, 1, 40).empty());  // wins before stage 6 are not counted
    EXPECT_EQ(early.levelWonLeft, SharingProfile::DEFAULT_LEVEL_WIN);
}

TEST(SharingProfileTest, TheInviteButtonShowsForThreeDaysFromTheFirstLoad) {
    SharingProfile profile;
    profile.firstTimestampHavingFeature = DateTime::FromCivil(2026, 3, 2, 10, 0, 0);
    // The window is 72 hours from the stored time and includes its last moment: 10:00 on 5 March
    // still shows the button, one minute later does not.
    EXPECT_TRUE(profile.ShouldShowButtonInviteFriendOutside(DateTime::FromCivil(2026, 3, 5, 10, 0, 0)));
    EXPECT_FALSE(profile.ShouldShowButtonInviteFriendOutside(DateTime::FromCivil(2026, 3, 5, 10, 1, 0)));
    profile.successSharingCount = 2;
    // A reward index is claimed when it is below the number of successful shares, so two shares
    // cover 0 and 1, and 2 is the next to earn.
    EXPECT_TRUE(profile.IsInviteFriendRewardAlreadyClaimed(1));
    EXPECT_FALSE(profile.IsInviteFriendRewardAlreadyClaimed(2));
}

TEST(SharingManagerTest, TheStorePageIsBuiltOnlyFromASafeAddressAndApplicationId) {
    GameConfig config;
    // The first two rows give the same page, because a slash at the end of the host is not
    // doubled. The rows after them are refused and produce no address at all.
    struct Case {
        std::string host, id, url;
    } cases[] = {
        {"https://play.google.com", "com.ravelhorn.game",
         "https://play.google.com/store/apps/details?id=com.ravelhorn.game"},
        {"https://play.google.com/", "com.ravelhorn.game",
         "https://play.google.com/store/apps/details?id=com.ravelhorn.game"},
        {"http://play.google.com", "com.ravelhorn.game", ""},     // not https
        {"https://evil.example/x?y=", "com.ravelhorn.game", ""},  // a path or query of its own
        {"https://play.google.com", "com.ravelhorn&x=1", ""},     // an id that would add a parameter
        {"https://play.google.com", "", ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        config.storeWebAddress = c.host;
        config.googlePlayBundleID = c.id;
        EXPECT_EQ(SharingManager::BuildGameUrl(&config), c.url) << c.host << " " << c.id;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no store page"));
    // A null config is refused in the same way as a bad address, so callers need just one check.
    EXPECT_EQ(SharingManager::BuildGameUrl(nullptr), "");
}

TEST(SharingManagerTest, TheFeedbackMailEscapesEveryPartAndRefusesAnythingButOneAddress) {
    struct Case {
        // A space becomes %20 and not a plus sign, which is itself escaped as %2B. The accented
        // letter is two bytes in UTF-8 and so becomes two escapes.
        std::string in, out;
    } escapes[] = {{"Feedback for Ravelhorn version 1.2", "Feedback%20for%20Ravelhorn%20version%201.2"},
                   {"a+b&c=d?", "a%2Bb%26c%3Dd%3F"},
                   {"line\nnext", "line%0Anext"},
                   {"e\xC3\xA9", "e%C3%A9"}};
    for (const Case& c : escapes)
        EXPECT_EQ(SharingManager::ToEscapeUrl(c.in), c.out) << c.in;

    // This service records the addresses it is asked to open, so the test can read the finished
    // mail link.
    auto social = std::make_shared<LocalSocialService>();
    SocialService::SetService(social);
    EXPECT_TRUE(SharingManager::TryContactUs("support@ravelhorn.example", SharingManager::FeedbackSubject("1.2"),
                                             "\n\n\nDevice Model: X"));
    ASSERT_EQ(social->openedUrls.size(), 1u);
    // The @ inside the address is escaped too. The ? and & that separate the parts stay plain, so
    // text inside a part cannot be taken for a new one.
    EXPECT_EQ(social->openedUrls[0],
              "mailto:support%40ravelhorn.example?subject=Feedback%20for%20Ravelhorn%20version%201.2"
              "&body=%0A%0A%0ADevice%20Model%3A%20X");
    LogCapture log;
    // Among these are a name without an @, an address carrying a query that would add a copy
    // recipient, two addresses joined by a comma, and a doubled @.
    for (const char* bad : {"", "nobody", "a@b?cc=x@y", "a@b,c@d", "two@@x"})
        EXPECT_FALSE(SharingManager::TryContactUs(bad, "s", "b")) << bad;
    EXPECT_EQ(social->openedUrls.size(), 1u);
    // The service is shared by the whole process, so it is taken out again before other tests run.
    SocialService::SetService(nullptr);
}

TEST(SharingManagerTest, EveryWayTheShareSheetClosesReachesTheCallerOnce) {
    auto social = std::make_shared<LocalSocialService>();
    // Held shares stay open until CloseShare is called, so two can wait at once and no callback
    // has run when the requests return.
    social->holdShares = true;
    SocialService::SetService(social);
    std::vector<ShareResult> results;
    SharingManager::ShareGameViaShareSheet([&](ShareResult r, const std::string&) { results.push_back(r); });
    SharingManager::ShareGameViaShareSheet([&](ShareResult r, const std::string&) { results.push_back(r); });
    ASSERT_EQ(social->shares.size(), 2u);
    EXPECT_EQ(social->shares[0].text, SharingManager::SHARE_TEXT);
    EXPECT_TRUE(results.empty());
    LogCapture log;
    EXPECT_TRUE(social->CloseShare(ShareResult::Cancelled));
    EXPECT_TRUE(social->CloseShare(ShareResult::Unknown));
    // Each close answers one waiting share. The third finds none left and returns false, so no
    // callback runs twice.
    EXPECT_FALSE(social->CloseShare(ShareResult::Completed));
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Cancelled, ShareResult::Unknown}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Share Sheet was closed. Result code: Cancelled"));
    SocialService::SetService(nullptr);
}

}  // namespace
}  // namespace rh
