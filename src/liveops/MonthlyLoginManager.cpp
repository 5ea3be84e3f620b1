/*
 * Moves the login calendar on by a day, raises the take-today event and opens checkpoints. Init
 * leads to CheckProgress, which gathers the profile, the clock and the configured end and hands
 * them to the static overload. That overload works only on what it is given: it settles
 * eventOnProgress first, then moves the statuses in listRewardLoginStatus on and leaves the
 * outcome in HaveDailyGift. The delayed opening of the window and CheckLoginInfos both read that
 * flag, so they act on the last day check. Checkpoints go by the count of rewards taken instead.
 */
#include "liveops/MonthlyLoginManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/login/MonthlyLoginData.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "progression/EquipmentScreenHooks.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

bool Contains(const std::vector<DailyRewardStatus>& list, DailyRewardStatus s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Whole days from `from` to `to`, toward zero.
int WholeDays(const DateTime& from, const DateTime& to) {
    // Cutting toward zero makes 36 hours count as 1 day and 12 hours, either way, as 0. The clamp
    // keeps the cast to int in range however far apart the dates are.
    const double days = std::trunc(to.SecondsSince(from) / 86400.0);
    return static_cast<int>(std::clamp(days, -1e9, 1e9));
}

}  // namespace

std::optional<DateTime> MonthlyLoginManager::ParseEndTime(const std::string& text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19) return std::nullopt;
    const std::string pattern = "00/00/0000 00:00:00";
    // A 0 in the pattern stands for a digit and the other characters must match exactly. This has
    // to come before the fields are read, because std::stoi throws on text that does not start
    // with a number.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    const auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
    // The offsets follow from the fixed shape: "12/31/2025 23:59:59" gives month 12 at 0, day 31
    // at 3, year 2025 at 6 and hour 23 at 11.
    const int month = num(0, 2), day = num(3, 2), year = num(6, 4);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    // The month is tested before DaysInMonth is called, so that call only gets a month from 1 to
    // 12. 02/30/2025 has the right shape but is refused here, as February is shorter.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second);
}

void MonthlyLoginManager::Init() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    // With the calendar switched off no status moves, but the hook below is still installed and
    // answers from the eventOnProgress the profile holds when it is asked.
    if (config && config->showMonthlyLoginEvent) CheckProgress();
    // The train-head screen offers its check-in way of unlocking a head only while the calendar runs.
    EquipmentScreenHooks::monthlyLoginEventOnProgress = [] {
        const MonthlyLoginProfile* profile = GameManager::Profile<MonthlyLoginProfile>();
        return profile && profile->eventOnProgress;
    };
}

void MonthlyLoginManager::CheckProgress() {
    MonthlyLoginProfile* profile = GameManager::Profile<MonthlyLoginProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!profile || !config) {
        Log::Error("MonthlyLoginManager: no calendar profile or configuration; the day is not checked");
        return;
    }
    std::optional<DateTime> end = ParseEndTime(config->timeEndNewYearEvent);
    if (!end)
        Log::Warningf("MonthlyLoginManager: the calendar's end \"{}\" is not {}; it ends only by its days",
                      config->timeEndNewYearEvent, END_TIME_FORMAT);
    CheckProgress(*profile, QX_DateTime::Now(), end);
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const int stage = player ? player->currentGameStage : 1;
    // The stage gate holds back only the window; the day check above has already moved the
    // statuses on. Without a player profile the stage counts as 1.
    if (profile->HaveDailyGift && stage >= config->stageShowMonthlyLoginEvent && profile->eventOnProgress) {
        Tween::DelayedCall(
            SHOW_DELAY_SECONDS,
            [] {
                // Looked up when the delay runs out, not when it is set, so a window that installs
                // itself in the meantime is still opened.
                if (showCalendar) {
                    showCalendar();
                } else {
                    Log::Info("MonthlyLoginManager: a calendar reward waits; no calendar window is built");
                }
            },
            true);
    }
}

