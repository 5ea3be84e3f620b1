// The login calendar's day check at start-up, its end, the progress bar, the checkpoints and the saved keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "liveops/MonthlyLoginManager.h"
#include "liveops/login/MonthlyLoginData.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using S = DailyRewardStatus;
using test::ProfileWorld;

// Day statuses written as letters: C claimed, M missed, T today, N next.
std::vector<S> Days(const std::string& first) {
    // Days past the given letters are N, as is any letter other than C, M or T. The text may hold
    // at most 28 letters, because the loop writes by index without a check.
    std::vector<S> days(28, S::NextReward);
    for (size_t i = 0; i < first.size(); ++i)
        days[i] = first[i] == 'C'   ? S::AlreadyClaim
                  : first[i] == 'M' ? S::MissedReward
                  : first[i] == 'T' ? S::TodayRewardAble
                                    : S::NextReward;
    return days;
}

std::string Letters(const std::vector<S>& days, size_t count) {
    // Writes only the first `count` days, so a comparison covers the start of the calendar and
    // says nothing about the days after it.
    std::string s;
    for (size_t i = 0; i < count && i < days.size(); ++i)
        s += days[i] == S::AlreadyClaim      ? 'C'
             : days[i] == S::MissedReward    ? 'M'
             : days[i] == S::TodayRewardAble ? 'T'
                                             : 'N';
    return s;
}

const DateTime DAY_D = DateTime::FromCivil(2026, 12, 20, 15, 0, 0);