void MonthlyLoginManager::CheckProgress(MonthlyLoginProfile& profile, const DateTime& now,
                                        const std::optional<DateTime>& endTime) {
    profile.HaveDailyGift = false;
    profile.dayCheckTime = now;
    // An end that cannot be read counts as now, so it never ends the calendar by date.
    const DateTime end = endTime ? *endTime : now;
    profile.eventOnProgress = true;
    std::vector<DailyRewardStatus>& days = profile.listRewardLoginStatus;
    // Passing the end date does not stop the calendar while the list holds a missed, an open and a
    // claimed day all at once. If one of the three is lacking, it stops.
    if (now > end &&
        !(Contains(days, DailyRewardStatus::MissedReward) && Contains(days, DailyRewardStatus::TodayRewardAble) &&
          Contains(days, DailyRewardStatus::AlreadyClaim)))
        profile.eventOnProgress = false;
    // This limit holds whatever the end date says: with 30 entries the calendar still runs at 30
    // whole days after its start and is over at 31.
    if (WholeDays(profile.thisEventStartDay, now) > static_cast<int>(days.size())) profile.eventOnProgress = false;

    if (profile.TimeNext.empty()) {
        profile.TimeNext = ProfileDataUtils::FormatDateText(now);
        profile.isNextDay = true;
        profile.DropDayCount = 0;
        // Set back to NextReward so that the first branch below, which runs because isNextDay is
        // true and nothing was dropped, opens day one by the ordinary route.
        if (!days.empty()) days[0] = DailyRewardStatus::NextReward;
    } else if (std::optional<DateTime> next = ProfileDataUtils::ParseDateText(profile.TimeNext)) {
        profile.isNextDay = now >= *next;
        // Less than a day past TimeNext gives 0, one to two days gives 1. Before TimeNext the
        // count is 0 or negative and isNextDay is false, so neither branch below runs and
        // HaveDailyGift stays false.
        profile.DropDayCount = WholeDays(*next, now);
    } else {
        // Unreadable: taken as the first open of a new day, nothing skipped.
        Log::Errorf("MonthlyLoginManager: the saved next-day time \"{}\" cannot be read; a new day opens",
                    profile.TimeNext);
        profile.isNextDay = true;
        profile.DropDayCount = 0;
    }

    // One step forward: an open day left unclaimed turns missed and the first day still to come
    // opens. Claimed, open, next, next becomes claimed, missed, open, next. When no day is left to
    // come, nothing opens and HaveDailyGift stays false.
    if (profile.isNextDay && profile.DropDayCount <= 0) {
        for (DailyRewardStatus& day : days) {
            if (day == DailyRewardStatus::TodayRewardAble) {
                day = DailyRewardStatus::MissedReward;
            } else if (day == DailyRewardStatus::NextReward) {
                day = DailyRewardStatus::TodayRewardAble;
                profile.HaveDailyGift = true;
                break;
            }
        }
    } else if (profile.DropDayCount > 0) {
        // Each pass marks one day missed and opens the one after it, which the next pass marks
        // missed in turn while days remain to be dropped. With two dropped, claimed, open, next,
        // next, next becomes claimed, missed, missed, open, next. DropDayCount is used up on the
        // way.
        for (size_t i = 0; i < days.size(); ++i) {
            if (days[i] != DailyRewardStatus::NextReward && days[i] != DailyRewardStatus::TodayRewardAble) continue;
            days[i] = DailyRewardStatus::MissedReward;
            --profile.DropDayCount;
            if (i + 1 < days.size()) {
                days[i + 1] = DailyRewardStatus::TodayRewardAble;
                profile.HaveDailyGift = true;
            }
            if (profile.DropDayCount <= 0) break;
            // The day just opened is about to be marked missed too, so its gift is withdrawn. If
            // the list ends before another day can open, the flag stays false.
            profile.HaveDailyGift = false;
        }
    }
}

void MonthlyLoginManager::CheckLoginInfos() {
    MonthlyLoginProfile* profile = GameManager::Profile<MonthlyLoginProfile>();
    if (!profile || !profile->HaveDailyGift) return;
    const int index = profile->GetIdRewardAble();
    if (index < 0) return;
    // Days in the event count from 1, while the status list counts from 0.
    monthlyLoginTakeRewardTodayEvent.idDay = index + 1;
    monthlyLoginTakeRewardTodayEvent.Trigger();
}

void MonthlyLoginManager::CheckLoginProcessInfos() {
    MonthlyLoginProfile* profile = GameManager::Profile<MonthlyLoginProfile>();
    const MonthlyLoginData* data = GameManager::Data<MonthlyLoginData>();
    if (profile && data) CheckLoginProcessInfos(*profile, *data);
}

void MonthlyLoginManager::CheckLoginProcessInfos(MonthlyLoginProfile& profile, const MonthlyLoginData& data) {
    const MonthlyLoginItemData* item = data.GetItemByProgressLoginDay(profile.numberLoginRewardTakenCount);
    if (!item) return;
    const std::vector<int> keys = data.ProgressKeys();
    const auto it = std::find(keys.begin(), keys.end(), item->day);
    if (it == keys.end()) return;
    const int index = static_cast<int>(it - keys.begin());
    // Only a checkpoint still to come is opened, so repeated calls with the same count leave one
    // that is already open or claimed as it is.
    if (profile.GetLoginRewardProcessStatus(index) == DailyRewardStatus::NextReward)
        profile.ChangerLoginRewardProcessStatus(index, DailyRewardStatus::TodayRewardAble);
}

}  // namespace rh