TEST(MonthlyLoginCheckTest, TheDayCheckOpensTheNextDayAndMarksSkippedDaysMissed) {
    // The check compares the current time with this saved opening. A time before it leaves the
    // calendar as it was; each midnight reached from it on moves the calendar by one day.
    const DateTime nextOpening = DateTime::FromCivil(2026, 12, 21);  // the midnight after a save on day D
    // For three days later: after CCC the opening on the 21st belongs to day 4, the 22nd to day 5
    // and the 23rd to day 6. Days 4 and 5 were not taken and become M, and day 6 is today's. An
    // expected day of 0 means no day is open, since the index is then -1.
    const struct {
        const char* name;
        std::string before;
        bool neverOpened;  // no saved opening time yet
        DateTime now;
        std::string after;
        bool gift;
        int todayDay;  // GetIdRewardAble() + 1
    } cases[] = {
        {"first start ever: day 1 opens", "", true, DAY_D, "TNNN", true, 1},
        {"first start again before the first automatic opening", "T", true, DAY_D, "TNNN", true, 1},
        {"the day after at 00:05 with day 3 taken", "CCC", false, DateTime::FromCivil(2026, 12, 21, 0, 5), "CCCT", true,
         4},
        {"a day left open is missed and the next opens", "CCT", false, DateTime::FromCivil(2026, 12, 21, 9), "CCMT",
         true, 4},
        {"three days later two days are missed", "CCC", false, DateTime::FromCivil(2026, 12, 23, 10), "CCCMMT", true,
         6},
        {"the same day changes nothing", "CCT", false, DateTime::FromCivil(2026, 12, 20, 23, 59), "CCTN", false, 3},
        {"every day taken: nothing opens", std::string(28, 'C'), false, DateTime::FromCivil(2026, 12, 22), "CCCC",
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonthlyLoginProfile profile;
        profile.listRewardLoginStatus = Days(c.before);
        profile.listRewardLoginProcessStatus.assign(4, S::NextReward);
        // Start and end are chosen so that the times in the table lie inside both limits, and
        // eventOnProgress must stay true throughout.
        profile.thisEventStartDay = DateTime::FromCivil(2026, 12, 15);
        // An empty text stands for an opening time that was never saved.
        profile.TimeNext = c.neverOpened ? std::string() : ProfileDataUtils::FormatDateText(nextOpening);
        MonthlyLoginManager::CheckProgress(profile, c.now, DateTime::FromCivil(2027, 1, 10, 23, 59, 59));
        EXPECT_EQ(Letters(profile.listRewardLoginStatus, c.after.size()), c.after);
        EXPECT_EQ(profile.HaveDailyGift, c.gift);
        EXPECT_EQ(profile.GetIdRewardAble() + 1, c.todayDay);
        EXPECT_TRUE(profile.eventOnProgress);
    }
}

TEST(MonthlyLoginCheckTest, TheCalendarEndsAfterItsEndDateOrItsDays) {
    const DateTime start = DateTime::FromCivil(2026, 12, 20, 8);
    const DateTime end = DateTime::FromCivil(2027, 1, 10, 23, 59, 59);
    // Two limits are tested apart. The end date closes CCT, but CMT, which has a missed day, stays
    // open past it. With no end date the age of the calendar decides: 28.5 days count as 28 whole
    // days and are allowed, 29 are not.
    const struct {
        const char* name;
        std::string days;
        DateTime now;
        std::optional<DateTime> end;
        bool inProgress;
    } cases[] = {
        {"before the end", "CC", DateTime::FromCivil(2026, 12, 25), end, true},
        {"after the end", "CCT", DateTime::FromCivil(2027, 1, 11), end, false},
        {"after the end with a missed, an open and a taken day", "CMT", DateTime::FromCivil(2027, 1, 11), end, true},
        {"28 whole days after the start", "CMT", start.AddDays(28.5), std::nullopt, true},
        {"29 whole days after the start", "CMT", start.AddDays(29), std::nullopt, false},
        {"an unreadable end never ends it by date", "CC", DateTime::FromCivil(2027, 1, 12), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonthlyLoginProfile profile;
        profile.listRewardLoginStatus = Days(c.days);
        profile.thisEventStartDay = start;
        // The next opening is put a day ahead so that the check does not open or miss a day, and
        // the result depends on the end rules alone.
        profile.TimeNext = ProfileDataUtils::FormatDateText(c.now.AddDays(1));
        MonthlyLoginManager::CheckProgress(profile, c.now, c.end);
        EXPECT_EQ(profile.eventOnProgress, c.inProgress);
    }
}

TEST(MonthlyLoginCheckTest, TheEndTextIsReadOnlyInItsExactForm) {
    // The month comes first, so this is 10 January. The next line is accepted because 2028 is a
    // leap year; the same day in 2027 is among the rejected texts.
    EXPECT_EQ(MonthlyLoginManager::ParseEndTime("01/10/2027 23:59:59"), DateTime::FromCivil(2027, 1, 10, 23, 59, 59));
    EXPECT_EQ(MonthlyLoginManager::ParseEndTime("02/29/2028 00:00:00"), DateTime::FromCivil(2028, 2, 29));
    // Near misses: a one-digit month, a missing time, another field order, month 13, hour 24 and a
    // trailing space. No result is returned for them, which the calendar treats as having no end
    // date.
    for (const char* bad :
         {"", "1/10/2027 23:59:59", "01/10/2027", "2027-01-10 23:59:59", "13/01/2027 00:00:00", "02/29/2027 00:00:00",
          "01/10/2027 24:00:00", "01/10/2027 23:59:59 ", "ab/cd/efgh ij:kl:mn"})
        EXPECT_FALSE(MonthlyLoginManager::ParseEndTime(bad).has_value()) << bad;
}

TEST(MonthlyLoginCheckTest, TheBarFillsAfterTheFirstWeekAndACheckpointOpensAtItsCount) {
    MonthlyLoginProfile profile;
    // The bar is (taken - 7) / 21 and stays at 0 through the first seven: 12 taken gives 5 / 21,
    // and 28 gives a full bar.
    for (const auto& [taken, bar] : std::vector<std::pair<int, float>>{
             {0, 0}, {7, 0}, {8, 1.0f / 21}, {12, 5.0f / 21}, {14, 7.0f / 21}, {28, 1}}) {
        profile.numberLoginRewardTakenCount = taken;
        EXPECT_FLOAT_EQ(profile.GetValueProcessBarLoginReward(), bar) << taken;
    }

    MonthlyLoginData data;
    // Checkpoints are addressed by position in rising key order, so index 0 is the one at 7 and
    // index 1 the one at 14.
    for (int key : {7, 14, 21, 28}) {
        MonthlyLoginItemData item;
        item.day = key;
        data.listItemsRewardByProgressLoginDay[key] = item;
    }
    profile.listRewardLoginProcessStatus = {S::AlreadyClaim, S::NextReward, S::NextReward, S::NextReward};
    // One short of the second checkpoint, which must stay closed; the step to 14 then opens it.
    profile.numberLoginRewardTakenCount = 13;
    MonthlyLoginManager::CheckLoginProcessInfos(profile, data);
    EXPECT_EQ(profile.GetLoginRewardProcessStatus(1), S::NextReward);
    profile.numberLoginRewardTakenCount = 14;
    MonthlyLoginManager::CheckLoginProcessInfos(profile, data);
    EXPECT_EQ(profile.GetLoginRewardProcessStatus(1), S::TodayRewardAble);
    // A taken checkpoint is not opened again.
    profile.numberLoginRewardTakenCount = 7;
    // The count matches the first checkpoint exactly, so only its claimed status keeps it from
    // opening a second time.
    MonthlyLoginManager::CheckLoginProcessInfos(profile, data);
    EXPECT_EQ(profile.GetLoginRewardProcessStatus(0), S::AlreadyClaim);
}

// Runs the login profile through real saves and loads in a simulated game world, started once
// before each test body.
class MonthlyLoginProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before Start, which uses it to create the profile; `login` is null until
        // then.
        world.makeExtraProfiles = [this] {
            login = std::make_shared<MonthlyLoginProfile>();
            return std::vector<std::shared_ptr<IProfile>>{login};
        };
        world.Start();
    }
    ProfileWorld world;
    std::shared_ptr<MonthlyLoginProfile> login;
};

TEST_F(MonthlyLoginProfileTest, TheStateIsSavedUnderItsKeysAndTheOpeningTimeOnlyOnceOpenedAutomatically) {
    EXPECT_FALSE(login->loadOnPlayFirsttimeOpen);
    EXPECT_EQ(login->listRewardLoginStatus.size(), 28u);
    EXPECT_EQ(login->listRewardLoginProcessStatus, std::vector<S>(4, S::NextReward));
    EXPECT_EQ(login->thisEventStartDay, ProfileWorld::START);
    // The status numbers are part of the saved format: claimed is 0, missed 1, today 2 and next 3,
    // as the stored texts below show. Reordering the enum would change the meaning of existing
    // saves.
    login->ChangerLoginRewardStatus(0, S::AlreadyClaim);
    login->ChangerLoginRewardStatus(1, S::MissedReward);
    login->ChangerLoginRewardProcessStatus(3, S::TodayRewardAble);
    login->numberLoginRewardTakenCount = 1;
    world.Quit();
    PlayerStores::Open(world.folder.Path());
    // Eight characters cover the first four days with their commas.
    EXPECT_EQ(PlayerStores::Progress().GetString(MonthlyLoginProfile::LIST_REWARD_LOGIN_STATUS).substr(0, 8),
              "0,1,3,3,");
    EXPECT_EQ(PlayerStores::Progress().GetString(MonthlyLoginProfile::LIST_REWARD_LOGIN_PROCESS_STATUS), "3,3,3,2");
    EXPECT_EQ(PlayerStores::Settings().GetString(MonthlyLoginProfile::DAILY_NEXT), "");  // not opened by itself yet
    EXPECT_EQ(PlayerStores::Settings().GetInt(MonthlyLoginProfile::LOAD_ON_PLAY_FIRSTTIME_OPEN), 1);  // inverted
    EXPECT_EQ(PlayerStores::Settings().GetInt(MonthlyLoginProfile::NUMBER_LOGIN_REWARD_TAKEN_COUNT), 1);
    EXPECT_EQ(PlayerStores::Settings().GetString(MonthlyLoginProfile::EVENT_LOGIN_START_DAY),
              ProfileDataUtils::FormatDateText(ProfileWorld::START));
    // The stores opened by hand are closed before the world starts again and loads from the same
    // folder.
    PlayerStores::Close();
    world.Start();
    EXPECT_EQ(login->GetLoginRewardStatus(0), S::AlreadyClaim);
    EXPECT_EQ(login->GetLoginRewardStatus(1), S::MissedReward);
    EXPECT_EQ(login->GetLoginRewardProcessStatus(3), S::TodayRewardAble);
    EXPECT_EQ(login->numberLoginRewardTakenCount, 1);

    // Once the calendar has opened by itself, saving also writes the next opening: the midnight
    // after the save on 2 March, so 3 March at 00:00.
    login->loadOnPlayFirsttimeOpen = true;
    world.Restart();
    EXPECT_TRUE(login->loadOnPlayFirsttimeOpen);
    EXPECT_EQ(login->TimeNext, ProfileDataUtils::FormatDateText(DateTime::FromCivil(2026, 3, 3)));
}

TEST_F(MonthlyLoginProfileTest, PlayingPastMidnightKeepsTheNewDayForTheNextStart) {
    // Day D, the calendar opened by itself once; the game runs past midnight and saves at 00:01.
    login->loadOnPlayFirsttimeOpen = true;
    // The opening time is set to the present moment, so the check below opens day 1.
    login->TimeNext = ProfileDataUtils::FormatDateText(ProfileWorld::START);
    MonthlyLoginManager::CheckProgress(*login, world.clock->LocalNow(), std::nullopt);
    ASSERT_EQ(login->GetIdRewardAble(), 0);
    // Claimed before midnight; left open, day 1 would count as missed at the next opening.
    login->ChangerLoginRewardStatus(0, S::AlreadyClaim);
    world.clock->Set(DateTime::FromCivil(2026, 3, 3, 0, 1));
    // The save falls on 3 March, before day 2 was opened. If it moved the opening on to 4 March,
    // the start at 18:00 would find nothing to open and the player would lose a day.
    world.Quit();
    // A start later that day opens day 2.
    world.clock->Set(DateTime::FromCivil(2026, 3, 3, 18, 0));
    world.Start();
    MonthlyLoginManager::CheckProgress(*login, world.clock->LocalNow(), std::nullopt);
    EXPECT_TRUE(login->HaveDailyGift);
    EXPECT_EQ(login->GetIdRewardAble(), 1);
}

TEST_F(MonthlyLoginProfileTest, UnreadableSavedStateIsLoggedAndStartsAfresh) {
    // A status of 9 and a letter cannot be read, and one bad entry resets the whole list to 28
    // unopened days, including the valid 0 in front.
    PlayerStores::Progress().SetString(MonthlyLoginProfile::LIST_REWARD_LOGIN_STATUS, "0,9,x");
    // Too short but readable: the two entries are kept as claimed and the list is filled up to
    // four with N.
    PlayerStores::Progress().SetString(MonthlyLoginProfile::LIST_REWARD_LOGIN_PROCESS_STATUS, "0,0");
    PlayerStores::Settings().SetString(MonthlyLoginProfile::EVENT_LOGIN_START_DAY, "someday");
    LogCapture log;
    // Load is called directly on the live profile, because a restart would first save its good
    // values over the damaged ones.
    login->Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"list_reward_login_status\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"event_login_start_day\""));
    EXPECT_EQ(login->listRewardLoginStatus, std::vector<S>(28, S::NextReward));
    EXPECT_EQ(login->listRewardLoginProcessStatus,
              (std::vector<S>{S::AlreadyClaim, S::AlreadyClaim, S::NextReward, S::NextReward}));
    // An unreadable start day is replaced by the current time, so the calendar's age counts from
    // now.
    EXPECT_EQ(login->thisEventStartDay, world.clock->LocalNow());
}

}  // namespace
}  // namespace rh
